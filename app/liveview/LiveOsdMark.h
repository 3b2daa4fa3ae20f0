// The one-letter status marks of a live cell (M motion, I alarm input,
// R record, H disk, and the device's P, A and O) as on-screen text items:
// which slot, letter, colour and place a mark takes in a cell of a given
// width. Pure, so the geometry is checked without a stream.
#pragma once

#include <QColor>
#include <QString>

namespace LiveOsdMark {

constexpr int SlotCount = 7;
constexpr int Top = 30;
constexpr int Bottom = 52;

enum Type { H = 213, R = 212, I = 192, M = 191, P = 194, A = 195, O = 204 };

struct Item
{
    bool known = false; // a type of the table; others get no letter
    QString letter;
    int fontSize = 22;
    QColor colour = QColor(255, 0, 0);
    int left = 0;
    int right = -1;
    int top = Top;
    int bottom = Bottom;
};

// Font size and the spacing between letters in a cell width wide: narrow
// cells (210 pixels or less) take smaller letters packed closer.
int fontSize(int width);
int spacing(int width);

// The item of a mark of type with its flag (the mark's colour variant) in a
// cell width wide.
Item item(int type, int flag, int width);

} // namespace LiveOsdMark
