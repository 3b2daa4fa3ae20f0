// The areas of the object left and removed page: eight rule slots of four
// rectangular areas each (the list offers rules 1 to 4, the other slots are
// loaded, drawn, selected and cleared all the same). An area is drawn by a
// drag into the first area of the chosen rule whose flag is on and which
// holds none; a press inside an area selects or unselects it; Clear removes
// the selected ones.
//
// Record: bytes 32 to 39 the area flags of rule slots 0 to 7 (bit k: area
// k+1 in use); from byte 40 the 32 rectangles, slot r area k at 40 + 32r +
// 8k, u16 x1, y1, x2, y2 on the 704 x 576 grid rounded to the nearest unit;
// all four 0xFFFF (or all four 0) hold no area. Areas the operator did not
// draw or clear go back as the device sent them.
#pragma once

#include "RuleEditor.h"

#include <array>

class AreaEditor : public RuleEditor
{
public:
    static constexpr int FlagOffset = 32;
    static constexpr int AreaOffset = 40;
    static constexpr int RuleSlots = 8;
    static constexpr int AreasPerRule = 4;
    static constexpr int Areas = RuleSlots * AreasPerRule;
    // Flags and rectangles: bytes 32 to 295.
    static constexpr int Bytes = AreaOffset + 8 * Areas - FlagOffset;

    void load(const QByteArray& record) override;
    void writeBack(QByteArray& record) const override;

    int press(QPoint p, int rule) override;
    int move(QPoint p, int rule) override;
    int release(int rule) override;
    // The chosen rule's areas all become selected, no other.
    void chooseRule(int rule) override;
    // Removes the selected areas.
    int clear(int rule) override;
    int removeSelected(int rule) override { return clear(rule); }
    void unselect(int) override {}
    // The type of a rule says nothing of its areas.
    void typeChanged(int) override {}

    void paint(PreviewPainter& painter, int& slot) const override;

    bool complete(int k) const override { return m_exists[size_t(k)] != 0; }
    int selected() const override;
    QRect labelBox(int) const override { return QRect(); }

    // The area flags of a rule slot (bits 0-3), as its four check boxes
    // show and set them.
    int flags(int rule) const { return m_flags[size_t(rule)]; }
    void setFlags(int rule, int bits) { m_flags[size_t(rule)] = quint8(bits & 0x0F); }
    bool exists(int rule, int area) const { return (m_exists[size_t(rule)] >> area) & 1; }
    bool isSelected(int rule, int area) const { return (m_selected[size_t(rule)] >> area) & 1; }
    // An area in view pixels (x1, y1) .. (x2, y2).
    QRect area(int rule, int area) const { return m_areas[size_t(AreasPerRule * rule + area)]; }
    bool drawing() const { return m_drawing; }

    // Grid and view, rounded to the nearest unit or pixel.
    static int toView(int value, int pixels, int space);
    static int toGrid(int position, int pixels, int space);

private:
    QRect band() const;

    std::array<QRect, Areas> m_areas{};
    std::array<bool, Areas> m_touched{};
    std::array<quint8, RuleSlots> m_flags{};
    std::array<quint8, RuleSlots> m_exists{};
    std::array<quint8, RuleSlots> m_selected{};
    int m_rule = 0;
    bool m_drawing = false;
    bool m_moved = false;
    QPoint m_anchor;
    QPoint m_current;
};
