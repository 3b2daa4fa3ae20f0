/*
 * Works out which resolutions, modes, frame rates and bitrates a device offers for its main
 * stream, and translates between list positions and the codes kept in the record. The functions
 * hold no state: each answer follows from the device facts and the present choices passed in.
 * Choices build on one another, from mode to resolution to frame rate to bitrate list. Most lists
 * come with a function that turns a position into a code and one that turns a code back, and these
 * must be changed together, because entry order is what links them. A position or code of -1
 * stands for nothing chosen or nothing to store.
 */
#include "MainStreamChoices.h"

#include <QStringList>

#include <algorithm>

namespace MainStreamChoices {

namespace {

using Pair = std::pair<int, int>;

// Lowest and highest bitrate code by frame rate, from 1 fps on; rows after
// the last are 0-0.
const QVector<Pair> kCifPal = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 7},
                               {3, 7}, {3, 8}, {3, 9}, {3, 9}, {4, 9}, {4, 10}, {4, 10}, {5, 11}, {5, 12},
                               {5, 12}, {6, 12}, {6, 13}, {6, 13}, {7, 14}, {7, 15}, {8, 15}};
// Thirty rows for NTSC where the PAL tables have twenty-five. The numbers are indexes into
// bitrateTable(): at 30 fps {8, 15} means 224 to 768.
const QVector<Pair> kCifNtsc = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 3}, {1, 4}, {1, 5}, {2, 5}, {2, 6}, {2, 7},
                                {2, 7}, {3, 7}, {3, 8}, {3, 8}, {3, 9}, {3, 9}, {4, 9}, {4, 9}, {4, 10}, {4, 10},
                                {5, 10}, {5, 11}, {5, 12}, {6, 12}, {6, 13}, {6, 13}, {7, 13}, {7, 14}, {7, 15},
                                {8, 15}};
const QVector<Pair> kHd1Pal = {{0, 0}, {0, 3}, {0, 5}, {0, 6}, {1, 8}, {1, 9}, {1, 10}, {2, 10}, {2, 11},
                               {3, 12}, {3, 12}, {3, 13}, {4, 13}, {4, 14}, {5, 14}, {5, 14}, {5, 15}, {5, 15},
                               {5, 15}, {6, 16}, {6, 16}, {6, 16}, {6, 16}, {6, 17}, {7, 17}};
const QVector<Pair> kHd1Ntsc = {{0, 0}, {0, 3}, {0, 5}, {0, 6}, {1, 8}, {1, 8}, {1, 9}, {1, 9}, {1, 10},
                                {2, 10}, {2, 11}, {2, 11}, {2, 11}, {3, 12}, {3, 12}, {3, 12}, {3, 13}, {4, 13},
                                {4, 14}, {5, 14}, {5, 14}, {5, 15}, {5, 15}, {5, 15}, {6, 16}, {6, 16}, {6, 16},
                                {6, 16}, {6, 17}, {7, 17}};
// At 25 fps the last row, {15, 21}, gives 768 to 2048, the top of bitrateTable().
const QVector<Pair> kD1Pal = {{0, 6}, {2, 10}, {3, 13}, {5, 14}, {6, 16}, {6, 17}, {7, 18}, {8, 18}, {9, 19},
                              {10, 20}, {10, 20}, {10, 21}, {11, 21}, {11, 21}, {11, 21}, {12, 21}, {13, 21},
                              {13, 21}, {13, 21}, {14, 21}, {14, 21}, {14, 21}, {14, 21}, {14, 21}, {15, 21}};
const QVector<Pair> kD1Ntsc = {{0, 6}, {2, 10}, {3, 13}, {5, 14}, {6, 16}, {6, 17}, {7, 18}, {7, 18}, {8, 18},
                               {8, 18}, {9, 19}, {9, 19}, {10, 20}, {10, 20}, {10, 21}, {11, 21}, {11, 21},
                               {11, 21}, {12, 21}, {12, 21}, {12, 21}, {13, 21}, {13, 21}, {13, 21}, {14, 21},
                               {14, 21}, {14, 21}, {14, 21}, {14, 21}, {15, 21}};
