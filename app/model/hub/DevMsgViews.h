// What the device message hub asks of the windows above the data model: the
// live walls of the live-view pages, the remote and local playback pages and
// the FTP firmware-upgrade window. The main window installs the real one on
// the hub once its pages exist; until then (and in tests that do not care)
// every request does nothing, as when no page is open.
#pragma once

#include "DevOsdMarks.h"

#include <QList>

class TQDevice;
class TQGroupChannel;

class DevMsgViews
{
public:
    virtual ~DevMsgViews() = default;

    // --- live view
    // The channel of every cell of every live wall, in wall order, null for
    // an empty cell. A cell is named by its position in this list; the list
    // stays valid while the hub works through it.
    virtual QList<TQGroupChannel*> liveCells() { return {}; }
    virtual void setCellOsd(int cell, const DevOsdMark& mark) { Q_UNUSED(cell) Q_UNUSED(mark) }
    // Stops the cell's live video and empties the cell.
    virtual void stopCellPreview(int cell) { Q_UNUSED(cell) }
    // After cells were emptied: hide the floating control bar, recompute the
    // paging and select the current cell's channel in the channel tree.
    virtual void liveCellsStopped() {}
    // Stops the live tile that shows the channel, if one does.
    virtual void stopChannelPreview(TQGroupChannel* channel) { Q_UNUSED(channel) }
    // Whether a live tile shows channel (a device's channel number) and
    // reacts to video loss.
    virtual bool videoLossTile(TQDevice* device, int channel)
    {
        Q_UNUSED(device) Q_UNUSED(channel)
        return false;
    }
    // That tile marks itself and stops (lost), or plays again.
    virtual void setTileVideoLoss(TQDevice* device, int channel, bool lost)
    {
        Q_UNUSED(device) Q_UNUSED(channel) Q_UNUSED(lost)
    }
    // Sets each live-view page's sound button to its selected tile's sound.
    virtual void syncSoundButtons() {}

    // --- remote and local playback
    // The playback pages forget the channel (stopping the windows showing it).
    virtual void removeFromPlayback(TQGroupChannel* channel) { Q_UNUSED(channel) }
    virtual void stopAllPlayback() {}
    // Stops every record download in progress.
    virtual void stopDownloads() {}

    // --- FTP firmware upgrade window
    virtual bool hasFtpUpgradeWindow() { return false; }
    // Lists the device (creating the window at first use).
    virtual void addFtpDevice(TQDevice* device) { Q_UNUSED(device) }
    virtual void instantFtpUpgrade() {}
    virtual bool updateFtpStatus(TQDevice* device, unsigned char status, unsigned char progress, bool remove)
    {
        Q_UNUSED(device) Q_UNUSED(status) Q_UNUSED(progress) Q_UNUSED(remove)
        return false;
    }
};
