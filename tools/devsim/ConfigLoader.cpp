/*
 * Turns JSON text into a SimFile: process-wide settings plus a DeviceConfig for each entry of
 * "devices". loadFile reads the file and hands its text and folder to loadText, which calls
 * parseDevice per device; that in turn uses parseRecord and parseRecords for byte-level records.
 * Most fields go through Reader, which leaves the target alone when a key is absent, so defaults
 * and presets survive, and which puts the reason for a failure in the caller's error string.
 * Parsing stops at the first failure with the output possibly half filled, so use the output only
 * after a true result.
 */
#include "ConfigLoader.h"

#include "ChannelWordItems.h"

#include "IdServer.h"
#include "ParamStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace devsim {

namespace {

// Numbers may be written as JSON numbers or as text ("0x1F", "31").
bool Number(const Json::Value& v, uint64_t& out)
{
    // Whole numbers from 0 up end here; a number with a fraction, such as 3.5, matches none of the
    // branches and is refused.
    if (v.isUInt64()) {
        out = v.asUInt64();
        return true;
    }
    // A negative number is kept as its 64-bit two's complement, so narrowing it to a signed type
    // restores it: -1 becomes 0xFFFFFFFFFFFFFFFF here and -1 again in an int.
    if (v.isInt64() && v.asInt64() < 0) {
        out = uint64_t(v.asInt64());
        return true;
    }
    if (v.isString()) {
        const std::string s = v.asString();
        char* end = nullptr;
        // Base 0 lets the prefix choose the base: "0x1F" and "31" both give 31, while "010" is
        // octal and gives 8.
        out = std::strtoull(s.c_str(), &end, 0);
        // The whole text must be used up, so "31x" fails. The empty text needs its own test
        // because strtoull would stop at its terminator at once.
        return !s.empty() && end && *end == 0;
    }
    return false;
}

// Typed access to optional keys of a JSON object. The getters return true and leave out untouched
// when the key is missing, and false through fail() when the value has the wrong kind. Calls can
// therefore be chained with && or ||, and the chain stops at the first bad field.
class Reader {
public:
    // Only the pointer is kept, so the string must outlive the Reader; a null pointer is allowed
    // and drops the reasons.
    explicit Reader(std::string* error) : m_error(error) {}

