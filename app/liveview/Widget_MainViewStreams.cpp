// The live-view page's stream choice for channels, devices and groups, and
// its stream-mode button.
#include "Widget_MainView.h"
#include "ui_Widget_MainView.h"

#include "LiveEdition.h"
#include "LiveToast.h"
#include "MainViewTree.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "StreamSwitchRule.h"
#include "TQVideoScreen.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

// The current item can be of another kind than a channel, and the model's pointer does not tell
// which, so the type is tested before the cast. Null also results when there is no groups model.
TQGroupChannel* Widget_MainView::currentGroupChannel() const
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return nullptr;
    return static_cast<TQGroupChannel*>(model->objectPointFromIndex(index));
}

// Gathers the facts about the channel, its device and its tile into an Input, lets
// StreamSwitchRule::plan() decide, and carries the plan out in order: wall, table row, channel in
// memory, tile. The single-channel slots and the device, group and all-groups commands end here,
// so a rule about which stream a channel may take belongs in the plan and not in a caller.
void Widget_MainView::switchStream(TQGroupChannel* channel, int stream)
{
    if (!channel)
        channel = currentGroupChannel();
    if (!channel)
        return;
    // A channel may know no device (a virtual device's member that is gone,
    // or one being built): it is taken to have every stream.
    const TQDevice* device = channel->m_device;
    StreamSwitchRule::Input in;
    in.target = stream;
    in.stored = channel->StreamType;
    in.hasDevice = device != nullptr;
    in.deviceClass = device ? device->devKind() : 0;
    in.capability = device ? device->channelCapability(channel->NO) : 0;
    in.brelvane = LiveEdition::brelvane();
    PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
    in.tileShown = tile != nullptr;
    in.loadPercent = m_loadPercent;
    const StreamSwitchRule::Plan plan = StreamSwitchRule::plan(in);
    // The refusal is a text ID, 0 when there is none. It ends the switch before the wall, the
    // table row or the channel has changed.
    if (plan.refusalText) {
        LiveToast::show(LoadStringFromID(plan.refusalText));
        return;
    }
    if (!plan.changes)
        return;
    if (plan.wallToMobile)
        m_wall->SwitchAllStreamMode(StreamSwitchRule::Mobile);
    // The table row and the channel in memory may take different streams: the channel carries
    // rowType just for the write and gets memoryType right after it. Setting memoryType first
    // would save the wrong value. A failed write is reported, but memory and tile still follow the
    // plan.
    channel->StreamType = ushort(plan.rowType);
    const bool written = TQGroupChannelTable().modifyGroupChannel(channel);
    channel->StreamType = ushort(plan.memoryType);
    if (!written)
        LiveToast::show(LoadStringFromID(1044));
    // A negative tileStream leaves the tile alone. The tile is used below without a null test, so
    // the plan may name a stream only when tileShown was true.
    if (plan.loadRefused)
        LiveToast::show(QStringLiteral("Computer resources shortage,unable to set the main stream!"));
    else if (plan.tileStream >= 0)
        tile->setMainStream(plan.tileStream);
}

void Widget_MainView::mainStream(TQGroupChannel* channel)
{
    switchStream(channel, StreamSwitchRule::Main);
}

void Widget_MainView::subStream(TQGroupChannel* channel)
{
    switchStream(channel, StreamSwitchRule::Sub);
}

void Widget_MainView::mobileStream(TQGroupChannel* channel)
{
    switchStream(channel, StreamSwitchRule::Mobile);
}

void Widget_MainView::mainStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = currentGroupDevice();
    if (!device)
        return;
    // Each channel is planned on its own: a refusal for one does not stop the rest, and each one
    // that changes costs its own table write.
    for (TQGroupChannel* channel : *device->getChannels())
        mainStream(channel);
    setIcon(ui->m_pVideoModeSwitch, "mainview_SD");
}

void Widget_MainView::subStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = currentGroupDevice();
    if (!device)
        return;
    for (TQGroupChannel* channel : *device->getChannels())
        subStream(channel);
    setIcon(ui->m_pVideoModeSwitch, "mainview_HD");
}

// Leaves the icon of the stream-mode button as it is, unlike the main and sub commands for a
// device.
void Widget_MainView::mobileStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = currentGroupDevice();
    if (!device)
        return;
    for (TQGroupChannel* channel : *device->getChannels())
        mobileStream(channel);
}

namespace {

TQGroup* currentGroup(const MainViewTree* tree)
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    const QModelIndex index = tree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_TYPE)
        return nullptr;
    return static_cast<TQGroup*>(model->objectPointFromIndex(index));
}

} // namespace

void Widget_MainView::mainStreamAll()
{
    // With a group as the current item currentGroupDevice() would find no device, so each device
    // is passed on explicitly.
    if (TQGroup* group = currentGroup(ui->m_pGroupTree)) {
        for (TQGroupDevice* device : *group->toList())
            mainStreamAll1(device);
    }
}

void Widget_MainView::subStreamAll()
{
    if (TQGroup* group = currentGroup(ui->m_pGroupTree)) {
        for (TQGroupDevice* device : *group->toList())
            subStreamAll1(device);
    }
}

void Widget_MainView::SwitchStreamToSD()
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    for (TQGroup* group : model->toList()) {
        for (TQGroupDevice* device : *group->toList()) {
            for (TQGroupChannel* channel : *device->getChannels()) {
                // The reduced stream depends on the kind of device, so it is chosen per channel
                // and not once for the group. A channel without a device is asked about with kind
                // 0.
                const TQDevice* real = channel->m_device;
                if (StreamSwitchRule::reducedStream(real != nullptr, real ? real->devKind() : 0)
                    == StreamSwitchRule::Mobile)
                    mobileStream(channel);
                else
                    subStream(channel);
            }
        }
    }
}

void Widget_MainView::doSwitchAllStreamMode()
{
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    PreviewVideo* tile = cell ? cell->tile() : nullptr;
    // An empty cell, or one whose tile is not playing, leaves m_streamMode and the icon untouched.
    if (!tile || !tile->isPlaying() || !cell->getChannel())
        return;
    const TQDevice* device = cell->getChannel()->m_device;
    const int reduced = StreamSwitchRule::reducedStream(device != nullptr, device ? device->devKind() : 0);
    if (m_streamMode == reduced) {
        SwitchStreamToSD();
        m_streamMode = StreamSwitchRule::Main;
        setIcon(ui->m_pVideoModeSwitch, "mainview_HD");
    } else {
        m_streamMode = reduced;
        setIcon(ui->m_pVideoModeSwitch, "mainview_SD");
    }
    m_wall->setLastOpening(TQVideoScreen::OpenedChannel, cell->getChannel());
    tile->setMainStream(m_streamMode);
}
