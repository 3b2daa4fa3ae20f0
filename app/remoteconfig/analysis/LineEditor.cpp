/*
 * Keeps up to four lines in view pixels, edits them from mouse events and converts them to and
 * from the record. m_rows holds what is painted, and a bit in m_lines marks a line as finished; a
 * line being dragged out is already in m_rows, but its bit is set only on release. A press toggles
 * a selection or notes the start point and any grab, and move then draws a new line or shifts the
 * selected one. m_device keeps the loaded coordinates for lines nobody changed.
 */
#include "LineEditor.h"

#include "AnalysisGeometry.h"
#include "AnalysisOverlayKit.h"

#include <ParamRecords.h>
#include <PreviewPainter.h>
#include <TQAnalysisGrid.h>

#include <cstdlib>

namespace {

bool lineNearEnd(QPoint end, QPoint p)
{
    // An end is caught in a 12 by 12 pixel box: for an end at x 100, from 94 to 105.
    return p.x() >= end.x() - 6 && p.x() <= end.x() + 5 && p.y() >= end.y() - 6 && p.y() <= end.y() + 5;
}

// The band a press grabs a whole line in: 7 pixels either side of it.
AnalysisGeometry::Corners lineBand(const QLine& l)
{
    // A line with some height is widened sideways and a nearly flat one up and down. Widening a
    // flat line sideways would only lengthen it, leaving a band with almost no height to hit.
    if (std::abs(l.y1() - l.y2()) > 5)
        return {{QPoint(l.x1() - 7, l.y1()), QPoint(l.x2() - 7, l.y2()), QPoint(l.x2() + 7, l.y2()),
                 QPoint(l.x1() + 7, l.y1())}};
    return {{QPoint(l.x1(), l.y1() - 7), QPoint(l.x2(), l.y2() - 7), QPoint(l.x2(), l.y2() + 7),
             QPoint(l.x1(), l.y1() + 7)}};
}

QPoint lineToView(QPoint g, QSize view)
{
    return QPoint(AnalysisGrid::toView(g.x(), view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toView(g.y(), view.height(), AnalysisGrid::Height));
}

QPoint lineToGrid(QPoint v, QSize view)
{
    return QPoint(AnalysisGrid::toGrid(v.x(), view.width(), AnalysisGrid::Width),
                  AnalysisGrid::toGrid(v.y(), view.height(), AnalysisGrid::Height));
}

} // namespace

void LineEditor::load(const QByteArray& record)
{
    m_lines = 0;
    m_checked = 0;
    m_ready = true;
    m_pressed = false;
    m_moved = false;
    m_grabbed = -1;
    m_grabbedPart = -1;
    for (int k = 0; k < Rules; ++k) {
        const int at = SlotOffset + SlotSize * k;
        // The values are signed, so 0xFFFF reads as -1 and fails the test for a line below.
        const auto v = [&](int i) { return int(int16_t(RecordBytes::u16(record, at + 2 * i))); };
        m_device[size_t(k)] = QLine(v(0), v(1), v(2), v(3));
        m_touched[size_t(k)] = false;
        // Only the first end decides whether the slot holds a line; both its coordinates must be
        // above zero.
        if (v(0) > 0 && v(1) > 0) {
            m_rows[size_t(k)] = QLine(lineToView(QPoint(v(0), v(1)), m_view), lineToView(QPoint(v(2), v(3)), m_view));
            m_lines |= 1u << k;
        } else {
            m_rows[size_t(k)] = QLine();
        }
    }
}

void LineEditor::writeBack(QByteArray& record) const
{
    // All eight slots are zeroed first, so a removed line leaves nothing behind and the bytes
    // after the coordinates go back as zero.
    for (int at = SlotOffset; at < SlotOffset + SlotSize * Slots; ++at)
        RecordBytes::write(record, at, 1, 0);
    for (int k = 0; k < Rules; ++k) {
        if (!complete(k))
            continue;
        const QLine l = m_touched[size_t(k)]
                            ? QLine(lineToGrid(m_rows[size_t(k)].p1(), m_view), lineToGrid(m_rows[size_t(k)].p2(), m_view))
                            : m_device[size_t(k)];
        const int at = SlotOffset + SlotSize * k;
        // A negative device coordinate keeps its 16 bits through the cast, so an untouched line
        // returns exactly as it was read.
        RecordBytes::write(record, at, 2, quint16(l.x1()));
        RecordBytes::write(record, at + 2, 2, quint16(l.y1()));
        RecordBytes::write(record, at + 4, 2, quint16(l.x2()));
        RecordBytes::write(record, at + 6, 2, quint16(l.y2()));
    }
}

int LineEditor::selected() const
{
    for (int k = 0; k < Rules; ++k)
        if ((m_checked >> k) & 1u)
            return k;
    return -1;
}

bool LineEditor::hasEntry(int k) const
{
    const QLine& l = m_rows[size_t(k)];
    // An empty row is a null QLine, all zeros, and fails here. Unlike complete, this is also true
    // for a line still being dragged, which is how paint shows it before release.
    return l.x1() > 0 && l.y1() > 0 && l.y2() > 0;
}

QRect LineEditor::labelBox(int k) const
{
    if (!complete(k) || !hasEntry(k))
        return QRect();
    // The badge starts at the first end of the line. Unfinished lines have none, so they cannot be
    // selected.
    return QRect(m_rows[size_t(k)].p1(), QSize(17, 17));
}

QPoint LineEditor::clamped(QPoint p) const
{
    // Zero is raised to 1 because hasEntry and load take a zero coordinate in the first end for no
    // line.
    int x = p.x() <= 0 ? 1 : p.x();
    int y = p.y() <= 0 ? 1 : p.y();
    if (x >= m_view.width() - 4)
        x = m_view.width() - 6;
    if (y >= m_view.height() + 1)
        y = m_view.height() - 1;
    return QPoint(x, y);
}

bool LineEditor::lineFits(const QLine& l) const
{
    // Both ends must stay inside, since move shifts a line as a whole and refuses the step rather
    // than bend or shorten it.
    for (const QPoint& p : {l.p1(), l.p2()})
        if (p.x() < 2 || p.x() > m_view.width() - 1 || p.y() < 2 || p.y() > m_view.height() - 2)
            return false;
    return true;
}

int LineEditor::press(QPoint p, int rule)
{
    if (rule < 0 || rule >= Rules)
        return Nothing;
    for (int k = 0; k < Rules; ++k) {
        const QRect box = labelBox(k);
        if (!box.isNull() && box.contains(p)) {
            // The mask is replaced, not added to, so at most one line is selected: with 0001
            // checked, a press on the badge of k = 2 gives 0100. Badges are tested before grabs
            // because they lie over the first end.
            m_checked = ((m_checked >> k) & 1u) ? 0u : 1u << k;
            return Redraw | Edited;
        }
    }
    const int k = selected();
    if (k >= 0) {
        const QLine& l = m_rows[size_t(k)];
        m_grabbed = k;
        m_lastPoint = p;
        // The ends are tried before the body, since the band reaches up to them and would
        // otherwise take presses meant to move one end.
        if (lineNearEnd(l.p1(), p))
            m_grabbedPart = 0;
        else if (lineNearEnd(l.p2(), p))
            m_grabbedPart = 1;
        else if (AnalysisGeometry::insideRegion(p, lineBand(l)))
            m_grabbedPart = 4;
        else
            m_grabbedPart = -1;
    }
    // The start point is taken once per drag; m_ready comes back only with release or load, so a
    // second press in between does not shift the start of the line.
    if (m_ready) {
        m_pressPoint = QPoint(p.x() == 0 ? 1 : p.x(), p.y() == 0 ? 1 : p.y());
        m_pressed = true;
        m_ready = false;
    }
    return Nothing;
}

int LineEditor::move(QPoint p, int rule)
{
    if (rule < 0 || rule >= Rules)
        return Nothing;
    const QPoint current = clamped(p);
    // A return here leaves m_lastPoint at the press, so a grabbed line makes up the skipped pixels
    // with its first real step.
    if (std::abs(current.x() - m_pressPoint.x()) <= 3 && std::abs(current.y() - m_pressPoint.y()) <= 3)
        return Nothing;
    m_moved = true;
    m_current = current;
    int outcome = Nothing;
    // A free rule follows the drag, unless a line is selected: then the drag
    // moves that line only.
    if (m_pressed && !complete(rule) && selected() < 0) {
        // A rule of type 1 cannot have a line, so its row is left as it is.
        if (!((m_types >> rule) & 1))
            m_rows[size_t(rule)] = QLine(m_pressPoint, current);
        outcome |= Redraw | Edited;
    }
    if (m_grabbed >= 0 && m_grabbedPart >= 0) {
        QLine& l = m_rows[size_t(m_grabbed)];
        if (m_grabbedPart == 4) {
            const QLine moved = l.translated(current - m_lastPoint);
            // A refused step leaves m_lastPoint alone, so the line does not drift from the
            // pointer: last point x 100, refused 120, then 110 moves it by 10.
            if (!lineFits(moved))
                return outcome;
            l = moved;
        } else if (m_grabbedPart == 0) {
            l.setP1(current);
        } else {
            l.setP2(current);
        }
        m_touched[size_t(m_grabbed)] = true;
        outcome |= Redraw;
    }
    m_lastPoint = current;
    return outcome;
}

int LineEditor::release(int rule)
{
    int outcome = Nothing;
    // The same test as in move, so just the line that followed the drag is committed. A click
    // without movement adds nothing.
    if (m_moved && m_pressed && rule >= 0 && rule < Rules && !complete(rule) && selected() < 0) {
        if (!((m_types >> rule) & 1)) {
            m_rows[size_t(rule)] = QLine(m_pressPoint, m_current);
            m_lines |= 1u << rule;
            m_touched[size_t(rule)] = true;
        }
        outcome = Redraw | Edited;
    }
    // The release ends any grab: a line let go of moves no more.
    m_ready = true;
    m_pressed = false;
    m_moved = false;
    m_grabbed = -1;
    m_grabbedPart = -1;
    return outcome;
}

int LineEditor::clear(int)
{
    const bool any = m_lines != 0;
    // Every line goes, selected or not. m_touched can stay as it is because writeBack looks at
    // complete first.
    m_lines = 0;
    m_checked = 0;
    m_rows.fill(QLine());
    return any ? Redraw | Edited : Nothing;
}

int LineEditor::removeSelected(int)
{
    const int k = selected();
    if (k < 0)
        return Nothing;
    // The row and the m_lines bit are dropped together: a row left behind would still be painted,
    // and a bit left behind would still be written to the record.
    m_rows[size_t(k)] = QLine();
    m_lines &= ~(1u << k);
    m_checked = 0;
    return Redraw | Edited;
}

void LineEditor::unselect(int rule)
{
    m_checked &= ~(1u << rule);
}

void LineEditor::paint(PreviewPainter& painter, int& slot) const
{
    for (int k = 0; k < Rules; ++k) {
        if (!hasEntry(k))
            continue;
        const QLine& l = m_rows[size_t(k)];
        const bool checked = (m_checked >> k) & 1u;
        AnalysisOverlayKit::line(painter, l.p1(), l.p2(), checked ? AnalysisOverlayKit::Selected : AnalysisOverlayKit::Unselected);
        if (checked) {
            AnalysisOverlayKit::cornerMark(painter, l.p1());
            AnalysisOverlayKit::cornerMark(painter, l.p2());
        }
        const QPoint c = l.p1();
        AnalysisOverlayKit::rect(painter, QRect(c, QSize(17, 17)), AnalysisOverlayKit::Selected);
        AnalysisOverlayKit::disc(painter, QRect(c + QPoint(17, 0), QSize(16, 16)), AnalysisOverlayKit::Selected);
        // The white disc is smaller and lies on top, leaving a thin ring for the number. Each line
        // takes three text slots from the caller's counter, so two lines starting at 0 use 0 to 5.
        AnalysisOverlayKit::disc(painter, QRect(c + QPoint(18, 1), QSize(15, 15)), Qt::white);
        AnalysisOverlayKit::text(painter, slot++, QString::number(k + 1), c + QPoint(18, 13), AnalysisOverlayKit::Selected);
        const QPoint m((l.x1() + l.x2()) / 2, (l.y1() + l.y2()) / 2);
        const AnalysisGeometry::SidePoints s = AnalysisGeometry::sidePoints(l.p1(), l.p2());
        // B is the side point higher on the picture.
        const QPoint b = s.b.y() <= s.a.y() ? s.b : s.a;
        // Both picks use the same test, so A and B are never the same point; at equal height s.b
        // stays B.
        const QPoint a = s.b.y() <= s.a.y() ? s.a : s.b;
        AnalysisOverlayKit::text(painter, slot++, QStringLiteral("A"), a, AnalysisOverlayKit::Unselected);
        AnalysisOverlayKit::text(painter, slot++, QStringLiteral("B"), b, AnalysisOverlayKit::Unselected);
        // With m_bits 0x24 the rules read 0, 1, 2 and 0: arrows to B, to A, both ways and to B. A
        // value of 3 draws no arrow.
        const int d = (m_bits >> (2 * k)) & 3;
        const auto arrowTo = [&](QPoint tip, QPoint other) {
            AnalysisOverlayKit::line(painter, m, tip, AnalysisOverlayKit::Direction);
            // The head is measured along the whole A-B span: strokes of about
            // 7.5 pixels.
            const AnalysisGeometry::Arrow head = AnalysisGeometry::arrow(other, tip);
            AnalysisOverlayKit::line(painter, head.head1.p1(), head.head1.p2(), AnalysisOverlayKit::Direction);
            AnalysisOverlayKit::line(painter, head.head2.p1(), head.head2.p2(), AnalysisOverlayKit::Direction);
        };
        if (d == 0 || d == 2)
            arrowTo(b, a);
        if (d == 1 || d == 2)
            arrowTo(a, b);
        if (checked) {
            const QRect box(c, QSize(17, 17));
            const int left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
            const QPoint mid(left + (right - left) / 2, top + (bottom - top) / 2);
            // The tick of a selected line, from (2, 8) over (8, 14) to (14, 2) within the badge;
            // it comes last so that it lies on top.
            AnalysisOverlayKit::line(painter, QPoint(left + 2, mid.y()), QPoint(mid.x(), bottom - 2), AnalysisOverlayKit::Unselected);
            AnalysisOverlayKit::line(painter, QPoint(mid.x(), bottom - 2), QPoint(right - 2, top + 2), AnalysisOverlayKit::Unselected);
        }
    }
}
