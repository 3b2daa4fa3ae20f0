// The live-view side of what the device message hub asks of the windows:
// the cells of every live wall (status marks, stops) and the tiles found by
// device channel (video loss). The main window installs a views object that
// derives from this one and adds the playback pages and the upgrade window.
#pragma once

#include <DevMsgViews.h>

class PreviewVideoFrame;

class LiveWallViews : public DevMsgViews
{
public:
    QList<TQGroupChannel*> liveCells() override;
    void setCellOsd(int cell, const DevOsdMark& mark) override;
    void stopCellPreview(int cell) override;
    void liveCellsStopped() override;
    void stopChannelPreview(TQGroupChannel* channel) override;
    bool videoLossTile(TQDevice* device, int channel) override;
    void setTileVideoLoss(TQDevice* device, int channel, bool lost) override;

private:
    // The cells of every wall in wall order, as liveCells() numbered them.
    PreviewVideoFrame* cellAt(int cell) const;
};
