/*
 * Turns a drag from the channel tree into an opening on the wall. treeIndex() decides whether a
 * drag carries a usable row, and drop() takes that row, notes the object and kind of the opening
 * on the wall, and then opens a channel, a device or a group according to the row's type.
 */
#include "WallTreeDrop.h"

#include "LivePasswordGate.h"
#include "TQVideoScreen.h"

#include <MimeData.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <QPersistentModelIndex>

namespace {

using TreeMime = MimeData<QPersistentModelIndex>;

} // namespace

WallTreeDrop::WallTreeDrop(Wall wall, QObject* parent) : QObject(parent), m_wall(std::move(wall))
{
}

QModelIndex WallTreeDrop::treeIndex(const QMimeData* mime)
{
    const TreeMime* payload = TreeMime::from(mime);
    const QPersistentModelIndex* index =
        payload ? payload->data(QString::fromLatin1(TQVideoScreen::TreeDragMimeType)) : nullptr;
    // Comparing the model matters because drop() casts the row's untyped pointer by this model's
    // types. The persistent index turns invalid when its row is removed during the drag.
    if (!index || !index->isValid() || index->model() != Model_ServiceLocator::getGroups())
        return QModelIndex();
    return *index;
}

void WallTreeDrop::drop(const QModelIndex& index, const QPoint& pos)
{
    // Not checked for null: a valid index from treeIndex() belongs to this very model, so the
    // model exists.
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    const int kind = model->objectTypeFromindex(index);
    auto* object = static_cast<QObject*>(model->objectPointFromIndex(index));
    m_wall.setOpeningObject(object);

    switch (kind) {
    case TQGroupsModel::GROUP_CHANNEL_TYPE: {
        auto* channel = qobject_cast<TQGroupChannel*>(object);
        TQGroupDevice* groupDevice = channel ? channel->getGroupDev() : nullptr;
        TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
        if (!device)
            return;
        m_wall.setOpeningKind(TQVideoScreen::OpenedChannel);
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            return;
        }
        // Selected before opening, so that the channel goes where it was dropped. Over a gap the
        // earlier selection stays.
        if (PreviewVideoFrame* cell = m_wall.cellAt(pos))
            m_wall.select(cell);
        m_wall.openChannel(channel);
        emit channelOpened();
        break;
    }
    case TQGroupsModel::GROUP_DEVICE_TYPE: {
        m_wall.setOpeningKind(TQVideoScreen::OpenedDevice);
        auto* groupDevice = qobject_cast<TQGroupDevice*>(object);
        TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
        if (!device)
            return;
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            return;
        }
        if (PreviewVideoFrame* cell = m_wall.cellAt(pos))
            m_wall.select(cell);
        m_wall.openDevice(groupDevice);
        // Many cells may have been filled, so none is left selected, not even the one under the
        // drop.
        m_wall.select(nullptr);
        break;
    }
    case TQGroupsModel::GROUP_TYPE:
        m_wall.setOpeningKind(TQVideoScreen::OpenedGroup);
        m_wall.openGroup(qobject_cast<TQGroup*>(object));
        m_wall.select(nullptr);
        break;
    default:
        break;
    }
}
