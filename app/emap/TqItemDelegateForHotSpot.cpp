/*
 * Draws tree rows with an icon taken from TQGroupsModel::EmapDecorationRole. The base class's
 * paint calls the virtual initStyleOption, so the icon chosen there reaches the drawing without
 * further code in paint. Rows with no value in that role keep what the base class set up.
 */
#include "TqItemDelegateForHotSpot.h"

#include <TQGroupsModel.h>

#include <QAbstractItemView>
#include <QPainter>

TqItemDelegateForHotSpot::TqItemDelegateForHotSpot(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TqItemDelegateForHotSpot::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // The option is const, so the focus flag is removed from a copy. Selection and the other
    // states remain.
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
}

void TqItemDelegateForHotSpot::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Has to run first: it fills the option from the model's standard roles, and would otherwise
    // overwrite the icon set below.
    QStyledItemDelegate::initStyleOption(option, index);
    option->index = index;
    const QVariant value = index.data(TQGroupsModel::EmapDecorationRole);
    if (!value.isValid() || value.isNull())
        return;
    // Without this flag the style neither reserves room for the icon nor draws it.
    option->features |= QStyleOptionViewItem::HasDecoration;
    switch (value.typeId()) {
    case QMetaType::QPixmap: {
        const QPixmap pixmap = value.value<QPixmap>();
        option->icon = QIcon(pixmap);
        // The row takes the pixmap's own size, so it is not scaled to the view's icon size.
        option->decorationSize = pixmap.size();
        break;
    }
    case QMetaType::QColor: {
        // A colour has no size of its own, so it fills a swatch of the decoration size already in
        // the option.
        QPixmap pixmap(option->decorationSize);
        pixmap.fill(value.value<QColor>());
        option->icon = QIcon(pixmap);
        break;
    }
    case QMetaType::QIcon: {
        option->icon = value.value<QIcon>();
        // Disabled is tested first, so a row both disabled and selected gets the disabled look.
        const QIcon::Mode mode = !(option->state & QStyle::State_Enabled) ? QIcon::Disabled
                                 : (option->state & QStyle::State_Selected) ? QIcon::Selected
                                                                            : QIcon::Normal;
        // An expanded row uses the icon's On variant.
        const QIcon::State state = (option->state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        // The result can be smaller than the size asked for, but never larger.
        option->decorationSize = option->icon.actualSize(option->decorationSize, mode, state);
        break;
    }
    case QMetaType::QImage: {
        const QImage image = value.value<QImage>();
        option->icon = QIcon(QPixmap::fromImage(image));
        option->decorationSize = image.size();
        break;
    }
    default:
        break;
    }
}
