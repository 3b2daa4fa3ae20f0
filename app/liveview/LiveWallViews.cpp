/*
 * Numbers the cells of all walls in one sequence for the hub, and finds tiles by channel or by
 * device channel. cellAt() walks the walls in the same order as liveCells(), so an index is good
 * only while the walls and their cell counts stay unchanged.
 */
#include "LiveWallViews.h"

#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"
#include "VideoControlBarManager.h"

#include <TQDevice.h>

QList<TQGroupChannel*> LiveWallViews::liveCells()
{
    QList<TQGroupChannel*> channels;
    for (TQVideoScreen* wall : TQVideoScreen::walls()) {
        // Each cell adds an entry, whatever getChannel() returns: leaving one out would shift the
        // index of those after it.
        for (PreviewVideoFrame* cell : wall->cells())
            channels.append(cell->getChannel());
    }
    return channels;
}

PreviewVideoFrame* LiveWallViews::cellAt(int cell) const
{
    if (cell < 0)
        return nullptr;
    // With walls of 4 and 9 cells, cell 6 is past the first wall, becomes 2 and is the second
    // wall's third cell. Cell 13 becomes 9, then 0, and the loop ends with null.
    for (TQVideoScreen* wall : TQVideoScreen::walls()) {
        if (cell < wall->cells().size())
            return wall->cells().at(cell);
        cell -= wall->cells().size();
    }
    return nullptr;
}

void LiveWallViews::setCellOsd(int cell, const DevOsdMark& mark)
{
    if (PreviewVideoFrame* c = cellAt(cell))
        c->SetOsdStatus(mark.type, mark.on, mark.slot, mark.variant);
}

void LiveWallViews::stopCellPreview(int cell)
{
    if (PreviewVideoFrame* c = cellAt(cell))
        c->stopPreview();
}

void LiveWallViews::liveCellsStopped()
{
    for (TQVideoScreen* wall : TQVideoScreen::walls()) {
        wall->controlBar()->hideControlBar();
        wall->updatePageInfo();
        wall->syncGroupTree();
    }
}

void LiveWallViews::stopChannelPreview(TQGroupChannel* channel)
{
    PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
    if (tile && tile->videoFrame())
        tile->videoFrame()->stopPreview();
}

bool LiveWallViews::videoLossTile(TQDevice* device, int channel)
{
    return device && !PreviewMap::tilesOf(devch_index{device->ID, quint16(channel)}).isEmpty();
}

void LiveWallViews::setTileVideoLoss(TQDevice* device, int channel, bool lost)
{
    if (!device)
        return;
    // The same camera may be open in several tiles, through the groups it
    // is placed in: each shows the loss.
    for (PreviewVideo* tile : PreviewMap::tilesOf(devch_index{device->ID, quint16(channel)}))
        tile->videolossState(lost);
}
