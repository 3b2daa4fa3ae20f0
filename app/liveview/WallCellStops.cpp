/*
 * Stops go cell by cell through stopPreview, and the wall-wide ones share stopEvery, which differs
 * only in whether it also notes the channels. The noted channels gather in m_reopen over several
 * stops until takeReopenList empties it. They are held as guarded pointers, so a channel deleted
 * in between drops out when the list is read.
 */
#include "WallCellStops.h"

#include "FreedMemory.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"

#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

WallCellStops::WallCellStops(Wall wall, QObject* parent) : QObject(parent), m_wall(std::move(wall)) {}

void WallCellStops::stopSelected()
{
    // Without a selected cell nothing stops and the control bar stays, but cellsStopped still
    // runs.
    if (PreviewVideoFrame* selected = m_wall.selected()) {
        selected->stopPreview();
        m_wall.hideControlBar();
    }
    m_wall.cellsStopped();
}

void WallCellStops::stopAll()
{
    stopEvery(false);
}

void WallCellStops::stopOpening(int kind, QObject* object, PreviewVideo* tile)
{
    switch (kind) {
    case TQVideoScreen::OpenedChannel:
        if (tile && tile->videoFrame())
            tile->videoFrame()->stopPreview();
        break;
    case TQVideoScreen::OpenedDevice:
        // The cast gives null for a null object or one of another type, and then nothing is
        // stopped.
        if (auto* device = qobject_cast<TQGroupDevice*>(object)) {
            for (TQGroupChannel* channel : *device->getChannels()) {
                PreviewVideo* shown = PreviewMap::getPreviewVideo(channel);
                if (shown && shown->videoFrame())
                    shown->videoFrame()->stopPreview();
            }
        }
        break;
    case TQVideoScreen::OpenedGroup:
        stopAll();
        break;
    default:
        break;
    }
}

void WallCellStops::stopAllToReopen()
{
    stopEvery(true);
}

void WallCellStops::stopEvery(bool remember)
{
    FreedMemory::WallStop wallStop;
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        // The channel is read before stopPreview, so remembering it does not depend on what the
        // stop leaves in the cell.
        TQGroupChannel* channel = cell->getChannel();
        if (!channel)
            continue;
        // A channel already remembered keeps its one entry and its place, so repeated stops do not
        // list it twice.
        if (remember && !m_reopen.contains(channel))
            m_reopen.append(channel);
        cell->stopPreview();
        wallStop.giveBack();
    }
    m_wall.hideControlBar();
    m_wall.cellsStopped();
}

QList<TQGroupChannel*> WallCellStops::reopenList() const
{
    QList<TQGroupChannel*> channels;
    for (const QPointer<TQGroupChannel>& channel : m_reopen) {
        if (channel)
            channels.append(channel);
    }
    return channels;
}

QList<TQGroupChannel*> WallCellStops::takeReopenList()
{
    // The list is copied out before the clear, which would otherwise leave nothing to return.
    const QList<TQGroupChannel*> channels = reopenList();
    m_reopen.clear();
    return channels;
}
