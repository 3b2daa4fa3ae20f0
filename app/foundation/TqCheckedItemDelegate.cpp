/*
 * Paints items without a focus frame and draws their check marks as the application style's check
 * boxes, which the base class's paint() requests through drawCheck().
 */
#include "TqCheckedItemDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyleOptionButton>

TqCheckedItemDelegate::TqCheckedItemDelegate(QObject* parent)
    : QItemDelegate(parent)
    , m_checkBox(std::make_unique<QCheckBox>())
{
    // Never shown: it only serves as the widget handed to the style, which can then apply what is
    // set for a QCheckBox. It has no parent, so the unique_ptr alone owns it.
    m_checkBox->hide();
}

TqCheckedItemDelegate::~TqCheckedItemDelegate() = default;

void TqCheckedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    QItemDelegate::paint(painter, opt, index);
}

void TqCheckedItemDelegate::drawCheck(QPainter* painter, const QStyleOptionViewItem&, const QRect& rect,
                                      Qt::CheckState state) const
{
    QStyleOptionButton box;
    box.rect = rect;
    // The item's own option is not consulted, so a disabled item's box is drawn enabled too.
    box.state = QStyle::State_Enabled;
    switch (state) {
    case Qt::Unchecked:
        box.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        box.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        box.state |= QStyle::State_On;
        break;
    }
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter, m_checkBox.get());
}
