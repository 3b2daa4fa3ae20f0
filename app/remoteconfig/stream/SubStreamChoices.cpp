/*
 * Decides which frame rates and bitrates the sub and mobile pages offer, and translates between
 * list positions and stored codes. The functions keep no state: the page passes in the device
 * facts, the list it shows and the records' codes. Functions that turn a position into a code have
 * a counterpart for the way back, and the two must test the device kinds in the same order and use
 * the same offsets.
 */
#include "SubStreamChoices.h"

#include <algorithm>

namespace SubStreamChoices {

namespace {

bool in(quint32 v, std::initializer_list<quint32> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Lowest and highest bitrate index by frame-rate code 1 to 32.
struct Span
{
    int from, to, low, high;
};
// Rows run in ascending order without gaps or overlaps from 1 to 32. The two tables differ for
// codes 17 to 19, where NTSC ends at index 15 instead of 16, and for 26 to 30, which only NTSC
// gives a real range.
const Span kPal[] = {{1, 1, 0, 2},   {2, 2, 0, 5},   {3, 4, 3, 8},   {5, 8, 3, 10},  {9, 11, 3, 13},
                     {12, 16, 3, 14}, {17, 19, 4, 16}, {20, 25, 4, 16}, {26, 32, 0, 0}};
const Span kNtsc[] = {{1, 1, 0, 2},   {2, 2, 0, 5},   {3, 4, 3, 8},   {5, 8, 3, 10},  {9, 11, 3, 13},
                      {12, 16, 3, 14}, {17, 19, 4, 15}, {20, 25, 4, 16}, {26, 30, 4, 16}, {31, 32, 0, 0}};

QStringList numbers(const QVector<int>& values)
{
    QStringList s;
    for (int v : values)
        s << QString::number(v);
    return s;
}

// Here an entry's code is its table index. Range 3 to 8 gives the texts 32, 48, 64, 80, 96 and 128
// with codes 3 to 8. A high index past the table is cut off, and a low above the high gives an
// empty list.
Bitrates tableRange(int low, int high)
{
    Bitrates b;
    for (int i = low; i <= high && i < bitrateTable().size(); ++i) {
        b.texts << QString::number(bitrateTable()[i]);
        b.codes << i;
    }
    return b;
}

Bitrates jorvekList()
{
    return {{QStringLiteral("t681"), QStringLiteral("t280"), QStringLiteral("t281"), QStringLiteral("t282")}, {}};
}

QVector<int> rateSpan(int from, int to)
{
    QVector<int> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

// Does nothing while the chosen code is within the limit. With limit 5, codes 4, 8, 25 and channel
// 0 taking code 10, channels 1 and 2 drop to 5; channel 0 itself is left out, since its new code
// is the one allowed to be fast.
Lowered lower(const QVector<int>& codes, int chosen, int code, int limit)
{
    Lowered l;
    if (code < limit + 1)
        return l;
    l.to = limit;
    for (int i = 0; i < codes.size(); ++i)
        if (i != chosen && codes[i] >= limit + 1)
            l.channels << i;
    return l;
}

} // namespace

const QVector<int>& bitrateTable()
{
    // The last is 1526 as the devices count it, not 1536.
    static const QVector<int> table = {8,   16,  24,  32,  48,  64,  80,  96,  128, 160,
                                       192, 224, 256, 320, 384, 448, 512, 768, 1024, 1526};
    return table;
}

int maxFrameRate(const StreamDeviceFacts& d)
{
    const int full = d.standard != 0 ? 30 : 25;
    const int slow = d.standard != 0 ? 6 : 5;
    int m;
    if (d.code == 0x54510000 && in(d.version, {0x00010300, 0x00070500}))
        m = slow;
    else if (d.fpsLimitType != 2 || (d.code == 0x54510005 && in(d.version, {0x00070102, 0x00050202})))
        m = full;
    else
        m = 15;
    // Runs last so that it can lift the cap of 15 set above. Its device codes differ from that of
    // the slow recorders, so their 5 or 6 is never raised.
    if (d.brelvane
        && ((d.code == 0x54510003 && d.resolutionType == 1)
            || (d.code == 0x54510002 && d.resolutionType == 8 && in(d.version, {0x00070100, 0x00050200, 0x00050300}))))
        m = full;
    return m;
}

bool special(const StreamDeviceFacts& d)
{
    return d.brelvane && d.code == 0x54510005 && in(d.version, {0x00050206, 0x00110200, 0x00070103});
}

Bitrates specialBitrates()
{
    return {{"256", "320", "512", "640", "768", "896"}, {12, 13, 16, 17, 18, 19}};
}

Bitrates initialBitrates(const StreamDeviceFacts& d)
{
    if (d.jorvek)
        return jorvekList();
    if (d.camera())
        return {{"512", "768", "1024"}, {}};
    Bitrates b;
    for (int i = d.lowBitrate; i <= d.highBitrate && i < bitrateTable().size(); ++i)
        b.texts << QString::number(bitrateTable()[i]);
    return b;
}

std::pair<int, int> rangeByFrameRate(bool ntsc, int code)
{
    // Classes 3 and 4 count frame-rate codes from 15, up to 44: past the
    // tables' 32 rows they read as the 0-0 end rows.
    auto find = [code](const auto& table) -> std::pair<int, int> {
        // A code that no row covers, such as 0 or 40, falls through to 0-0, which still makes a
        // list of one entry, 8 Kbps.
        for (const Span& s : table)
            if (code >= s.from && code <= s.to)
                return {s.low, s.high};
        return {0, 0};
    };
    return ntsc ? find(kNtsc) : find(kPal);
}

Bitrates bitratesByFrameRate(bool ntsc, int code)
{
    const auto [low, high] = rangeByFrameRate(ntsc, code);
    return tableRange(low, high);
}

int bitrateToStore(const StreamDeviceFacts& d, const Bitrates& shown, int position)
{
    if (position < 0 || position >= shown.texts.size())
        return -1;
    // The device kinds are tested in the order bitratePosition() uses, so a device matching
    // several is read and stored by the same rule. Position 1 stores 13 on a special recorder, 17
    // on a camera and 18 in the Jorvek edition.
    if (special(d))
        return shown.codes.value(position, -1);
    if (d.camera())
        return position < 3 ? 16 + position : -1;
    if (d.jorvek)
        return position + 17;
    // The list starts at a varying index here, so the code is found again from the number shown:
    // "48" gives 4. This needs the table's values to be distinct.
    if (d.bitrateByFps)
        return int(bitrateTable().indexOf(shown.texts[position].toInt()));
    return position;
}

int bitratePosition(const StreamDeviceFacts& d, const Bitrates& shown, int code)
{
    if (special(d)) {
        // A code missing from the fixed list selects its first entry, not none.
        const int at = int(shown.codes.lastIndexOf(code));
        return at >= 0 ? at : 0;
    }
    if (d.camera())
        return code >= 16 && code <= 18 ? code - 16 : -1;
    if (d.jorvek)
        return code - 17;
    if (d.bitrateByFps)
        return int(shown.codes.indexOf(code));
    return code;
}

int frameRateCode(const StreamDeviceFacts& d, int position)
{
    // On a camera the first position is code 15, so position 10 stores 25; elsewhere it stores 11.
    return position + (d.camera() ? 15 : 1);
}

int frameRatePosition(const StreamDeviceFacts& d, int code)
{
    return code - (d.camera() ? 15 : 1);
}

Lowered fastChannelRule(int standard, int fpsMode, const QVector<int>& codes, int chosen, int code)
{
    // Only modes 0 and 2 know the rule; in other modes several channels may be fast.
    if (fpsMode != 0 && fpsMode != 2)
        return {};
    return lower(codes, chosen, code, standard != 0 ? 6 : 5);
}

int budget(int channels)
{
    return channels * 10;
}

int frameSum(const QVector<int>& codes)
{
    int sum = 0;
    for (int c : codes)
        sum += c;
    return sum;
}

// ---- mobile stream -----------------------------------------------------------

QVector<int> mobileFrameRates(const StreamDeviceFacts& d)
{
    if (d.code == 0x54510000 && d.version == 0x00010300 && d.fpsLimitType == 0)
        return rateSpan(1, d.standard == 1 ? 6 : 5);
    if (d.camera())
        return rateSpan(3, 6);
    // Only standard 1 gives 30 here, whereas maxFrameRate() takes each non-zero standard as 30.
    return rateSpan(1, d.standard == 1 ? 30 : 25);
}

Bitrates mobileBitrates(const StreamDeviceFacts& d)
{
    // The codes are the table indexes of 64, 96 and 128; index 6, which is 80, is left out, so
    // position and code need an explicit mapping.
    if (d.classNibble == 3)
        return {numbers({64, 96, 128}), {5, 7, 8}};
    Bitrates b;
    for (int i = d.lowBitrate; i <= d.highBitrate && i < bitrateTable().size(); ++i)
        b.texts << QString::number(bitrateTable()[i]);
    return b;
}

int mobileFrameRateCode(const StreamDeviceFacts& d, int position)
{
    return position + (d.camera() ? 3 : 1);
}

int mobileFrameRatePosition(const StreamDeviceFacts& d, int code)
{
    return code - (d.camera() ? 3 : 1);
}

int mobileBitrateToStore(const StreamDeviceFacts& d, int position)
{
    if (position < 0)
        return -1;
    if (d.classNibble == 3) {
        static const int codes[] = {5, 7, 8};
        return position < 3 ? codes[position] : -1;
    }
    return position;
}

int mobileBitratePosition(const StreamDeviceFacts& d, int code)
{
    if (d.classNibble == 3)
        return code == 8 ? 2 : code == 7 ? 1 : code == 5 ? 0 : -1;
    return code;
}

int fastMobileChannels(int standard, const QVector<int>& codes)
{
    if (standard != 0 && standard != 1)
        return 0;
    // Codes 6 (PAL) and 7 (NTSC) still count as slow, one above what the fast-channel rule lowers
    // to. PAL codes 7, 6, 25 count as two.
    const int limit = standard == 0 ? 6 : 7;
    return int(std::count_if(codes.begin(), codes.end(), [limit](int c) { return c > limit; }));
}

Lowered mobileFastChannelRule(int standard, int fpsMode, const QVector<int>& codes, int chosen, int code)
{
    return fastChannelRule(standard, fpsMode, codes, chosen, code);
}

} // namespace SubStreamChoices
