// The video wall: putting channels into cells (one channel, a list, every
// channel of a device, of a group, of every group), stopping cells, the
// decoding-shortage stop and the time limit of relayed video.
#include "TQVideoScreen.h"

#include "FreedMemory.h"
#include "LiveEdition.h"
#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "LiveStreamRule.h"
#include "LiveToast.h"
#include "LiveViewPeers.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreenLayout.h"
#include "TQVideoScreenLayoutManager.h"
#include "VideoControlBarManager.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>

#include <QTimer>

namespace {

// Lets two states through and refuses the others. The group opening does not ask this; it goes by
// the state of the device.
bool openable(const TQGroupChannel* channel)
{
    const int status = channel->getPreviewStatus();
    return status == TQGroupChannel::ClosedOnline || status == TQGroupChannel::OpenOnline;
}

// The type is written to the channel itself, so it must be set before a cell gets the channel.
// Without a device the rule is asked for kind 0.
void setOpeningStream(TQGroupChannel* channel)
{
    const int kind = channel->m_device ? channel->m_device->devKind() : 0;
    channel->StreamType = ushort(LiveStreamRule::openingStreamType(kind));
}

bool relayed(const TQGroupChannel* channel)
{
    return channel && channel->m_device && channel->m_device->m_p2pRelay;
}

TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

} // namespace

bool TQVideoScreen::LivePlaybackMutex()
{
    TQSeam<LiveViewPeers>::each([](LiveViewPeers& p) { p.stopPlayback(); });
    return true;
}

// The object is held weakly: once it is deleted, stopLastOpening() finds null and stops nothing
// for a device. The device and group openings below do not record themselves here.
void TQVideoScreen::setLastOpening(int kind, QObject* object)
{
    m_lastOpeningKind = kind;
    m_lastOpeningObject = object;
}

// Starting a running timer begins its interval anew, so a relayed opening gives the relayed video
// already playing a full RelayLimitMs again. Other channels leave the timer alone.
void TQVideoScreen::restartRelayLimit(const TQGroupChannel* channel)
{
    if (relayed(channel))
        m_relayTimer->start(RelayLimitMs);
}

// ---- one channel --------------------------------------------------------------------

void TQVideoScreen::openChannel(TQGroupChannel* channel)
{
    if (!channel)
        return;
    restartRelayLimit(channel);
    if (LiveEdition::brelvane())
        LivePlaybackMutex();
    // The recorded object can stay as it was, because for this kind stopLastOpening() looks only
    // at the tile it is given.
    m_lastOpeningKind = OpenedChannel;
    setOpeningStream(channel);
    if (!openable(channel)) {
        LiveToast::show(LoadStringFromID(578));
        return;
    }
    if (!TQSeam<LiveRights>::one().liveView(channel)) {
        LiveToast::show(LoadStringFromID(1482));
        return;
    }
    if (m_cells.isEmpty())
        return;
    // A selected cell takes the channel even when it already holds one; free cells are searched
    // only without a selection.
    if (m_selected) {
        m_selected->setChannel(channel);
        if (settings()->autoOpenSound.value())
            m_selected->openSound(true);
    } else {
        // Fallback when no cell is free. With cells 0 and 1 of four occupied the loop picks cell
        // 2; with all four occupied cell 3 is reused. The pool does not grow here, unlike in
        // placeChannels().
        PreviewVideoFrame* target = m_cells.last();
        for (PreviewVideoFrame* cell : m_cells) {
            if (!cell->getChannel()) {
                target = cell;
                break;
            }
        }
        target->setChannel(channel);
        setSelectedVideo(target);
    }
    syncGroupTree();
    updatePageInfo();
}

// ---- a list into free cells -------------------------------------------------------------

void TQVideoScreen::openChannels(const QList<TQGroupChannel*>& channels, int num)
{
    if (!channels.isEmpty())
        restartRelayLimit(channels.first());
    placeChannels(channels);
    updatePageInfo();
    // Counted after placing and over the wall, so videos that were already open weigh in too. With
    // num = 4, the nine-cell layout, a count of 12 is cut to 9; a num outside the table, such as
    // -1, sets no cap.
    int count = getOpenedVideoCount();
    if (num >= 0 && num < TQVideoScreenLayoutManager::LayoutCount)
        count = qMin(count, TQVideoScreenLayoutManager::instance()->getLayout(num)->count());
    // Eight cells fit no square grid; the page takes the nine-cell one.
    emit ChangeScreenLayoutRequest(count == 8 ? 9 : count);
}

