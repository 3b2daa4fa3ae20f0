/*
 * Shows and edits a week's schedule of 7 x 48 half-hour cells, one byte each, in a buffer the
 * caller supplies. A resize works out the cell sizes and redraws the cells and scale into
 * m_picture; painting copies that picture and lays the drag rectangle over it. Releasing the left
 * button changes the covered cells in the buffer and redraws the picture. ScheduleFrame puts hour
 * and day labels around a board and passes data and the report state on to it.
 */
#include "ScheduleBoard.h"

#include "ParamDlg.h"

#include <CXmlLanguage.h>

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cstring>

#include <algorithm>

namespace {
const QColor kKindColours[6] = {{0, 150, 30}, {180, 150, 0}, {200, 0, 0}, {0, 102, 178}, {0, 0, 128}, {106, 90, 205}};
const QColor kDarkScale(100, 100, 100, 200);
const QColor kLightScale(100, 100, 100, 80);
} // namespace

QColor ScheduleBoard::kindColour(int kind)
{
    return kind >= 0 && kind < 6 ? kKindColours[kind] : QColor();
}

ScheduleBoard::ScheduleBoard(QWidget* parent, unsigned int kinds, int kindCount, bool releaseRearms)
    : QFrame(parent), m_kindCount(kindCount), m_releaseRearms(releaseRearms)
{
    // Bit k of kinds shows kind k: kinds = 5 with kindCount = 3 shows kinds 0 and 2 and adds 2 to
    // m_shownCount.
    for (int k = 0; k < kindCount; ++k) {
        m_shown[k] = (kinds >> unsigned(k)) & 1u;
        m_shownCount += m_shown[k] ? 1 : 0;
    }
}

bool ScheduleBoard::hasGrid() const
{
    // UpdateScheduleData divides by both cell sizes, and a board one pixel wide has a cell width
    // of 0.
    return m_shownCount > 0 && m_cellWidth > 0 && m_rowHeight > 0;
}

void ScheduleBoard::SetScheduleData(unsigned char* data)
{
    // The pointer is kept and edits are written through it, so the buffer must stay valid until
    // another is set. Null leaves only the scale showing and stops editing.
    m_data = data;
    UpdateScheduleView();
}

void ScheduleBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_picture = QPixmap(size());
    m_width = event->size().width();
    m_height = event->size().height();
    // The pixel taken off keeps the last grid line inside the board: a width of 481 gives cells of
    // 10 and the last line at x = 480.
    m_cellWidth = float((m_width - 1) / double(HalfHours));
    m_rowHeight = float((m_height - 1) / double(Days));
    // The shown kinds share a day's row: at height 211 with two kinds a row is 30 and each band
    // about 15.
    m_bandHeight = m_shownCount > 0 ? float(m_height / (m_shownCount * double(Days))) : 0.0f;
    UpdateScheduleView();
}

void ScheduleBoard::UpdateScheduleView()
{
    // Before the first resize there is no picture to draw into; resizeEvent calls here again once
    // there is one.
    if (m_picture.isNull())
        return;
    m_picture.fill(QColor(0, 0, 0, 0));
    {
        QPainter painter(&m_picture);
        for (int k = 0; k < m_kindCount; ++k)
            if (m_shown[k])
                DrawCell(painter, k);
        // Drawn after the cells, so that the grid lines stay visible over filled ones.
        DrawScale(painter);
    }
    update();
}

void ScheduleBoard::DrawCell(QPainter& painter, int kind)
{
    if (!m_data || !shown(kind) || !hasGrid())
        return;
    // Hidden kinds take no room: with kinds 0 and 2 shown, kind 2 lies in band 1, directly under
    // kind 0.
    int band = 0;
    for (int k = 0; k < kind; ++k)
        band += m_shown[k] ? 1 : 0;
    const double offset = band * double(m_bandHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cellColour(kind));
    const int cellW = int(m_cellWidth + 0.5);
    const int bandH = int(m_bandHeight + 0.5);
    for (int r = 0; r < Days; ++r)
        for (int c = 0; c < HalfHours; ++c)
            if (cellOn(m_data[r * HalfHours + c], kind))
                painter.drawRect(int(c * m_cellWidth), int(m_rowHeight * r + offset), cellW, bandH);
}

void ScheduleBoard::DrawScale(QPainter& painter)
{
    if (m_cellWidth <= 0 || m_rowHeight <= 0)
        return;
    painter.setPen(kLightScale);
    // Every fourth half hour is left out here, as the dark two-hour lines below fall on it.
    for (int i = 1; i < HalfHours; ++i)
        if (i % 4 != 0)
            painter.drawLine(int(i * m_cellWidth), 0, int(i * m_cellWidth), m_height);
    painter.setPen(kDarkScale);
    for (int i = 0; i <= 12; ++i) {
        const int x = int(i * (m_cellWidth * 4));
        painter.drawLine(x, 0, x, m_height);
    }
    for (int k = 0; k <= Days; ++k) {
        const int y = int(k * m_rowHeight);
        painter.drawLine(0, y, m_width, y);
    }
}

void ScheduleBoard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (!dragging())
        return;
    painter.setPen(QPen(QColor(0, 85, 225), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor(0, 85, 255, 85));
    painter.drawRect(std::min(m_pressPoint.x(), m_currentPoint.x()), std::min(m_pressPoint.y(), m_currentPoint.y()),
                     std::abs(m_pressPoint.x() - m_currentPoint.x()), std::abs(m_pressPoint.y() - m_currentPoint.y()));
}

