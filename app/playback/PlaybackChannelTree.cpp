/*
 * Sets up the playback page's channel tree and turns a model index or a drop into the channel it
 * stands for.
 */
#include "PlaybackChannelTree.h"

#include <TQCheckRoleDelegate.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

PlaybackChannelTree::PlaybackChannelTree(QWidget* parent)
    : TqTreeView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new TQGroupsModelDelege(this));
    setIconSize(QSize(25, 25));
    setChannelDragEnabled(true);
}

TQGroupChannel* PlaybackChannelTree::channelAt(const QModelIndex& index)
{
    // An invalid index has a null model, for which qobject_cast gives null as well.
    const auto* groups = qobject_cast<const TQGroupsModel*>(index.model());
    if (!groups || groups->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return nullptr;
    // The row type checked above is what this cast relies on.
    return static_cast<TQGroupChannel*>(groups->objectPointFromIndex(index));
}

TQGroupChannel* PlaybackChannelTree::droppedChannel(const QDropEvent* event)
{
    return channelAt(TqTreeView::droppedChannel(event));
}