    template <typename T>
    bool num(const Json::Value& obj, const char* key, T& out)
    {
        if (!obj.isMember(key))
            return true;
        uint64_t v;
        if (!Number(obj[key], v))
            return fail(std::string("\"") + key + "\" is not a number");
        // The cast keeps the bits that fit an integer target: 300 read into a uint8_t becomes 44.
        // A caller that depends on a range has to test it itself.
        out = T(v);
        return true;
    }
    bool text(const Json::Value& obj, const char* key, std::string& out)
    {
        if (!obj.isMember(key))
            return true;
        if (!obj[key].isString())
            return fail(std::string("\"") + key + "\" is not a text");
        out = obj[key].asString();
        return true;
    }
    bool flag(const Json::Value& obj, const char* key, bool& out)
    {
        if (!obj.isMember(key))
            return true;
        if (!obj[key].isBool())
            return fail(std::string("\"") + key + "\" is not true or false");
        out = obj[key].asBool();
        return true;
    }
    bool hex(const Json::Value& obj, const char* key, Bytes& out)
    {
        if (!obj.isMember(key))
            return true;
        if (!obj[key].isString() || !FromHex(obj[key].asString(), out))
            return fail(std::string("\"") + key + "\" is not hex");
        return true;
    }
    bool words(const Json::Value& obj, const char* key, std::vector<uint32_t>& out)
    {
        if (!obj.isMember(key))
            return true;
        if (!obj[key].isArray())
            return fail(std::string("\"") + key + "\" is not a list");
        for (const Json::Value& w : obj[key]) {
            uint64_t v;
            if (!Number(w, v))
                return fail(std::string("\"") + key + "\" holds a non-number");
            // Values are appended, so out must start empty if only this list is wanted. Each is
            // cut to 32 bits, which turns -5 into 0xFFFFFFFB.
            out.push_back(uint32_t(v));
        }
        return true;
    }
    // Returns false in every case so that callers can write "return r.fail(...)". A later call
    // overwrites an earlier reason, so an outer message replaces an inner one.
    bool fail(const std::string& why)
    {
        if (m_error)
            *m_error = why;
        return false;
    }

private:
    std::string* m_error;
};

// Maps a key of "streams" to its number: the three names to 0, 1 and 2, otherwise a decimal text
// up to 255. "7" gives 7; "256", "0x1" and an empty key clear *ok, and the result must then not be
// used.
uint8_t StreamType(const std::string& key, bool* ok)
{
    *ok = true;
    if (key == "main")
        return 0;
    if (key == "sub")
        return 1;
    if (key == "mobile")
        return 2;
    char* end = nullptr;
    const unsigned long v = std::strtoul(key.c_str(), &end, 10);
    *ok = !key.empty() && *end == 0 && v < 256;
    return uint8_t(v);
}

// Fills s from the keys that are present, so values already in s stay. The clip test stands last
// in the chain because "clip" must have been read by then; a clip that s held before also
// satisfies it.
bool ParseStream(const Json::Value& v, StreamClip& s, Reader& r)
{
    if (!v.isObject())
        return r.fail("a stream is not an object");
    std::string unit;
    return r.text(v, "clip", s.clip) && r.text(v, "audio", s.audio) && r.num(v, "width", s.width) &&
           r.num(v, "height", s.height) && r.num(v, "fps", s.fps) && r.num(v, "codec", s.codec) &&
           r.num(v, "unitCode", s.unitCode) && r.num(v, "udpUnitCode", s.udpUnitCode) &&
           (!s.clip.empty() || r.fail("a stream without \"clip\""));
}

bool ParseStreams(const Json::Value& v, std::map<uint8_t, StreamClip>& out, Reader& r)
{
    if (!v.isObject())
        return r.fail("\"streams\" is not an object");
    for (const std::string& key : v.getMemberNames()) {
        bool ok;
        const uint8_t type = StreamType(key, &ok);
        if (!ok)
            return r.fail("unknown stream \"" + key + "\"");
        // out[type] creates the entry or reuses the one there, so a stream given here is laid over
        // an existing one of the same number. "main" and "0" share entry 0.
        if (!ParseStream(v[key], out[type], r))
            return false;
    }
    return true;
}

} // namespace

// Builds the bytes in layers: zeros, raw hex, the size word, numeric fields, then texts, a later
// layer overwriting an earlier one where they overlap. A plain string is instead taken as the
// complete record, and its first four bytes stay as written.
bool ConfigLoader::parseRecord(const Json::Value& v, Bytes& out, std::string* error)
{
    Reader r(error);
    if (v.isString()) {
        if (!FromHex(v.asString(), out) || out.size() < 4)
            return r.fail("a record in hex must have at least 4 bytes");
        return true;
    }
    if (!v.isObject())
        return r.fail("a record is not an object");
    uint32_t size = 0;
    if (!r.num(v, "size", size))
        return false;
    Bytes raw;
    if (!r.hex(v, "hex", raw))
        return false;
    // A size that is missing or below 4 is taken from the hex: five raw bytes give 5, and no hex
    // gives 4, the room the size word needs.
    if (size < 4)
        size = uint32_t(std::max<size_t>(raw.size(), 4));
    out.assign(size, 0);
    // Hex longer than the record is cut and shorter hex leaves zeros behind it: with size 8, ten
    // raw bytes lose their last two.
    std::copy(raw.begin(), raw.begin() + long(std::min<size_t>(raw.size(), size)), out.begin());
    // Comes after the copy and so replaces the first four raw bytes; a field at offset 0 can still
    // change them below.
    PutU32(out.data(), size);
    static const struct {
        const char* key;
        size_t width;
    } kinds[] = {{"u8", 1}, {"u16", 2}, {"u32", 4}, {"u64", 8}};
    for (const auto& k : kinds) {
        if (!v.isMember(k.key))
            continue;
        const Json::Value& fields = v[k.key];
        for (const std::string& off : fields.getMemberNames()) {
            uint64_t at, value;
            // Offsets are JSON keys and therefore text. Wrapping one in a Json::Value sends it
            // through Number's text branch, so "0x10" and "16" name the same byte.
            if (!Number(Json::Value(off), at) || !Number(fields[off], value) || at + k.width > size)
                return r.fail(std::string("bad ") + k.key + " field at " + off);
            // Stored low byte first, and bits beyond the width are dropped: 0x1234 as "u16" at
            // offset 4 puts 0x34 at 4 and 0x12 at 5.
            for (size_t i = 0; i < k.width; ++i)
                out[at + i] = uint8_t(value >> (8 * i));
        }
    }
    if (v.isMember("text")) {
        const Json::Value& fields = v["text"];
        for (const std::string& off : fields.getMemberNames()) {
            uint64_t at;
            // The extra byte leaves room for a terminator: a text of three bytes at offset 4 needs
            // a size of at least 8.
            if (!Number(Json::Value(off), at) || !fields[off].isString() ||
                at + fields[off].asString().size() + 1 > size)
                return r.fail("bad text field at " + off);
            const std::string t = fields[off].asString();
            // Only the text's own bytes are copied; the byte after them keeps what the earlier
            // layers put there, zero by default.
            std::copy(t.begin(), t.end(), out.begin() + long(at));
        }
    }
    return true;
}

