/*
 * Every way of opening ends in setChannel on a cell: openChannel picks one cell itself, while the
 * list openings filter their channels and go through placeChannels. After placing, the page info
 * is updated and, for lists, a layout is requested from the number of cells then open. That order
 * matters, because the count must include the new cells. The cells, the selection and the last
 * opening belong to the wall; this class keeps only references to the wall and the relay limit.
 */
#include "WallOpenings.h"

#include "LiveEdition.h"
#include "LiveRights.h"
#include "LiveToast.h"
#include "PreviewMap.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"
#include "TQVideoScreenLayout.h"
#include "TQVideoScreenLayoutManager.h"
#include "WallChannelChoice.h"
#include "WallRelayLimit.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>

WallOpenings::WallOpenings(TQVideoScreen& wall, WallRelayLimit& relay)
    : QObject(&wall)
    , m_wall(wall)
    , m_relay(relay)
{
}

void WallOpenings::openChannel(TQGroupChannel* channel)
{
    if (!channel)
        return;
    // This comes before the status and rights checks, so an opening that is then refused also
    // restarts the limit.
    m_relay.restart(channel);
    if (LiveEdition::brelvane())
        m_wall.LivePlaybackMutex();
    // Only the kind of the last opening changes; its object is passed back as it was.
    m_wall.setLastOpening(TQVideoScreen::OpenedChannel, m_wall.lastOpeningObject());
    WallChannelChoice::setOpeningStream(channel);
    if (!WallChannelChoice::openable(channel)) {
        LiveToast::show(LoadStringFromID(578));
        return;
    }
    if (!TQSeam<LiveRights>::one().liveView(channel)) {
        LiveToast::show(LoadStringFromID(1482));
        return;
    }
    const QVector<PreviewVideoFrame*>& cells = m_wall.cells();
    if (cells.isEmpty())
        return;
    // The selected cell takes the channel even if it already shows another one.
    if (PreviewVideoFrame* selected = m_wall.selectedVideo()) {
        selected->setChannel(channel);
        if (Model_ServiceLocator::getSettings()->autoOpenSound.value())
            selected->openSound(true);
    } else {
        // The last cell is only the fallback: with four cells all occupied the channel replaces
        // the one in cell 3, but if cell 1 is empty it goes there. The cell used becomes the
        // selected one.
        PreviewVideoFrame* target = cells.last();
        for (PreviewVideoFrame* cell : cells) {
            if (!cell->getChannel()) {
                target = cell;
                break;
            }
        }
        target->setChannel(channel);
        m_wall.setSelectedVideo(target);
    }
    m_wall.syncGroupTree();
    m_wall.updatePageInfo();
}

void WallOpenings::openChannels(const QList<TQGroupChannel*>& channels, int num)
{
    // The first channel alone stands for the whole list here.
    if (!channels.isEmpty())
        m_relay.restart(channels.first());
    placeChannels(channels);
    m_wall.updatePageInfo();
    int count = m_wall.getOpenedVideoCount();
    // A valid layout number caps the request: with 16 cells open and a layout of 9 the page is
    // asked for 9. Numbers outside the range, such as -1, leave the count alone.
    if (num >= 0 && num < TQVideoScreenLayoutManager::LayoutCount)
        count = qMin(count, TQVideoScreenLayoutManager::instance()->getLayout(num)->count());
    askLayout(count);
}

void WallOpenings::askLayout(int count)
{
    emit m_wall.ChangeScreenLayoutRequest(count == 8 ? 9 : count);
}

void WallOpenings::placeChannels(const QList<TQGroupChannel*>& channels)
{
    if (m_wall.cells().isEmpty())
        return;
    const int limit = LiveEdition::supports128Channels() ? 128 : 64;
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // A list may give sound to several cells, so multiple sound must be allowed as well;
    // openChannel needs only the automatic sound setting.
    const bool sound = settings->autoOpenSound.value() && settings->enableMultiSound.value();
    int li = 0;
    int ci = 0;
    // Both indexes only move forward. With cells 0 and 2 occupied and channels A, B and C, of
    // which B already plays, A goes to cell 1 and C to cell 3. The loop ends when either the
    // channels or the permitted cells run out.
    for (;;) {
        while (li < channels.size() && (!channels.at(li) || PreviewMap::getPreviewVideo(channels.at(li))))
            ++li;
        if (li >= channels.size())
            break;
        // The list is fetched anew on each round because ensureCell may have added a cell to it.
        const QVector<PreviewVideoFrame*>& cells = m_wall.cells();
        while (ci < cells.size() && cells.at(ci)->getChannel())
            ++ci;
        // An index equal to the number of cells is still allowed, since the cell is then made.
        // With a limit of 64 the last usable index is 63, and channels left over are not placed.
        if (ci >= limit)
            break;
        // A cell past the pool's end is made.
        PreviewVideoFrame* cell = m_wall.ensureCell(ci);
        cell->setChannel(channels.at(li++));
        if (sound)
            cell->openSound(true);
    }
}

void WallOpenings::openDevice(TQGroupDevice* device)
{
    if (!device)
        return;
    if (LiveEdition::brelvane())
        m_wall.LivePlaybackMutex();
    // A device that is not online leaves the wall and its layout untouched. An online one with
    // nothing to open still goes on to the layout request, counted from what already plays.
    if (const std::optional<QList<TQGroupChannel*>> opened = WallChannelChoice::ofDevice(device))
        openChannels(*opened, -1);
}

void WallOpenings::openGroup(TQGroup* group)
{
    if (!group)
        return;
    if (LiveEdition::brelvane())
        m_wall.LivePlaybackMutex();
    openChannels(WallChannelChoice::ofGroup(group), -1);
}

void WallOpenings::openAll()
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    // Each group is a full opening of its own, with its own refusal toast and layout request.
    for (TQGroup* group : model->toList())
        openGroup(group);
}

void WallOpenings::openRestored(const QList<TQGroupChannel*>& channels)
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
    m_wall.updatePageInfo();
    const int count = m_wall.getOpenedVideoCount();
    // A saved layout of 16 stays with 5 cells open and gives way only from the 17th. Without a
    // chosen layout no request is made.
    if (m_wall.chosenLayout() && count > m_wall.chosenLayout()->count())
        askLayout(count);
}

void WallOpenings::reopen(const QList<TQGroupChannel*>& channels, int num)
{
    if (LiveEdition::brelvane())
        m_wall.LivePlaybackMutex();
    if (channels.isEmpty())
        return;
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> allowed;
    for (TQGroupChannel* channel : channels) {
        // The channels are not tested for null here, so the list must hold only existing ones, as
        // takeReopenList returns.
        if (rights->liveView(channel))
            allowed.append(channel);
    }
    openChannels(allowed, num);
}
