/*
 * Turns a channel's stream record and the device's facts into what the stream pages offer, and
 * turns choices back into values to store. A record's entries give the resolutions and frame
 * rates, and a bit mask picks bitrates from a fixed table whose index is the stored code.
 * Suggested rates are looked up separately and then fitted to the offered bitrates. The rest
 * decides which channels are listed, shown after a query or open to a copy. The functions share
 * only constant tables, so they can be called in any order.
 */
#include "NvrStreamChoices.h"

#include <algorithm>

namespace NvrStreamChoices {

namespace {

using R = TQNetNew_SoleStreamset_t;

// Tavol's suggestions: a row of twelve levels per resolution.
struct NvrTavolRow
{
    int width;
    int height;
    int values[12];
};

const NvrTavolRow kNvrTavolRows[] = {
    {1920, 1080, {1024, 1792, 2048, 3072, 3072, 4096, 4096, 4096, 5120, 5120, 6144, 8192}},
    // 767, not 768: the devices of that edition take the odd value.
    {1280, 720, {512, 767, 1280, 1536, 1536, 1536, 1792, 1792, 2048, 2048, 3072, 6144}},
    {1280, 960, {512, 896, 1280, 1536, 1792, 2048, 2048, 2048, 3072, 3072, 3072, 6144}},
    {720, 576, {160, 320, 512, 640, 640, 768, 896, 1024, 1280, 1280, 1536, 2048}},
};

// Finds the last threshold that fps reaches. For example, 13 frames reach 12 but not 15, which
// gives level 6, and the 1280x720 row then suggests 1792.
int nvrTavolLevel(int fps)
{
    static const int firstOfLevel[] = {1, 2, 4, 6, 8, 10, 12, 15, 18, 20, 22, 25};
    int level = 0;
    for (int l = 0; l < 12; ++l)
        if (fps >= firstOfLevel[l])
            level = l;
    return level;
}


} // namespace

// The index in each table is the code stored in the record and the bit tested in the mask, so
// entries must not be reordered or inserted, even where the values are out of order.
const QVector<int>& bitrateTable(Stream s)
{
    // Code 28 came last to the main stream's table, after 12288.
    static const QVector<int> main = {32,   48,   64,   80,   96,   128,  160,  192,   224,   256,
                                      320,  384,  448,  512,  640,  768,  896,  1024,  1280,  1536,
                                      1792, 2048, 4096, 5120, 6144, 8192, 10240, 12288, 3072, 16384};
    static const QVector<int> sub = {8,   16,  24,  32,  48,  64,  80,   96,   128,  160,  192,  224,
                                     256, 320, 384, 448, 512, 768, 1024, 1536, 2048, 3072, 4096, 5120};
    return s == Stream::Main ? main : sub;
}

const QVector<int>& suggestionTable(Stream s)
{
    static const QVector<int> main = {96,   192,  256,  384,  512,  640,  640,  768,  768,  896,  1024, 1024, 1024,
                                      1280, 1280, 1280, 1536, 1536, 1536, 1792, 1792, 1792, 2048, 2048, 2048};
    // 194, not 192: the value the sub stream's devices were built with.
    static const QVector<int> sub = {48,  96,  128, 194, 256, 320, 320, 384, 384, 448, 512,  512, 512,
                                     640, 640, 640, 768, 768, 768, 896, 896, 896, 1024, 1024, 1024};
    static const QVector<int> mobile = {24,  48,  64,  96,  128, 160, 160, 192, 192, 224, 256, 256, 256,
                                        320, 320, 320, 384, 384, 384, 448, 448, 448, 512, 512, 512};
    return s == Stream::Main ? main : s == Stream::Sub ? sub : mobile;
}

QVector<Resolution> resolutions(const QByteArray& record)
{
    QVector<Resolution> out;
    for (int k = 0; k < R::EntryCount; ++k) {
        // The entry index is kept beside the text because skipped entries shift the list: if entry
        // 1 is not offered, the list's second line stands for entry 2.
        const Entry e = R::entry(record, k);
        if (e.offered())
            out.append({QString::number(e.width) + QLatin1Char('x') + QString::number(e.height), k});
    }
    return out;
}

QVector<int> frameRates(const Entry& e)
{
    QVector<int> out;
    for (int f = e.minFps; f <= e.maxFps; ++f)
        out.append(f);
    return out;
}

int frameRatePosition(const QVector<int>& rates, int stored)
{
    if (rates.isEmpty())
        return -1;
    return std::max(0, int(rates.indexOf(stored)));
}

Bitrates bitrates(Stream s, quint32 mask)
{
    const QVector<int>& table = bitrateTable(s);
    QVector<QPair<int, int>> offered; // value, code
    // The limit of 32 keeps the shift within the mask's width, as a longer shift is undefined.
    for (int code = 0; code < table.size() && code < 32; ++code)
        if ((mask >> code) & 1u)
            offered.append({table[code], code});
    // Sorting moves each code along with its value. A main stream mask of 0x10600000 has bits 21,
    // 22 and 28, which become the values 2048, 3072, 4096 with the codes 21, 28, 22.
    std::stable_sort(offered.begin(), offered.end(),
                     [](const QPair<int, int>& a, const QPair<int, int>& b) { return a.first < b.first; });
    Bitrates b;
    for (const auto& [value, code] : offered) {
        b.values.append(value);
        b.codes.append(code);
    }
    // The range is taken from the two ends, which is right only after the sort. With nothing
    // offered, both bounds stay 0.
    if (!b.isEmpty()) {
        b.lower = b.values.front();
        b.upper = b.values.back();
    }
    return b;
}

int bitratePosition(const Bitrates& b, int code)
{
    return int(b.codes.indexOf(code));
}

int typedBitrate(const QString& text, int lower, int upper, int stored)
{
    bool number = false;
    const int typed = text.trimmed().toInt(&number);
    const int value = number ? typed : stored;
    // std::clamp is undefined when the lower bound is above the upper, so such a range leaves the
    // value unclamped.
    if (upper < lower)
        return value;
    return std::clamp(value, lower, upper);
}

int shownTypedBitrate(int stored, int lower)
{
    // Only the lower bound is applied here; a stored rate above the offered range is shown as it
    // is.
    return std::max(stored, lower);
}

QPair<int, int> suggestedRange(Stream s)
{
    switch (s) {
    case Stream::Main: return {32, 6144};
    case Stream::Sub: return {8, 3072};
    case Stream::Mobile: break;
    }
    return {8, 768};
}

int suggested(Stream s, int position)
{
    const QVector<int>& table = suggestionTable(s);
    if (position < 0)
        return -1;
    // Position 30 on the main stream reads the last of the 25 entries, 2048.
    return table[std::min(position, int(table.size()) - 1)];
}

int tavolSuggestion(int width, int height, int fps)
{
    for (const NvrTavolRow& row : kNvrTavolRows)
        if (row.width == width && row.height == height)
            return fps <= 0 ? 0 : row.values[nvrTavolLevel(fps)];
    return -1;
}

Applied applySuggestion(const Bitrates& b, int suggestion)
{
    Applied a;
    if (suggestion < 0 || b.isEmpty())
        return a;
    if (suggestion >= b.upper) {
        a.position = int(b.values.size()) - 1;
    } else if (suggestion <= b.lower) {
        a.position = 0;
    } else {
        // Between the bounds, a suggestion the list holds selects its entry, and any other becomes
        // a typed rate. With 512, 1024 and 2048 offered, 1024 gives mode 0 at position 1, while
        // 767 gives mode 1 with 767 typed.
        const int at = int(b.values.indexOf(suggestion));
        a.mode = at >= 0 ? 0 : 1;
        a.position = at;
        a.typed = at >= 0 ? 0 : suggestion;
    }
    return a;
}

int bitrateModes(bool tavol, bool camera, quint32 kind)
{
    return tavol && !camera && kind == 5 ? 3 : 2;
}

CameraRows cameraRows(int ipcDevType)
{
    // Type 1 shows rate control alone, type 4 the video codec alone, type 2 both, and other types
    // neither.
    return {ipcDevType == 1 || ipcDevType == 2, ipcDevType == 2 || ipcDevType == 4};
}

QVector<Option> codecOptions(int codecPosition)
{
    if (codecPosition != 0)
        return {{1966, 1}};
    return {{1965, 0}, {1966, 1}, {1967, 2}};
}

QVector<ChannelRow> channelRows(const ChannelRows::Input& in, bool camera, bool ipOnly)
{
    if (camera)
        return ChannelRows::rows(ChannelRows::Form::Numbered, in);
    QVector<ChannelRow> rows = ChannelRows::rows(ChannelRows::Form::Hybrid, in);
    // A hybrid recorder numbers its analog channels first: with 4 of them, channels 0 to 3 are
    // dropped and the list starts at channel 4.
    if (ipOnly && in.hybrid == 1)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&in](const ChannelRow& r) { return r.channel < in.analog; }),
                   rows.end());
    return rows;
}