// One code by frame rate, 1 to 30 fps.
const QVector<int> kJuqCifPal = {0, 1, 0, 3, 0, 5, 0, 6, 0, 8, 0, 9, 0, 0, 10,
                                 10, 0, 11, 0, 12, 0, 12, 0, 0, 13, 0, 0, 0, 0, 0};
// The zeros stand at the rates listedFrameRates() leaves out, such as 3 and 5 fps. A zero is still
// a valid index, so such a rate would yield 32.
const QVector<int> kJuqHd1Pal = {1, 3, 0, 6, 0, 9, 0, 10, 0, 12, 0, 13, 0, 0, 14,
                                 14, 0, 15, 0, 16, 0, 16, 0, 0, 17, 0, 0, 0, 0, 0};
const QVector<int> kJuqD1Pal = {2, 5, 0, 8, 0, 10, 0, 12, 0, 13, 0, 14, 0, 0, 15,
                                16, 0, 17, 0, 18, 0, 19, 0, 0, 21, 0, 0, 0, 0, 0};

// Codes by list position for entries shown as texts. The same text keeps its code across these
// three lists: 267 is 21, 268 is 25, 269 is 26 and 270 is 27, while 17 belongs to "1024". Codes
// above 21 lie outside bitrateTable() and must not index it.
const QVector<int> kNamedCodes = {17, 21, 25, 26, 27};
const QVector<int> kCameraCodes = {21, 25, 26};
const QVector<int> kHighCodes = {25, 26, 27};

bool oneOf(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

bool highWord52(const StreamDeviceFacts& d)
{
    return d.code == 0x54510005 || d.code == 0x54510002;
}

// Row 0 holds 1 fps, hence the minus one. A rate outside the table gives 0-0, which range() turns
// into the single entry 32.
Pair row(const QVector<Pair>& table, int fps)
{
    return fps >= 1 && fps <= table.size() ? table[fps - 1] : Pair{0, 0};
}

int juqCode(const QVector<int>& table, int fps)
{
    return fps >= 1 && fps <= table.size() ? table[fps - 1] : 0;
}

Entries range(int low, int high)
{
    Entries e;
    // Both ends are included and the top is cut at the table's end, so range(8, 13) lists 224 to
    // 512. A low above the high gives an empty list.
    for (int c = low; c <= high && c < bitrateTable().size(); ++c)
        e.append(Entry::number(bitrateTable()[c]));
    return e;
}

Entries numbered(std::initializer_list<int> texts)
{
    Entries e;
    for (int t : texts)
        e.append(Entry::numbered(t));
    return e;
}

// "1024" and the named high bitrates, by the device's count.
Entries named(int count)
{
    // The loop runs count + 1 times: count 1 gives "1024", 267 and 268, count 3 gives five
    // entries. That matches the length of kNamedCodes.
    if (count < 1 || count > 3)
        return {};
    Entries e{Entry::fixed(QStringLiteral("1024"))};
    for (int t = 267; t <= 267 + count; ++t)
        e.append(Entry::numbered(t));
    return e;
}

enum class ListMode { None, Camera, High, SelectLast };

ListMode listMode(const StreamDeviceFacts& d, int modePosition)
{
    if (modePosition < 0)
        return ListMode::None;
    // Positions refer to the values modes() returns. For type 7 these are 2 and 3, so position 0
    // is mode 2; for type 5 they are 1 and 2, so mode 2 sits at position 1.
    switch (d.resolutionType) {
    case 7: return modePosition == 0 ? ListMode::Camera : modePosition == 1 ? ListMode::High : ListMode::None;
    case 6: return ListMode::High;
    case 5: return modePosition == 1 ? ListMode::Camera : modePosition == 0 ? ListMode::SelectLast : ListMode::None;
    default: return ListMode::None;
    }
}

bool highCase(const StreamDeviceFacts& d, const BitrateInput& in)
{
    // Applies when the last entry of the resolution list is chosen, however many entries there
    // are. An empty list never qualifies.
    return d.highBitrates != 0 && in.resolutions > 0 && in.resolutionPosition == in.resolutions - 1;
}

int fullRate(const StreamDeviceFacts& d)
{
    return d.ntsc() ? 30 : 25;
}

int pick(const QVector<int>& codes, int position)
{
    // A position past the list is returned as the code itself. Callers must rule out negative
    // positions first, as bitrateToStore() does.
    return position < codes.size() ? codes[position] : position;
}

int positionOf(const QVector<int>& codes, int code)
{
    return int(codes.indexOf(code));
}

} // namespace

