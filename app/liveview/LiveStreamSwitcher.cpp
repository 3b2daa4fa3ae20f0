/*
 * Changes the stream type of one channel, a device, a group or all groups, with switchStream()
 * doing the work for each channel. StreamSwitchRule::plan() decides from the channel, device, tile
 * and load; switchStream() then stores the type and moves the tile. doSwitchAllStreamMode() is the
 * toggle for the selected cell and keeps its position in m_streamMode.
 */
#include "LiveStreamSwitcher.h"

#include "LiveEdition.h"
#include "LiveToast.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

LiveStreamSwitcher::LiveStreamSwitcher(TQVideoScreen* wall, Page page, QObject* parent)
    : QObject(parent), m_wall(wall), m_page(std::move(page))
{
}

void LiveStreamSwitcher::switchStream(TQGroupChannel* channel, int stream)
{
    // A null channel means the page's current one; the device methods below treat a null device
    // the same way.
    if (!channel)
        channel = m_page.currentChannel();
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
    in.loadPercent = m_page.loadPercent();
    const StreamSwitchRule::Plan plan = StreamSwitchRule::plan(in);
    // A refusal ends the switch before anything is written or any tile is touched.
    if (plan.refusalText) {
        LiveToast::show(LoadStringFromID(plan.refusalText));
        return;
    }
    if (!plan.changes)
        return;
    if (plan.wallToMobile)
        m_wall->SwitchAllStreamMode(StreamSwitchRule::Mobile);
    // The channel object is lent to the table with the type meant for its row, then takes the type
    // meant for memory. The two may differ, so the second assignment must come after the write.
    channel->StreamType = ushort(plan.rowType);
    const bool written = TQGroupChannelTable().modifyGroupChannel(channel);
    channel->StreamType = ushort(plan.memoryType);
    // A failed write is only reported: the type in memory stays changed and the tile still
    // switches.
    if (!written)
        LiveToast::show(LoadStringFromID(1044));
    // Too much load holds back only the tile; the type has already been stored by now.
    if (plan.loadRefused)
        LiveToast::show(QStringLiteral("Computer resources shortage,unable to set the main stream!"));
    else if (plan.tileStream >= 0)
        tile->setMainStream(plan.tileStream);
}

void LiveStreamSwitcher::mainStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = m_page.currentDevice();
    if (!device)
        return;
    // Each channel goes through its own plan, so some may switch while others are refused, and
    // each refusal shows its own toast.
    for (TQGroupChannel* channel : *device->getChannels())
        switchStream(channel, StreamSwitchRule::Main);
    emit modeIconChanged("mainview_SD");
}

void LiveStreamSwitcher::subStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = m_page.currentDevice();
    if (!device)
        return;
    for (TQGroupChannel* channel : *device->getChannels())
        switchStream(channel, StreamSwitchRule::Sub);
    emit modeIconChanged("mainview_HD");
}

void LiveStreamSwitcher::mobileStreamAll1(TQGroupDevice* device)
{
    if (!device)
        device = m_page.currentDevice();
    if (!device)
        return;
    // Unlike the main and sub variants, this one emits no modeIconChanged.
    for (TQGroupChannel* channel : *device->getChannels())
        switchStream(channel, StreamSwitchRule::Mobile);
}

void LiveStreamSwitcher::mainStreamAll()
{
    if (TQGroup* group = m_page.currentGroup()) {
        // The icon signal goes out once for each device, not once for the group.
        for (TQGroupDevice* device : *group->toList())
            mainStreamAll1(device);
    }
}

void LiveStreamSwitcher::subStreamAll()
{
    if (TQGroup* group = m_page.currentGroup()) {
        for (TQGroupDevice* device : *group->toList())
            subStreamAll1(device);
    }
}

void LiveStreamSwitcher::SwitchStreamToSD()
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    // Covers the channels of all groups, shown on the wall or not; those without a tile just get
    // their stored type changed.
    for (TQGroup* group : model->toList()) {
        for (TQGroupDevice* device : *group->toList()) {
            for (TQGroupChannel* channel : *device->getChannels()) {
                const TQDevice* real = channel->m_device;
                // The reduced stream is chosen channel by channel, so a group with mixed devices
                // ends up with Mobile on some and Sub on others. A channel without a device is
                // passed on as such.
                switchStream(channel, StreamSwitchRule::reducedStream(real != nullptr, real ? real->devKind() : 0)
                                              == StreamSwitchRule::Mobile
                                          ? StreamSwitchRule::Mobile
                                          : StreamSwitchRule::Sub);
            }
        }
    }
}

void LiveStreamSwitcher::doSwitchAllStreamMode()
{
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    PreviewVideo* tile = cell ? cell->tile() : nullptr;
    // Without a playing tile that has a channel the click does nothing, and m_streamMode keeps its
    // value.
    if (!tile || !tile->isPlaying() || !cell->getChannel())
        return;
    const TQDevice* device = cell->getChannel()->m_device;
    const int reduced = StreamSwitchRule::reducedStream(device != nullptr, device ? device->devKind() : 0);
    // The comparison is with the selected device's own reduced stream. If the mode was left at Sub
    // by one device and the next one reduces to Mobile, the click goes to Mobile first and not to
    // Main.
    if (m_streamMode == reduced) {
        SwitchStreamToSD();
        m_streamMode = StreamSwitchRule::Main;
        emit modeIconChanged("mainview_HD");
    } else {
        m_streamMode = reduced;
        emit modeIconChanged("mainview_SD");
    }
    m_wall->setLastOpening(TQVideoScreen::OpenedChannel, cell->getChannel());
    // Comes last, so after SwitchStreamToSD() has reduced the channels the selected tile is still
    // the one sent to Main.
    tile->setMainStream(m_streamMode);
}
