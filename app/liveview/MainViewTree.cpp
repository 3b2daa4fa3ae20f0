/*
 * Builds one reusable menu for each level of the channel tree and adjusts it to the clicked item
 * just before it pops up. A context click goes from contextMenuEvent through prepareMenu to the
 * helper for the item's level; that helper gathers counts and flags from the groups model, asks
 * MainViewTreeRules what to show and enable, and copies the answer onto the actions. Dragging is a
 * separate path: the press stores a position, and a later move far enough from it starts a drag of
 * the item that was pressed. The menus and actions live as long as the tree, so signal connections
 * to them outlast each pop-up.
 */
#include "MainViewTree.h"

#include "LiveEdition.h"
#include "LiveRights.h"
#include "MainViewTreeRules.h"
#include "TQVideoScreen.h"

#include <CXmlLanguage.h>
#include <MimeData.h>
#include <Model_IconProvider.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>

namespace {

using TreeMime = MimeData<QPersistentModelIndex>;

// The parent owns the action. When it is a QActionGroup, the QAction constructor also inserts the
// action into that group, so no addAction call on the group is needed.
QAction* entry(QObject* parent, int text)
{
    return new QAction(LoadStringFromID(text), parent);
}

// Gives null both when the view has no model and when the model is of another type, so callers
// reached from outside test the result. The prepare helpers skip that test because prepareMenu has
// already made it.
TQGroupsModel* groupsModel(const QAbstractItemModel* model)
{
    return qobject_cast<TQGroupsModel*>(const_cast<QAbstractItemModel*>(model));
}

} // namespace

