/*
 * Keeps up to four rules, each a line or a perimeter, and builds them from separate presses rather
 * than a drag. load and press fill the rules in view pixels, paint draws them and writeBack stores
 * the finished ones. m_ready, m_pressed, m_drawing and m_progress carry a drawing from one press
 * to the next, so whatever ends a drawing must reset them together. A rule's type comes from
 * m_types when it is loaded or begun.
 */
#include "TripwireEditor.h"

#include "AnalysisOverlayKit.h"

#include <ParamRecords.h>
#include <PreviewPainter.h>
#include <TQAnalysisGrid.h>

#include <cstdlib>

namespace {

QPoint tripwireToView(QPoint g, QSize view)
{
    return QPoint(AnalysisGrid::toView(g.x(), view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toView(g.y(), view.height(), AnalysisGrid::Height));
}

QPoint tripwireToGrid(QPoint v, QSize view)
{
    return QPoint(AnalysisGrid::toGrid(v.x(), view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toGrid(v.y(), view.height(), AnalysisGrid::Height));
}

bool tripwireSet(QPoint p)
{
    return p.x() >= 0 && p.y() >= 0;
}

const QPoint kTripwireUnset(-1, -1);

} // namespace

// Finds the midpoint of the line and two points square to it, one on each side, an eighth of the
// line's length away. The helper point q lies three eighths along the line, and its offset from
// the midpoint is turned by 90 degrees. For (0, 100) to (80, 100) the midpoint is (40, 100), q is
// (30, 100) and the side points are (40, 90) and (40, 110).
TripwireEditor::Mark TripwireEditor::mark(QPoint p1, QPoint p2)
{
    const int mx = int((p1.x() + p2.x()) * 0.5);
    const int my = int((p1.y() + p2.y()) * 0.5);
    const int qx = int(p1.x() * 0.625 + p2.x() * 0.375);
    const int qy = int(p1.y() * 0.625 + p2.y() * 0.375);
    const auto i16 = [](int v) { return int(int16_t(v)); };
    return {QPoint(mx, my), QPoint(i16(mx - qy + my), i16(my + qx - mx)), QPoint(i16(qy + mx - my), i16(my - qx + mx))};
}

// The rule types and the view size must be set before this call, since the type decides how many
// points are read from a slot.
void TripwireEditor::load(const QByteArray& record)
{
    m_shown = 0;
    m_checked = 0;
    m_drawing = -1;
    m_progress = 0;
    m_ready = true;
    m_pressed = false;
    for (int k = 0; k < Rules; ++k) {
        Rule& rule = m_rules[size_t(k)];
        rule = Rule();
        const int at = SlotOffset + SlotSize * k;
        const auto v = [&](int i) { return int(int16_t(RecordBytes::u16(record, at + 2 * i))); };
        // The first point (0, 0) is a rule: only negative values are empty.
        if (v(0) < 0 || v(1) < 0)
            continue;
        rule.present = true;
        // Marks the grid points as the device's own, so that writeBack returns them unchanged
        // instead of converting from pixels.
        rule.fromDevice = true;
        rule.perimeter = (m_types >> k) & 1;
        const int points = rule.perimeter ? Vertices : 2;
        for (int i = 0; i < points; ++i) {
            rule.grid << QPoint(v(2 * i), v(2 * i + 1));
            rule.view << tripwireToView(rule.grid.back(), m_view);
        }
        m_shown |= 1u << k;
    }
}

void TripwireEditor::writeBack(QByteArray& record) const
{
    // Filling the slots first leaves 0xFFFF wherever no point is written, which load reads as -1
    // and takes for empty. A line fills only the first eight bytes of its slot.
    for (int at = SlotOffset; at < SlotOffset + SlotSize * Slots; ++at)
        RecordBytes::write(record, at, 1, 0xFF);
    for (int k = 0; k < Rules; ++k) {
        const Rule& rule = m_rules[size_t(k)];
        // A perimeter still being drawn is not a rule yet.
        if (!rule.present || !complete(k))
            continue;
        const int at = SlotOffset + SlotSize * k;
        for (int i = 0; i < rule.view.size(); ++i) {
            const QPoint g = rule.fromDevice ? rule.grid[i] : tripwireToGrid(rule.view[i], m_view);
            RecordBytes::write(record, at + 4 * i, 2, quint16(g.x()));
            RecordBytes::write(record, at + 4 * i + 2, 2, quint16(g.y()));
        }
    }
}

// press toggles single bits, so several rules can be selected at once; this gives the lowest.
int TripwireEditor::selected() const
{
    for (int k = 0; k < Rules; ++k)
        if ((m_checked >> k) & 1u)
            return k;
    return -1;
}

QRect TripwireEditor::labelBox(int k) const
{
    const Rule& rule = m_rules[size_t(k)];
    if (!rule.present)
        return QRect();
    // x - 3 .. x + 2 by y - 3 .. y + 2.
    return QRect(rule.view[0] - QPoint(3, 3), QSize(6, 6));
}

// A perimeter still being drawn counts too, as it is present from its second point on.
int TripwireEditor::ruleCount() const
{
    int n = 0;
    for (const Rule& rule : m_rules)
        n += rule.present ? 1 : 0;
    return n;
}

void TripwireEditor::remove(int k)
{
    m_rules[size_t(k)] = Rule();
    m_shown &= ~(1u << k);
    m_checked &= ~(1u << k);
    if (k == m_drawing) {
        // The perimeter being drawn went: the next press starts a rule afresh
        // rather than adding vertices to a perimeter that is no more.
        m_drawing = -1;
        m_progress = 0;
        m_pressed = false;
        m_ready = true;
    }
}

// The first press only remembers its point. The second makes a line or opens a perimeter, and each
// later one adds a vertex until the perimeter is full. The rule argument is not used: a new rule
// takes the lowest free number and the type of that number.
int TripwireEditor::press(QPoint p, int)
{
    // Lines are tried before perimeters, so a line wins where two first points overlap.
    for (bool perimeters : {false, true}) {
        for (int k = 0; k < Rules; ++k) {
            const Rule& rule = m_rules[size_t(k)];
            if (rule.present && rule.perimeter == perimeters && labelBox(k).contains(p)) {
                m_checked ^= 1u << k;
                return Redraw | Edited;
            }
        }
    }
    // A fifth rule is not drawn.
    if (ruleCount() >= Rules && m_drawing < 0)
        return Nothing;
    // A coordinate of -1 would read as an unset point, so it is moved to 0.
    const QPoint at(p.x() == -1 ? 0 : p.x(), p.y() == -1 ? 0 : p.y());
    if (m_ready) {
        m_pressPoint = at;
        m_pressed = true;
        m_ready = false;
        return Nothing;
    }
    if (!m_pressed)
        return Nothing;
    // The distance is taken from the first point for every later vertex as well. After a first
    // press at (50, 50), one at (53, 53) is ignored and one at (54, 50) is taken.
    if (std::abs(at.x() - m_pressPoint.x()) <= 3 && std::abs(at.y() - m_pressPoint.y()) <= 3)
        return Nothing;
    if (m_drawing >= 0) {
        Rule& rule = m_rules[size_t(m_drawing)];
        // Vertices 0 and 1 were placed when the perimeter was opened, so the search for a free one
        // starts at 2.
        int v = 2;
        while (v < Vertices && ((m_progress >> v) & 1u))
            ++v;
        rule.view[v] = at;
        m_progress |= 1u << v;
        // The last vertex finishes the perimeter, and the next press starts a new rule.
        if (v == Vertices - 1) {
            m_shown |= 1u << m_drawing;
            m_drawing = -1;
            m_progress = 0;
            m_pressed = false;
            m_ready = true;
        }
        return Redraw | Edited;
    }
    int u = 0;
    while (u < Rules && (complete(u) || m_rules[size_t(u)].present))
        ++u;
    if (u == Rules)
        return Nothing;
    Rule& rule = m_rules[size_t(u)];
    rule.present = true;
    rule.perimeter = (m_types >> u) & 1;
    if (!rule.perimeter) {
        rule.view = {m_pressPoint, at};
        m_shown |= 1u << u;
        m_ready = true;
        m_pressed = false;
    } else {
        // The unset points tell paint where the drawn part ends.
        rule.view = QVector<QPoint>(Vertices, kTripwireUnset);
        rule.view[0] = m_pressPoint;
        rule.view[1] = at;
        m_progress = 0x3;
        m_drawing = u;
    }
    return Redraw | Edited;
}

// Only the selected rules go, unlike RegionEditor::clear, which takes every region.
int TripwireEditor::clear(int)
{
    bool any = false;
    for (int k = 0; k < Rules; ++k) {
        if (!((m_checked >> k) & 1u))
            continue;
        any = any || m_rules[size_t(k)].present;
        remove(k);
    }
    // This page's Clear is no edit of its own: the removal goes out with
    // the channel's next Save.
    return any ? Redraw : Nothing;
}

void TripwireEditor::unselect(int rule)
{
    m_checked &= ~(1u << rule);
}

void TripwireEditor::typeChanged(int rule)
{
    // The slot is free again for a rule of its new type.
    remove(rule);
}

void TripwireEditor::paint(PreviewPainter& painter, int&) const
{
    using namespace AnalysisOverlayKit;
    const auto endDisc = [&](QPoint c) { disc(painter, QRect(c - QPoint(3, 3), QSize(6, 6)), Selected); };
    for (int k = 0; k < Rules; ++k) {
        const Rule& rule = m_rules[size_t(k)];
        if (!rule.present || rule.perimeter)
            continue;
        const QPoint p1 = rule.view[0], p2 = rule.view[1];
        line(painter, p1, p2, (m_checked >> k) & 1u ? Selected : Unselected);
        endDisc(p2);
        endDisc(p1);
        const Mark m = mark(p1, p2);
        // A set bit draws the mark across the line from pa to pb; otherwise it stops at the
        // middle.
        line(painter, m.pa, (m_bits >> k) & 1 ? m.pb : m.m, Direction);
    }
    for (int k = 0; k < Rules; ++k) {
        const Rule& rule = m_rules[size_t(k)];
        if (!rule.present || !rule.perimeter)
            continue;
        const QColor& colour = (m_checked >> k) & 1u ? Selected : Unselected;
        // Edges are drawn up to the first unset vertex. The closing edge and the disc on the first
        // point appear once every vertex is set.
        int v = 1;
        while (v < Vertices && tripwireSet(rule.view[v])) {
            line(painter, rule.view[v - 1], rule.view[v], colour);
            ++v;
        }
        if (v == Vertices) {
            line(painter, rule.view[Vertices - 1], rule.view[0], colour);
            endDisc(rule.view[0]);
        }
    }
}
