// Channels dropped on the open map from the e-map tree, in edit mode with
// the e-map right. A hotspot row is stored where the channel fell (in the
// overview's space), the channel is marked as placed and the pair noted in
// the e-map model, and the new object is selected there. Any other drag is
// refused; one entering is told by a toast how channels are placed.
#pragma once

#include "EmapCanvas.h"

#include <QPointF>

#include <utility>

class QMimeData;
class QObject;
class TQGroupChannel;

class EmapChannelDrop
{
public:
    explicit EmapChannelDrop(EmapCanvas canvas) : m_canvas(std::move(canvas)) {}

    // TQEditEmapWidget::enterDrag.
    bool enter(QObject* source);
    // Whether a drag moving over a canvas point may drop there.
    bool accepts(QObject* source, QPointF at) const;
    // TQEditEmapWidget::dropChannel.
    bool drop(const QMimeData* mime, QPointF at, QObject* source);

private:
    static bool fromEmapTree(const QObject* source);
    static TQGroupChannel* droppedChannel(const QMimeData* mime);

    const EmapCanvas m_canvas;
};
