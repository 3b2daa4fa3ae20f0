// A delegate that draws a black line on the top or the bottom edge of a cell,
// as the model says through IndicatorRole: true the top, false the bottom,
// no value no line.
#pragma once

#include <QStyledItemDelegate>

class QIndicatorLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int IndicatorRole = Qt::UserRole + 3;

    QIndicatorLineDelegate();
    ~QIndicatorLineDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
