// A delegate that draws a grid-coloured line along the bottom of every cell,
// for tables that switch their own grid off and separate rows only.
#pragma once

#include <QPen>
#include <QStyledItemDelegate>

class QTableView;

class QLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QLineDelegate(QTableView* view);
    ~QLineDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QTableView* m_view;
    QPen m_pen;
};