QString Entry::key() const
{
    // The "t" keeps a text number apart from a literal with the same digits: text 267 becomes
    // "t267", a literal "1024" stays "1024".
    return text >= 0 ? QStringLiteral("t%1").arg(text) : literal;
}

QStringList keys(const Entries& entries)
{
    QStringList k;
    for (const Entry& e : entries)
        k << e.key();
    return k;
}

const QVector<int>& bitrateTable()
{
    // A code is the index in this table, 0 to 21. Inserting or reordering values would change the
    // meaning of the stored codes and of every range table above.
    static const QVector<int> table = {32,  48,  64,  80,  96,  128, 160,  192,  224,  256,  320,
                                       384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048};
    return table;
}

// ---- resolution and 960H mode ---------------------------------------------

Entries resolutions(const StreamDeviceFacts& d)
{
    // Entry order is a contract with resolutionToStore() and resolutionPosition(). For type 9 the
    // five entries correspond in order to codes 10, 9, 7, 22 and 3; in the common list 275, 276,
    // 274 the position is the code.
    Entries e;
    const int type = d.resolutionType;
    if (d.camera())
        e = numbered({271});
    else if (d.oneResolution() || oneOf(type, {2, 3}))
        e = numbered({274});
    else if (!oneOf(type, {5, 8, 10}) && highWord52(d))
        e = numbered({272});
    else if (d.classNibble == 0 && oneOf(type, {8, 10, 12})) {
        if (type == 8 && d.code == 0x54510005)
            e = numbered({271, 272});
        else if (type == 12)
            e = numbered({278, 279, 277, 271}) << Entry::fixed(QStringLiteral("1080PCIF"));
        else
            e = numbered({278, 279, 277, 271});
    } else
        e = numbered({275, 276, 274});
    // Comes last so that it replaces whatever the chain above chose for this type.
    if (d.classNibble == 0 && type == 9)
        e = numbered({278, 279, 277, 272, 271});
    return e;
}

Modes modes(const StreamDeviceFacts& d)
{
    Modes m;
    if (d.classNibble == 3)
        return m;
    switch (d.resolutionType) {
    case 1:
        if (d.code == 0x54510005)
            m.values = {2, 3};
        else {
            m.values = {0, 1};
            m.label960 = true;
        }
        m.visible = true;
        break;
    case 5:
        m.values = {1, 2};
        m.visible = true;
        break;
    // A single mode that leaves visible at its default: the resolutions still go by mode, with no
    // choice to make.
    case 6: m.values = {3}; break;
    case 7:
        m.values = {2, 3};
        m.visible = true;
        break;
    default: break;
    }
    return m;
}

Entry modeEntry(int value)
{
    // Indexed by mode value, not by list position; a value outside 0 to 3 falls back to 275.
    static const int texts[] = {275, 273, 271, 272};
    return Entry::numbered(value >= 0 && value < 4 ? texts[value] : 275);
}

bool byMode(const StreamDeviceFacts& d)
{
    // The same four types for which modes() fills in values; a type added there belongs here too.
    return oneOf(d.resolutionType, {1, 5, 6, 7});
}

Entries modeResolutions(const StreamDeviceFacts& d, int mode)
{
    switch (mode) {
    case -1:
    case 0: return numbered({275, 276, 274});
    case 1:
        // The literal sizes differ between PAL and the rest, but the order is the same as for the
        // numbered texts, so the stored codes 10, 9 and 7 fit either list.
        if (d.qelu || d.tivok)
            return d.pal() ? Entries{Entry::fixed(QStringLiteral("960*576")), Entry::fixed(QStringLiteral("960*288")),
                                     Entry::fixed(QStringLiteral("480*288"))}
                           : Entries{Entry::fixed(QStringLiteral("960*480")), Entry::fixed(QStringLiteral("960*240")),
                                     Entry::fixed(QStringLiteral("480*240"))};
        return numbered({278, 279, 277});
    case 2: return numbered({271});
    case 3: return numbered({272});
    default: return {};
    }
}

