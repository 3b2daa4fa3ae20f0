// Channels coming onto the wall. One channel goes to the selected cell, else
// the first empty one, else the last; a list (a device's or a group's
// channels, every group's, what a wall-wide stop closed) goes into free
// cells in order up to the cell limit (64, or 128 in editions that allow
// it), skipping channels that play already, and asks the page for a layout
// that shows them. Channels of a device that logged in again go into free
// cells too, but grow the layout only when it is too small. Opening a
// relayed channel restarts the relay's time limit.
#pragma once

#include <QList>
#include <QObject>

class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQVideoScreen;
class WallRelayLimit;

class WallOpenings : public QObject
{
    Q_OBJECT
public:
    WallOpenings(TQVideoScreen& wall, WallRelayLimit& relay);

    // TQVideoScreen's members of the same purpose.
    void openChannel(TQGroupChannel* channel);
    // num: a layout number that caps the layout asked for; -1 for none.
    void openChannels(const QList<TQGroupChannel*>& channels, int num);
    void openDevice(TQGroupDevice* device);
    void openGroup(TQGroup* group);
    void openAll();
    void openRestored(const QList<TQGroupChannel*>& channels);
    // What a wall-wide stop closed, as far as the user may still watch it.
    void reopen(const QList<TQGroupChannel*>& channels, int num);

private:
    void placeChannels(const QList<TQGroupChannel*>& channels);
    // Eight cells fit no square grid: the page takes the nine-cell layout.
    void askLayout(int count);

    TQVideoScreen& m_wall;
    WallRelayLimit& m_relay;
};
