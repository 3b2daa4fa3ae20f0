/*
 * Turns the bytes of the composite stream's settings into list entries and grid places, and back,
 * without touching a widget or keeping state between calls. The layout functions build on each
 * other: grid gives the shape, screens divides the 32 positions by it, and places uses both to
 * fill one screen.
 */
#include "ZeroChannelChoices.h"

#include <algorithm>

namespace ZeroChannelChoices {

const QVector<int>& bitRateTable()
{
    // The last entry (0) ends the device's table and is never offered.
    static const QVector<int> table = {32,  48,  64,  80,   96,   128,  160,  192,  224,  256,  320,  384,
                                       448, 512, 768, 1024, 1280, 1536, 1792, 2048, 4096, 6144, 8192, 0};
    return table;
}

QVector<int> bitRatePositions(int fps)
{
    // First and last table position, both inclusive, by frame rate less 1: rate 1 offers 0 to 6
    // (32 to 160 Kbps), rate 4 offers 5 to 13 (128 to 512 Kbps).
    static const int range[6][2] = {{0, 6}, {2, 10}, {3, 13}, {5, 13}, {6, 13}, {6, 13}};
    QVector<int> out;
    if (fps < 1 || fps > 6)
        return out;
    for (int p = range[fps - 1][0]; p <= range[fps - 1][1]; ++p)
        out.append(p);
    return out;
}

int positionEntry(int byte, int channels)
{
    if (byte == NoChannel)
        return 0;
    return byte >= 0 && byte < channels ? byte + 1 : -1;
}

int positionByte(int entry)
{
    return entry < 0 ? -1 : entry == 0 ? NoChannel : entry - 1;
}

int displaced(const QVector<int>& entries, int position, int chosen)
{
    if (chosen <= 0)
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (i != position && entries[i] == chosen)
            return i;
    return -1;
}

QVector<int> firstChoiceTexts(int deviceClass)
{
    if (deviceClass == 3 || deviceClass == 4)
        return {238, 239, 1497};
    return {238, 239, 240, 241, 1497};
}

Grid grid(int layout)
{
    switch (layout) {
    case 0: return {1, 1, 1, false};
    case 1: return {2, 2, 4, false};
    case 2: return {3, 3, 6, true};
    case 3: return {4, 4, 8, true};
    case 4: return {3, 3, 9, false};
    case 5: return {4, 4, 16, false};
    default: break;
    }
    return {};
}

int screens(int layout)
{
    const Grid g = grid(layout);
    // Rounds up so that a part-filled last screen counts: nine per screen gives (32 + 8) / 9 = 4.
    return g.perScreen ? (Positions + g.perScreen - 1) / g.perScreen : 0;
}

QVector<Place> places(int layout, int screen)
{
    const Grid g = grid(layout);
    QVector<Place> out;
    if (!g.perScreen || screen < 0 || screen >= screens(layout))
        return out;
    const int first = screen * g.perScreen;
    // Cells past the last position become fillers: screen 3 of 3*3 starts at 27, so its last four
    // cells get -1.
    auto at = [](int n) { return n < Positions ? n : -1; };
    if (!g.large) {
        for (int i = 0; i < g.rows; ++i)
            for (int j = 0; j < g.columns; ++j)
                out.append({i, j, 1, 1, at(first + i * g.columns + j)});
        return out;
    }
    // The large cell takes the screen's first position; for 1*5 the small ones follow row by row
    // at (0,2), (1,2), (2,0), (2,1) and (2,2).
    out.append({0, 0, g.rows - 1, g.columns - 1, at(first)});
    int k = 1;
    for (int i = 0; i < g.rows; ++i)
        for (int j = 0; j < g.columns; ++j)
            if (i == g.rows - 1 || j == g.columns - 1)
                out.append({i, j, 1, 1, at(first + k++)});
    return out;
}

DeviceChannels afterSave(bool zeroBefore, int channelsBefore, bool zeroSaved)
{
    if (zeroBefore == zeroSaved)
        return {zeroBefore, channelsBefore, false};
    return {zeroSaved, zeroSaved ? channelsBefore + 1 : std::max(0, channelsBefore - 1), true};
}

} // namespace ZeroChannelChoices
