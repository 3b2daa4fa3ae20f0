/*
 * Starts a channel drag once the left button has moved far enough from where it was pressed. The
 * press handler records the position, and the move handler asks channelDragData whether the row
 * there may be dragged. Both handlers also pass the event on, so the tree's normal mouse handling
 * continues.
 */
#include "TQEmapTreeView.h"

#include <MimeData.h>
#include <Model_IconProvider.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

TQEmapTreeView::TQEmapTreeView(QWidget* parent)
    : QTreeView(parent)
{
}

QMimeData* TQEmapTreeView::channelDragData(const QModelIndex& index) const
{
    // The index is read through TQGroupsModel, so with another model set, a proxy for instance, no
    // drag starts.
    auto* groups = qobject_cast<TQGroupsModel*>(model());
    if (!index.isValid() || !groups || groups->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return nullptr;
    auto* channel = static_cast<TQGroupChannel*>(groups->objectPointFromIndex(index));
    if (!channel)
        return nullptr;
    if (m_shownOnMap && m_shownOnMap(int(channel->ID)))
        return nullptr;
    auto* mime = new MimeData<qint64>;
    mime->setData(QLatin1String(DragFormat), channel->ID);
    return mime;
}

void TQEmapTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_press = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void TQEmapTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_press).manhattanLength() >= QApplication::startDragDistance()) {
        // Looks up the row at the press position, since the pointer may already be over another
        // row.
        if (QMimeData* mime = channelDragData(indexAt(m_press))) {
            auto* drag = new QDrag(this);
            // The drag owns the payload from here on.
            drag->setMimeData(mime);
            drag->setPixmap(QPixmap(Model_IconProvider::GetByName(QStringLiteral("channel")))
                                .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            // Blocks in its own event loop until the drop or the cancel.
            drag->exec(Qt::MoveAction);
        }
    }
    QTreeView::mouseMoveEvent(event);
}
