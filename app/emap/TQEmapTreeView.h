// The channel tree of the e-map page: the device tree, from which a channel
// is dragged onto the open map. The drag carries the channel's row ID in
// an in-process payload (MimeData), never an address in bytes.
#pragma once

#include <QPoint>
#include <QTreeView>

#include <functional>

class QMimeData;

class TQEmapTreeView : public QTreeView
{
    Q_OBJECT
public:
    // The format under which a drag from this tree carries a channel's row
    // ID; the map canvas takes drops of it.
    static constexpr const char* DragFormat = "DragChannel_emap";

    explicit TQEmapTreeView(QWidget* parent = nullptr);

    // Whether the open map already shows the channel of this ID; without
    // it no channel counts as shown.
    void setShownOnMap(std::function<bool(int channelId)> shown) { m_shownOnMap = std::move(shown); }
    // The payload of a drag of this channel row, or null for any other row
    // or a channel the open map already shows.
    QMimeData* channelDragData(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<bool(int)> m_shownOnMap;
    QPoint m_press;
};
