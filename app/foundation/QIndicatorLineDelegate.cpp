/*
 * Lets the base class paint the cell first and then adds the line the model asks for, so the line
 * lies on top of the content.
 */
#include "QIndicatorLineDelegate.h"

#include <QPainter>

QIndicatorLineDelegate::QIndicatorLineDelegate() = default;

QIndicatorLineDelegate::~QIndicatorLineDelegate() = default;

void QIndicatorLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // Without the focus state the style draws no focus frame.
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);

    if (!index.isValid())
        return;
    const QVariant onTop = index.data(IndicatorRole);
    if (!onTop.isValid())
        return;
    // The view's painter serves other cells too, so its pen is put back afterwards.
    const QPen previous = painter->pen();
    painter->setPen(QPen(QColor(0, 0, 0, 255), 2));
    const QRect& r = option.rect;
    if (onTop.toBool())
        painter->drawLine(r.topLeft(), r.topRight());
    else
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(previous);
}