int rowAfterQuery(const QVector<ChannelRow>& rows, int shownChannel, bool camera, const ChannelRows::Input& in)
{
    auto analog = [&in](const ChannelRow& r) { return in.hybrid == 1 && r.channel < in.analog; };
    // The first pass looks for the channel shown before. On a hybrid recorder it passes over
    // analog channels, so after one of those the second pass picks the first row in the set.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].channel == shownChannel && (camera || (rows[i].inSet && !analog(rows[i]))))
            return i;
    for (int i = 0; i < rows.size(); ++i)
        if (camera || rows[i].inSet)
            return i;
    return -1;
}

quint64 copyTargets(const ChannelRows::Input& in)
{
    quint64 mask = 0;
    // The mask has one bit per channel, hence the stop at 64; the 1 is widened before the shift so
    // that channels from 32 on keep their bit.
    for (int n = 0; n < in.channels && n < 64; ++n) {
        const bool analog = in.hybrid == 1 && n < in.analog;
        // An empty state list counts every channel as connected, but a list that is merely too
        // short counts the channels past its end as not connected.
        const bool connected = in.states.isEmpty() || (n < in.states.size() && in.states[n].state == 2);
        if (analog || connected)
            mask |= quint64(1) << n;
    }
    return mask;
}

int matchingEntry(const QByteArray& record, int width, int height)
{
    for (int k = 0; k < R::EntryCount; ++k) {
        const Entry e = R::entry(record, k);
        if (e.width == width && e.height == height)
            return k;
    }
    return -1;
}