MainViewTree::MainViewTree(QWidget* parent)
    : QTreeView(parent)
    , m_groupMenu(new QMenu(this))
    , m_deviceMenu(new QMenu(this))
    , m_channelMenu(new QMenu(this))
{
    const bool brelvane = LiveEdition::brelvane();
    auto* groupEntries = new QActionGroup(this);
    auto* openClose = new QActionGroup(this);
    auto* deviceStreams = new QActionGroup(this);
    auto* channelStreams = new QActionGroup(this);
    // Action groups are exclusive by default, which would tie checkable members together. Here a
    // group serves as a common owner and signal source for related entries, and each action keeps
    // its own state.
    for (QActionGroup* g : {groupEntries, openClose, deviceStreams, channelStreams})
        g->setExclusive(false);

    m_groupMain = entry(groupEntries, 285);
    m_groupSub = entry(groupEntries, 286);
    m_groupTime = entry(groupEntries, 1783);
    // The actions are created in either case and just left out of the menu here, so the accessors
    // in the header return valid pointers whatever the edition says.
    if (!brelvane) {
        m_groupMenu->addAction(m_groupMain);
        m_groupMenu->addAction(m_groupSub);
    }
    m_groupTime->setVisible(LiveEdition::tavol());
    m_groupMenu->addAction(m_groupTime);

    m_openAll = entry(openClose, 287);
    m_closeAll = entry(openClose, 288);
    m_deviceMain = entry(deviceStreams, 285);
    m_deviceSub = entry(deviceStreams, 286);
    m_deviceMobile = entry(deviceStreams, 1787);
    // Starts hidden; prepareDeviceMenu decides its visibility anew each time the menu is prepared.
    m_deviceMobile->setVisible(false);
    m_subscribe = entry(this, 292);
    m_subscribe->setCheckable(true);
    m_subscribe->setChecked(true);
    m_remoteConfig = entry(this, 289);
    m_dualTalk = entry(this, 290);
    m_dualTalk->setCheckable(true);
    m_dualTalk->setChecked(true);
    m_dualTalk->setVisible(false);
    m_dualAudio = entry(this, 291);
    m_dualAudio->setCheckable(true);
    m_dualAudio->setVisible(false);
    m_deviceMenu->addAction(m_openAll);
    m_deviceMenu->addAction(m_closeAll);
    m_deviceMenu->addSeparator();
    if (!brelvane) {
        m_deviceMenu->addAction(m_deviceMain);
        m_deviceMenu->addAction(m_deviceSub);
        m_deviceMenu->addAction(m_deviceMobile);
    }
    // When the stream entries are left out, this separator directly follows the previous one;
    // QMenu by default collapses such neighbours into a single line.
    m_deviceMenu->addSeparator();
    m_deviceMenu->addAction(m_subscribe);
    m_deviceMenu->addAction(m_remoteConfig);
    m_deviceMenu->addAction(m_dualTalk);

    m_channelMain = entry(channelStreams, 293);
    m_channelSub = entry(channelStreams, 294);
    m_channelMobile = entry(channelStreams, 1788);
    m_channelMobile->setVisible(false);
    if (!brelvane) {
        m_channelMenu->addAction(m_channelMain);
        m_channelMenu->addAction(m_channelSub);
        m_channelMenu->addAction(m_channelMobile);
    }

    // Columns follow the width of their contents and the last one is not stretched, so long names
    // make the tree scroll sideways instead of being squeezed into the view.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

// ---- menus ------------------------------------------------------------------------------

QMenu* MainViewTree::prepareMenu(const QModelIndex& index)
{
    TQGroupsModel* model = groupsModel(this->model());
    if (!model || !index.isValid())
        return nullptr;
    // The type found here is what makes the static_cast in the matching helper valid. A helper
    // called with an index of another level would read the wrong class through its pointer.
    switch (model->objectTypeFromindex(index)) {
    case TQGroupsModel::GROUP_CHANNEL_TYPE:
        prepareChannelMenu(index);
        return m_channelMenu;
    case TQGroupsModel::GROUP_DEVICE_TYPE:
        prepareDeviceMenu(index);
        return m_deviceMenu;
    case TQGroupsModel::GROUP_TYPE:
        prepareGroupMenu(index);
        return m_groupMenu;
    default:
        return nullptr;
    }
}

void MainViewTree::prepareChannelMenu(const QModelIndex& index)
{
    auto* channel = static_cast<TQGroupChannel*>(groupsModel(model())->objectPointFromIndex(index));
    MainViewTreeRules::ChannelInputs in;
    // A channel without a device leaves the class and the analog channel count at their default of
    // 0.
    if (TQDevice* device = channel->m_device) {
        in.deviceClass = device->devKind();
        in.analogChannels = device->loginReply().analogChannelCount();
    }
    in.channelNo = channel->NO;
    in.streamType = channel->StreamType;
    const MainViewTreeRules::ChannelMenu menu = MainViewTreeRules::channelMenu(in);
    // Visibility depends on the device class and enabling on the current stream. Both are set on
    // each call because the actions still carry the state of the previously clicked channel.
    m_channelMobile->setVisible(menu.mobileShown);
    m_channelMain->setEnabled(menu.enabled.main);
    m_channelSub->setEnabled(menu.enabled.sub);
    m_channelMobile->setEnabled(menu.enabled.mobile);
}

void MainViewTree::prepareDeviceMenu(const QModelIndex& index)
{
    auto* groupDevice = static_cast<TQGroupDevice*>(groupsModel(model())->objectPointFromIndex(index));
    TQDevice* device = groupDevice->getRealDevice();
    MainViewTreeRules::DeviceInputs in;
    in.online = groupDevice->devStatus() == TQDevice::DEV_ONLINE;
    in.hasDevice = device != nullptr;
    // The real device may be missing behind a placement, so its class falls back to 0, and
    // hasDevice tells the rules that this 0 is not a real class.
    in.deviceClass = device ? device->devKind() : 0;
    in.isVirtual = groupDevice->m_isVirtual;
    in.subscribed = groupDevice->m_alarmSubscribed;
    in.userDevConfig = TQSeam<LiveRights>::one().userDevConfig(device);
    in.userDevOperation = TQSeam<LiveRights>::one().userDevOperation();
    // The comparisons add 0 or 1 to each counter. Four channels with stream types 0, 0, 1 and 2
    // give channels 4, mainStreams 2 and subStreams 1; the type 2 channel shows up only in the
    // total.
    for (const TQGroupChannel* channel : *groupDevice->getChannels()) {
        ++in.channels;
        const int status = channel->previewStatus();
        in.open += status == TQGroupChannel::OpenOnline || status == TQGroupChannel::OpenOffline;
        in.mainStreams += channel->StreamType == 0;
        in.subStreams += channel->StreamType == 1;
    }
    const MainViewTreeRules::DeviceMenu menu = MainViewTreeRules::deviceMenu(in);
    m_deviceMobile->setVisible(menu.mobileShown);
    // setChecked emits toggled when the tick changes but never triggered. A slot that should react
    // only to the user's choice must therefore listen to triggered, or preparing the menu would
    // set it off.
    m_subscribe->setChecked(menu.subscribeChecked);
    m_subscribe->setEnabled(menu.subscribeEnabled);
    m_remoteConfig->setEnabled(menu.remoteConfigEnabled);
    m_openAll->setEnabled(menu.openAllEnabled);
    m_closeAll->setEnabled(menu.closeAllEnabled);
    m_deviceMain->setEnabled(menu.enabled.main);
    m_deviceSub->setEnabled(menu.enabled.sub);
    m_deviceMobile->setEnabled(menu.enabled.mobile);
}

void MainViewTree::prepareGroupMenu(const QModelIndex& index)
{
    auto* group = static_cast<TQGroup*>(groupsModel(model())->objectPointFromIndex(index));
    int channels = 0;
    int mainStreams = 0;
    int subStreams = 0;
    // Counts run over all devices of the group together, so an entry is disabled only when the
    // channels of every device already use that stream.
    for (TQGroupDevice* groupDevice : *group->toList()) {
        for (const TQGroupChannel* channel : *groupDevice->getChannels()) {
            ++channels;
            mainStreams += channel->StreamType == 0;
            subStreams += channel->StreamType == 1;
        }
    }
    const MainViewTreeRules::GroupMenu menu = MainViewTreeRules::groupMenu(channels, mainStreams, subStreams);
    m_groupMain->setEnabled(menu.mainEnabled);
    m_groupSub->setEnabled(menu.subEnabled);
}

void MainViewTree::contextMenuEvent(QContextMenuEvent* event)
{
    // A scroll area delivers this event in viewport coordinates, which is what indexAt expects and
    // why the position is mapped through viewport() below.
    const QModelIndex index = indexAt(event->pos());
    QMenu* menu = prepareMenu(index);
    if (!menu)
        return;
    // The menu's entries act on the current item. The press of the click
    // makes the row current, except while the tree still draws a group
    // unfolding or folding, when the view takes no press: the row the menu is
    // for is made current here.
    if (selectionModel() && currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // popup returns at once instead of waiting for a choice, so the entries and the current row
    // must be in place before this call.
    menu->popup(viewport()->mapToGlobal(event->pos()));
}

// ---- dragging items onto a wall -----------------------------------------------------------

void MainViewTree::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first so that selecting and unfolding work as usual; only a left press
    // then updates the position from which a drag is measured.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
}

// The caller owns the returned data. The persistent index keeps pointing at the same item if rows
// are inserted or removed while the drag is under way.
QMimeData* MainViewTree::dragData(const QPoint& pressPos) const
{
    const QModelIndex index = indexAt(pressPos);
    if (!index.isValid())
        return nullptr;
    auto* data = new TreeMime;
    data->setData(QString::fromLatin1(TQVideoScreen::TreeDragMimeType), QPersistentModelIndex(index));
    return data;
}

void MainViewTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Horizontal and vertical travel are added up. With a start distance of 10, a move by (6, 3)
    // gives 9 and still counts as a click, while (6, 4) gives 10 and starts the drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Uses the press position, since the pointer may already be over a neighbouring row by the
    // time the distance is reached.
    QMimeData* data = dragData(m_pressPos);
    if (!data)
        return;
    const QModelIndex index = indexAt(m_pressPos);
    QString icon;
    if (TQGroupsModel* model = groupsModel(this->model())) {
        switch (model->objectTypeFromindex(index)) {
        case TQGroupsModel::GROUP_CHANNEL_TYPE: icon = QStringLiteral("channel"); break;
        case TQGroupsModel::GROUP_DEVICE_TYPE: icon = QStringLiteral("device"); break;
        default: icon = QStringLiteral("addgroup"); break;
        }
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt disposes of the drag object itself once it has
    // finished, so neither is deleted here.
    drag->setMimeData(data);
    const QPixmap pixmap(Model_IconProvider::GetByName(icon));
    if (!pixmap.isNull())
        drag->setPixmap(pixmap.scaledToWidth(30, Qt::SmoothTransformation));
    // Runs its own event loop until the drop or cancel. The result is ignored: despite the move
    // action, nothing is taken out of the tree here.
    drag->exec(Qt::MoveAction);
    // The view would otherwise stay in its dragging state after the drop.
    setState(NoState);
}
