// Drops from the channel tree of this process onto the wall: a channel
// goes into the cell it was dropped on (else where a channel opens), a
// device's or a group's channels fill free cells. A device that must
// change its factory password first runs the change instead. Any other
// drag (another program's, another payload, an index of another model, a
// row removed since the drag began) is refused.
#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>

#include <functional>

class PreviewVideoFrame;
class QMimeData;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

class WallTreeDrop : public QObject
{
    Q_OBJECT
public:
    // What a drop does on the wall.
    struct Wall
    {
        // The last opening's object and kind (TQVideoScreen::OpeningKind).
        std::function<void(QObject*)> setOpeningObject;
        std::function<void(int)> setOpeningKind;
        // The visible cell under a point of the wall, null over a gap.
        std::function<PreviewVideoFrame*(const QPoint&)> cellAt;
        std::function<void(PreviewVideoFrame*)> select;
        std::function<void(TQGroupChannel*)> openChannel;
        std::function<void(TQGroupDevice*)> openDevice;
        std::function<void(TQGroup*)> openGroup;
    };

    explicit WallTreeDrop(Wall wall, QObject* parent = nullptr);

    // The tree index a drag carries, invalid for any other drag.
    static QModelIndex treeIndex(const QMimeData* mime);
    // The drop of a valid tree index at pos.
    void drop(const QModelIndex& index, const QPoint& pos);

signals:
    // A channel was dropped: the selected cell's status changed.
    void channelOpened();

private:
    const Wall m_wall;
};