// Appends to s.items and leaves s.block alone when no "block" is given, so a caller that reuses a
// seed must clear both first, as parseDevice does for the factory copy. Missing "items" are
// accepted and add nothing.
bool ConfigLoader::parseRecords(const Json::Value& v, uint32_t channels, ParamSeed& s, std::string* error)
{
    Reader r(error);
    if (v.isMember("block") && !parseRecord(v["block"], s.block, error))
        return false;
    const Json::Value& items = v["items"];
    if (items.isArray()) {
        for (const Json::Value& it : items) {
            Bytes b;
            if (!parseRecord(it, b, error))
                return false;
            s.items.push_back(b);
        }
    } else if (items.isObject()) {
        // One record per channel, the channel number written at
        // "channelAt" when given.
        Bytes b;
        if (!parseRecord(items, b, error))
            return false;
        // Without "count" there is one record per channel of the device. An offset of -1 means
        // that the field was not asked for.
        uint32_t count = channels;
        int64_t channelAt = -1;
        int64_t channelWordAt = -1;
        if (!r.num(items, "count", count) || !r.num(items, "channelAt", channelAt) ||
            !r.num(items, "channelWordAt", channelWordAt))
            return false;
        // b is reused on each pass: only the channel fields are rewritten, and push_back stores a
        // copy. With "count" 3 and "channelAt" 4, the records carry 0, 1 and 2 at offset 4.
        for (uint32_t ch = 0; ch < count; ++ch) {
            if (channelAt >= 0 && size_t(channelAt) + 4 <= b.size())
                PutU32(b.data() + channelAt, ch);
            // As above, a field that does not fit in the record is skipped without an error. This
            // one is written second, so it wins where the two overlap.
            if (channelWordAt >= 0 && size_t(channelWordAt) + 4 <= b.size())
                PutU32(b.data() + channelWordAt, channelword::wordOf(ch));
            s.items.push_back(b);
        }
    } else if (!items.isNull()) {
        return r.fail("\"items\" is neither a list nor a record");
    }
    return true;
}

