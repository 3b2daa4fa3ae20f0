// The live view's part of the device message hub's DevLiveViews seam: the
// cells of every live wall (status marks, stops) and the tiles found by
// device channel (video loss).
#pragma once

#include <DevLiveViews.h>

class PreviewVideoFrame;

class LiveWallViews : public DevLiveViews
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
