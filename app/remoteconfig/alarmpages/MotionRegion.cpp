/*
 * Lets the operator edit a channel's motion region on a fixed-size widget over the live picture,
 * either as a grid of cells or as rectangles. The mode follows from the grid's kind and size:
 * setSize must run before load, which fills the editor from the record. Grid edits stay in the
 * editor's mask until store copies them back, while rectangle edits go straight into the record
 * that m_shownRecord returns, or are skipped when it returns null. m_used mirrors the record's
 * in-use flags as bits and m_marked holds the operator's picks, which are never saved. Changes
 * emit redraw, and paintOverlay draws the current state.
 */
#include "MotionRegion.h"

#include <ParamRecords.h>
#include <ParamDlg.h>
#include <RubberWidget.h>

#include <TQDeviceKind.h>

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <cstring>

namespace {
const QColor kMotionGridLine(73, 147, 109);
const QColor kMotionCell(255, 0, 0, 102);

// These two sizes are markers rather than real grids: a device reporting them keeps its region as
// rectangles.
bool motionFixedZones(int rows, int columns)
{
    return (rows == 200 && columns == 200) || (rows == 201 && columns == 201);
}
} // namespace

MotionRegion::Mode MotionRegion::modeOf(int kind, int rows, int columns)
{
    // Must come before the range check, which would turn 201 x 201 into None.
    if (motionFixedZones(rows, columns))
        return Mode::Areas;
    // Sizes are device input: a grid needs cells, all of them in its mask.
    const int capacity = kind == 0 ? 32 * 8 : RubberWidget::MaxCells;
    // Each side is limited before the product is taken, so the multiplication cannot overflow. For
    // kind 0 the mask has 256 bits: 12 x 15 = 180 cells fit, 20 x 20 = 400 give None.
    if (rows <= 0 || columns <= 0 || rows > 200 || columns > 200 || rows * columns > capacity)
        return Mode::None;
    return Mode::Grid;
}

// Sizes are rows, then columns. The video standard matters only for kind 1 and for kind 0 on
// devices that are neither IP recorders nor IP cameras.
MotionRegion::Size MotionRegion::deviceGrid(int kind, int deviceClass, bool ntsc)
{
    if (kind == 0) {
        if (deviceClass == DeviceKind::IpChannelRecorder || deviceClass == DeviceKind::IpCamera)
            return {15, 16};
        return ntsc ? Size{10, 15} : Size{12, 15};
    }
    if (kind == 1)
        return ntsc ? Size{30, 44} : Size{36, 44};
    return deviceClass == DeviceKind::IpCamera ? Size{15, 20} : Size{12, 15};
}

int MotionRegion::toReference(int editor, int editorSize, int referenceSize)
{
    // Adding 0.5 before the cut to int rounds to nearest: 101 on a 400 wide editor becomes 177.76,
    // so 178, in a 704 wide reference. A size of zero gives 0 instead of a division by zero.
    return editorSize > 0 ? int(double(editor) * referenceSize / editorSize + 0.5) : 0;
}

int MotionRegion::toEditor(int reference, int editorSize, int referenceSize)
{
    return referenceSize > 0 ? int(double(reference) * editorSize / referenceSize + 0.5) : 0;
}

// The corners may come in any order, as a drag can run up or left; the smaller coordinates become
// the origin. Width and height are plain differences, so equal points give an empty rectangle.
QRect MotionRegion::referenceRect(QPoint from, QPoint to)
{
    const int left = std::min(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    return QRect(toReference(left, EditorWidth, ReferenceWidth), toReference(top, EditorHeight, ReferenceHeight),
                 toReference(std::abs(from.x() - to.x()), EditorWidth, ReferenceWidth),
                 toReference(std::abs(from.y() - to.y()), EditorHeight, ReferenceHeight));
}

// The 12 x 15 grid only serves until the first load. The editor belongs to the parent widget, and
// the record is asked for anew at each use because the shown channel can change.
MotionRegion::MotionRegion(QWidget* parent, std::function<QByteArray*()> shownRecord)
    : QObject(parent), m_editor(new RubberWidget(parent, 12, 15)), m_shownRecord(std::move(shownRecord))
{
    m_editor->setFixedSize(EditorWidth, EditorHeight);
    m_editor->setAutoFillBackground(true);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Window, QColor(100, 100, 100));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_editor->setPalette(palette);
    // Rectangle mode lives wholly in eventFilter, so without this no area could be picked or
    // drawn.
    m_editor->installEventFilter(this);
    connect(m_editor, &RubberWidget::DragMouseMove, this, &MotionRegion::redraw);
}

