// The rules of the zero-channel page as pure functions: the bit rates a
// frame rate offers, how a composite position's byte reads in its channel
// list, the first choice's entries by device class, and where the positions
// of a split-screen layout stand on each screen of the 400 x 300 area.
#pragma once

#include <QVector>

namespace ZeroChannelChoices {

constexpr int Positions = 32;
constexpr int NoChannel = 0x20; // a position without a channel
constexpr int Layouts = 6;      // "1*1", "2*2", "1*5", "1*7", "3*3", "4*4"

// Kbps by bit-rate position.
const QVector<int>& bitRateTable();
// The bit-rate positions a frame rate of 1 to 6 offers; none for another.
QVector<int> bitRatePositions(int fps);

// A position's byte as its list's entry: 0 "X" for no channel, n + 1 for
// channel n, -1 for a byte that names no channel of the device.
int positionEntry(int byte, int channels);
// The byte of an entry (-1: none; the caller keeps the byte).
int positionByte(int entry);
// After a position took entry `chosen`: the first other position showing
// the same channel, which is to show "X"; -1 when none or for "X".
int displaced(const QVector<int>& entries, int position, int chosen);

// The first choice's texts: three on recorders of IP channels and cameras,
// five on others.
QVector<int> firstChoiceTexts(int deviceClass);

struct Grid
{
    int rows = 0;
    int columns = 0;
    int perScreen = 0;
    bool large = false; // one large cell and small ones along the last row and column
};
// The grid of a layout index; empty for one outside 0 to 5.
Grid grid(int layout);
int screens(int layout);

struct Place
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int position = -1; // 0 to 31; -1: a grey filler
};
// What screen s of a layout shows, place by place.
QVector<Place> places(int layout, int screen);

// The stored device after a saved switch: the zero channel counts as one
// channel more while it is on. changed: the device is to be stored again.
struct DeviceChannels
{
    bool zero = false;
    int channels = 0;
    bool changed = false;
};
DeviceChannels afterSave(bool zeroBefore, int channelsBefore, bool zeroSaved);

} // namespace ZeroChannelChoices
