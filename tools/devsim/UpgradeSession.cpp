/*
 * Plays the device's side of a firmware upgrade on one connection. run works out the kind of
 * request from its type and size, has the device check it, replies with what the device wants,
 * then takes in the data and, if that was accepted, reports the flashing. The order matters:
 * kindOf sets how answerFor reads the body, and answerFor sets the byte total that receive
 * compares with and the cameras that flash reports on. Each message received is logged with the
 * problem found in it, if there is one.
 */
#include "UpgradeSession.h"

#include "Crc32.h"
#include "RequestDescriber.h"
#include "SimDevice.h"

#include <chrono>

namespace devsim {

namespace {

// The first two are message types and the rest are subtypes: data, end and module end come from
// the client, the flash ones are sent by flash.
enum : uint16_t {
    kMsgUpgrade = 5139,
    kMsgCameraUpgrade = 5140,
    kSubData = 761,
    kSubEnd = 762,
    kSubModuleEnd = 763,
    kSubFlashProgress = 764,
    kSubFlashDone = 765,
};

constexpr uint16_t kAckRefused = 1;
constexpr size_t kImageRequest = 4 + 5120;
constexpr size_t kTableRequestBase = 4 + 276 + 256;
constexpr size_t kTableEntry = 92;
constexpr size_t kCameraRequest = 304;
constexpr size_t kWantedEntries = 32;
constexpr int kReadTimeoutMs = 30000;

} // namespace

// Tells the two forms of message 5139 apart by size alone: 5124 bytes is an image, 536 plus 92 for
// each module is a table, so two modules make 720. No table is 5124 bytes long, as 4588 is not a
// multiple of 92. Later code reads fixed offsets and relies on these checks.
UpgradeSession::Kind UpgradeSession::kindOf(const Message& r)
{
    const size_t size = r.body.size();
    if (r.head.type == kMsgCameraUpgrade)
        return size >= kCameraRequest ? Kind::Camera : Kind::Unknown;
    if (r.head.type != kMsgUpgrade)
        return Kind::Unknown;
    if (size == kImageRequest)
        return Kind::Image;
    // The header's module count (its u32 at 12) must match the entries sent.
    if (size >= kTableRequestBase && (size - kTableRequestBase) % kTableEntry == 0 &&
        GetU32(r.body.data() + 4 + 12) == (size - kTableRequestBase) / kTableEntry)
        return Kind::ModuleTable;
    return Kind::Unknown;
}

Bytes UpgradeSession::answerFor(const Message& r)
{
    const UpgradeScript& script = m_device.config().upgrade;
    Bytes answer;
    m_wanted = 0;
    if (m_kind == Kind::Image) {
        answer.assign(kWantedEntries * 24, 0);
        // Modules past the 32 that fit in the answer are not counted in m_wanted either, so the
        // total matches what the client was asked for.
        for (size_t i = 0; i < script.modules.size() && i < kWantedEntries; ++i) {
            PutU64(answer.data() + i * 24 + 8, script.modules[i].first);
            PutU64(answer.data() + i * 24 + 16, script.modules[i].second);
            m_wanted += script.modules[i].second;
        }
    } else if (m_kind == Kind::ModuleTable) {
        const uint8_t* entries = r.body.data() + 4 + 276;
        const uint32_t count = GetU32(r.body.data() + 4 + 12);
        uint32_t mask = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = entries + i * kTableEntry;
            const uint32_t number = GetU32(e + 16);
            // The test against 32 comes first because shifting a 32-bit value by more than 31 is
            // undefined.
            if (number < 32 && (script.moduleMask >> number) & 1) {
                // A module listed twice is counted once. With moduleMask 5 and modules 0, 1 and 2
                // of 10, 20 and 30 bytes, the mask is 5 and m_wanted 40.
                if (!(mask >> number & 1))
                    m_wanted += GetU32(e + 12);
                mask |= 1u << number;
            }
        }
        answer.assign(8, 0);
        PutU32(answer.data(), mask);
        PutU32(answer.data() + 4, uint32_t(m_wanted));
    } else if (m_kind == Kind::Camera) {
        // The answer stays empty here: the client states the size itself, and names the cameras as
        // a bit mask, bit 0 for channel 0.
        m_wanted = GetU32(r.body.data() + 4);
        m_cameras = GetU32(r.body.data() + 8);
    }
    return answer;
}

void UpgradeSession::log(const Message& m, const char* problem)
{
    Json::Value e = RequestDescriber::describe(m, m_device.index(), "upgrade");
    if (problem)
        e["problem"] = problem;
    m_device.log().add(e);
}

