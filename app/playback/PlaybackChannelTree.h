// The channel tree of the remote playback page: the shared channel tree with
// the playback check box on every channel row, and channel rows dragged onto
// a playback window.
#pragma once

#include <TqTreeView.h>

class QDropEvent;
class TQGroupChannel;

class PlaybackChannelTree : public TqTreeView
{
    Q_OBJECT
public:
    explicit PlaybackChannelTree(QWidget* parent = nullptr);

    // The channel of a row of the groups model, null for any other row.
    static TQGroupChannel* channelAt(const QModelIndex& index);
    // The channel a drop from a channel tree carries, or null for anything
    // else (another application's drag, a row deleted meanwhile).
    static TQGroupChannel* droppedChannel(const QDropEvent* event);
};
