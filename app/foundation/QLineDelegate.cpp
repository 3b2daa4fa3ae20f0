#include "QLineDelegate.h"

#include <QPainter>
#include <QTableView>

QLineDelegate::QLineDelegate(QTableView* view)
    // The view does not own its delegate: the delegate goes with the view.
    : QStyledItemDelegate(view), m_view(view)
{
    // Styles take the grid colour from the option's palette; without an
    // option some answer white, so ask with the view's own, as the table does.
    QStyleOptionViewItem viewOption;
    viewOption.initFrom(view);
    const int gridHint = view->style()->styleHint(QStyle::SH_Table_GridLineColor, &viewOption, view);
    const QColor gridColor = QColor::fromRgba(static_cast<QRgb>(gridHint));
    m_pen = QPen(QBrush(gridColor), 0, view->gridStyle(), Qt::SquareCap, Qt::BevelJoin);
}

QLineDelegate::~QLineDelegate() = default;

void QLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);

    const QPen previous = painter->pen();
    painter->setPen(m_pen);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->setPen(previous);
}
