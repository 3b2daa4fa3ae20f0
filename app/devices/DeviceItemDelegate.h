// How the device item list draws its rows: a device's title bar (a raised
// panel, coloured when selected, with the state icon, the name and, while
// the mouse is over it, the modify, delete and configuration buttons) and
// its channel rows (indented, the connection icon and the text).
#pragma once

#include <QStyledItemDelegate>

class Widget_Device_Items;

class DeviceItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DeviceItemDelegate(Widget_Device_Items* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintTitle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Widget_Device_Items* m_list;
};
