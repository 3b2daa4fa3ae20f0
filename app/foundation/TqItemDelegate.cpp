/*
 * Adjusts the style option before the base class draws an item. paint() strips the focus state
 * from a copy, and the base paint() then calls initStyleOption(), where a value under the extra
 * role replaces the icon that the model's usual decoration gave. Four kinds of value are handled:
 * pixmap, colour, icon and image.
 */
#include "TqItemDelegate.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

TqItemDelegate::TqItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TqItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
}

void TqItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->index = index;
    const QVariant value = index.data(ExtraDecorationRole);
    if (!value.isValid() || value.isNull())
        return;
    option->features |= QStyleOptionViewItem::HasDecoration;
    switch (value.userType()) {
    case QMetaType::QPixmap: {
        const QPixmap pm = value.value<QPixmap>();
        option->icon = QIcon(pm);
        option->decorationSize = pm.size();
        break;
    }
    case QMetaType::QColor: {
        // A colour becomes a swatch of the decoration size already in the option.
        QPixmap pm(option->decorationSize);
        pm.fill(value.value<QColor>());
        option->icon = QIcon(pm);
        break;
    }
    case QMetaType::QIcon: {
        option->icon = value.value<QIcon>();
        QIcon::Mode mode = QIcon::Normal;
        if (!(option->state & QStyle::State_Enabled))
            mode = QIcon::Disabled;
        else if (option->state & QStyle::State_Selected)
            mode = QIcon::Selected;
        const QIcon::State state = (option->state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        // actualSize() may shrink but not enlarge: an icon that has only a 16 by 16 pixmap stays
        // that size in a 32 by 32 slot.
        option->decorationSize = option->icon.actualSize(option->decorationSize, mode, state);
        break;
    }
    case QMetaType::QImage: {
        const QImage img = value.value<QImage>();
        option->icon = QIcon(QPixmap::fromImage(img));
        option->decorationSize = img.size();
        break;
    }
    default:
        break;
    }
}
