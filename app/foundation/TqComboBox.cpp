/*
 * Fits a combo box with its own list view, then that view's delegate.
 */
#include "TqComboBox.h"

#include "TqItemDelegate.h"

#include <QListView>

TqComboBox::TqComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setView(new QListView(this));
    setItemDelegate(new TqItemDelegate(this));
    setMaxVisibleItems(10);
}