bool copyRecord(Stream s, const QByteArray& source, int width, int height, QByteArray& target)
{
    const int k = matchingEntry(target, width, height);
    // The check comes before any write, so a refused target stays untouched. A zero width or
    // height is refused as well, because matchingEntry would accept an entry of size 0x0.
    if (k < 0 || !width || !height)
        return false;
    using RecordBytes::u8;
    RecordBytes::write(target, R::Quality, 1, u8(source, R::Quality));
    // The target's own index is stored, not the source's, since the same size may stand at entry 2
    // in one record and entry 5 in another.
    RecordBytes::write(target, R::Resolution, 1, quint32(k));
    RecordBytes::write(target, R::BitrateMode, 1, u8(source, R::BitrateMode));
    RecordBytes::write(target, R::Bitrate, 2, RecordBytes::u16(source, R::Bitrate));
    RecordBytes::write(target, R::FrameRate, 1, u8(source, R::FrameRate));
    RecordBytes::write(target, R::BitrateCode, 1, u8(source, R::BitrateCode));
    if (s == Stream::Main)
        RecordBytes::write(target, R::Amr, 1, u8(source, R::Amr));
    if (u8(target, R::AudioPresent) == u8(source, R::AudioPresent))
        RecordBytes::write(target, R::Audio, 1, u8(source, R::Audio));
    return true;
}

} // namespace NvrStreamChoices
