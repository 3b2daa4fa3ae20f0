/*
 * Keeps up to four four-cornered regions in view pixels and turns mouse presses and moves into
 * drawing, selecting and dragging them. load fills the tables from a record, press, move and
 * release change them, paint draws them and writeBack returns them to the record. One bit per rule
 * in m_complete says which regions count, while m_points tells which corners of the rule being
 * drawn are placed. A selected rule blocks drawing, so a press either grabs or draws. The mouse
 * methods return Outcome bits and leave redrawing and messages to the caller.
 */
#include "RegionEditor.h"

#include "AnalysisOverlayKit.h"

#include <ParamRecords.h>
#include <PreviewPainter.h>
#include <TQAnalysisGrid.h>

#include <cstdlib>

namespace {

// A corner is grabbed within this box around it (x-6 .. x+5).
bool regionNearCorner(QPoint corner, QPoint p)
{
    return p.x() >= corner.x() - 6 && p.x() <= corner.x() + 5 && p.y() >= corner.y() - 6 && p.y() <= corner.y() + 5;
}

} // namespace

RegionEditor::RegionEditor(const Layout& layout)
    : m_layout(layout)
{
}

// With an empty value of -1 a coordinate of -1 becomes 0; with an empty value of 0, a 0 becomes 1.
QPoint RegionEditor::fromEvent(QPoint p) const
{
    // A coordinate equal to the empty value would read as unset.
    return QPoint(p.x() == m_empty ? m_empty + 1 : p.x(), p.y() == m_empty ? m_empty + 1 : p.y());
}