int modeResolutionPosition(int mode, int code, int code960)
{
    switch (mode) {
    case -1:
    case 0: return code;
    // Undoes the wide table in resolutionToStore(): code 9 is position 1, code 7 position 2, and
    // code 10 or an unknown one position 0.
    case 1: return code960 == 9 ? 1 : code960 == 7 ? 2 : 0;
    case 2:
    case 3: return 0;
    default: return -1;
    }
}

StoredCode resolutionToStore(const StreamDeviceFacts& d, int mode, int position)
{
    // Nothing chosen (the record's code is in no entry, or the list is
    // empty): the record keeps its code.
    if (position < 0)
        return {};
    // The tests run from the most binding to the least: a camera or mode 2 gives code 3 whatever
    // the position, and only the last line stores the position itself.
    const int type = d.resolutionType;
    if (d.camera() || mode == 2)
        return {12, 3};
    if (mode == 3 || (!oneOf(type, {5, 8, 9, 10}) && highWord52(d)))
        return {12, 22};
    static const int wide[] = {10, 9, 7};
    // Mode 1 pairs its code with 15 where the other stored choices use 12. Position 1 therefore
    // gives {15, 9}.
    if (mode == 1)
        return {15, position < 3 ? wide[position] : 10};
    if (oneOf(type, {8, 10, 12})) {
        if (d.code == 0x54510005 && type == 8)
            return {12, position == 0 ? 3 : 22};
        return {12, position < 3 ? wide[position] : 3};
    }
    if (type == 9) {
        static const int nine[] = {10, 9, 7, 22, 3};
        return position < 5 ? StoredCode{12, nine[position]} : StoredCode{};
    }
    if (oneOf(type, {2, 3}) || d.oneResolution())
        return {12, 2};
    return {12, position};
}

int resolutionPosition(const StreamDeviceFacts& d, int code, int entries)
{
    const int type = d.resolutionType;
    int position;
    // The reverse of resolutionToStore() for lists not chosen by mode; modeResolutionPosition()
    // serves the others.
    if (d.camera() || (!oneOf(type, {8, 10}) && highWord52(d)) || d.oneResolution())
        position = 0;
    else if (oneOf(type, {8, 10, 12})) {
        if (d.code == 0x54510005 && type == 8)
            position = code == 22 ? 1 : 0;
        else
            position = code == 10 ? 0 : code == 9 ? 1 : code == 7 ? 2 : 3;
    } else if (oneOf(type, {2, 3}))
        position = 0;
    else
        position = code;
    // Overrides the position found above for the five known codes: code 22 lands on 3, code 7 on
    // 2.
    if (type == 9) {
        static const std::pair<int, int> nine[] = {{3, 4}, {22, 3}, {7, 2}, {9, 1}, {10, 0}};
        for (const auto& [c, p] : nine)
            if (c == code)
                position = p;
    }
    // A position beyond the list becomes -1, so nothing is selected and resolutionToStore() leaves
    // the record's code alone.
    return position >= 0 && position < entries ? position : -1;
}

// ---- frame rates ------------------------------------------------------------

const QVector<int>& listedFrameRates()
{
    // These are the rates for which the kJuq tables carry codes; the two have to be kept in step.
    static const QVector<int> list = {1, 2, 4, 6, 8, 10, 12, 15, 16, 18, 20, 22, 25};
    return list;
}

int topFrameRate(const StreamDeviceFacts& d)
{
    // This limit beats the video standard and the camera case, except for types 2 and 5.
    if (d.fpsLimitType == 2 && !oneOf(d.resolutionType, {2, 5}))
        return 15;
    return d.ntsc() || d.camera() ? 30 : 25;
}

static QVector<int> span(int from, int to)
{
    QVector<int> v;
    for (int i = from; i <= to; ++i)
        v.append(i);
    return v;
}