// The order of the steps matters: the preset goes in before the explicit profile keys, which
// override it, and the profile comes before "params", whose repeated records default to its
// channel count. A missing section reads as null, over which the loops run zero times.
bool ConfigLoader::parseDevice(const Json::Value& v, DeviceConfig& d, std::string* error)
{
    Reader r(error);
    if (!v.isObject())
        return r.fail("a device is not an object");
    if (!r.text(v, "host", d.host) || !r.num(v, "port", d.port) || !r.hex(v, "ptzQueryReply", d.ptzQueryReply) ||
        !r.text(v, "talkAudio", d.talkAudio) || !r.num(v, "downloadSpeed", d.downloadSpeed) ||
        !r.num(v, "probePort", d.probePort))
        return false;
    // Read without Number, so a negative offset is fine but a text such as "3600" is refused,
    // unlike in the numeric fields above.
    if (v.isMember("clockOffset")) {
        if (!v["clockOffset"].isInt64())
            return r.fail("\"clockOffset\" is not a number of seconds");
        d.clockOffset = v["clockOffset"].asInt64();
    }

    for (const Json::Value& a : v["accounts"]) {
        Account acc;
        if (!r.text(a, "user", acc.user) || !r.text(a, "password", acc.password) ||
            !r.num(a, "refuseAck", acc.refuseAck) || !r.words(a, "liveMask", acc.liveMask) ||
            !r.words(a, "playbackMask", acc.playbackMask) || !r.words(a, "fourthMask", acc.fourthMask) ||
            !r.words(a, "ptzMask", acc.ptzMask) || !r.num(a, "rightWord", acc.rightWord))
            return false;
        if (acc.user.empty())
            return r.fail("an account without \"user\"");
        d.accounts.push_back(acc);
    }
    if (d.accounts.empty())
        return r.fail("a device without accounts");

    const Json::Value& p = v["profile"];
    DeviceProfile& pr = d.profile;
    if (p.isMember("preset")) {
        std::string preset;
        // ApplyPreset receives the whole device and not just the profile, so it also has to run
        // before the sections further down that replace or extend what d holds.
        if (!r.text(p, "preset", preset) || !ApplyPreset(preset, d))
            return r.fail("unknown \"preset\"; dvr, hybrid, class1, nvr, ipc, camera or class6");
    }
    // Starts as "follow" so that a missing key selects mode 0.
    std::string scramble = "follow";
    if (!r.num(p, "class", pr.deviceClass) || !r.num(p, "deviceCode", pr.deviceCode) ||
        !r.num(p, "channels", pr.channels) || !r.num(p, "analogChannels", pr.analogChannels) ||
        !r.text(p, "name", pr.name) || !r.num(p, "administrator", pr.administrator) ||
        !r.num(p, "capability", pr.capability) || !r.num(p, "byte240", pr.byte240) ||
        !r.num(p, "byte244", pr.byte244) || !r.num(p, "byte247", pr.byte247) ||
        !r.num(p, "byte417", pr.byte417) || !r.num(p, "byte418", pr.byte418) ||
        !r.num(p, "replyLength", pr.replyLength) || !r.num(p, "maxUsers", pr.maxUsers) ||
        !r.num(p, "userSlots", pr.userSlots) ||
        !r.num(p, "maxStreams", pr.maxStreams) || !r.text(p, "mac", pr.mac) ||
        !r.text(p, "id", pr.deviceId) || !r.text(p, "version", pr.version) ||
        !r.text(p, "typeText", pr.typeText) || !r.num(p, "webPort", pr.webPort) ||
        !r.num(p, "searchAnswerLength", pr.searchAnswerLength) ||
        !r.text(p, "searchAddress", pr.searchAddress) || !r.text(p, "netmask", pr.netmask) ||
        !r.text(p, "gateway", pr.gateway) || !r.text(p, "addressA", pr.addressA) ||
        !r.text(p, "addressB", pr.addressB) || !r.num(p, "modeWord", pr.modeWord) ||
        !r.num(p, "extraValue", pr.extraValue) || !r.num(p, "searchChannels", pr.searchChannels) ||
        !r.text(p, "scramble", scramble))
        return false;
    if (p.isMember("versionWord")) {
        uint32_t version = 0;
        if (!r.num(p, "versionWord", version))
            return false;
        // Replaces the low 32 bits and keeps the high ones: 0x1122334455667788 with version word
        // 0x01020304 becomes 0x1122334401020304. This has to follow the read of "deviceCode",
        // which would otherwise overwrite it.
        pr.deviceCode = (pr.deviceCode & ~uint64_t(0xFFFFFFFFu)) | version;
    }
    if (scramble == "follow")
        pr.scrambleMode = 0;
    else if (scramble == "plain")
        pr.scrambleMode = 1;
    else if (scramble == "scrambled")
        pr.scrambleMode = 2;
    else
        return r.fail("\"scramble\" must be follow, plain or scrambled");
    if (p.isMember("pokes"))
        for (const std::string& off : p["pokes"].getMemberNames()) {
            uint64_t at, value;
            if (!Number(Json::Value(off), at) || !Number(p["pokes"][off], value))
                return r.fail("bad poke at " + off);
            // Only the low 8 bits of the value are kept, so 0x1FF is stored as 0xFF.
            pr.pokes[size_t(at)] = uint8_t(value);
        }

    if (v.isMember("ipChannels")) {
        // A list given here replaces the one already in d, even when the new list is empty.
        d.ipChannels.clear();
        for (const Json::Value& c : v["ipChannels"]) {
            IpChannelInfo info;
            if (!r.num(c, "cameraType", info.cameraType) || !r.num(c, "kind", info.kind) ||
                !r.num(c, "ability", info.ability) || !r.num(c, "state", info.state))
                return false;
            d.ipChannels.push_back(info);
        }
    }

    if (v.isMember("streams") && !ParseStreams(v["streams"], d.streams, r))
        return false;
    if (v.isMember("channelStreams"))
        for (const std::string& ch : v["channelStreams"].getMemberNames()) {
            uint64_t n;
            // This reason replaces the more exact one that ParseStreams left in the error string.
            if (!Number(Json::Value(ch), n) || !ParseStreams(v["channelStreams"][ch], d.channelStreams[uint32_t(n)], r))
                return r.fail("bad channelStreams entry " + ch);
        }

    for (const Json::Value& rec : v["recordings"]) {
        Recording x;
        if (!r.num(rec, "channel", x.channel) || !r.text(rec, "start", x.start) ||
            !r.text(rec, "end", x.end) || !r.num(rec, "type", x.type) || !r.num(rec, "size", x.size) ||
            !r.num(rec, "startMark", x.startMark))
            return false;
        d.recordings.push_back(x);
    }

    for (const Json::Value& pv : v["params"]) {
        ParamSeed s;
        std::vector<uint32_t> blockSizes;
        if (!r.num(pv, "type", s.paramType) || !r.num(pv, "itemSize", s.itemSize) ||
            !r.words(pv, "blockSizes", blockSizes) || !parseRecords(pv, pr.channels, s, error))
            return false;
        s.blockSizes = blockSizes;
        if (pv.isMember("factory")) {
            // The copy carries over the type, item size and block sizes, which is why blockSizes
            // is stored in s first. The records are cleared so that the factory set holds none of
            // the current ones.
            ParamSeed f = s;
            f.items.clear();
            f.block.clear();
            if (!parseRecords(pv["factory"], pr.channels, f, error))
                return false;
            d.factoryParams.push_back(f);
        }
        if (pv.isMember("answers")) {
            ParamScript script;
            script.paramType = s.paramType;
            for (const Json::Value& av : pv["answers"]) {
                ParamAnswer a;
                if (!r.num(av, "ack", a.ack) || !r.flag(av, "silent", a.silent) || !r.num(av, "delayMs", a.delayMs) ||
                    !r.hex(av, "body", a.body))
                    return false;
                // Notes that the key was present, so an answer with an empty body can be told from
                // one without a body.
                a.hasBody = av.isMember("body");
                if (av.isMember("records")) {
                    // Only the parameter type is passed on; the area's item size and block sizes
                    // are not, so ParamSeed's defaults hold for this answer.
                    ParamSeed answer;
                    answer.paramType = s.paramType;
                    if (!parseRecords(av["records"], pr.channels, answer, error))
                        return false;
                    // Overwrites the bytes read from "body", so "records" wins when both are
                    // given.
                    a.body = ParamStore::replyBody(answer);
                    a.hasBody = true;
                }
                script.answers.push_back(a);
            }
            d.paramScripts.push_back(script);
        }
        // An area given only by its script has no records of its own.
        if (pv.isMember("block") || pv.isMember("items") || !pv.isMember("answers"))
            d.params.push_back(s);
    }

    for (const Json::Value& c : v["cameraSearch"]) {
        Bytes b;
        if (!parseRecord(c, b, error))
            return false;
        d.cameraSearch.push_back(b);
    }

    if (v.isMember("zeroChannel")) {
        const Json::Value& z = v["zeroChannel"];
        std::vector<uint32_t> positions;
        if (!z.isObject() || !r.num(z, "layout", d.zeroChannel.layout) || !r.words(z, "positions", positions))
            return r.fail("bad \"zeroChannel\"");
        d.zeroChannel.positions.assign(positions.begin(), positions.end());
    }

    for (const Json::Value& tv : v["tripwires"]) {
        Tripwire t;
        std::vector<uint32_t> line;
        if (!r.num(tv, "channel", t.channel) || !r.words(tv, "line", line) || !r.flag(tv, "bothWays", t.bothWays))
            return false;
        if (line.size() != 4)
            return r.fail("a tripwire's \"line\" is not [x1, y1, x2, y2]");
        // Coordinates arrive as 32-bit words: -5 comes in as 0xFFFFFFFB, and the cast to int16_t
        // makes it -5 again.
        t.x1 = int16_t(line[0]);
        t.y1 = int16_t(line[1]);
        t.x2 = int16_t(line[2]);
        t.y2 = int16_t(line[3]);
        d.tripwires.push_back(t);
    }

    // The keys are optional here: a missing one keeps ScriptedReply's default, and an entry
    // without "answers" is accepted with none added.
    for (const Json::Value& rv : v["replies"]) {
        ScriptedReply s;
        if (!r.num(rv, "type", s.type) || !r.num(rv, "subtype", s.subtype) || !r.hex(rv, "match", s.match) ||
            !r.num(rv, "matchAt", s.matchAt))
            return false;
        for (const Json::Value& av : rv["answers"]) {
            ScriptedAnswer a;
            if (!r.num(av, "ack", a.ack) || !r.hex(av, "body", a.body) || !r.num(av, "delayMs", a.delayMs))
                return false;
            s.answers.push_back(a);
        }
        d.replies.push_back(s);
    }

    if (v.isMember("ftpUpgrade")) {
        const Json::Value& fu = v["ftpUpgrade"];
        if (!fu.isObject() || !r.num(fu, "answer", d.ftpUpgrade.answer) || !r.flag(fu, "announce", d.ftpUpgrade.announce) ||
            !r.num(fu, "stepMs", d.ftpUpgrade.stepMs))
            return r.fail("bad \"ftpUpgrade\"");
        // The steps already in d are dropped only when "steps" is given, so a configuration can
        // change the answer or the pace alone. [50, 1] is stored as progress 50 and state 1, both
        // cut to a byte.
        if (fu.isMember("steps")) {
            d.ftpUpgrade.steps.clear();
            for (const Json::Value& st : fu["steps"]) {
                uint64_t progress, state;
                if (!st.isArray() || st.size() != 2 || !Number(st[0], progress) || !Number(st[1], state))
                    return r.fail("an FTP upgrade step is not [progress, state]");
                d.ftpUpgrade.steps.emplace_back(uint8_t(progress), uint8_t(state));
            }
        }
    }

    if (v.isMember("deviceLog")) {
        const Json::Value& dl = v["deviceLog"];
        if (!dl.isObject() || !r.num(dl, "entrySize", d.deviceLog.entrySize) || !r.num(dl, "padTo", d.deviceLog.padTo))
            return r.fail("bad \"deviceLog\"");
        for (const Json::Value& ev : dl["entries"]) {
            // Declared inside the loop so that each entry starts empty; one without "bytes" is
            // still added, with no content.
            Bytes entry;
            if (!r.hex(ev, "bytes", entry))
                return false;
            d.deviceLog.entries.push_back(entry);
        }
    }

    if (v.isMember("upgrade")) {
        const Json::Value& u = v["upgrade"];
        UpgradeScript& us = d.upgrade;
        if (!u.isObject() || !r.num(u, "moduleMask", us.moduleMask) ||
            !r.num(u, "bytesPerSecond", us.bytesPerSecond))
            return r.fail("bad \"upgrade\"");
        // Like the FTP steps, a given list replaces the modules in d instead of extending them,
        // and an empty list leaves none.
        if (u.isMember("modules")) {
            us.modules.clear();
            for (const Json::Value& m : u["modules"]) {
                uint64_t offset, length;
                if (!m.isArray() || m.size() != 2 || !Number(m[0], offset) || !Number(m[1], length))
                    return r.fail("an upgrade module is not [offset, length]");
                us.modules.emplace_back(offset, length);
            }
        }
        if (u.isMember("flashSteps")) {
            std::vector<uint32_t> steps;
            if (!r.words(u, "flashSteps", steps))
                return false;
            us.flashSteps.assign(steps.begin(), steps.end());
        }
    }

    const Json::Value& f = v["faults"];
    FaultSettings& fs = d.faults;
    if (!r.flag(f, "silent", fs.silent) || !r.flag(f, "deaf", fs.deaf) ||
        !r.flag(f, "noHeartbeatReply", fs.noHeartbeatReply) ||
        !r.num(f, "reportBeforeLogin", fs.reportBeforeLogin) ||
        !r.flag(f, "wrongFamilyTag", fs.wrongFamilyTag) ||
        !r.flag(f, "dropWhileFlashing", fs.dropWhileFlashing) ||
        !r.flag(f, "neverAcknowledge", fs.neverAcknowledge) || !r.num(f, "searchDelayMs", fs.searchDelayMs))
        return false;
    std::string shape;
    if (!r.text(f, "recordShape", shape))
        return false;
    // A missing or empty shape skips the parser and leaves the setting as it was.
    if (!shape.empty() && !recordshape::parse(shape, fs.recordShape))
        return r.fail("unknown record shape \"" + shape + "\"");
    // Both keys hold an object from message type to value, so one loop serves them: {"refuse":
    // {"0x10": 5}} sets fs.refuse[16] to 5.
    for (const char* key : {"refuse", "replyDelayMs"}) {
        if (!f.isMember(key))
            continue;
        for (const std::string& t : f[key].getMemberNames()) {
            uint64_t type, value;
            if (!Number(Json::Value(t), type) || !Number(f[key][t], value))
                return r.fail(std::string("bad \"") + key + "\" entry " + t);
            if (std::string(key) == "refuse")
                fs.refuse[uint16_t(type)] = uint16_t(value);
            else
                fs.replyDelayMs[uint16_t(type)] = int(value);
        }
    }
    for (const char* key : {"wrongSeq", "wrongSubtype"}) {
        std::vector<uint32_t> types;
        if (!r.words(f, key, types))
            return false;
        // The conditional yields the chosen container itself and not a copy, so the insert reaches
        // fs.
        for (uint32_t t : types)
            (std::string(key) == "wrongSeq" ? fs.wrongSeq : fs.wrongSubtype).insert(uint16_t(t));
    }
    return true;
}

