#include "QTableDiskDelegate.h"
#include "TQLocalRecordRunningInfoModel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextOption>

QTableDiskDelegate* QTableDiskDelegate::getInstance()
{
    static QTableDiskDelegate* delegate = new QTableDiskDelegate;
    return delegate;
}

QTableDiskDelegate::QTableDiskDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void QTableDiskDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 0) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const bool ticked = index.data(Qt::CheckStateRole).toBool();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    button.rect = option.rect;
    button.iconSize = QSize(14, 14);
    button.icon = QIcon(ticked ? QStringLiteral(":/icons/res/gray1/CheckBox_2.png")
                               : QStringLiteral(":/icons/res/gray1/CheckBox_0.png"));
    button.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    style->drawControl(QStyle::CE_PushButtonLabel, &button, painter, option.widget);

    QStyleOptionButton box;
    box.rect = option.rect;
    QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    indicator.moveCenter(option.rect.center());
    const QRect number(indicator.right() + 1 + 6, indicator.top(), indicator.width(), indicator.height());
    painter->drawText(number, QString::number(index.row() + 1), QTextOption());
}

bool QTableDiskDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    if (!model || index.column() != 0 || event->type() != QEvent::MouseButtonPress)
        return false;
    const bool ticked = index.data(Qt::CheckStateRole).toBool();
    model->setData(index, !ticked, Qt::CheckStateRole);
    if (auto* table = qobject_cast<TQLocalRecordRunningInfoModel*>(model))
        table->SetCheckState(table->GetChannelCheckState());
    return true;
}
