/*
 * Turns the record's area flags and rectangles into an editable set in view pixels and back. A
 * press either toggles the selection of an existing area or anchors a drag, move stretches the
 * band, and release stores it in the first free flagged area. m_flags, m_exists and m_selected
 * hold one bit per area of a rule slot, while m_areas and m_touched are indexed by 4 * slot +
 * area. m_view must have its size before load, because everything but the record is kept in
 * pixels.
 */
#include "AreaEditor.h"

#include "AnalysisOverlayKit.h"

#include <ParamRecords.h>
#include <PreviewPainter.h>
#include <TQAnalysisGrid.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr quint16 kAreaNone = 0xFFFF;

int areaAt(int index)
{
    return AreaEditor::AreaOffset + 8 * index;
}

} // namespace

int AreaEditor::toView(int value, int pixels, int space)
{
    // Adding 0.5 before the cut rounds non-negative values to the nearest pixel. The trip is not
    // always reversible: in a view 352 pixels wide, grid x 101 becomes pixel 51, and toGrid turns
    // that into 102.
    return int(value * double(pixels) / space + 0.5);
}

int AreaEditor::toGrid(int position, int pixels, int space)
{
    return int(position * double(space) / pixels + 0.5);
}

void AreaEditor::load(const QByteArray& record)
{
    m_drawing = false;
    m_moved = false;
    m_rule = 0;
    m_selected.fill(0);
    m_exists.fill(0);
    m_touched.fill(false);
    for (int r = 0; r < RuleSlots; ++r)
        m_flags[size_t(r)] = RecordBytes::u8(record, FlagOffset + r);
    for (int i = 0; i < Areas; ++i) {
        const int at = areaAt(i);
        const int x1 = RecordBytes::u16(record, at), y1 = RecordBytes::u16(record, at + 2);
        const int x2 = RecordBytes::u16(record, at + 4), y2 = RecordBytes::u16(record, at + 6);
        m_areas[size_t(i)] = QRect();
        // An x1 of 0xFFFF is enough to mean no area, but zero counts as empty only in all four
        // values, so an area starting at the corner (0, 0) is kept.
        if (x1 == kAreaNone || (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0))
            continue;
        QRect v;
        // setCoords makes right() and bottom() the converted x2 and y2 themselves, which
        // writeBack, press and paint rely on; a width and height would put them one pixel less.
        v.setCoords(toView(x1, m_view.width(), AnalysisGrid::Width), toView(y1, m_view.height(), AnalysisGrid::Height),
                    toView(x2, m_view.width(), AnalysisGrid::Width), toView(y2, m_view.height(), AnalysisGrid::Height));
        m_areas[size_t(i)] = v;
        m_exists[size_t(i / AreasPerRule)] |= quint8(1u << (i % AreasPerRule));
    }
}

void AreaEditor::writeBack(QByteArray& record) const
{
    for (int r = 0; r < RuleSlots; ++r)
        RecordBytes::write(record, FlagOffset + r, 1, m_flags[size_t(r)]);
    for (int i = 0; i < Areas; ++i) {
        // An area left alone keeps the device's units: a trip through view
        // pixels could move it.
        if (!m_touched[size_t(i)])
            continue;
        const int at = areaAt(i);
        const bool there = exists(i / AreasPerRule, i % AreasPerRule);
        const QRect& v = m_areas[size_t(i)];
        const int grid[4] = {toGrid(v.left(), m_view.width(), AnalysisGrid::Width),
                             toGrid(v.top(), m_view.height(), AnalysisGrid::Height),
                             toGrid(v.right(), m_view.width(), AnalysisGrid::Width),
                             toGrid(v.bottom(), m_view.height(), AnalysisGrid::Height)};
        // A touched area that no longer exists was cleared, so 0xFFFF goes into all four values
        // and load will skip it.
        for (int c = 0; c < 4; ++c)
            RecordBytes::write(record, at + 2 * c, 2, there ? quint16(grid[c]) : kAreaNone);
    }
}

int AreaEditor::selected() const
{
    // The answer is the lowest rule slot with a selected area, not the area's own index.
    for (int i = 0; i < Areas; ++i)
        if (isSelected(i / AreasPerRule, i % AreasPerRule))
            return i / AreasPerRule;
    return -1;
}

