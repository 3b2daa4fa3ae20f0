// The four-corner region rules of the perimeter intrusion and stationary
// object pages: up to four regions per channel, drawn corner by corner with
// the mouse over the preview, selected by their number label, moved whole or
// by a corner, deleted or cleared. It holds the shown channel's rules in view
// pixels, loads them from the record's four region slots and writes them
// back; the two pages differ only in the data of its Layout.
//
// Rules the operator did not touch go back with the device's own grid
// coordinates (a trip to view pixels and back would move them up and left),
// and only complete rules are written: a half-drawn one writes the empty
// value, as if never begun.
//
// Everything runs on the GUI thread (the mouse and the preview's overlay
// pass alike), so the tables need no lock.
#pragma once

#include "AnalysisGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

class PreviewPainter;

class RegionEditor
{
public:
    static constexpr int Rules = 4;

    struct Layout
    {
        int slotOffset = 32;             // the first of four 16-byte slots
        // Where a label's number sits when corner 3 lies above corner 1
        // (offsets from corner 1, for corner 3 to its right and its left).
        QPoint numberAboveRight{17, -14};
        QPoint numberAboveLeft{-34, -4};
    };

    // What a mouse action asks of the page.
    enum Outcome {
        Nothing = 0,
        Redraw = 1,  // the overlay changed: draw the picture again
        Edited = 2,  // the rules changed: the page is edited
        Invalid = 4  // a region is no convex quadrilateral: say so
    };

    explicit RegionEditor(const Layout& layout);

    // -1, or 0 on cameras: the value of an unset coordinate.
    void setEmptyValue(int e) { m_empty = e; }
    int emptyValue() const { return m_empty; }
    void setViewSize(QSize size) { m_view = size; }

    // The channel's regions from its record; the selection, grab and drawing
    // state start afresh, rule 1 chosen.
    void load(const QByteArray& record);
    // The regions into the record's slots.
    void writeBack(QByteArray& record) const;

    int press(QPoint p, int rule);
    int move(QPoint p, int rule);
    void release();
    // Another rule is chosen for drawing.
    void chooseRule(int rule);
    // Takes every region away.
    int clear(int rule);
    // Takes the selected region away, and its selection.
    int removeSelected(int rule);

    // The regions and their labels; text items take slots from `slot` on.
    void paint(PreviewPainter& painter, int& slot) const;

    bool complete(int k) const { return (m_complete >> k) & 1u; }
    // The selected rule, -1 none.
    int selected() const;
    AnalysisGeometry::Corners corners(int k) const;
    // The number label of a complete rule (edges included), which a press
    // selects it by; null when it has none.
    QRect labelBox(int k) const;

private:
    using Row = std::array<QPoint, 4>;

    bool isSet(QPoint p) const { return p.x() > m_empty && p.y() > m_empty; }
    QPoint fromEvent(QPoint p) const;
    QPoint toView(QPoint grid) const;
    QPoint toGrid(QPoint view) const;
    void emptyRow(int k);
    bool regionFits(const Row& row) const;
    // The label's case by where corner 3 lies from corner 1: 1 right and
    // below, 2 left and below, 3 right and above, 4 left and above, 0 none.
    static int labelCase(const Row& row);

    Layout m_layout;
    int m_empty = -1;
    QSize m_view{375, 300};
    std::array<Row, Rules> m_rows{};
    // The device's grid corners of each rule as loaded, and whether the
    // operator changed the rule since.
    std::array<Row, Rules> m_device{};
    std::array<bool, Rules> m_touched{};
    unsigned m_complete = 0;
    unsigned m_points = 0;   // corners placed of the rule being drawn
    unsigned m_checked = 0;
    QPoint m_pressPoint;
    QPoint m_lastMove;
    bool m_drag = true;
    int m_grabbed = -1;
    int m_grabbedPart = -1; // 0..3 a corner, 4 the whole region
};