// Only notes the size; the editor keeps its old grid until load runs.
void MotionRegion::setSize(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
}

void MotionRegion::load(const QByteArray& record)
{
    QByteArray buffer(RubberWidget::MaskBytes, '\0');
    // mid cuts at the record's end, so a short record leaves the rest of the buffer zero, meaning
    // no cells selected.
    const QByteArray own = record.mid(maskOffset(), maskBytes());
    buffer.replace(0, own.size(), own);
    m_used = 0;
    std::fill(std::begin(m_marked), std::end(m_marked), false);
    m_dragging = m_dragMoved = false;
    switch (mode()) {
    case Mode::Grid:
        m_editor->RegionAreaInit(reinterpret_cast<const uchar*>(buffer.constData()), m_rows, m_columns);
        break;
    case Mode::Areas:
        // No mask is passed, since in this mode the same record bytes hold flags and rectangles.
        m_editor->RegionAreaInit(nullptr, m_rows, m_columns);
        rebuildUsed(record);
        break;
    case Mode::None:
        // No cells to edit: the editor takes no mouse and draws nothing.
        m_editor->RegionAreaInit(nullptr, 0, 0);
        m_editor->ClearAllArea();
        break;
    }
    // What the editor holds now: a store writes only when the operator
    // changed it (the editor drops the bytes past the grid's cells).
    m_loaded = QByteArray(reinterpret_cast<const char*>(m_editor->mask), maskBytes());
    emit redraw();
}

void MotionRegion::store(QByteArray& record) const
{
    // Rectangles are already in the record by now; writing the editor's mask here would overwrite
    // them.
    if (mode() != Mode::Grid)
        return;
    const QByteArray now(reinterpret_cast<const char*>(m_editor->mask), maskBytes());
    if (now != m_loaded)
        record.replace(maskOffset(), maskBytes(), now);
}

// Only a flag of exactly 1 counts as in use. Flags 1, 0, 1, 0 give m_used = 5.
void MotionRegion::rebuildUsed(const QByteArray& record)
{
    m_used = 0;
    for (int i = 0; i < Areas; ++i)
        if (RecordBytes::u8(record, MotionRecord::AreaInUse[i]) == 1)
            m_used |= 1 << i;
}

// In rectangle mode this deletes the marked areas: flag and rectangle are zeroed, while the
// sensitivities stay. Rebuilding m_used then frees their slots for new drags.
void MotionRegion::selectAll()
{
    if (mode() == Mode::Areas) {
        if (QByteArray* r = m_shownRecord()) {
            for (int i = 0; i < Areas; ++i) {
                if (!m_marked[i])
                    continue;
                m_marked[i] = false;
                const RecordField inUse = MotionRecord::AreaInUse[i];
                const RecordField rect = MotionRecord::AreaRects[i];
                r->replace(inUse.offset, inUse.width, QByteArray(inUse.width, '\0'));
                r->replace(rect.offset, rect.width, QByteArray(rect.width, '\0'));
            }
            rebuildUsed(*r);
        }
    } else if (mode() == Mode::Grid) {
        m_editor->SetAllArea();
    }
    emit redraw();
}

void MotionRegion::clearAll()
{
    if (mode() == Mode::Areas) {
        if (QByteArray* r = m_shownRecord()) {
            // Every area, its flag and the sensitivities; the page writes
            // the sensitivities of its lists again.
            const RecordField areas = MotionRecord::Areas;
            r->replace(areas.offset, areas.width, QByteArray(areas.width, '\0'));
            m_used = 0;
            std::fill(std::begin(m_marked), std::end(m_marked), false);
        }
    } else if (mode() == Mode::Grid) {
        m_editor->ClearAllArea();
    }
    emit redraw();
}

QRect MotionRegion::areaOnEditor(const QByteArray& r, int i) const
{
    const RecordField rect = MotionRecord::AreaRects[i];
    const auto v = [&r, rect](int k) {
        // The stored 16 bits are signed; without the cast a coordinate of -1 would read as 65535.
        return int(qint16(RecordBytes::u16(r, rect.part(MotionRecord::AreaRectValues[k]))));
    };
    return QRect(toEditor(v(0), EditorWidth, ReferenceWidth), toEditor(v(1), EditorHeight, ReferenceHeight),
                 toEditor(v(2), EditorWidth, ReferenceWidth), toEditor(v(3), EditorHeight, ReferenceHeight));
}

void MotionRegion::edited()
{
    ParamDlg::reportEdit(m_editor);
}

