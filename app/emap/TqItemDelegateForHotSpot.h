// The item delegate of the e-map channel tree: rows take their icon from
// the groups model's e-map role (placed channels get their mark), and no
// focus frame is drawn.
#pragma once

#include <QStyledItemDelegate>

class TqItemDelegateForHotSpot : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TqItemDelegateForHotSpot(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
