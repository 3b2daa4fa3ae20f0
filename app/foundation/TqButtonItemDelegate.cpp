/*
 * Paints a cell through the base class and then, if its Qt::UserRole value is a non-empty text,
 * draws an icon-only tool button over it.
 */
#include "TqButtonItemDelegate.h"

#include "Model_IconProvider.h"

#include <QApplication>
#include <QIcon>
#include <QStyleOptionToolButton>

namespace {
constexpr int ButtonSide = 24;
}

TqButtonItemDelegate::TqButtonItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

TqButtonItemDelegate::~TqButtonItemDelegate() = default;

QRect TqButtonItemDelegate::buttonRect(const QRect& cell)
{
    // Spare space is split evenly: a cell at left 10 and 100 wide puts the button at 10 + 38 = 48,
    // while a height of 20 gives (20 - 24) / 2 = -2, two pixels above the cell.
    return QRect(cell.left() + (cell.width() - ButtonSide) / 2, cell.top() + (cell.height() - ButtonSide) / 2,
                 ButtonSide, ButtonSide);
}

void TqButtonItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // Only the copy loses the focus flag, so the base class draws no focus frame.
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);

    const QVariant value = index.data(Qt::UserRole);
    if (value.isNull() || value.toString().isEmpty())
        return;
    QStyleOptionToolButton button;
    button.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_AutoRaise;
    button.rect = buttonRect(option.rect);
    button.subControls = QStyle::SC_ToolButton;
    button.icon = QIcon(Model_IconProvider::GetByName("playback-capture"));
    button.iconSize = QSize(ButtonSide, ButtonSide);
    button.toolButtonStyle = Qt::ToolButtonIconOnly;
    QApplication::style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, nullptr);
}