void ScheduleBoard::mousePressEvent(QMouseEvent* event)
{
    if (!m_data)
        return;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_leftPressed = true;
    // Both points start equal, so a click without a move covers just the cell under it.
    m_pressPoint = m_currentPoint = event->position().toPoint();
    event->accept();
}

void ScheduleBoard::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag that began with the left button edits: another button's
    // drag would otherwise reach from the board's corner to the pointer.
    if (!m_data || !m_leftPressed)
        return;
    m_currentPoint = event->position().toPoint();
    // The latch closes only when reportEdit() returns true; a report not taken is tried again at
    // the next move. The buffer itself changes only at the release.
    if (!m_reported && ParamDlg::reportEdit(this))
        m_reported = true;
    // A move changes only the rectangle laid over the picture, so the cells need no redrawing.
    update();
    event->accept();
}

void ScheduleBoard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_data || !m_leftPressed || event->button() != Qt::LeftButton)
        return;
    m_leftPressed = false;
    // Kept to tell whether the release changed a cell at all; one that changed nothing is not
    // reported below.
    const QByteArray before(reinterpret_cast<const char*>(m_data), Bytes);
    UpdateScheduleData();
    UpdateScheduleView();
    // A click without a move toggles its cell too; it is an edit like a drag
    // and is reported once under the same gate and latch, or Save would
    // never be offered for it.
    if (!m_reported && std::memcmp(before.constData(), m_data, Bytes) != 0 && ParamDlg::reportEdit(this))
        m_reported = true;
    // With m_releaseRearms the next drag reports again; otherwise one report also stands for the
    // drags after it.
    if (m_releaseRearms)
        m_reported = false;
    // Reset only now, because UpdateScheduleData reads both points.
    m_pressPoint = m_currentPoint = QPoint(0, 0);
    event->accept();
}

void ScheduleBoard::UpdateScheduleData()
{
    if (!m_data || !dragging() || !hasGrid() || m_kind < 0 || m_kind >= m_kindCount)
        return;
    const float x0 = float(std::min(m_pressPoint.x(), m_currentPoint.x()));
    const float x1 = float(std::max(m_pressPoint.x(), m_currentPoint.x()));
    const float y0 = float(std::min(m_pressPoint.y(), m_currentPoint.y()));
    const float y1 = float(std::max(m_pressPoint.y(), m_currentPoint.y()));
    // Truncation toward zero, then the block is kept inside the 7 x 48 cells.
    const int firstColumn = std::max(int(x0 / m_cellWidth), 0);
    // The end is exclusive: with cells 10 wide, x from 25 to 47 gives first column 2 and end 5, so
    // columns 2 to 4 change. The limit holds when the pointer has left the board.
    const int endColumn = std::min(int(x1 / m_cellWidth + 1.0f), HalfHours);
    const int firstRow = std::max(int(y0 / m_rowHeight), 0);
    const int endRow = std::min(int(y1 / m_rowHeight + 1.0f), Days);
    for (int r = firstRow; r < endRow; ++r)
        for (int c = firstColumn; c < endColumn; ++c)
            m_data[r * HalfHours + c] = toggled(m_data[r * HalfHours + c], m_kind);
}

ScheduleFrame::ScheduleFrame(QWidget* parent, ScheduleBoard* board) : QFrame(parent), m_board(board)
{
    // Seven texts in row order; paintEvent takes entry k - 1 for the k-th day.
    for (int n = 1532; n <= 1538; ++n)
        m_dayNames << LoadStringFromID(n);
    // The derived frames create the board without a parent; from here on this frame owns and
    // deletes it. The board must not be null.
    m_board->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, 0, 0);
    layout->addWidget(m_board);
}

void ScheduleFrame::SetScheduleData(unsigned char* data)
{
    if (m_board)
        m_board->SetScheduleData(data);
}

void ScheduleFrame::SetSendChangeEvent(bool reported)
{
    if (m_board)
        m_board->setReported(reported);
}

void ScheduleFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Worked out apart from the board's own cell size: the 31 has to follow any change of Margin,
    // or the ticks drift from the board's columns.
    m_cellWidth = float((event->size().width() - 31) / double(ScheduleBoard::HalfHours));
    m_rowHeight = float((event->size().height() - 31) / double(ScheduleBoard::Days));
}

void ScheduleFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The hours and days in the text colour of the ground they are drawn
    // on: a fixed grey vanished into the dark dialog.
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i <= ScheduleBoard::HalfHours; ++i) {
        const int x = int(i * m_cellWidth + Margin);
        if (i % 4 != 0) {
            painter.drawLine(x, 25, x, 30);
            continue;
        }
        // Labels count hours in twos: i = 8 gives 8 / 4 * 2 = 4. The closing line at 48 gets a
        // long tick but no number.
        if (i < ScheduleBoard::HalfHours)
            painter.drawText(x - 4, 15, QString::number(i / 4 * 2));
        painter.drawLine(x, 20, x, 30);
    }
    for (int k = 1; k <= ScheduleBoard::Days; ++k) {
        // This is the lower edge of day k, so the name drawn 5 pixels above it stands inside its
        // own row.
        const int y = int(k * m_rowHeight + Margin);
        painter.drawText(0, y - 5, m_dayNames.value(k - 1));
        painter.drawLine(0, y, Margin, y);
    }
}

NewNvrScheduleFrame::NewNvrScheduleFrame(QWidget* parent, unsigned int kinds)
    : ScheduleFrame(parent, new NewNvrScheduleBoard(nullptr, kinds))
{
}

NewDVRScheduleFrame::NewDVRScheduleFrame(QWidget* parent, unsigned int kinds)
    : ScheduleFrame(parent, new NewDVRScheduleBoard(nullptr, kinds))
{
}