FrameRates initialFrameRates(const StreamDeviceFacts& d)
{
    const int top = topFrameRate(d);
    // Must precede the juq and tavol test: these three versions get the full span, even where that
    // test would give the shorter list or none.
    if (d.code == 0x54510000 && oneOf(int(d.version), {0x00020300, 0x00020301, 0x01020300}))
        return {span(1, top), false};
    if (d.oneResolution())
        return {{top}, false};
    if (d.juq || d.tavol) {
        if (d.ntsc())
            return {span(1, top), false};
        if (d.pal() && d.code >= 0x54510000 && d.code <= 0x54510003)
            return {listedFrameRates(), true};
        return {};
    }
    // A camera starts at 15 fps, so it offers 15 to 30, or just 15 when topFrameRate() is limited
    // to that.
    return {span(d.camera() ? 15 : 1, top), false};
}

std::optional<FrameRateChange> modeFrameRates(const StreamDeviceFacts& d, int mode)
{
    // These are the cases where modes() offers 2 and 3. No value means the mode leaves the frame
    // rate list as it is, which differs from an empty list.
    if (mode < 0 || !(d.resolutionType == 7 || (d.resolutionType == 1 && d.code == 0x54510005)))
        return std::nullopt;
    FrameRateChange c;
    c.rates.values = span(1, mode == 3 ? 15 : fullRate(d));
    c.selectRecord = true;
    return c;
}

int modeFrameRateShown(int mode, int recordFps)
{
    // Keeps the shown rate within the list modeFrameRates() makes for mode 3: a recorded 25 shows
    // as 15, a recorded 12 stays 12.
    return mode == 3 && recordFps >= 16 ? 15 : recordFps;
}

std::optional<FrameRateChange> resolutionFrameRates(const StreamDeviceFacts& d, int position,
                                                    const QString& entryText, bool listMode)
{
    FrameRateChange c;
    if (oneOf(d.resolutionType, {8, 10, 12})) {
        // Position 3 is the entry after the three wide ones, stored as code 3. With marker15 at 1
        // it is limited to 15 fps, and this is checked before listMode so that the limit holds
        // either way.
        if (position == 3) {
            if (d.marker15 == 1) {
                c.rates.values = span(1, 15);
                c.quiet = true;
                c.capRecordAt = 15;
                return c;
            }
            if (!listMode)
                return std::nullopt;
            c.rates.values = span(1, fullRate(d));
            c.selectRecord = true;
            return c;
        }
        if (listMode) {
            c.rates = {listedFrameRates(), true};
            c.selectRecord = true;
            return c;
        }
        c.rates.values = span(1, fullRate(d));
        return c;
    }
    if (d.resolutionType == 9) {
        if (entryText != QLatin1String("1080P")) {
            c.rates.values = span(1, fullRate(d));
            return c;
        }
        if (d.marker15 == 2) {
            c.rates.values = span(1, 15);
            c.selectRecord = true;
            return c;
        }
    }
    return std::nullopt;
}

int frameRateToStore(const StreamDeviceFacts& d, int chosen)
{
    // With one resolution the rate follows the standard and the choice is ignored: 25 for PAL,
    // otherwise 30.
    if (d.oneResolution())
        return d.pal() ? 25 : 30;
    return chosen > 0 ? chosen : -1;
}

// ---- bitrates ---------------------------------------------------------------

Entries editionBitrates(const StreamDeviceFacts& d)
{
    if (d.tivok || d.qelu)
        return numbered({280, 281, 282});
    // The extra first entry shifts the codes: text 280 is code 23 here but 22 in the usual
    // editionCodes().
    if (d.jorvek)
        return numbered({681, 280, 281, 282});
    return {};
}

QVector<int> editionCodes(const StreamDeviceFacts& d)
{
    if ((d.tivok || d.qelu) && d.oneResolution())
        return {11, 12, 13};
    return {22, 23, 24};
}

