/*
 * Turns a row insertion into one signal about row 0, whatever range was inserted. alarmAt reads a
 * void pointer from column 0, so an index of any column works.
 */
#include "TQAlarmTableView.h"

TQAlarmTableView::TQAlarmTableView(QWidget* parent)
    : QTableView(parent)
{
}

Model_Alarm* TQAlarmTableView::alarmAt(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex first = index.sibling(index.row(), 0);
    return static_cast<Model_Alarm*>(first.data(Qt::UserRole + 1).value<void*>());
}

void TQAlarmTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (Model_Alarm* alarm = model() ? alarmAt(model()->index(0, 0)) : nullptr)
        emit alarmInserted(alarm);
}
