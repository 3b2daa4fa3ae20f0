// The channel tree of the remote playback page: the groups model with a
// check box on every channel row (the model's playback check), and drags of
// a channel onto a playback window. A drag carries the channel inside this
// process only, as a guarded pointer (null at the drop when the channel was
// deleted meanwhile).
#pragma once

#include <QPointer>
#include <QTreeView>

class QMimeData;
class TQGroupChannel;

class PlaybackChannelTree : public QTreeView
{
    Q_OBJECT
public:
    static const QString kDragFormat;
    using DragPayload = QPointer<TQGroupChannel>;

    explicit PlaybackChannelTree(QWidget* parent = nullptr);

    // The channel of a row, null for a group or device row.
    TQGroupChannel* channelAt(const QModelIndex& index) const;
    // What a drag of the row pressed at pos carries; null without a channel.
    QMimeData* dragData(const QPoint& pos) const;
    // The channel a drop carries, or null for anything else.
    static TQGroupChannel* droppedChannel(const QMimeData* mime);

    // Toggles the channel's playback check (the box's click).
    void toggleCheck(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPos;
};
