#include "RecScheduleBoard.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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

int RecScheduleBoard::columnAt(double x) const
{
    return m_cellWidth > 0 ? int(x / m_cellWidth) : 0;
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
    m_pressColumn = m_column = columnAt(at.x());
    // The last pixel column lies past the last cell: it counts as clear.
    m_setMode = !(m_pressColumn >= 0 && m_pressColumn < kCells && m_bits.testBit(m_pressColumn));
    m_dragging = true;
    emit checkStatusRequest();
    event->accept();
}

void RecScheduleBoard::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    if (m_dragging && (row != m_row || column != m_column)) {
        m_row = row;
        m_column = column;
        emit checkStatusRequest();
    }
    event->accept();
}

void RecScheduleBoard::doCheckStatus()
{
    m_previousSelection = m_selection;
    const int left = int(std::max(std::min(m_pressColumn, m_column), 0) * m_cellWidth);
    const int right = int((std::min(std::max(m_pressColumn, m_column), kCells - 1) + 1) * m_cellWidth);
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
        const int from = std::max(std::min(m_pressColumn, m_column), 0);
        const int to = std::min(std::max(m_pressColumn, m_column), kCells - 1);
        for (int i = from; i <= to; ++i)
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