void UpgradeSession::run(const Message& request)
{
    m_kind = kindOf(request);
    const bool wellFormed = m_kind != Kind::Unknown;
    // The user key is the body's first u32 and is read only when the size was checked. An upgrade
    // belongs to no channel, so 0 is passed.
    const uint16_t ack =
        m_device.sideRefusal(request, wellFormed, wellFormed ? GetU32(request.body.data()) : 0, 0);
    Bytes answer = ack ? Bytes() : answerFor(request);
    m_device.replyOn(m_connection, request, ack, std::move(answer));
    if (ack == 0 && receive(request))
        flash(request);
}

bool UpgradeSession::receive(const Message& request)
{
    const uint32_t rate = m_device.config().upgrade.bytesPerSecond;
    const auto started = std::chrono::steady_clock::now();
    uint32_t crc = 0;
    uint64_t received = 0;
    uint32_t expectedSeq = 1;
    bool sound = true;
    for (;;) {
        Message m;
        // A time-out, a closed connection or the device stopping ends the upgrade without a reply.
        if (m_connection.read(m, kReadTimeoutMs, m_device.wakeFd()) != Connection::ReadResult::Message)
            return false;
        const char* problem = nullptr;
        if (m.head.type != request.head.type)
            problem = "wrong type";
        else if (m.head.seq != expectedSeq)
            problem = "out of sequence";
        else if (m.head.subtype == kSubData && m.body.size() > kMaxChunk)
            problem = "chunk over 4096 bytes";
        // Counts on from the number received, so one gap is reported once: after 1, 2, 4, 5 only
        // message 4 is out of sequence.
        expectedSeq = m.head.seq + 1;
        // Remembered until the end message, which is then refused even if its CRC and size are
        // right.
        sound = sound && !problem;
        if (m.head.subtype == kSubData) {
            crc = Crc32(crc, m.body.data(), m.body.size());
            received += m.body.size();
            // The wait follows the total since the start, not each chunk: at 100000 bytes per
            // second, 50000 bytes are due after 500 ms. A rate of 0 means no delay.
            if (rate) {
                // A slow flash store: the client's sends back up behind it.
                const auto due = started + std::chrono::milliseconds(received * 1000 / rate);
                const auto now = std::chrono::steady_clock::now();
                // There is no descriptor to read here; the wait ends when the time is up or the
                // device stops.
                if (due > now &&
                    WaitReadable(-1, m_device.wakeFd(),
                                 int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count())) < 0)
                    return false;
            }
        }
        if (m.head.subtype == kSubEnd) {
            // Files for the cameras are sent without a CRC.
            const uint64_t expected = m_kind == Kind::Camera ? 0 : crc;
            // The CRC covers the data of all chunks in the order they came, and is sent as a u64.
            if (m.body.size() != 8 || GetU64(m.body.data()) != expected)
                problem = "CRC differs";
            else if (received != m_wanted)
                problem = "size differs from what was asked";
            log(m, problem);
            const bool ok = sound && !problem;
            // Answers the end message, not the opening request; the body is a single 1 on success
            // and empty on refusal.
            m_device.replyOn(m_connection, m, ok ? 0 : kAckRefused, ok ? Bytes{1} : Bytes());
            return ok;
        }
        if (m.head.subtype != kSubData && m.head.subtype != kSubModuleEnd && !problem)
            problem = "unexpected message";
        log(m, problem);
    }
}

void UpgradeSession::flash(const Message& request)
{
    const UpgradeScript& script = m_device.config().upgrade;
    const bool drop = m_device.faults().settings().dropWhileFlashing;
    // Progress messages are scrambled only if the opening request was.
    const bool scrambled = request.head.scrambled();
    for (size_t step = 0; step < script.flashSteps.size(); ++step) {
        Bytes body;
        if (m_kind == Kind::Camera) {
            const bool last = step + 1 == script.flashSteps.size();
            for (uint32_t ch = 0; ch < 32; ++ch) {
                // One message carries a record for each camera asked for: a mask of 5 gives
                // records for channels 0 and 2.
                if (!(m_cameras >> ch & 1))
                    continue;
                Bytes record(kCameraRecord, 0);
                PutU32(record.data(), kCameraRecord);
                record[4] = uint8_t(ch);
                // Set in the last step only. Camera upgrades get no closing message, so this flag
                // is what marks their end.
                record[8] = last ? 1 : 0;
                record[12] = script.flashSteps[step];
                body.insert(body.end(), record.begin(), record.end());
            }
        } else {
            body = {script.flashSteps[step]};
        }
        if (!m_connection.send(MakeMessage(request.head.type, kSubFlashProgress, m_device.nextSeq(),
                                           body, 0, scrambled)))
            return;
        // The device restarts in the middle of writing: the connection is gone.
        if (drop)
            return;
    }
    if (m_kind != Kind::Camera)
        m_connection.send(MakeMessage(request.head.type, kSubFlashDone, m_device.nextSeq(), {}, 0,
                                      scrambled));
}

} // namespace devsim