BitrateList bitrates(const StreamDeviceFacts& d, const BitrateInput& in)
{
    BitrateList list;
    const int type = d.resolutionType;
    // The branches below are ordered by priority, and bitrateToStore() and bitratePosition()
    // repeat their conditions. A new case usually needs a matching one in both, or a chosen entry
    // is stored under another list's code.
    const ListMode mode = listMode(d, in.modePosition);
    const bool high = highCase(d, in);
    const bool is720 = in.resolutionText == QLatin1String("720P");
    const bool is1080 = in.resolutionText == QLatin1String("1080P");
    auto asCamera = [&] {
        list.entries = numbered({267, 268, 269});
        list.codes = kCameraCodes;
    };
    auto asHigh = [&] {
        list.entries = numbered({268, 269, 270});
        list.codes = kHighCodes;
    };

    if (mode == ListMode::Camera || d.camera()) {
        list.entries = numbered({267, 268, 269});
        if (d.camera())
            list.codes = {21, 22, 24};
        else {
            list.codes = kCameraCodes;
            list.codeDefault = 1;
        }
    } else if (high) {
        list.entries = named(d.highBitrates);
        // Cuts the codes to the entries present, three to five of them; an unsupported count
        // leaves both lists empty.
        list.codes = kNamedCodes.mid(0, list.entries.size());
    } else if (d.jorvek) {
        list.stays = true;
        list.codes = {22, 23, 24, 25};
    } else if (mode == ListMode::High || (!oneOf(type, {1, 5, 8, 9, 10}) && highWord52(d))) {
        asHigh();
    } else if (d.code == 0x54510005 && type == 1) {
        asCamera();
    } else if (oneOf(type, {10, 12}) && is720) {
        asCamera();
    } else if (d.code == 0x54510005 && type == 8) {
        if (is720)
            asCamera();
        else if (is1080)
            asHigh();
        else
            list.stays = true;
    } else {
        const int f = in.frameRate;
        if (f <= 0)
            return list; // no frame rate chosen: the list is left empty
        // 2 leads past the 0, 1 and 3 cases of tableRange(), to the fixed range for a single
        // resolution or to the CIF table for types 2 and 3.
        const int r = d.oneResolution() || oneOf(type, {2, 3}) ? 2 : in.resolutionPosition;
        if (d.tivok || d.qelu) {
            list.stays = true;
            return list;
        }
        // PAL at 25 fps with r 0 reads {15, 21} and lists seven bitrates, 768 to 2048; with r 1 it
        // reads {7, 17} and lists 192 to 1024.
        auto tableRange = [&](const QVector<Pair>& hd1, const QVector<Pair>& d1, const QVector<Pair>& cif) {
            if (r == 3) {
                list.entries = d.highBitrates >= 1 && d.highBitrates <= 3 ? named(d.highBitrates)
                                                                            : numbered({267, 268, 269});
            } else if (r == 1) {
                list.entries = range(row(hd1, f).first, row(hd1, f).second);
            } else if (r == 0) {
                list.entries = range(row(d1, f).first, row(d1, f).second);
            } else if (d.oneResolution()) {
                list.entries = range(8, 13);
            } else {
                list.entries = range(row(cif, f).first, row(cif, f).second);
            }
        };
        // The two excepted versions use the ordinary PAL ranges unless juq is set too. The NTSC
        // test below looks at tavol itself, so they are not excepted there.
        const bool tavolTable = d.tavol && !(d.code == 0x54510005 && oneOf(int(d.version), {0x00050206, 0x00070103}));
        if (d.ntsc() && (d.juq || d.tavol)) {
            const QVector<Pair>& t = r == 0 ? kD1Ntsc : r == 1 ? kHd1Ntsc : kCifNtsc;
            // One entry only, the highest of the row: 30 fps with r 0 gives code 21, shown as
            // 2048.
            list.entries = {Entry::number(bitrateTable()[row(t, f).second])};
        } else if (d.ntsc()) {
            tableRange(kHd1Ntsc, kD1Ntsc, kCifNtsc);
        } else if (d.pal() && (d.juq || tavolTable)) {
            const QVector<int>& t = r == 0 ? kJuqD1Pal : r == 1 ? kJuqHd1Pal : kJuqCifPal;
            list.entries = {Entry::number(bitrateTable()[juqCode(t, f)])};
        } else if (d.pal()) {
            tableRange(kHd1Pal, kD1Pal, kCifPal);
        }
        list.selectLast = mode == ListMode::SelectLast;
    }
    return list;
}