// Walks channels (li) and cells (ci) forward together, so occupied cells keep their videos.
// Channels still waiting when the limit is reached are dropped without a message.
void TQVideoScreen::placeChannels(const QList<TQGroupChannel*>& channels)
{
    if (m_cells.isEmpty())
        return;
    const int limit = LiveEdition::supports128Channels() ? 128 : 64;
    // Filling several cells with sound needs both settings; openChannel() fills one cell and asks
    // only for the first.
    const bool sound = settings()->autoOpenSound.value() && settings()->enableMultiSound.value();
    int li = 0;
    int ci = 0;
    for (;;) {
        while (li < channels.size() && (!channels.at(li) || PreviewMap::getPreviewVideo(channels.at(li))))
            ++li;
        if (li >= channels.size())
            break;
        // ci is not advanced after a placing: this loop steps over the cell once it holds a
        // channel.
        while (ci < m_cells.size() && m_cells.at(ci)->getChannel())
            ++ci;
        // ci never passes the pool's size, so one new cell is enough: with 16 occupied cells it
        // stops at 16 and cell 16 is made. createCell() must append to m_cells, as at(ci) below
        // relies on it.
        if (ci >= m_cells.size() && ci < limit)
            createCell();
        // The limit is on the cell number, so with a limit of 64 free cells from 64 on stay
        // unused.
        if (ci >= limit)
            break;
        PreviewVideoFrame* cell = m_cells.at(ci);
        cell->setChannel(channels.at(li++));
        if (sound)
            cell->openSound(true);
    }
}

// Names the channel when there is just one. Callers test for an empty list first, which would
// otherwise get the text for several.
void TQVideoScreen::showRefused(const QList<TQGroupChannel*>& refused, const QString& ending)
{
    QString text = refused.size() == 1 ? LoadStringFromID(576) + refused.first()->Name + QLatin1Char(' ')
                                       : LoadStringFromID(577);
    LiveToast::show(text + ending);
}

void TQVideoScreen::openDeviceRequest(TQGroupDevice* device, const QModelIndex&)
{
    if (!device)
        return;
    if (LiveEdition::brelvane())
        LivePlaybackMutex();
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(579));
        return;
    }
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> opened;
    QList<TQGroupChannel*> refused;
    bool offline = false;
    for (TQGroupChannel* channel : *device->getChannels()) {
        setOpeningStream(channel);
        if (!openable(channel)) {
            refused.append(channel);
            offline = true;
        } else if (rights->liveView(channel)) {
            opened.append(channel);
        } else {
            refused.append(channel);
        }
    }
    // One offline channel decides the ending for the whole message, even if others were refused
    // for lack of the right.
    if (!refused.isEmpty())
        showRefused(refused, offline ? QStringLiteral("Channel offline!") : LoadStringFromID(1482));
    openChannels(opened, -1);
}

// Sorts the channels of the whole group first, then shows at most one refusal message and places
// everything in a single openChannels() call, so the layout is requested once per group.
void TQVideoScreen::openGroupRequest(TQGroup* group, const QModelIndex&)
{
    if (!group)
        return;
    if (LiveEdition::brelvane())
        LivePlaybackMutex();
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> opened;
    QList<TQGroupChannel*> refused;
    bool skippedConnecting = false;
    for (TQGroupDevice* groupDevice : *group->toList()) {
        // Channels of a connecting device land in neither list; the skip only lengthens a message
        // that other refusals cause.
        if (groupDevice->devStatus() == TQDevice::DEV_CONNECTING) {
            skippedConnecting = true;
            continue;
        }
        TQDevice* device = groupDevice->getRealDevice();
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            continue;
        }
        // Channels have a connection state of their own only for this kind. For others, or a null
        // device, the right alone decides, and the short circuit below keeps a null device from
        // being used.
        const bool cameraClass = device && device->devKind() == DeviceKind::IpChannelRecorder;
        if (cameraClass && !device->hasChannelInfo())
            continue; // its channels' states are not known yet
        for (TQGroupChannel* channel : *groupDevice->getChannels()) {
            const bool connected = !cameraClass || device->channelConnectState(channel->NO) == 2;
            if (connected && rights->liveView(channel))
                opened.append(channel);
            else
                refused.append(channel);
        }
    }
    if (!refused.isEmpty()) {
        QString ending = LoadStringFromID(1482);
        if (skippedConnecting)
            ending += LoadStringFromID(578);
        showRefused(refused, ending);
    }
    // Done after the sorting, so refused channels keep their stream type, unlike in
    // openDeviceRequest().
    for (TQGroupChannel* channel : opened)
        setOpeningStream(channel);
    openChannels(opened, -1);
}

