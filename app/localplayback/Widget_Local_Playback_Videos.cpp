/*
 * Turns drops, double clicks and Escape on the playback area into signals, and starts no playback
 * itself. Drag enter, drag move and drop share one test, so the cursor shows a drop as possible
 * just for what dropEvent would take. The right to play a channel back is checked at the drop and
 * not during the drag.
 */
#include "Widget_Local_Playback_Videos.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQTreeModel.h>
#include <TqTreeView.h>

#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The channel of a tree drag; null for any other drag or a row of another
// model than the local record tree.
TQGroupChannel* droppedChannel(const QDropEvent* event)
{
    const QModelIndex row = TqTreeView::droppedChannel(event);
    const auto* model = qobject_cast<const TQTreeModel*>(row.model());
    // The row type is checked before the pointer is taken from the row, because rows of other
    // types do not stand for a channel.
    if (!model || model->objectTypeFromindex(row) != 3)
        return nullptr;
    return model->ObjectPointFromIndex(row);
}

} // namespace

Widget_Local_Playback_Videos::Widget_Local_Playback_Videos(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setAcceptDrops(true);
    // Key presses go to the widget with focus, so Escape arrives here after a click has given the
    // area focus.
    setFocusPolicy(Qt::ClickFocus);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void Widget_Local_Playback_Videos::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void Widget_Local_Playback_Videos::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedChannel(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Widget_Local_Playback_Videos::dropEvent(QDropEvent* event)
{
    TQGroupChannel* channel = droppedChannel(event);
    if (!channel) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    // Missing rights information counts as a refusal. The drop is already accepted by now, so the
    // user gets a message instead of a rejected drag.
    if (!rights || !rights->isPermissionChannelLocalplayBack(channel)) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    // A drop on bare area, with no child under it, ends without a request.
    if (QWidget* under = childAt(event->position().toPoint()))
        emit searhRequest(channel, under);
}

void Widget_Local_Playback_Videos::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Here childAt may return null, and the signal is still sent with it.
    if (event->button() == Qt::LeftButton)
        emit switchLayoutMaxOrOneReq(childAt(event->position().toPoint()));
    QWidget::mouseDoubleClickEvent(event);
}

void Widget_Local_Playback_Videos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit fullScreenRequest();
}
