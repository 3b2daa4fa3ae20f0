// The rules of the tripwire and perimeter page: up to four per channel, each
// a tripwire line (two presses) or a perimeter of eight vertices (eight
// presses), by the type bit of its slot. A new rule takes the lowest free
// slot whatever rule the list shows; rules are selected (several at once)
// by a press on their first point and removed by Clear; they do not move.
//
// Record slots: eight of 32 bytes from byte 32, all 0xFF but what a rule
// holds: a line's i16 x1, y1, x2, y2, a perimeter's eight i16 (x, y), on the
// 704 x 576 grid. A slot whose first x and y are not negative holds a rule.
// Rules the operator did not draw go back with the device's coordinates; a
// perimeter not yet closed is not written.
#pragma once

#include "RuleEditor.h"

#include <QVector>

#include <array>

class TripwireEditor : public RuleEditor
{
public:
    static constexpr int SlotOffset = 32;
    static constexpr int SlotSize = 32;
    static constexpr int Slots = 8;
    static constexpr int Vertices = 8;

    void load(const QByteArray& record) override;
    void writeBack(QByteArray& record) const override;

    int press(QPoint p, int rule) override;
    int move(QPoint, int) override { return Nothing; }
    int release(int) override { return Nothing; }
    void chooseRule(int) override {}
    // Removes every selected rule.
    int clear(int rule) override;
    int removeSelected(int rule) override { return clear(rule); }
    void unselect(int rule) override;
    void typeChanged(int rule) override;

    void paint(PreviewPainter& painter, int& slot) const override;

    bool complete(int k) const override { return (m_shown >> k) & 1u; }
    int selected() const override;
    // The square around the rule's first point that selects it.
    QRect labelBox(int k) const override;

    unsigned checkedMask() const { return m_checked; }
    // The slot of the perimeter being drawn, -1 when none is.
    int drawing() const { return m_drawing; }
    bool holds(int k) const { return m_rules[size_t(k)].present; }
    bool perimeter(int k) const { return m_rules[size_t(k)].perimeter; }
    // The rule's points in view pixels (two for a line; eight for a
    // perimeter, unplaced vertices (-1, -1)).
    QVector<QPoint> points(int k) const { return m_rules[size_t(k)].view; }

    // A line's crossing mark: M the midpoint, Pa and Pb the point three
    // eighths along the line turned a quarter turn about M either way.
    struct Mark
    {
        QPoint m, pa, pb;
    };
    static Mark mark(QPoint p1, QPoint p2);

private:
    struct Rule
    {
        bool present = false;
        bool perimeter = false;
        // Loaded from the record and not redrawn: written back as it came.
        bool fromDevice = false;
        QVector<QPoint> view;
        QVector<QPoint> grid;
    };
    void remove(int k);
    int ruleCount() const;

    std::array<Rule, Rules> m_rules{};
    unsigned m_shown = 0;
    unsigned m_checked = 0;
    int m_drawing = -1;
    unsigned m_progress = 0; // vertices of the perimeter being drawn
    QPoint m_pressPoint;
    bool m_ready = true;
    bool m_pressed = false;
};
