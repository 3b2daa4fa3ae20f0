// The styled delegate of the application's lists: never draws a focus frame,
// and takes a second decoration from the model (role Qt::UserRole + 2) that
// replaces the first when present.
#pragma once

#include <QStyledItemDelegate>

class TqItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int ExtraDecorationRole = Qt::UserRole + 2;

    explicit TqItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
