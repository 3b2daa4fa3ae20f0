/*
 * Writes the wall's cells into a MainViewStatus and brings them back, reaching the wall only
 * through the callbacks in Wall. Saving reads the cells at once. Restoring keeps a copy, waits for
 * the timer and then works in a fixed order: the channels go into their cells first, then the page
 * or the enlarged cell is chosen, and last the selection is checked against what is visible.
 */
#include "WallSavedState.h"

#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "WallPaging.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLogging.h>
#include <TQSeam.h>

#include <QDebug>
#include <QTimer>

namespace {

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

} // namespace

WallSavedState::WallSavedState(Wall wall, QObject* parent)
    : QObject(parent), m_wall(std::move(wall)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &WallSavedState::restorePending);
}

WallSavedState::~WallSavedState() = default;

void WallSavedState::getLastStatus(MainViewStatus& status) const
{
    const QVector<PreviewVideoFrame*>& cells = m_wall.cells();
    status.isScreenEnlarge = m_wall.enlarged() ? 1 : 0;
    status.screenBeginIndex = m_wall.pageStart();
    status.stream_status.clear();
    for (int i = 0; i < cells.size(); ++i) {
        TQGroupChannel* channel = cells.at(i)->getChannel();
        if (!channel)
            continue;
        PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
        StreamStatus cell;
        cell.groupChannelID = channel->ID;
        // The number counts through the whole pool, not within the page, and goes back into
        // ensureCell() unchanged. Empty cells leave no record, so the numbers may have gaps.
        cell.videoIndex = i;
        cell.isCurSelected = cells.at(i) == m_wall.selected() ? 1 : 0;
        // Sound is a state of the tile, so a channel without one is saved as silent.
        cell.isSoundOn = tile && tile->isSoundOn() ? 1 : 0;
        status.stream_status.append(cell);
    }
}

void WallSavedState::restoreLayoutStatus(const MainViewStatus& status)
{
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    if (!settings || !settings->liveViewStatus.value())
        return;
    // Starting a running timer begins its wait anew, so a second call both replaces the copy and
    // gets the full delay.
    m_pending = std::make_unique<MainViewStatus>(status);
    m_timer->start(RestoreDelayMs);
}

void WallSavedState::restorePending()
{
    // A direct call may come before the timeout, which is then no longer wanted.
    m_timer->stop();
    // Moved out before any callback runs: isRestorePending() is already false during the restore,
    // and a repeated call finds nothing to do.
    const std::unique_ptr<MainViewStatus> pending = std::move(m_pending);
    if (!pending)
        return;
    for (const StreamStatus& saved : pending->stream_status)
        restoreChannelStatus(saved);
    // An enlarged wall saved the enlarged cell's number as its start, which
    // the chosen layout's pages need not begin with (cell 70 of a 64-cell
    // wall): go to the page that holds it and enlarge that very cell.
    const QVector<PreviewVideoFrame*>& cells = m_wall.cells();
    const int start = pending->screenBeginIndex;
    if (pending->isScreenEnlarge != 0 && start >= 0 && start < cells.size()) {
        m_wall.restoreLayout(WallPaging::pageOf(start, m_wall.shownCount()));
        m_wall.select(cells.at(start));
        m_wall.enlarge();
    } else {
        m_wall.restoreLayout(start);
    }
    // Checked only now that the page is settled, since the saved selection may lie on another
    // page. Without a visible selected cell the pool's first one is taken.
    PreviewVideoFrame* selected = m_wall.selected();
    if (!cells.isEmpty() && (!selected || !m_wall.visible(selected)))
        m_wall.select(cells.first());
}

void WallSavedState::restoreChannelStatus(const StreamStatus& saved)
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
    PreviewVideoFrame* cell = m_wall.ensureCell(saved.videoIndex);
    if (!cell)
        return;
    // The device's own rights are not known before it logs in; they are
    // checked when the channel opens.
    if (!TQSeam<LiveRights>::one().userLiveView(channel))
        return;
    // Must come before the offline check below: a device that is still offline returns there, and
    // this registration is what opens its channel later.
    m_wall.reopenOnLogin(channel);
    if (channel->getPreviewStatus() == TQGroupChannel::ClosedOffline)
        return;
    if (!TQSeam<LiveRights>::one().liveView(channel))
        return;
    // The channel goes in before sound and selection, which apply to the cell as it is then
    // filled.
    cell->setChannel(channel);
    if (saved.isSoundOn != 0)
        cell->openSound(true);
    if (saved.isCurSelected != 0)
        m_wall.select(cell);
}
