/*
 * Draws the first column of a table as a tick box with the row number beside it and toggles the
 * tick on a mouse press. The tick itself lives in the model under Qt::CheckStateRole: painting
 * reads it and a press writes it back. Other columns keep the stock drawing.
 */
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
    // Made on first use, without a parent, and shared by all callers.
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
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    button.rect = option.rect;
    button.iconSize = QSize(14, 14);
    // The ticked box, as the header draws a fully ticked table; the box
    // with a square means "some rows" there and is not a row's state.
    button.icon = QIcon(ticked ? QStringLiteral(":/icons/res/gray1/CheckBox_1.png")
                               : QStringLiteral(":/icons/res/gray1/CheckBox_0.png"));
    button.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    // Only the label part of a button is drawn, so the icon appears without a button frame.
    style->drawControl(QStyle::CE_PushButtonLabel, &button, painter, option.widget);

    QStyleOptionButton box;
    box.rect = option.rect;
    // The style's indicator supplies just the size and place for the number. If it is 13 wide and
    // its left edge is at 20 after centring, right() is 32 and the number starts at 39, six pixels
    // clear of it.
    QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    indicator.moveCenter(option.rect.center());
    const QRect number(indicator.right() + 1 + 6, indicator.top(), indicator.width(), indicator.height());
    painter->drawText(number, QString::number(index.row() + 1), QTextOption());
}

bool QTableDiskDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    // False leaves the event unhandled.
    if (!model || index.column() != 0 || event->type() != QEvent::MouseButtonPress)
        return false;
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // The overall state is worked out again after the row has changed, so that it counts the new
    // tick.
    if (auto* table = qobject_cast<TQLocalRecordRunningInfoModel*>(model))
        table->SetCheckState(table->GetChannelCheckState());
    return true;
}
