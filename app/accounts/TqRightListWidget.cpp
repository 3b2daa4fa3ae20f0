/*
 * Reports check boxes toggled by the mouse: the press moves the current row, and the release
 * compares the row's box before and after the base class has handled it.
 */
#include "TqRightListWidget.h"

#include <QMouseEvent>

TqRightListWidget::TqRightListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

void TqRightListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (item && item != currentItem())
        setCurrentItem(item);
    QListWidget::mousePressEvent(event);
}

void TqRightListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!item_enabled)
        return;
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!item) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // The base class toggles the box while it handles the release, so the old state has to be read
    // first.
    const Qt::CheckState before = item->checkState();
    QListWidget::mouseReleaseEvent(event);
    if (item->checkState() != before)
        emit itemStateChanged(item);
}
