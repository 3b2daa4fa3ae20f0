// Editing the objects of the open map with the e-map right: hot regions
// added towards the maps the open map links, an object's name and colour
// changed in a dialog (shown live, taken back on cancel or a refused row),
// an object deleted after a question. Also the map following the channel
// tree: the hotspots of deleted channels go, and channels said to be on no
// map any more lose their placement marks.
#pragma once

#include "EmapCanvas.h"

#include <QList>
#include <QString>

#include <utility>

class TQGroupChannel;

class EmapObjectEditor
{
public:
    explicit EmapObjectEditor(EmapCanvas canvas) : m_canvas(std::move(canvas)) {}

    // TQEditEmapWidget::addHotRegion: the ticked maps of a dialog each get a
    // hot region at the centre of the view.
    void addHotRegions();
    // TQEditEmapWidget::modifyEmapObject, of the selected object.
    void modifySelected();
    // The dialog's colour and name shown on the selected object.
    void showColour(const QString& colour);
    void showName(const QString& name);
    // TQEditEmapWidget::deleteEmapObject, of the selected object.
    void deleteSelected();
    // The channels were deleted: the e-map model has already deleted their
    // hotspots on every map, the open map's widgets go.
    void channelsDeleted(const QList<int>& channelIds);
    // The channels are on no map any more, open or not.
    void channelsLeftMaps(const QList<int>& channelIds);

private:
    // The open map no longer shows the channel: its pair goes from the e-map
    // model and, when that was its last map, its placement mark.
    void forgetPlacement(int channelId, TQGroupChannel* channel);

    const EmapCanvas m_canvas;
};
