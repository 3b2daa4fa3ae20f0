// What a wall cell paints into its window's image: the frame, the tile, the
// tile's surface and the floating bar with its buttons, each by its class,
// place in the cell, style sheet and state (the surface's idle picture; a
// button's icon as drawn, its text and whether it is checked, down or under
// the mouse). The stream's views inside the surface paint nothing there (the
// window's OpenGL surface draws the pictures), so two cells of equal looks
// at the same place leave the same pixels behind.
//
// A look is known only when every widget the cell shows is one of those and
// none paints over its parent's ground alone (opaque): a cell that shows
// anything else has a look equal to no other, not even its own. An opaque
// widget would be repainted without the frame, and the frame's record of
// what it showed would fall behind.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

class CellLook
{
public:
    // Unknown: equal to nothing.
    CellLook() = default;
    // The cell's look as its widgets stand now.
    static CellLook of(const QWidget* cell);

    bool known() const { return m_known; }
    bool operator==(const CellLook& other) const;
    bool operator!=(const CellLook& other) const { return !(*this == other); }

private:
    struct Part
    {
        const QMetaObject* kind;
        QRect place;      // in the cell
        QString styleSheet;
        bool enabled;
        int state; // a surface's idle picture; a button's check, press, hover and style
        QString text;
        QImage icon;
        bool operator==(const Part& o) const
        {
            return kind == o.kind && place == o.place && styleSheet == o.styleSheet && enabled == o.enabled
                && state == o.state && text == o.text && icon == o.icon;
        }
    };

    bool add(const QWidget* cell, const QWidget* widget);

    std::vector<Part> m_parts;
    bool m_known = false;
};
