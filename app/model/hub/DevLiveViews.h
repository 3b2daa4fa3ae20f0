// What the device message hub asks of the live view: the cells of every live
// wall (status marks, stops), the tiles found by device channel (video loss)
// and the sound buttons. A seam with one part (TQSeam<DevLiveViews>::one()),
// the live view's; without it (and in tests that do not care) every request
// does nothing, as when no live-view page is open.
#pragma once

#include "DevOsdMarks.h"

#include <QList>

class TQDevice;
class TQGroupChannel;

class DevLiveViews
{
public:
    virtual ~DevLiveViews() = default;

    // The channel of every cell of every live wall, in wall order, null for
    // an empty cell. A cell is named by its position in this list; the list
    // stays valid while the hub works through it.
    virtual QList<TQGroupChannel*> liveCells() { return {}; }
    virtual void setCellOsd(int cell, const DevOsdMark& mark) {}
    // Stops the cell's live video and empties the cell.
    virtual void stopCellPreview(int cell) {}
    // After cells were emptied: hide the floating control bar, recompute the
    // paging and select the current cell's channel in the channel tree.
    virtual void liveCellsStopped() {}
    // Stops the live tile that shows the channel, if one does.
    virtual void stopChannelPreview(TQGroupChannel* channel) {}
    // Whether a live tile shows channel (a device's channel number) and
    // reacts to video loss.
    virtual bool videoLossTile(TQDevice* device, int channel) { return false; }
    // Every tile that shows it marks itself and stops (lost), or plays
    // again.
    virtual void setTileVideoLoss(TQDevice* device, int channel, bool lost) {}
    // Sets each live-view page's sound button to its selected tile's sound.
    virtual void syncSoundButtons() {}
};
