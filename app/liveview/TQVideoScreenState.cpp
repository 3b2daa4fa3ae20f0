// The video wall: its part of the saved window layout, drops from the
// channel tree, the commands on every cell, and the reopening of what a
// wall-wide stop closed.
#include "TQVideoScreen.h"

#include "FreedMemory.h"
#include "LiveEdition.h"
#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreenLayout.h"
#include "VideoControlBarManager.h"
#include "WallPaging.h"

#include <MimeData.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>

#include <TQLogging.h>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPersistentModelIndex>
#include <QTimer>

namespace {

using TreeMime = MimeData<QPersistentModelIndex>;

// The channel with that id; the last one found when several match.
TQGroupChannel* findChannel(qint64 id)
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return nullptr;
    TQGroupChannel* found = nullptr;
    for (TQGroup* group : model->toList()) {
        for (TQGroupDevice* groupDevice : *group->toList()) {
            for (TQGroupChannel* channel : *groupDevice->getChannels()) {
                if (channel->ID == id)
                    found = channel;
            }
        }
    }
    return found;
}

// The index a drag from this process's channel tree carries, or an invalid
// one for anything else (another program's drag, another kind of payload,
// an index of another model, a row removed since the drag began).
QModelIndex treeIndex(const QMimeData* mime)
{
    const TreeMime* payload = TreeMime::from(mime);
    const QPersistentModelIndex* index =
        payload ? payload->data(QString::fromLatin1(TQVideoScreen::TreeDragMimeType)) : nullptr;
    if (!index || !index->isValid() || index->model() != Model_ServiceLocator::getGroups())
        return QModelIndex();
    return *index;
}

} // namespace

// ---- saved state -----------------------------------------------------------------

void TQVideoScreen::getLastStatus(MainViewStatus& status) const
{
    status.isScreenEnlarge = isEnlarged() ? 1 : 0;
    status.screenBeginIndex = m_pageStart;
    status.stream_status.clear();
    for (int i = 0; i < m_cells.size(); ++i) {
        TQGroupChannel* channel = m_cells.at(i)->getChannel();
        if (!channel)
            continue;
        PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
        StreamStatus cell;
        cell.groupChannelID = channel->ID;
        cell.videoIndex = i;
        cell.isCurSelected = m_cells.at(i) == m_selected ? 1 : 0;
        cell.isSoundOn = tile && tile->isSoundOn() ? 1 : 0;
        status.stream_status.append(cell);
    }
}

void TQVideoScreen::restoreLayoutStatus(const MainViewStatus& status)
{
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    if (!settings || !settings->liveViewStatus.value())
        return;
    m_pending = std::make_unique<MainViewStatus>(status);
    m_restoreTimer->start(RestoreDelayMs);
}

void TQVideoScreen::doRestorePreview()
{
    m_restoreTimer->stop();
    const std::unique_ptr<MainViewStatus> pending = std::move(m_pending);
    if (!pending)
        return;
    for (const StreamStatus& saved : pending->stream_status)
        restoreChannelStatus(saved);
    // An enlarged wall saved the enlarged cell's number as its start, which
    // the chosen layout's pages need not begin with (cell 70 of a 64-cell
    // wall): go to the page that holds it and enlarge that very cell.
    const int start = pending->screenBeginIndex;
    if (pending->isScreenEnlarge != 0 && start >= 0 && start < m_cells.size()) {
        restoreLayout(WallPaging::pageOf(start, shownCount()));
        setSelectedVideo(m_cells.at(start));
        maxmizeOrRestoreVideo(false);
    } else {
        restoreLayout(start);
    }
    if (!m_cells.isEmpty() && (!m_selected || !m_selected->isVisibleTo(this)))
        setSelectedVideo(m_cells.first());
}

void TQVideoScreen::restoreChannelStatus(const StreamStatus& saved)
{
    TQGroupChannel* channel = findChannel(saved.groupChannelID);
    if (!channel) {
        qCDebug(lcLiveView) << "TQVideoScreen:openChannelInVideo: ch == NULL";
        return;
    }
    TQGroupDevice* groupDevice = channel->getGroupDev();
    TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
    if (!device || LivePasswordGate::mustChange(device))
        return;
    // A saved cell number outside the largest layout names no cell.
    PreviewVideoFrame* cell = ensureCell(saved.videoIndex);
    if (!cell)
        return;
    // The device's own rights are not known before it logs in; they are
    // checked when the channel opens.
    if (!TQSeam<LiveRights>::one().userLiveView(channel))
        return;
    connect(channel, &TQGroupChannel::LoginSuccess, this, &TQVideoScreen::openRestoredChannels,
            Qt::UniqueConnection);
    if (channel->getPreviewStatus() == TQGroupChannel::ClosedOffline)
        return;
    if (!TQSeam<LiveRights>::one().liveView(channel))
        return;
    cell->setChannel(channel);
    if (saved.isSoundOn != 0)
        cell->openSound(true);
    if (saved.isCurSelected != 0)
        setSelectedVideo(cell);
}

void TQVideoScreen::openRestoredChannels(const QList<TQGroupChannel*>& channels)
{
    // The device came back (or logged in at last): the user who is logged
    // in now may not be the one who saved or opened these channels.
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> opening;
    for (TQGroupChannel* channel : channels) {
        if (channel && !PreviewMap::getPreviewVideo(channel) && rights->liveView(channel))
            opening.append(channel);
    }
    // Every login of the device announces its channels again, usually while
    // the restored wall already plays them: asking for a layout by the
    // number of occupied cells then threw away the layout the user saved.
    if (opening.isEmpty())
        return;
    placeChannels(opening);
    updatePageInfo();
    const int count = getOpenedVideoCount();
    if (m_chosen && count > m_chosen->count())
        emit ChangeScreenLayoutRequest(count == 8 ? 9 : count);
}