int bitrateToStore(const StreamDeviceFacts& d, const BitrateInput& in, int position, const QString& entryText)
{
    // Nothing chosen: the record keeps its code.
    if (position < 0)
        return -1;
    const int type = d.resolutionType;
    const bool high = highCase(d, in);
    if (d.jorvek)
        return position + 22;
    // Edition lists are resolved first, since their entries replace the ones the type would give.
    if (d.tivok || d.qelu)
        return pick(editionCodes(d), position);
    if (type == 7 && !high)
        return pick(kCameraCodes, position);
    if (high)
        return pick(kNamedCodes, position);
    if ((!oneOf(type, {1, 5, 8, 9, 10}) && highWord52(d)) || type == 6)
        return pick(kHighCodes, position);
    if (d.code == 0x54510005 && type == 1)
        return pick(kCameraCodes, position);
    if (oneOf(type, {8, 10, 12}) && in.resolutionPosition == 3)
        return pick(kCameraCodes, position);
    if (d.code == 0x54510005 && type == 8) {
        if (in.resolutionText == QLatin1String("720P"))
            return pick(kCameraCodes, position);
        if (in.resolutionText == QLatin1String("1080P"))
            return pick(kHighCodes, position);
        return position;
    }
    if (type == 9 && in.resolutionPosition >= 3)
        return pick(kNamedCodes, position);
    // What remains are the lists built from bitrateTable(), which start at different codes, so the
    // number shown is looked up instead of the position: "768" gives 15. Text that is no number,
    // or is not in the table, gives -1.
    bool ok = false;
    const int kbps = entryText.toInt(&ok);
    return ok ? int(bitrateTable().indexOf(kbps)) : -1;
}

int bitratePosition(const StreamDeviceFacts& d, const BitrateInput& in, int code, const QStringList& entryTexts)
{
    const int type = d.resolutionType;
    const bool high = highCase(d, in);
    if (d.tivok || d.qelu)
        return positionOf(editionCodes(d), code);
    if (d.jorvek)
        return code - 22;
    if (type == 7 && !high)
        return positionOf(kCameraCodes, code);
    if (!high && !oneOf(type, {1, 5, 8, 9, 10}) && highWord52(d))
        return positionOf(kHighCodes, code);
    if (type == 6)
        return positionOf(kHighCodes, code);
    if (d.code == 0x54510005 && type == 1)
        return positionOf(kCameraCodes, code);
    if (!high && oneOf(type, {8, 10, 12}) && in.resolutionPosition == 3)
        return positionOf(kCameraCodes, code);
    if (d.code == 0x54510005 && type == 8) {
        if (in.resolutionText == QLatin1String("720P"))
            return positionOf(kCameraCodes, code);
        if (in.resolutionText == QLatin1String("1080P"))
            return positionOf(kHighCodes, code);
        return -1;
    }
    if (type == 9 && in.resolutionPosition >= 3)
        return positionOf(kNamedCodes, code);
    if (high)
        return -1;
    // A code outside the table falls back to the first entry if there is one.
    if (code < 0 || code >= bitrateTable().size())
        return entryTexts.isEmpty() ? -1 : 0;
    // Matching by text allows for a list that starts above code 0: in 768 to 2048, code 17 is
    // "1024" at position 2. A bitrate missing from the list also selects the first entry.
    const int at = int(entryTexts.indexOf(QString::number(bitrateTable()[code])));
    return at >= 0 ? at : (entryTexts.isEmpty() ? -1 : 0);
}

// ---- frame budget -------------------------------------------------------------

int weightedFrames(int mode, int code, int code960, int fps)
{
    // Codes 0, 1, 9 and 10 count four times: 25 fps weighs 100 with code 0 and 25 with code 2.
    // Mode 1 takes its code from code960.
    const int c = mode == 1 ? code960 : code;
    return fps * (oneOf(c, {0, 1, 9, 10}) ? 4 : 1);
}

int frameBudget(const StreamDeviceFacts& d, int mode)
{
    // -1 means that no total applies, as for a camera, modes 2 and 3, or a device that is neither
    // PAL nor NTSC; it must not be compared as a number of frames.
    if (d.camera() || mode == 2 || mode == 3)
        return -1;
    if (!d.pal() && !d.ntsc())
        return -1;
    return mode == 1 ? d.totalFps960 : d.totalFps;
}

} // namespace MainStreamChoices