int AreaEditor::press(QPoint p, int rule)
{
    if (rule < 0 || rule >= RuleSlots)
        return Nothing;
    for (int i = 0; i < Areas; ++i) {
        const int r = i / AreasPerRule, k = i % AreasPerRule;
        if (!exists(r, k))
            continue;
        const QRect& v = m_areas[size_t(i)];
        // The far edges are left out: an area from x 10 to 20 is hit at 10 to 19. Where areas
        // overlap, the one with the lowest index takes the press, and no drag starts.
        if (p.x() >= v.left() && p.x() <= v.right() - 1 && p.y() >= v.top() && p.y() <= v.bottom() - 1) {
            m_selected[size_t(r)] ^= quint8(1u << k);
            return Redraw | Edited;
        }
    }
    // A rule with a free area in use may get one drawn.
    m_drawing = m_exists[size_t(rule)] != m_flags[size_t(rule)];
    m_moved = false;
    m_anchor = p;
    m_current = p;
    return Nothing;
}

int AreaEditor::move(QPoint p, int)
{
    if (!m_drawing)
        return Nothing;
    // Within 3 pixels of the anchor on both axes the press still counts as a click, so a shaky
    // hand leaves no tiny area.
    if (std::abs(p.x() - m_anchor.x()) <= 3 && std::abs(p.y() - m_anchor.y()) <= 3)
        return Nothing;
    int x = p.x() <= 0 ? 1 : p.x();
    int y = p.y() <= 0 ? 1 : p.y();
    if (x > m_view.width())
        x = m_view.width() - 1;
    if (y > m_view.height())
        y = m_view.height() - 1;
    m_current = QPoint(x, y);
    m_moved = true;
    return Redraw | Edited;
}

int AreaEditor::release(int rule)
{
    int outcome = Nothing;
    if (m_drawing && m_moved && rule >= 0 && rule < RuleSlots) {
        // With flags 0110 and existing areas 0010, area 0 is passed over as not in use and area 1
        // as taken, so area 2 gets the band.
        for (int k = 0; k < AreasPerRule; ++k) {
            if (!((m_flags[size_t(rule)] >> k) & 1) || exists(rule, k))
                continue;
            const int i = AreasPerRule * rule + k;
            m_areas[size_t(i)] = band();
            m_exists[size_t(rule)] |= quint8(1u << k);
            m_touched[size_t(i)] = true;
            outcome = Redraw | Edited;
            break;
        }
    }
    // Without a free area in use the band goes and nothing is added.
    if (m_drawing && m_moved && outcome == Nothing)
        outcome = Redraw;
    m_drawing = false;
    m_moved = false;
    return outcome;
}

QRect AreaEditor::band() const
{
    QRect r;
    r.setCoords(std::min(m_anchor.x(), m_current.x()), std::min(m_anchor.y(), m_current.y()),
                std::max(m_anchor.x(), m_current.x()), std::max(m_anchor.y(), m_current.y()));
    return r;
}

void AreaEditor::chooseRule(int rule)
{
    // Choosing the current rule again returns early and so keeps a selection made area by area.
    if (rule < 0 || rule >= RuleSlots || rule == m_rule)
        return;
    m_selected.fill(0);
    m_selected[size_t(rule)] = m_exists[size_t(rule)];
    m_rule = rule;
}

int AreaEditor::clear(int)
{
    bool any = false;
    for (int i = 0; i < Areas; ++i) {
        const int r = i / AreasPerRule, k = i % AreasPerRule;
        if (!exists(r, k) || !isSelected(r, k))
            continue;
        m_exists[size_t(r)] &= quint8(~(1u << k));
        m_selected[size_t(r)] &= quint8(~(1u << k));
        m_areas[size_t(i)] = QRect();
        // Marking the area touched is what makes writeBack overwrite the device's rectangle. The
        // flag in m_flags stays on, so a new area can be drawn there at once.
        m_touched[size_t(i)] = true;
        any = true;
    }
    return any ? Redraw | Edited : Nothing;
}

void AreaEditor::paint(PreviewPainter& painter, int&) const
{
    using namespace AnalysisOverlayKit;
    for (int i = 0; i < Areas; ++i) {
        const int r = i / AreasPerRule, k = i % AreasPerRule;
        // An area whose flag is switched off is hidden but not lost: its rectangle stays in
        // m_areas and shows again when the flag returns.
        if (!((m_flags[size_t(r)] >> k) & 1) || !exists(r, k))
            continue;
        const QRect& v = m_areas[size_t(i)];
        rect(painter, QRect(v.left(), v.top(), v.right() - v.left(), v.bottom() - v.top()),
             isSelected(r, k) ? Selected : Area);
    }
    if (m_drawing && m_moved) {
        const QRect b = band();
        rect(painter, QRect(b.left(), b.top(), b.right() - b.left(), b.bottom() - b.top()), Area);
    }
}
