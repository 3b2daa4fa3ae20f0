/*
 * Shows one device's state icon and buttons, and turns clicks on the bar into the choice of what
 * to import. A plain click clears the marks of the owner's items before it marks this one, while a
 * Control click only adds this one. Both leave the item as the owner's current item, which a later
 * click on a channel row starts from. The look of a chosen bar is a dynamic property read by the
 * style sheet, kept apart from the item's own import mark.
 */
#include "Widget_Device_Item_TitleBar.h"

#include "DeviceDialogs.h"
#include "Widget_Device_Item.h"
#include "Widget_Device_Items.h"
#include "ui_Widget_Device_Item_TitleBar.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <TQDevice.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>

// Both casts give null for an object of another class, which is why the selection methods test
// m_owner and m_item before they use them.
Widget_Device_Item_TitleBar::Widget_Device_Item_TitleBar(QObject* owner, QWidget* item)
    : QFrame(item)
    , m_owner(qobject_cast<Widget_Device_Items*>(owner))
    , m_item(qobject_cast<Widget_Device_Item*>(item))
    , m_ui(new Ui_Widget_Device_Item_TitleBar)
{
    m_ui->setupUi(this);
    showButtons(false);
    setProperty("selected", false);
    setDefaultToolTip();
}

Widget_Device_Item_TitleBar::~Widget_Device_Item_TitleBar()
{
    // The child widgets belong to the bar through setupUi; only the form object that points to
    // them is freed here.
    delete m_ui;
}

void Widget_Device_Item_TitleBar::setDefaultToolTip()
{
    m_ui->M_pModity->setToolTip(LoadStringFromID(1628));
    m_ui->M_pDelete->setToolTip(LoadStringFromID(1629));
    m_ui->m_pControl->setToolTip(LoadStringFromID(988));
}

void Widget_Device_Item_TitleBar::setDevStateIcon(TQDevice* device)
{
    if (!device)
        return;
    // A status that is neither online nor connecting keeps this first choice. The online icon is
    // scaled to a height of 25 and the others to 15, with the width following in proportion.
    const char* icon = "device-logout";
    int height = 15;
    if (device->devStatus() == TQDevice::DEV_ONLINE) {
        icon = "device";
        height = 25;
    } else if (device->devStatus() == TQDevice::DEV_CONNECTING) {
        icon = "device-offline";
    }
    m_ui->m_pInfo->setPixmap(QPixmap(Model_IconProvider::GetByName(QLatin1String(icon))).scaledToHeight(height));
    m_ui->m_pInfo->setProperty("stateIcon", QLatin1String(icon));
    changeToolTipsForDevModify();
}

void Widget_Device_Item_TitleBar::changeToolTipsForDevModify()
{
    TQDevice* d = m_item ? m_item->getDevice() : nullptr;
    if (!d)
        return;
    // A device with an address gets three lines (address, port, last message); one without gets
    // two, with its name in place of the address.
    QStringList lines;
    if (!d->Address.isEmpty()) {
        lines << LoadStringFromID(969) + QLatin1Char(':') + d->Address
              << LoadStringFromID(949) + QString::number(d->Port);
    } else {
        lines << LoadStringFromID(969) + QLatin1Char(':') + d->Name;
    }
    lines << LoadStringFromID(165) + d->lastMessage();
    setToolTip(lines.join(QLatin1Char('\n')));
}

void Widget_Device_Item_TitleBar::setSelected(bool selected)
{
    setProperty("selected", selected);
    // Qt doesn't evaluate property selectors again when a property changes, so without this pair
    // the bar would keep its old look.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool Widget_Device_Item_TitleBar::isSelected() const
{
    return property("selected").toBool();
}

void Widget_Device_Item_TitleBar::setSelectedColor(int)
{
    if (!m_owner || !m_item)
        return;
    // The loop covers this item too, so its own marks have to be set after it.
    for (Widget_Device_Item* other : m_owner->items()) {
        other->setChannelListItemUnChecked();
        other->titleBar()->setSelected(false);
        other->setDevChecked(false);
    }
    m_owner->setCurrentItem(m_item);
    setSelected(true);
    m_item->setDevChecked(true);
}

void Widget_Device_Item_TitleBar::ctrlSelectedColor(int)
{
    if (!m_owner || !m_item)
        return;
    m_owner->setCurrentItem(m_item);
    setSelected(true);
    m_item->setDevChecked(true);
}

void Widget_Device_Item_TitleBar::itemClickedResponse(QListWidgetItem*)
{
    if (!m_owner || !m_item)
        return;
    // A click on a channel row: the current bar loses its selected look either way, but with
    // Control its import mark stays. Rows are unchecked only on another item, as those of this one
    // hold the click itself.
    const bool control = QApplication::keyboardModifiers() == Qt::ControlModifier;
    if (Widget_Device_Item* current = m_owner->getCurrentItem()) {
        current->titleBar()->setSelected(false);
        if (!control) {
            if (current != m_item)
                current->setChannelListItemUnChecked();
            current->setDevChecked(false);
        }
    }
    m_owner->setCurrentItem(m_item);
    m_item->setDevChecked(true);
}

void Widget_Device_Item_TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The comparison is exact, so Control together with Shift counts as a plain click.
    if (event->modifiers() == Qt::ControlModifier)
        ctrlSelectedColor(-1);
    else
        setSelectedColor(-1);
    update();
}

void Widget_Device_Item_TitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_item)
        m_item->showDeviceFroDoubleClick();
}

void Widget_Device_Item_TitleBar::enterEvent(QEnterEvent*)
{
    showButtons(true);
}

void Widget_Device_Item_TitleBar::leaveEvent(QEvent*)
{
    showButtons(false);
}

void Widget_Device_Item_TitleBar::showButtons(bool on)
{
    m_ui->M_pModity->setVisible(on);
    m_ui->M_pDelete->setVisible(on);
    // Without a configuration dialog in the program the button would open
    // nothing.
    m_ui->m_pControl->setVisible(on && DeviceDialogs::remoteConfigOffered());
}
