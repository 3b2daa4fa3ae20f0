/*
 * Paints the two kinds of rows in the device list and gives their heights. A valid parent index
 * marks a channel row, otherwise the row is a device's title bar, and both sizeHint and paint
 * branch on that. Title bars are drawn piece by piece from the Widget_Device_Item that ItemRole
 * carries, while channel rows go through the style's standard item drawing. The list supplies the
 * style, the hovered item and the button rectangles.
 */
#include "DeviceItemDelegate.h"

#include "DeviceItemsModel.h"
#include "Widget_Device_Item.h"
#include "Widget_Device_Items.h"

#include <Model_IconProvider.h>

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>

namespace {

// The title bar's colour when selected.
const QColor kSelected(131, 160, 190);

// A picture by name at a height, made once. GUI thread only.
const QPixmap& picture(const QString& name, int height)
{
    // The key holds the height as well, as in "device@25", so one name may be kept at several
    // sizes. The returned reference points into the hash: use it before the next call, whose
    // insertion may move the entries.
    static QHash<QString, QPixmap> made;
    const QString key = name + QLatin1Char('@') + QString::number(height);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, QPixmap(Model_IconProvider::GetByName(name)).scaledToHeight(height, Qt::SmoothTransformation));
    return *it;
}

const QIcon& buttonIcon(const char* name)
{
    static QHash<QString, QIcon> made;
    const QString key = QLatin1String(name);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, QIcon(Model_IconProvider::GetByName(key)));
    return *it;
}

} // namespace

DeviceItemDelegate::DeviceItemDelegate(Widget_Device_Items* list)
    : QStyledItemDelegate(list), m_list(list)
{
}

QSize DeviceItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (index.parent().isValid())
        return QSize(Widget_Device_Item::RowHeight, Widget_Device_Item::RowHeight);
    // Both margins are added here because paintTitle takes them off again, which leaves a bar of
    // TitleHeight.
    return QSize(0, Widget_Device_Items::TitleHeight + 2 * Widget_Device_Items::Margin);
}

void DeviceItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.parent().isValid())
        paintRow(painter, option, index);
    else
        paintTitle(painter, option, index);
}

void DeviceItemDelegate::paintTitle(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // ItemRole carries a void*, so this cast must name the type the model put in. Leaving on null
    // comes before save(), so no restore() is owed.
    const auto* item = static_cast<const Widget_Device_Item*>(index.data(DeviceItemsModel::ItemRole).value<void*>());
    if (!item)
        return;
    const int m = Widget_Device_Items::Margin;
    const QRect bar = option.rect.adjusted(m, m, -m, -m);
    QStyle* style = m_list->style();
    painter->save();
    painter->fillRect(bar, item->isSelected() ? kSelected : option.palette.color(QPalette::Window));
    QStyleOptionFrame frame;
    // initFrom sets rect and state from the whole list widget, so the bar's own values must follow
    // it.
    frame.initFrom(m_list);
    frame.rect = bar;
    frame.state |= QStyle::State_Raised;
    frame.lineWidth = 1;
    frame.frameShape = QFrame::StyledPanel;
    style->drawPrimitive(QStyle::PE_Frame, &frame, painter, m_list);

    // The state icon, as high as its state says, then the name.
    const QString icon = item->stateIcon();
    const int height = icon == QLatin1String("device") ? 25 : 15;
    int x = bar.left();
    if (!icon.isEmpty()) {
        const QPixmap& p = picture(icon, height);
        painter->drawPixmap(x, bar.top() + (bar.height() - p.height()) / 2, p);
        x += p.width();
    }
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->setFont(option.font);
    // A bar from 0 to 199 with a 25 pixel wide icon gives x = 25, so the name starts at 27 and may
    // take 172 pixels before it is elided.
    const QRect text(x + 2, bar.top(), bar.right() - x - 2, bar.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, option.fontMetrics.elidedText(item->nameText(), Qt::ElideRight, text.width()));

    if (m_list->hoveredItem() == item) {
        struct Shown {
            Widget_Device_Items::Button button;
            const char* icon;
            bool enabled;
        };
        for (const Shown& b : {Shown{Widget_Device_Items::Button::Modify, "modify", item->modifyEnabled()},
                               Shown{Widget_Device_Items::Button::Delete, "delete", item->deleteEnabled()},
                               Shown{Widget_Device_Items::Button::Remote, "control", item->remoteEnabled()}}) {
            const QRect r = m_list->buttonRect(item, b.button);
            if (r.isEmpty())
                continue;
            QStyleOptionButton button;
            button.initFrom(m_list);
            button.rect = r;
            // Replaces the state taken from the list; without State_Enabled the style draws the
            // button as disabled.
            button.state = b.enabled ? (QStyle::State_Enabled | QStyle::State_Raised) : QStyle::State_Raised;
            button.icon = buttonIcon(b.icon);
            button.iconSize = QSize(16, 16);
            style->drawControl(QStyle::CE_PushButton, &button, painter, m_list);
        }
    }
    painter->restore();
}

void DeviceItemDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    // Fills in the text and icon from the model and may shrink decorationSize to the icon's own
    // size, so the size set below must come after it.
    initStyleOption(&row, index);
    row.rect = option.rect.adjusted(Widget_Device_Items::Margin + Widget_Device_Items::RowIndent, 0,
                                    -Widget_Device_Items::Margin, 0);
    row.decorationSize = QSize(Widget_Device_Item::RowHeight, Widget_Device_Item::RowHeight);
    QStyle* style = m_list->style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, m_list);
}
