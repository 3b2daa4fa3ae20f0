/*
 * Follows the pointer through move, wheel, leave and header events and turns its position into a
 * hover row. The row is kept twice, in the model for painting and in the view to know which row to
 * repaint when it changes; updateRow() and clearHover() write both. With a model that is no
 * TqTableModel there is no highlight.
 */
#include "TqTableView.h"

#include "TqTableModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QWheelEvent>

TqTableView::TqTableView(QWidget* parent)
    : QTableView(parent)
{
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
    horizontalHeader()->installEventFilter(this);
}

TqTableModel* TqTableView::tqModel() const
{
    return qobject_cast<TqTableModel*>(model());
}

void TqTableView::repaintRow(int row)
{
    if (row < 0 || !model())
        return;
    for (int col = model()->columnCount() - 1; col >= 0; --col)
        update(model()->index(row, col));
}

void TqTableView::updateRow(int row)
{
    TqTableModel* m = tqModel();
    if (row == m_hoverRow || !m)
        return;
    m->hoverRow = row;
    for (int col = m->columnCount() - 1; col >= 0; --col) {
        if (m_hoverRow >= 0)
            update(m->index(m_hoverRow, col));
        if (row >= 0)
            update(m->index(row, col));
    }
    // Set last: the loop above still needs the old row.
    m_hoverRow = row;
}

void TqTableView::clearHover()
{
    TqTableModel* m = tqModel();
    if (!m)
        return;
    m->hoverRow = -1;
    repaintRow(m_hoverRow);
    m_hoverRow = -1;
}

void TqTableView::leaveEvent(QEvent* event)
{
    if (!tqModel())
        return;
    clearHover();
    QTableView::leaveEvent(event);
}

void TqTableView::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    // Below the last row the previous highlight stays, and the table's own
    // handling (drag selection) is skipped on purpose.
    if (row == -1)
        return;
    updateRow(row);
    QTableView::mouseMoveEvent(event);
}

void TqTableView::wheelEvent(QWheelEvent* event)
{
    // Scrolls first, so that rowAt() finds the row now under the pointer.
    QTableView::wheelEvent(event);
    updateRow(rowAt(event->position().toPoint().y()));
}

bool TqTableView::eventFilter(QObject* watched, QEvent* event)
{
    // The header is a child, so moving onto it sends the view no leave event.
    if (watched == horizontalHeader() && event->type() == QEvent::Enter)
        clearHover();
    return QTableView::eventFilter(watched, event);
}
