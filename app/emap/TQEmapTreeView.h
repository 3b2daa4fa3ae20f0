// The channel tree of the e-map page: the device tree, from which a channel
// is dragged onto the open map. The drag carries the channel's row ID in
// an in-process payload (MimeData), never an address in bytes.
#pragma once

#include <QPoint>
#include <QTreeView>

class QMimeData;
class widget_Emap;

class TQEmapTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TQEmapTreeView(QWidget* parent = nullptr);

    void setParent1(widget_Emap* page) { m_page = page; }
    // The payload of a drag of this channel row, or null for any other row
    // or a channel the open map already shows.
    QMimeData* channelDragData(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    widget_Emap* m_page = nullptr;
    QPoint m_press;
};
