#include "ZeroChannelRule.h"

#include <QtEndian>

namespace ZeroChannelRule {

namespace {

constexpr int LayoutAt = 4;
constexpr int SingleAt = 5;
constexpr int PositionsAt = 8;

// Pictures across (and down) the grid a layout is drawn on.
int gridOf(int layout)
{
    switch (layout) {
    case 4:
        return 2;
    case 6:
    case 9:
        return 3;
    case 8:
    case 16:
        return 4;
    default:
        return 0;
    }
}

} // namespace

int pictureIndex(int layout, QPoint press, QSize tile)
{
    const int n = gridOf(layout);
    if (n == 0)
        return -1;
    const int cellWidth = tile.width() / n;
    const int cellHeight = tile.height() / n;
    if (cellWidth <= 0 || cellHeight <= 0)
        return -1;
    // The last pixels of the right and bottom edge count for the last
    // column and row.
    const int col = qBound(0, press.x() / cellWidth, n - 1);
    const int row = qBound(0, press.y() / cellHeight, n - 1);
    if (layout == 6 || layout == 8) {
        // One big picture over the top-left (n - 1) x (n - 1) cells, small
        // ones down the right column and along the bottom row.
        if (row == n - 1)
            return n + col;
        if (col == n - 1)
            return row + 1;
        return 0;
    }
    return row * n + col;
}

Decision decide(const QByteArray& answer, bool maximizedAtClick, QPoint press, QSize tile)
{
    Decision d;
    if (answer.size() < AnswerLength)
        return d;
    const int layout = uint8_t(answer.at(LayoutAt));
    const int single = uint8_t(answer.at(SingleAt));
    if (layout == 1) {
        d.toggleWall = single == 1;
        return d;
    }
    if (gridOf(layout) == 0)
        return d;
    if (single == 1) {
        // The cell shows one channel alone: from the layout the click only
        // enlarges the cell; from the enlarged cell it brings the composite
        // back and restores the layout.
        if (!maximizedAtClick) {
            d.toggleWall = true;
            return d;
        }
        d.send = true;
        d.mode = 0;
        d.channel = ChannelNo;
    } else {
        const int index = pictureIndex(layout, press, tile);
        const uint8_t shown = uint8_t(answer.at(PositionsAt + index));
        if (shown == EmptyPosition)
            return d;
        d.send = true;
        d.mode = 1;
        d.channel = shown;
    }
    d.toggleWall = maximizedAtClick || single != 0;
    return d;
}

QByteArray command(const Decision& d)
{
    QByteArray bytes(CommandLength, '\0');
    qToLittleEndian<quint32>(CommandLength, bytes.data());
    bytes[4] = 1;
    bytes[5] = char(d.mode);
    bytes[6] = char(d.channel);
    return bytes;
}

} // namespace ZeroChannelRule
