// The zero channel's choice of picture: a double click on the zero channel
// asks the device how it composes the picture now (a device-side test of
// type 336), and its answer decides which channel the device shows next
// and whether the wall enlarges or restores the cell. The device's answer
// goes to the tile, which hands it on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QSize>

#include <functional>

class TQGroupChannel;

class LiveZeroChannelSwitch : public QObject
{
    Q_OBJECT
public:
    // What the switch needs of its tile.
    struct Tile
    {
        // Where the device's answer is posted.
        QObject* receiver = nullptr;
        std::function<TQGroupChannel*()> channel;
        // The adapter handle the tile's stream runs on.
        std::function<void*()> handle;
        // The device's connection is still that handle (a query stopped
        // with the session must not be stopped again).
        std::function<bool()> connectionRuns;
        std::function<QPoint()> lastPress;
        std::function<QSize()> surfaceSize;
    };

    explicit LiveZeroChannelSwitch(Tile tile, QObject* parent = nullptr);

    // Asks the device for its composition; maximized: the wall shows the
    // cell enlarged.
    void ask(bool maximized);
    // Forgets a query still waiting, so that its answer never comes back.
    void forget();

    // A device-side test's answer posted to the tile (of any type).
    void answer(int type, const QByteArray& body);

signals:
    // The answer has the wall enlarge or restore the cell.
    void toggleWall();

private:
    void answered(const QByteArray& answer);

    const Tile m_tile;
    bool m_maximizedAtClick = false;
    // A query waits for its answer, asked for this channel.
    bool m_pending = false;
    QPointer<TQGroupChannel> m_asked;
};
