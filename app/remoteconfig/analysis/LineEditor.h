// The tripwire lines of the line crossing page: up to four per channel, each
// drawn with one drag over the preview, selected by its number badge, moved
// whole or by an end, deleted or cleared, and drawn with its sides A and B
// and the arrows of its crossing direction.
//
// Record slots: eight of 32 bytes from byte 32, slot k = rule k+1 with i16
// x1, y1, x2, y2 on the 704 x 576 grid and the rest zero; a slot without a
// line is all zero, and slots 4 to 7 are always zero. Lines the operator did
// not touch go back with the device's own coordinates.
#pragma once

#include "RuleEditor.h"

#include <QLine>

#include <array>

class LineEditor : public RuleEditor
{
public:
    static constexpr int SlotOffset = 32;
    static constexpr int SlotSize = 32;
    static constexpr int Slots = 8;

    void load(const QByteArray& record) override;
    void writeBack(QByteArray& record) const override;

    int press(QPoint p, int rule) override;
    int move(QPoint p, int rule) override;
    int release(int rule) override;
    void chooseRule(int) override {}
    int clear(int rule) override;
    int removeSelected(int rule) override;
    void unselect(int rule) override;

    void paint(PreviewPainter& painter, int& slot) const override;

    bool complete(int k) const override { return (m_lines >> k) & 1u; }
    int selected() const override;
    QRect labelBox(int k) const override;
    QLine line(int k) const { return m_rows[size_t(k)]; }

private:
    bool hasEntry(int k) const;
    QPoint clamped(QPoint p) const;
    bool lineFits(const QLine& l) const;

    std::array<QLine, Rules> m_rows{};
    std::array<QLine, Rules> m_device{};
    std::array<bool, Rules> m_touched{};
    unsigned m_lines = 0;   // committed lines
    unsigned m_checked = 0;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QPoint m_current;
    bool m_ready = true;
    bool m_pressed = false;
    bool m_moved = false;
    int m_grabbed = -1;
    int m_grabbedPart = -1; // 0 first end, 1 second end, 4 the whole line
};
