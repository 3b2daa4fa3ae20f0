// Stopping the wall's cells: the selected one, every occupied one, every
// one remembering its channel for the page to reopen later, or what the
// last opening started (one tile, the cells of a placed device's channels,
// or the whole wall) when a tile reports a decoding shortage. After a stop
// the page's text and the channel tree follow, and the memory the decoders
// gave up goes back to the system.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class PreviewVideo;
class PreviewVideoFrame;
class TQGroupChannel;

class WallCellStops : public QObject
{
    Q_OBJECT
public:
    // What a stop needs of the wall.
    struct Wall
    {
        std::function<const QVector<PreviewVideoFrame*>&()> cells;
        std::function<PreviewVideoFrame*()> selected;
        std::function<void()> hideControlBar;
        // The page's text and the channel tree follow the cells.
        std::function<void()> cellsStopped;
    };

    explicit WallCellStops(Wall wall, QObject* parent = nullptr);

    void stopSelected();
    void stopAll();
    // What an opening of this kind (TQVideoScreen::OpeningKind) of the
    // object started: the tile alone, the channels of a placed device
    // wherever they play, or every cell.
    void stopOpening(int kind, QObject* object, PreviewVideo* tile);
    // Stops every cell, remembering its channel.
    void stopAllToReopen();
    // The channels remembered, those deleted meanwhile left out.
    QList<TQGroupChannel*> reopenList() const;
    // The same, forgetting them.
    QList<TQGroupChannel*> takeReopenList();

private:
    // Stops every occupied cell, remembering its channel when asked.
    void stopEvery(bool remember);

    const Wall m_wall;
    QList<QPointer<TQGroupChannel>> m_reopen;
};
