#include "RecScheduleBoard.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

RecScheduleBoard::RecScheduleBoard(QWidget* parent)
    : QFrame(parent)
{
    connect(this, &RecScheduleBoard::checkStatusRequest, this, &RecScheduleBoard::doCheckStatus);
}

void RecScheduleBoard::setDataPointer(const QBitArray& bits)
{
    m_bits = bits;
    m_bits.resize(kCells);
    refresh();
}

void RecScheduleBoard::setRecordBit(int bit, bool on)
{
    if (bit >= 0 && bit < kCells)
        m_bits.setBit(bit, on);
}

QRect RecScheduleBoard::cellRect(int cell) const
{
    return QRect(QPoint(int(cell * m_cellWidth), 0), QPoint(int((cell + 1) * m_cellWidth), int(m_rowHeight)));
}

double RecScheduleBoard::placeAt(double x) const
{
    if (m_cellWidth <= 0)
        return 0;
    const int px = int(std::floor(x));
    if (px <= 0)
        return 0;
    if (px >= int(kCells * m_cellWidth))
        return kCells;
    // Cell c covers the pixels from its mark int(c * width) up to the next
    // one; a mark's pixel belongs to the time it marks, so a drag from the
    // 4 o'clock mark to the 8 o'clock mark covers 04:00 to 08:00.
    int c = std::clamp(int(px / m_cellWidth), 0, kCells - 1);
    while (c + 1 < kCells && int((c + 1) * m_cellWidth) <= px)
        ++c;
    while (c > 0 && int(c * m_cellWidth) > px)
        --c;
    return int(c * m_cellWidth) == px ? c : c + 0.5;
}

int RecScheduleBoard::firstCell() const
{
    const double from = std::min(m_pressPlace, m_place);
    return std::clamp(int(std::floor(from)), 0, kCells - 1);
}

int RecScheduleBoard::lastCell() const
{
    const double from = std::min(m_pressPlace, m_place);
    const double to = std::max(m_pressPlace, m_place);
    if (to == from)
        return firstCell();
    return std::clamp(int(std::ceil(to)) - 1, 0, kCells - 1);
}

int RecScheduleBoard::rowAt(double y) const
{
    return m_rowHeight > 0 ? int(y / m_rowHeight) : 0;
}

void RecScheduleBoard::refresh()
{
    m_cells = QRegion();
    for (int i = 0; i < kCells; ++i)
        if (m_bits.testBit(i))
            m_cells += cellRect(i);
    update();
}

void RecScheduleBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_cellWidth = (width() - 1) / double(kCells);
    m_rowHeight = height() - 1;
    refresh();
}

void RecScheduleBoard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    m_pressRow = m_row = rowAt(at.y());
    m_pressPlace = m_place = placeAt(at.x());
    // The pressed cell decides the mode; a press on a mark, the cell that
    // begins there. The last pixel column, the day's end, counts as clear.
    const int pressed = int(std::floor(m_pressPlace));
    m_setMode = !(pressed < kCells && m_bits.testBit(pressed));
    m_dragging = true;
    emit checkStatusRequest();
    event->accept();
}

void RecScheduleBoard::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const int row = rowAt(at.y());
    const double place = placeAt(at.x());
    if (m_dragging && (row != m_row || place != m_place)) {
        m_row = row;
        m_place = place;
        emit checkStatusRequest();
    }
    event->accept();
}

void RecScheduleBoard::doCheckStatus()
{
    m_previousSelection = m_selection;
    const int left = int(firstCell() * m_cellWidth);
    const int right = int((lastCell() + 1) * m_cellWidth);
    // A drag covers the whole row whichever way the mouse leaves the strip.
    const int top = int(std::max(std::min(m_pressRow, m_row), 0) * m_rowHeight);
    const int bottom = int((std::min(std::max(m_pressRow, m_row), 0) + 1) * m_rowHeight);
    m_selection = QRect(QPoint(left, top), QPoint(right, bottom));
    update(QRegion(m_previousSelection).xored(QRegion(m_selection)));
}

void RecScheduleBoard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release that ends no left-button drag (a right click) changes
    // nothing; it would otherwise repeat the last drag.
    if (m_dragging) {
        m_dragging = false;
        for (int i = firstCell(), last = lastCell(); i <= last; ++i)
            m_bits.setBit(i, m_setMode);
        if (m_setMode)
            m_cells += m_selection;
        else
            m_cells -= m_selection;
        m_selection = QRect();
    }
    event->accept();
}

void RecScheduleBoard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    for (const QRect& r : m_cells.subtracted(QRegion(m_selection)))
        p.fillRect(r, m_cellColor);
    // In clear mode the cells under the drag show as cleared.
    if (m_setMode && !m_selection.isNull())
        p.fillRect(m_selection, m_cellColor);
    p.setPen(QPen(m_gridColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int bottom = int(m_rowHeight);
    p.drawLine(0, 0, width(), 0);
    p.drawLine(0, bottom, width(), bottom);
    for (int k = 0; k <= kCells; k += 4) {
        const int x = int(k * m_cellWidth);
        p.drawLine(x, 0, x, bottom);
    }
}
