/*
 * Holds the playback windows in a grid, turns a channel dropped on one of them into a search
 * request, and switches the container in and out of full screen. A drag is checked by its source
 * on entering, moving and dropping alike. The drop then passes the channel and password checks
 * before searhRequest names the channel and the child widget under the pointer. Rebuilding the
 * grid hands the widgets to a keeper, so they outlive the layout.
 */
#include "Widget_Playback_Videos.h"

#include "PlaybackChannelTree.h"

#include <LivePasswordGate.h>
#include <TQGroupChannel.h>
#include <TqFullScreen.h>

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QStackedWidget>

namespace
{
bool fromOurTree(const QDropEvent* event)
{
    // The source is null for a drag from another application, so the cast refuses that as well as
    // other widgets of this one.
    return qobject_cast<TqTreeView*>(event->source()) != nullptr;
}
} // namespace

Widget_Playback_Videos::Widget_Playback_Videos(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

QGridLayout* Widget_Playback_Videos::resetGrid(QWidget* keeper)
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->setParent(keeper);
        delete item;
    }
    // Deleted before the new one is made: a widget that still has a layout does not take a second.
    delete m_grid;
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    return m_grid;
}

void Widget_Playback_Videos::doFullscreen()
{
    if (!m_fullScreen) {
        m_stack = qobject_cast<QStackedWidget*>(parentWidget());
        if (!m_stack)
            return;
        TqFullScreen::enter(this, m_stack);
        // Asked back rather than assumed, so the next call tries to enter again if the container
        // did not go full screen.
        m_fullScreen = TqFullScreen::isShown(this);
        return;
    }
    TqFullScreen::leave(this);
    m_fullScreen = false;
}

void Widget_Playback_Videos::dragEnterEvent(QDragEnterEvent* event)
{
    if (fromOurTree(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void Widget_Playback_Videos::dragMoveEvent(QDragMoveEvent* event)
{
    if (fromOurTree(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void Widget_Playback_Videos::dropEvent(QDropEvent* event)
{
    if (!fromOurTree(event))
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    TQGroupChannel* channel = PlaybackChannelTree::droppedChannel(event);
    if (!channel || !channel->m_device)
        return;
    // A device whose password must change first gets the gate instead, and this drop starts no
    // search afterwards.
    if (LivePasswordGate::mustChange(channel->m_device)) {
        LivePasswordGate::run(channel->m_device, 1108, 1109, 1110);
        return;
    }
    // Null when the drop lands on no child widget; nothing is requested then.
    if (QWidget* target = childAt(event->position().toPoint()))
        emit searhRequest(channel, target);
}

void Widget_Playback_Videos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        doFullscreen();
        event->accept();
        return;
    }
    event->ignore();
}
