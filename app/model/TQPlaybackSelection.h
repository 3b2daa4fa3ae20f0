// The channels ticked for remote playback, in the order they were ticked,
// no more than the playback windows there are. A channel that leaves the
// tree, or whose device goes, leaves the selection.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TQDevice;
class TQGroupChannel;

class TQPlaybackSelection
{
public:
    // The text of a selection past the number of playback windows.
    static QString limitText();

    QList<TQGroupChannel*> channels() const { return m_channels; }
    // 2 ticks the channel while a playback window is free (else a toast
    // tells the limit and nothing changes), 0 unticks it; false when an
    // unticked channel was not selected. Other values change nothing.
    bool check(TQGroupChannel* channel, int value);
    // The selection, emptied; the channels show unticked.
    QList<TQGroupChannel*> takeAll();
    void clear() { m_channels.clear(); }
    bool remove(TQGroupChannel* channel);
    // The channels of the device (of the virtual device for a channel shown
    // by one) leave the selection.
    void removeDevice(const TQDevice* device);
    // The channels that show the virtual device's member channel leave it.
    void removeVirtualChannel(quint64 virtualChID);

private:
    QList<TQGroupChannel*> m_channels; // not owned, in ticking order
};