// ---- wall-wide stop and reopen -------------------------------------------------------

QList<TQGroupChannel*> TQVideoScreen::reopenList() const
{
    QList<TQGroupChannel*> channels;
    for (const QPointer<TQGroupChannel>& channel : m_reopen) {
        if (channel)
            channels.append(channel);
    }
    return channels;
}

void TQVideoScreen::MutexStopAllPreview()
{
    bool stopped = false;
    for (PreviewVideoFrame* cell : m_cells) {
        TQGroupChannel* channel = cell->getChannel();
        if (!channel)
            continue;
        if (!m_reopen.contains(channel))
            m_reopen.append(channel);
        cell->stopPreview();
        stopped = true;
    }
    m_controlBar->hideControlBar();
    updatePageInfo();
    syncGroupTree();
    if (stopped)
        FreedMemory::giveBack();
}

void TQVideoScreen::restoreOpenChannels(int num)
{
    if (LiveEdition::brelvane())
        LivePlaybackMutex();
    const QList<TQGroupChannel*> channels = reopenList();
    m_reopen.clear();
    if (channels.isEmpty())
        return;
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> allowed;
    for (TQGroupChannel* channel : channels) {
        if (rights->liveView(channel))
            allowed.append(channel);
    }
    openChannels(allowed, num);
}

bool TQVideoScreen::isAllPreviewStop() const
{
    return getOpenedVideoCount() == 0;
}

// ---- drops from the channel tree ------------------------------------------------------

void TQVideoScreen::dragEnterEvent(QDragEnterEvent* event)
{
    if (!treeIndex(event->mimeData()).isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TQVideoScreen::dragMoveEvent(QDragMoveEvent* event)
{
    if (!treeIndex(event->mimeData()).isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

PreviewVideoFrame* TQVideoScreen::visibleCellAt(const QPoint& pos) const
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->isVisibleTo(this) && cell->rect().contains(cell->mapFrom(this, pos)))
            return cell;
    }
    return nullptr;
}

void TQVideoScreen::dropEvent(QDropEvent* event)
{
    const QModelIndex index = treeIndex(event->mimeData());
    if (!index.isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();

    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    const int kind = model->objectTypeFromindex(index);
    auto* object = static_cast<QObject*>(model->objectPointFromIndex(index));
    m_lastOpeningObject = object;
    const QPoint pos = event->position().toPoint();

    switch (kind) {
    case TQGroupsModel::GROUP_CHANNEL_TYPE: {
        auto* channel = qobject_cast<TQGroupChannel*>(object);
        TQGroupDevice* groupDevice = channel ? channel->getGroupDev() : nullptr;
        TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
        if (!device)
            return;
        m_lastOpeningKind = OpenedChannel;
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            return;
        }
        if (PreviewVideoFrame* cell = visibleCellAt(pos))
            setSelectedVideo(cell);
        openChannel(channel);
        emit curVideoStatusChanged(m_selected);
        break;
    }
    case TQGroupsModel::GROUP_DEVICE_TYPE: {
        m_lastOpeningKind = OpenedDevice;
        auto* groupDevice = qobject_cast<TQGroupDevice*>(object);
        TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
        if (!device)
            return;
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            return;
        }
        if (PreviewVideoFrame* cell = visibleCellAt(pos))
            setSelectedVideo(cell);
        openDeviceRequest(groupDevice);
        setSelectedVideo(nullptr);
        break;
    }
    case TQGroupsModel::GROUP_TYPE:
        m_lastOpeningKind = OpenedGroup;
        openGroupRequest(qobject_cast<TQGroup*>(object));
        setSelectedVideo(nullptr);
        break;
    default:
        break;
    }
}

// ---- commands on every cell --------------------------------------------------------------

void TQVideoScreen::allCellsChanged()
{
    emit videoStatusChangedRequest();
    emit curVideoStatusChanged(m_selected);
}

void TQVideoScreen::openAllVideosSound()
{
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        return;
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel())
            cell->openSound(true);
    }
    allCellsChanged();
}

void TQVideoScreen::closeAllVideosSound()
{
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        return;
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel())
            cell->openSound(false);
    }
    allCellsChanged();
}

void TQVideoScreen::OpenOrCloseAllSound(bool on)
{
    // The argument is the current state: on means the sound is to go off.
    if (on)
        closeAllVideosSound();
    else
        openAllVideosSound();
}

void TQVideoScreen::closeAllChannelSound()
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel() && cell != m_selected)
            cell->openSoundSwitchVideo(false);
    }
}

void TQVideoScreen::StartAllVideoRecord()
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel() && !cell->tile()->isRecording())
            cell->startOrStopRecord();
    }
    allCellsChanged();
}

void TQVideoScreen::StopAllVideoRecord()
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel() && cell->tile()->isRecording())
            cell->startOrStopRecord();
    }
    allCellsChanged();
}

void TQVideoScreen::StartOrStopAllRecord(bool on)
{
    // As with the sound: on is the current state.
    if (on)
        StopAllVideoRecord();
    else
        StartAllVideoRecord();
}

void TQVideoScreen::StartAllVideoCapture()
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel())
            cell->startCapture();
    }
}

void TQVideoScreen::SwitchAllStreamMode(int stream)
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel())
            cell->tile()->setMainStream(stream);
    }
}

void TQVideoScreen::doVideoModeSwicthClicked()
{
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel())
            cell->switchVideoMode();
    }
}

void TQVideoScreen::onStopRecord(QString volume)
{
    Q_UNUSED(volume) // every local recording shares the one record volume
    for (PreviewVideoFrame* cell : m_cells) {
        if (cell->getChannel() && cell->tile()->isRecording())
            cell->tile()->record();
    }
}
