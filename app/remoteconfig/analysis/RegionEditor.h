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
#include "RuleEditor.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

class PreviewPainter;

class RegionEditor : public RuleEditor
{
public:
    struct Layout
    {
        int slotOffset = 32;             // the first of four 16-byte slots
        // Where a label's number sits when corner 3 lies above corner 1
        // (offsets from corner 1, for corner 3 to its right and its left).
        QPoint numberAboveRight{17, -14};
        QPoint numberAboveLeft{-34, -4};
        // Side letters A and B of each edge of a complete region, and the
        // arrows of its direction.
        bool sidesAndArrows = false;
    };

    explicit RegionEditor(const Layout& layout);

    // The channel's regions from its record; the selection, grab and drawing
    // state start afresh, rule 1 chosen.
    void load(const QByteArray& record) override;
    // The regions into the record's slots.
    void writeBack(QByteArray& record) const override;

    int press(QPoint p, int rule) override;
    int move(QPoint p, int rule) override;
    int release(int rule) override;
    // Another rule is chosen for drawing.
    void chooseRule(int rule) override;
    // Takes every region away.
    int clear(int rule) override;
    // Takes the selected region away, and its selection.
    int removeSelected(int rule) override;
    void unselect(int rule) override { m_checked &= ~(1u << rule); }

    // The regions and their labels; text items take slots from `slot` on.
    void paint(PreviewPainter& painter, int& slot) const override;

    bool complete(int k) const override { return (m_complete >> k) & 1u; }
    int selected() const override;
    AnalysisGeometry::Corners corners(int k) const;
    QRect labelBox(int k) const override;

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

    void paintSides(PreviewPainter& painter, int& slot, int k) const;

    Layout m_layout;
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