// baseDir is the folder that a relative "fixtureDir" starts from; when it is empty, the path is
// used as written. Devices are appended to out, so pass a fresh SimFile to get only those of this
// text.
bool ConfigLoader::loadText(const std::string& text, const std::string& baseDir, SimFile& out,
                            std::string* error)
{
    Json::CharReaderBuilder b;
    b["allowComments"] = true;
    b["collectComments"] = false;
    Json::Value root;
    std::string parseErrors;
    std::istringstream in(text);
    if (!Json::parseFromStream(b, in, &root, &parseErrors)) {
        if (error)
            *error = parseErrors;
        return false;
    }
    Reader r(error);
    SimSettings& s = out.settings;
    std::string fixtureDir;
    if (!r.text(root, "searchHost", s.searchHost) || !r.num(root, "searchPort", s.searchPort) ||
        !r.text(root, "fixtureDir", fixtureDir) || !r.text(root, "requestLog", s.requestLog))
        return false;
    const Json::Value& ids = root["idServer"];
    IdFault fault;
    if (!r.text(ids, "host", s.idHost) || !r.num(ids, "httpPort", s.idHttpPort) ||
        !r.num(ids, "directoryPort", s.idDirectoryPort) || !r.text(ids, "fault", s.idFault))
        return false;
    // Only the spelling is tested: the parsed value is dropped and the text stays in the settings.
    // The default "none" goes through the same test.
    if (!ParseIdFault(s.idFault, fault))
        return r.fail("unknown ID server fault \"" + s.idFault + "\"");
    // The fixture folder is listed ahead of the base folder. With baseDir "conf", "clips" becomes
    // "conf/clips", while "/clips" stays as it is.
    if (!fixtureDir.empty())
        s.clipDirs.push_back(fixtureDir[0] == '/' || baseDir.empty() ? fixtureDir : baseDir + "/" + fixtureDir);
    if (!baseDir.empty())
        s.clipDirs.push_back(baseDir);
    if (!root["devices"].isArray() || root["devices"].empty())
        return r.fail("no \"devices\" list");
    for (const Json::Value& dv : root["devices"]) {
        DeviceConfig d;
        // The device's reason gets a string of its own so that the final message can put the
        // device's position in front, counted from 0: a fault in the second device reads "device
        // 1: ..." when out began empty.
        std::string why;
        if (!parseDevice(dv, d, &why))
            return r.fail("device " + std::to_string(out.devices.size()) + ": " + why);
        out.devices.push_back(std::move(d));
    }
    return true;
}

bool ConfigLoader::loadFile(const std::string& path, SimFile& out, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The folder is the path up to its last slash, so "conf/a.json" gives "conf"; a bare file name
    // gives ".", the current folder.
    const size_t slash = path.find_last_of('/');
    return loadText(ss.str(), slash == std::string::npos ? "." : path.substr(0, slash), out, error);
}

} // namespace devsim