void TQVideoScreen::openAllPreview()
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    // Groups are opened one by one, so each may show its own message and request a layout; later
    // groups continue in the cells that are still free.
    for (TQGroup* group : model->toList())
        openGroupRequest(group);
}

// ---- stopping ------------------------------------------------------------------------

void TQVideoScreen::stopCurPreview()
{
    if (m_selected) {
        m_selected->stopPreview();
        m_controlBar->hideControlBar();
    }
    updatePageInfo();
    syncGroupTree();
}

void TQVideoScreen::stopAllPreview()
{
    int stopped = 0;
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel()) {
            cell->stopPreview();
            ++stopped;
        }
    }
    m_controlBar->hideControlBar();
    updatePageInfo();
    syncGroupTree();
    // Memory is given back only if a cell was stopped, and after the loop, so once for the whole
    // wall.
    if (stopped > 0)
        FreedMemory::giveBack();
}

void TQVideoScreen::stopLastOpening(PreviewVideo* tile)
{
    switch (m_lastOpeningKind) {
    case OpenedChannel:
        if (tile && tile->videoFrame())
            tile->videoFrame()->stopPreview();
        break;
    case OpenedDevice:
        if (auto* device = qobject_cast<TQGroupDevice*>(m_lastOpeningObject.data())) {
            for (TQGroupChannel* channel : *device->getChannels()) {
                // Looked up by channel at this moment, since the video may have moved to another
                // cell since the device was opened.
                PreviewVideo* shown = PreviewMap::getPreviewVideo(channel);
                if (shown && shown->videoFrame())
                    shown->videoFrame()->stopPreview();
            }
        }
        break;
    case OpenedGroup:
        stopAllPreview();
        break;
    default:
        break;
    }
}

// The cell must not be null. Page text and tree are refreshed for any cell, but only the selected
// one is announced.
void TQVideoScreen::doPreviewStoped(PreviewVideoFrame* cell)
{
    // Its next channel comes with a stream of its own.
    if (cell->tile() == m_wallMain)
        m_wallMain = nullptr;
    updatePageInfo();
    syncGroupTree();
    if (cell == m_selected)
        emit curVideoStatusChanged(cell);
}

void TQVideoScreen::doVideoStatusChanged()
{
    emit videoStatusChangedRequest();
}

void TQVideoScreen::startCapture()
{
    if (m_selected)
        m_selected->startCapture();
}

void TQVideoScreen::startOrStopRecord()
{
    if (!m_selected)
        return;
    m_selected->startOrStopRecord();
    emit videoStatusChangedRequest();
    emit curVideoStatusChanged(m_selected);
}

void TQVideoScreen::openPtzPanel()
{
    m_controlBar->openPtzPanel();
}

void TQVideoScreen::doSwitchVideoFrame(PreviewVideoFrame* a, PreviewVideoFrame* b)
{
    if (!a || !b || a == b)
        return;
    const int ia = m_cells.indexOf(a);
    const int ib = m_cells.indexOf(b);
    if (ia >= 0 && ib >= 0) {
        // Same wall: the cells change places, their videos run on.
        m_cells.swapItemsAt(ia, ib);
        // The swap changed only the order in m_cells; the grid has to be placed again from the
        // same page start to show it.
        restoreLayout(m_pageStart);
        return;
    }
    TQGroupChannel* channelA = a->getChannel();
    TQGroupChannel* channelB = b->getChannel();
    // Cell a is emptied first, so channelA is not assigned to both cells at once, and b has given
    // up channelB before a receives it. If b was empty, a ends up empty and the swap is a plain
    // move.
    a->setChannel(nullptr);
    b->setChannel(channelA);
    a->setChannel(channelB);
    if (PreviewVideo* tile = a->tile(); tile && tile->wall())
        tile->wall()->controlBar()->hideControlBar();
}

void TQVideoScreen::doStopRelayPreview()
{
    // Stays off until restartRelayLimit() sees the next relayed channel.
    m_relayTimer->stop();
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    // Goes through the groups' devices rather than this wall's cells, so a relayed video is
    // stopped wherever PreviewMap finds its tile.
    for (TQGroup* group : model->toList()) {
        for (TQGroupDevice* groupDevice : *group->toList()) {
            TQDevice* device = groupDevice->getRealDevice();
            if (!device || !device->m_p2pRelay)
                continue;
            for (TQGroupChannel* channel : *groupDevice->getChannels()) {
                PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
                if (tile && tile->videoFrame())
                    tile->videoFrame()->stopPreview();
                LiveToast::show(QStringLiteral("Connection time's up.Please reconnect."));
            }
        }
    }
}