// Returns false throughout, so the editor also handles each event itself.
bool MotionRegion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (mode() == Mode::Grid) {
        // The editor toggles the cells itself; a press is the operator's
        // edit of the region.
        if (type == QEvent::MouseButtonPress)
            edited();
        return false;
    }
    if (mode() != Mode::Areas)
        return false;
    QByteArray* r = m_shownRecord();
    if (!r)
        return false;
    if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < Areas; ++i) {
            if (RecordBytes::u8(*r, MotionRecord::AreaInUse[i]) != 1)
                continue;
            const QRect a = areaOnEditor(*r, i);
            // The last column and row lie at origin plus size minus 1, so an area of zero width or
            // height can't be hit. Where areas overlap, the lowest index wins.
            if (p.x() >= a.x() && p.x() <= a.x() + a.width() - 1 && p.y() >= a.y() && p.y() <= a.y() + a.height() - 1) {
                edited();
                m_marked[i] = !m_marked[i];
                emit redraw();
                return false;
            }
        }
        // With every slot taken no drag starts, as there would be nowhere to store the new
        // rectangle.
        m_dragging = m_used != (1 << Areas) - 1;
        m_dragStart = m_dragEnd = p;
    } else if (type == QEvent::MouseMove) {
        if (!m_dragging)
            return false;
        // Ignored only while both axes are below the threshold, so a slightly shaky click creates
        // no area.
        if (std::abs(p.x() - m_dragStart.x()) < DragThreshold && std::abs(p.y() - m_dragStart.y()) < DragThreshold)
            return false;
        edited();
        // The pointer can leave the widget during a drag; clamping keeps the rectangle inside the
        // picture.
        m_dragEnd = QPoint(std::clamp(p.x(), 0, m_editor->width() - 1), std::clamp(p.y(), 0, m_editor->height() - 1));
        m_dragMoved = true;
        emit redraw();
    } else if (m_dragging && m_dragMoved) {
        // The new rectangle takes the lowest free slot: with m_used = 5 it becomes area 1 and
        // m_used 7.
        for (int i = 0; i < Areas; ++i) {
            if (m_used & (1 << i))
                continue;
            const QRect ref = referenceRect(m_dragStart, m_dragEnd);
            const int values[] = {ref.x(), ref.y(), ref.width(), ref.height()};
            for (int k = 0; k < 4; ++k)
                RecordBytes::write(*r, MotionRecord::AreaRects[i].part(MotionRecord::AreaRectValues[k]),
                                   quint32(quint16(values[k])));
            RecordBytes::write(*r, MotionRecord::AreaInUse[i], 1);
            m_used |= 1 << i;
            break;
        }
        m_dragging = m_dragMoved = false;
        emit redraw();
    }
    return false;
}

void MotionRegion::paintOverlay(PreviewPainter& painter)
{
    const double w = m_editor->width();
    const double h = m_editor->height();
    if (mode() == Mode::Grid) {
        // Cell sizes stay fractional and only each line's position is cut to a whole pixel, so
        // rounding doesn't add up across the grid. The divisions rely on modeOf giving Grid only
        // for sizes above zero.
        const double cw = w / m_columns;
        const double ch = h / m_rows;
        for (int i = 0; i < m_columns; ++i)
            painter.line(QPointF(int(i * cw), 0), QPointF(int(i * cw), h), kMotionGridLine, 1.0f);
        for (int j = 0; j < m_rows; ++j)
            painter.line(QPointF(0, int(j * ch)), QPointF(w, int(j * ch)), kMotionGridLine, 1.0f);
        // Cells are numbered row by row: with 15 columns, row 2, column 3 is cell 33.
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                if (m_editor->selected(r * m_columns + c))
                    painter.fill(QPolygonF(QRectF(c * cw, r * ch, cw, ch)), kMotionCell);
        return;
    }
    if (mode() != Mode::Areas)
        return;
    if (const QByteArray* r = m_shownRecord()) {
        for (int i = 0; i < Areas; ++i) {
            if (!(m_used & (1 << i)) || RecordBytes::u8(*r, MotionRecord::AreaInUse[i]) == 0)
                continue;
            painter.outline(QPolygonF(QRectF(areaOnEditor(*r, i))), m_marked[i] ? Qt::red : Qt::blue, 1.0f);
        }
    }
    // The drag's rectangle isn't in the record until release, so it is drawn from the two points,
    // normalized for drags up or left.
    if (m_dragging)
        painter.outline(QPolygonF(QRectF(QRect(m_dragStart, m_dragEnd).normalized())), Qt::blue, 1.0f);
}