QPoint RegionEditor::toView(QPoint grid) const
{
    return QPoint(AnalysisGrid::toView(grid.x(), m_view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toView(grid.y(), m_view.height(), AnalysisGrid::Height));
}

QPoint RegionEditor::toGrid(QPoint view) const
{
    return QPoint(AnalysisGrid::toGrid(view.x(), m_view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toGrid(view.y(), m_view.height(), AnalysisGrid::Height));
}

void RegionEditor::emptyRow(int k)
{
    m_rows[size_t(k)].fill(QPoint(m_empty, m_empty));
}

// The empty value and the view size must be set before this call: the first decides which slots
// hold a rule, the second scales the corners to pixels.
void RegionEditor::load(const QByteArray& record)
{
    m_checked = 0;
    m_complete = 0;
    m_drag = true;
    m_grabbed = -1;
    m_grabbedPart = -1;
    for (int k = 0; k < Rules; ++k) {
        Row& device = m_device[size_t(k)];
        for (int j = 0; j < 4; ++j) {
            // Each corner is two 16-bit numbers, x then y. With slots from 32, corner 3 of rule 2
            // (k = 1, j = 2) has x at 32 + 16 + 8 = 56 and y at 58. The signed cast turns 0xFFFF
            // into -1.
            const int at = m_layout.slotOffset + 16 * k + 4 * j;
            device[size_t(j)] = QPoint(int16_t(RecordBytes::u16(record, at)), int16_t(RecordBytes::u16(record, at + 2)));
        }
        m_touched[size_t(k)] = false;
        // The first corner alone decides whether the slot holds a rule.
        if (isSet(device[0])) {
            for (int j = 0; j < 4; ++j)
                m_rows[size_t(k)][size_t(j)] = toView(device[size_t(j)]);
            m_complete |= 1u << k;
        } else {
            emptyRow(k);
        }
    }
    // Rule 1 is the chosen one after a load, so the drawing progress is either all of its corners
    // or none.
    m_points = complete(0) ? 0xFu : 0u;
}

void RegionEditor::writeBack(QByteArray& record) const
{
    for (int k = 0; k < Rules; ++k) {
        Row grid;
        if (!complete(k))
            grid.fill(QPoint(m_empty, m_empty));
        else if (!m_touched[size_t(k)])
            grid = m_device[size_t(k)];
        else
            for (int j = 0; j < 4; ++j)
                grid[size_t(j)] = toGrid(m_rows[size_t(k)][size_t(j)]);
        for (int j = 0; j < 4; ++j) {
            const int at = m_layout.slotOffset + 16 * k + 4 * j;
            RecordBytes::write(record, at, 2, quint16(grid[size_t(j)].x()));
            RecordBytes::write(record, at + 2, 2, quint16(grid[size_t(j)].y()));
        }
    }
}

// press sets at most one bit of m_checked, so the first one found is the only one.
int RegionEditor::selected() const
{
    for (int k = 0; k < Rules; ++k)
        if ((m_checked >> k) & 1u)
            return k;
    return -1;
}

AnalysisGeometry::Corners RegionEditor::corners(int k) const
{
    return m_rows[size_t(k)];
}

// View y grows downwards, so a smaller y in corner 1 means that corner 3 lies below it. Corners 1
// and 3 sharing an x or a y give 0: such a region gets no label and cannot be picked by one.
int RegionEditor::labelCase(const Row& row)
{
    const QPoint c1 = row[0], c3 = row[2];
    if (c1.x() == c3.x() || c1.y() == c3.y())
        return 0;
    if (c1.y() < c3.y())
        return c1.x() < c3.x() ? 1 : 2;
    return c1.x() < c3.x() ? 3 : 4;
}

// The box spreads from corner 1 towards corner 3. With corner 1 at (100, 80) and corner 3 above
// and to its left, it covers x 83 to 99 and y 63 to 79.
QRect RegionEditor::labelBox(int k) const
{
    if (!complete(k))
        return QRect();
    const Row& row = m_rows[size_t(k)];
    const QPoint c = row[0];
    switch (labelCase(row)) {
    case 1: return QRect(c.x(), c.y(), 17, 17);
    case 2: return QRect(c.x() - 17, c.y(), 17, 17);
    case 3: return QRect(c.x(), c.y() - 17, 17, 17);
    case 4: return QRect(c.x() - 17, c.y() - 17, 17, 17);
    default: return QRect();
    }
}

// In a view of 375 by 300 the corners must stay within x 2 to 374 and y 2 to 298.
bool RegionEditor::regionFits(const Row& row) const
{
    for (const QPoint& p : row)
        if (p.x() < 2 || p.x() > m_view.width() - 1 || p.y() < 2 || p.y() > m_view.height() - 2)
            return false;
    return true;
}

// Tried in this order: a label toggles its selection, a selected rule is grabbed, and otherwise
// the next corner of the given rule is placed. Labels come first because they lie at a corner,
// where a grab would also match.
int RegionEditor::press(QPoint p, int rule)
{
    if (rule < 0 || rule >= Rules)
        return Nothing;
    // A number label selects its rule, or lets it go.
    for (int k = 0; k < Rules; ++k) {
        const QRect box = labelBox(k);
        if (!box.isNull() && box.contains(p)) {
            // Assigning the whole mask drops any other selection, which keeps at most one rule
            // selected.
            m_checked = ((m_checked >> k) & 1u) ? 0u : 1u << k;
            return Redraw | Edited;
        }
    }
    if (m_checked) {
        m_grabbed = selected();
        m_drag = true;
        const Row& row = m_rows[size_t(m_grabbed)];
        // Corners are tried before the inside, so a press near a corner moves that corner and not
        // the whole region. If neither matches, the part stays -1 and move leaves the region
        // alone.
        m_grabbedPart = -1;
        for (int j = 0; j < 4 && m_grabbedPart < 0; ++j)
            if (regionNearCorner(row[size_t(j)], p))
                m_grabbedPart = j;
        if (m_grabbedPart < 0 && AnalysisGeometry::insideRegion(p, row))
            m_grabbedPart = 4;
    }
    m_pressPoint = fromEvent(p);
    // A grabbed region moves by the pointer's way from the press, not from
    // wherever the pointer last went.
    m_lastMove = m_pressPoint;
    // No drawing while a rule is selected, nor over a complete one.
    if (m_checked || complete(rule))
        return Nothing;
    Row& row = m_rows[size_t(rule)];
    int outcome = Redraw | Edited;
    if (!(m_points & 1u)) {
        // move may already have put the pointer position into the row, and an abandoned drawing
        // may have left corners there.
        emptyRow(rule);
        row[0] = m_pressPoint;
        m_points |= 1u;
    } else {
        // The lowest free bit is the next corner: m_points of 0b0011 gives j = 2 and becomes
        // 0b0111.
        int j = 1;
        while (j < 4 && ((m_points >> j) & 1u))
            ++j;
        if (j < 4) {
            row[size_t(j)] = m_pressPoint;
            m_points |= 1u << j;
            if (j == 3) {
                // The fourth corner completes the rule whatever its shape; Invalid is reported on
                // top of that.
                m_complete |= 1u << rule;
                if (!AnalysisGeometry::isValidRegion(row))
                    outcome |= Invalid;
            }
        }
    }
    // Without this mark writeBack would return the grid corners loaded from the device instead of
    // the drawn ones.
    m_touched[size_t(rule)] = true;
    return outcome;
}

int RegionEditor::move(QPoint p, int rule)
{
    if (rule < 0 || rule >= Rules)
        return Nothing;
    const QPoint current = fromEvent(p);
    // The dead zone is measured from the last press: after a press at (100, 100) a move to (103,
    // 103) is ignored and one to (104, 100) counts.
    if (std::abs(current.x() - m_pressPoint.x()) < 4 && std::abs(current.y() - m_pressPoint.y()) < 4)
        return Nothing;
    int outcome = Nothing;
    // The next corner follows the pointer without its bit being set, so the coming press still
    // places it. The test for 0xF guarantees a free bit, which ends the search below at 3 or less.
    if (!complete(rule) && (m_points & 0xFu) != 0xFu) {
        int j = 0;
        while ((m_points >> j) & 1u)
            ++j;
        m_rows[size_t(rule)][size_t(j)] = current;
        outcome |= Redraw;
        // Only a rule being drawn is an edit: a pointer passing over the
        // picture before the first corner changes nothing.
        if (j > 0) {
            outcome |= Edited;
            m_touched[size_t(rule)] = true;
        }
    }
    if (m_grabbed >= 0 && m_grabbedPart >= 0 && m_drag) {
        Row& row = m_rows[size_t(m_grabbed)];
        if (m_grabbedPart == 4) {
            // m_lastMove starts at the press point and is not changed inside the dead zone, so the
            // first step makes up for it: from (100, 100) to (104, 100) the region moves by 4.
            const QPoint d = current - m_lastMove;
            Row moved = row;
            for (QPoint& c : moved)
                c += d;
            // Returning before m_lastMove is updated keeps the refused step in the next
            // difference, so the region stays in line with the pointer when it comes back into the
            // view.
            if (!regionFits(moved))
                return outcome;
            row = moved;
        } else {
            row[size_t(m_grabbedPart)] = current;
            if (!AnalysisGeometry::isValidRegion(row))
                outcome |= Invalid;
        }
        m_touched[size_t(m_grabbed)] = true;
        outcome |= Redraw;
    }
    m_lastMove = current;
    return outcome;
}

int RegionEditor::release(int rule)
{
    Q_UNUSED(rule);
    m_drag = false;
    m_grabbedPart = -1;
    m_grabbed = -1;
    return Nothing;
}

// Drawing starts again from the first corner. Corners of a half-drawn rule stay in its row until
// the next first press empties it.
void RegionEditor::chooseRule(int rule)
{
    if (rule >= 0 && rule < Rules && !complete(rule))
        m_points = 0;
}

// The argument plays no part: every rule goes, half-drawn ones included, and a half-drawn one is
// enough to count as an edit. The cleared m_complete makes writeBack store empty slots.
int RegionEditor::clear(int rule)
{
    Q_UNUSED(rule);
    bool any = m_complete != 0;
    for (int k = 0; k < Rules; ++k) {
        any = any || isSet(m_rows[size_t(k)][0]);
        emptyRow(k);
    }
    m_complete = 0;
    m_points = 0;
    m_checked = 0;
    return any ? Redraw | Edited : Nothing;
}

int RegionEditor::removeSelected(int rule)
{
    const int k = selected();
    if (k < 0)
        return Nothing;
    emptyRow(k);
    // writeBack goes by this bit and will store the empty value for the rule.
    m_complete &= ~(1u << k);
    // A chosen rule that was loaded complete has m_points at 0xF; left so, press would find no
    // free corner to place.
    if (k == rule)
        m_points = 0;
    // The rule is gone: nothing is left selected, so presses draw again.
    m_checked = 0;
    return Redraw | Edited;
}

void RegionEditor::paint(PreviewPainter& painter, int& slot) const
{
    for (int k = 0; k < Rules; ++k) {
        const Row& row = m_rows[size_t(k)];
        if (!isSet(row[0]) || !isSet(row[1]))
            continue;
        const bool checked = (m_checked >> k) & 1u;
        const QColor colour = checked ? AnalysisOverlayKit::Selected : AnalysisOverlayKit::Unselected;
        // n counts the corners set in a row from the first. Fewer than four is a region still
        // being drawn, which gets neither a closing edge nor a label.
        int n = 1;
        for (int j = 1; j < 4 && isSet(row[size_t(j)]); ++j, ++n) {
            if (checked)
                AnalysisOverlayKit::cornerMark(painter, row[size_t(j)]);
            AnalysisOverlayKit::line(painter, row[size_t(j - 1)], row[size_t(j)], colour);
        }
        if (n < 4)
            continue;
        AnalysisOverlayKit::line(painter, row[3], row[0], colour);
        const int which = labelCase(row);
        if (which == 0)
            continue;
        const QPoint c = row[0];
        QPoint number, square, red, white;
        // The places are offsets from corner 1. In case 1 with the corner at (100, 50), the square
        // starts there, the larger disc at (117, 50) and the number at (118, 63).
        switch (which) {
        case 1: number = c + QPoint(18, 13), square = c, red = c + QPoint(17, 0), white = c + QPoint(18, 1); break;
        case 2: number = c + QPoint(-34, 13), square = c + QPoint(-17, 0), red = c + QPoint(-34, 0), white = c + QPoint(-34, 1); break;
        case 3: number = c + m_layout.numberAboveRight, square = c + QPoint(0, -17), red = c + QPoint(17, -17), white = red; break;
        default: number = c + m_layout.numberAboveLeft, square = c + QPoint(-17, -17), red = c + QPoint(-34, -17), white = red; break;
        }
        AnalysisOverlayKit::text(painter, slot++, QString::number(k + 1), number, AnalysisOverlayKit::Selected);
        AnalysisOverlayKit::rect(painter, QRect(square, QSize(17, 17)), AnalysisOverlayKit::Selected);
        AnalysisOverlayKit::disc(painter, QRect(red, QSize(16, 16)), AnalysisOverlayKit::Selected);
        // One pixel smaller and drawn second, so a rim of the first disc stays visible.
        AnalysisOverlayKit::disc(painter, QRect(white, QSize(15, 15)), Qt::white);
        if (checked) {
            AnalysisOverlayKit::cornerMark(painter, row[0]);
            const QRect box(square, QSize(17, 17));
            const int left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
            const QPoint mid(left + (right - left) / 2, top + (bottom - top) / 2);
            // A tick in the square: for a box at (100, 50) it runs from (102, 58) to (108, 64) and
            // up to (114, 52).
            AnalysisOverlayKit::line(painter, QPoint(left + 2, mid.y()), QPoint(mid.x(), bottom - 2), AnalysisOverlayKit::Unselected);
            AnalysisOverlayKit::line(painter, QPoint(mid.x(), bottom - 2), QPoint(right - 2, top + 2), AnalysisOverlayKit::Unselected);
        }
    }
    // A pass of its own, so the letters and arrows come after the outlines of all regions. Each
    // complete region takes eight more text slots.
    if (m_layout.sidesAndArrows)
        for (int k = 0; k < Rules; ++k)
            if (complete(k))
                paintSides(painter, slot, k);
}

void RegionEditor::paintSides(PreviewPainter& painter, int& slot, int k) const
{
    const Row& c = m_rows[size_t(k)];
    // Two bits per rule: m_bits of 0x24 gives 0 for rule 1, 1 for rule 2 and 2 for rule 3.
    const int d = (m_bits >> (2 * k)) & 3;
    for (int j = 0; j < 4; ++j) {
        // The remainder closes the ring: the last edge runs from corner 4 back to corner 1.
        const QPoint p1 = c[size_t(j)], p2 = c[size_t((j + 1) % 4)];
        const AnalysisGeometry::SidePoints s = AnalysisGeometry::sidePoints(p1, p2);
        AnalysisOverlayKit::text(painter, slot++, QStringLiteral("B"), s.b, AnalysisOverlayKit::Selected);
        AnalysisOverlayKit::text(painter, slot++, QStringLiteral("A"), s.a, AnalysisOverlayKit::Selected);
        const QPoint mid((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
        // 0 A->B, 1 B->A, 2 both ways, 3 (from the device) none.
        const auto arrowTo = [&](QPoint tip) {
            const AnalysisGeometry::Arrow a = AnalysisGeometry::arrow(mid, tip);
            for (const QLine& l : {a.shaft, a.head1, a.head2})
                AnalysisOverlayKit::line(painter, l.p1(), l.p2(), AnalysisOverlayKit::Direction);
        };
        if (d == 0 || d == 2)
            arrowTo(s.b);
        if (d == 1 || d == 2)
            arrowTo(s.a);
    }
}
