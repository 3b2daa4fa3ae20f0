/*
 * Moves groups, placed devices and channels to the place where the operator drops them, and sorts
 * the tree by name. move() picks the method by the type of the dragged object; that method turns
 * the drop target into a destination row d and passes the change of the list to the model's
 * moveRow() as a callback. Destination rows are counted as they stand before the dragged row is
 * taken out. A placed device that changes its group is stored before the tree changes, and the row
 * is put back if the model refuses the move. Channels never leave their placed device.
 */
#include "TQGroupTreeMoves.h"

#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQLog.h>
#include <TQLogging.h>

#include <QDebug>

#include <algorithm>

namespace {

void moveToast(int text)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(text);
}

// The position an item at row r takes in its list when announced to go
// before row d.
int landingRow(int r, int d)
{
    // With r = 1 and d = 4, taking the item out shifts the later rows up by one, so it lands at 3.
    // Moving up, as with r = 4 and d = 1, shifts nothing before d, so it lands at 1.
    return d > r ? d - 1 : d;
}

} // namespace

int TQGroupTreeMoves::move(const QModelIndex& source, const QModelIndex& target, bool above)
{
    // Both indexes must belong to this model before internalPointer() is cast, since another
    // model's index may carry a different kind of pointer. A proxy's index is therefore refused
    // until it has been mapped to this model.
    if (!source.isValid() || source.model() != &m_model)
        return -1;
    if (!target.isValid() || target.model() != &m_model)
        return -2;
    auto* object = static_cast<TQModel_Base*>(source.internalPointer());
    switch (object->m_type) {
    case TQModel_Base::GroupType:
        return moveGroup(static_cast<TQGroup*>(object), target, above);
    case TQModel_Base::DeviceType:
        return moveGroupDevice(static_cast<TQGroupDevice*>(object), target, above);
    case TQModel_Base::ChannelType:
        return moveChannel(static_cast<TQGroupChannel*>(object), target, above);
    default:
        return -1;
    }
}

// A group can only land between groups. Dropped on a group, it goes before or after it as above
// says; dropped on a placed device or a channel, it goes after the group that holds the target,
// whatever above says.
int TQGroupTreeMoves::moveGroup(TQGroup* group, const QModelIndex& target, bool above)
{
    const int r = m_model.indexFromObject(group).row();
    if (r < 0)
        return -1;
    auto* object = static_cast<TQModel_Base*>(target.internalPointer());
    int d = -1;
    if (object->m_type == TQModel_Base::GroupType) {
        const int m = m_model.indexFromObject(static_cast<TQGroup*>(object)).row();
        if (m < 0)
            return -1;
        // With the target at row 2, above gives d = 2 and below gives d = 3.
        d = above ? m : m + 1;
    } else if (object->m_type == TQModel_Base::DeviceType) {
        const int m = m_model.indexFromObject(static_cast<TQGroupDevice*>(object)->getGroup()).row();
        if (m < 0) {
            moveToast(491);
            return -1;
        }
        d = m + 1;
    } else {
        const TQGroupDevice* device = static_cast<TQGroupChannel*>(object)->getGroupDev();
        const int m = device ? m_model.indexFromObject(device->getGroup()).row() : -1;
        if (m < 0)
            return -1;
        d = m + 1;
    }
    // Qt's beginMoveRows() refuses a move within one parent to d = r or d = r + 1, as both leave
    // the row where it is.
    if (!m_model.moveRow(QModelIndex(), r, QModelIndex(), d, [&] { m_groups.move(r, landingRow(r, d)); }))
        qCDebug(lcModel) << "beginMoveRows fail";
    return -1;
}

// Works out the new group and the row in it, checks for a clash there, and only then stores and
// shows the move. Returns 1 when moved, -1 when refused.
int TQGroupTreeMoves::moveGroupDevice(TQGroupDevice* device, const QModelIndex& target, bool above)
{
    TQGroup* from = device->getGroup();
    const int h = from ? int(from->devices().indexOf(device)) : -1;
    if (!m_model.indexFromObject(from).isValid() || h < 0)
        return -1;
    auto* object = static_cast<TQModel_Base*>(target.internalPointer());
    TQGroup* to = nullptr;
    int d = 0;
    const char* refusal = "";
    if (object->m_type == TQModel_Base::GroupType) {
        refusal = "dest is group ,move fail";
        to = static_cast<TQGroup*>(object);
        // Dropped on a group, the device becomes its first one (d = 0). Dropped above a group, it
        // goes to the end of the previous group, and is refused when there is none.
        if (above) {
            to = m_model.previousGroup(to);
            if (!to)
                return -1;
            d = int(to->devices().size());
        }
    } else if (object->m_type == TQModel_Base::DeviceType) {
        refusal = "dest is device ,move fail";
        auto* at = static_cast<TQGroupDevice*>(object);
        to = at->getGroup();
        const int t = to ? int(to->devices().indexOf(at)) : -1;
        if (t < 0)
            return -1;
        d = std::min(above ? t : t + 1, int(to->devices().size()));
    } else {
        refusal = "dest channel move fail";
        TQGroupDevice* at = static_cast<TQGroupChannel*>(object)->getGroupDev();
        to = at ? at->getGroup() : nullptr;
        const int t = to ? int(to->devices().indexOf(at)) : -1;
        if (t < 0)
            return -1;
        // A channel target means the row right after the placed device that owns it; above plays
        // no part.
        d = t + 1;
    }
    if (!m_model.indexFromObject(to).isValid())
        return -1;
    // Stops the move before anything is stored or shown.
    if (to->checkDevice(device, CHECK_ADDRESS_PORT) == 1) {
        moveToast(492);
        return -1;
    }
    const bool deviceTarget = object->m_type == TQModel_Base::DeviceType;
    TQGroupDeviceTable table;
    if (to != from) {
        // The new group is stored first: a placed device whose row still
        // names the old group would return there at the next start.
        const qint64 oldGroup = device->GroupID;
        device->GroupID = to->ID;
        if (!table.modifyGroupDevice(device)) {
            // The object still sits in the old group, so its GroupID has to name that group again.
            device->GroupID = oldGroup;
            qWarning() << "placed device" << device->ID << "stays in its group: the row could not be stored";
            return -1;
        }
        // Here d is used as it stands, without landingRow(): taking the device out of one group's
        // list shifts no row in the other's.
        const bool moved = m_model.moveRow(m_model.indexFromObject(from), h, m_model.indexFromObject(to), d, [&] {
            from->takeDevice(device);
            to->insertDevice(d, device);
        });
        if (!moved) {
            // The new group is already stored at this point, so the old one is set and written
            // again to match the unchanged tree.
            device->GroupID = oldGroup;
            table.modifyGroupDevice(device);
            qCDebug(lcModel) << refusal;
            return -1;
        }
    } else {
        const QModelIndex parent = m_model.indexFromObject(from);
        if (!m_model.moveRow(parent, h, parent, d, [&] { from->toList()->move(h, landingRow(h, d)); })) {
            qCDebug(lcModel) << refusal;
            return -1;
        }
        if (!deviceTarget)
            table.modifyGroupDevice(device);
    }
    // Reached only after the tree has changed, so refused moves are not logged as operations.
    TQLog::ModifyGroupDeviceOperation(to->ID, device->ID);
    return 1;
}

// A channel only changes its row within its own placed device. d stays -1, which refuses the move,
// unless the drop lands on one of that device's channels or at the top or bottom edge of its
// channel rows.
int TQGroupTreeMoves::moveChannel(TQGroupChannel* channel, const QModelIndex& target, bool above)
{
    TQGroupDevice* owner = channel->getGroupDev();
    const int e = owner ? int(owner->m_channels.indexOf(channel)) : -1;
    if (e < 0 || !owner->getGroup())
        return -1;
    const int count = int(owner->m_channels.size());
    auto* object = static_cast<TQModel_Base*>(target.internalPointer());
    int d = -1;
    const char* refusal = nullptr;
    if (object->m_type == TQModel_Base::ChannelType) {
        auto* at = static_cast<TQGroupChannel*>(object);
        if (at->getGroupDev() != owner)
            return -1;
        const int c = int(owner->m_channels.indexOf(at));
        // With five channels, dragging row 1 below row 3 gives d = 4, and landingRow() turns that
        // into the final row 3.
        d = std::min(above ? c : c + 1, count);
        refusal = "dest is channel move fail";
    } else if (object->m_type == TQModel_Base::DeviceType) {
        auto* at = static_cast<TQGroupDevice*>(object);
        // Dropping on the owner itself puts the channel first. The gap above the next placed
        // device lies below the owner's last channel, so a drop there puts it last.
        if (at == owner && !above) {
            d = 0;
            refusal = "dest is device move fail!";
        } else if (at != owner && above && owner->nextDevice() == at) {
            d = count;
            refusal = "dest is next device move fail!";
        }
    } else if (object->m_type == TQModel_Base::GroupType) {
        TQGroup* group = owner->getGroup();
        // The gap above the next group belongs to this device only when it is the last one in its
        // group; the channel then goes to the end.
        if (above && m_model.nextGroup(group) == object && m_model.getLastDevice(group) == owner)
            d = count;
    }
    if (d < 0)
        return -1;
    const QModelIndex parent = m_model.indexFromObject(owner);
    if (!m_model.moveRow(parent, e, parent, d, [&] { owner->m_channels.move(e, landingRow(e, d)); })) {
        if (refusal)
            qCDebug(lcModel) << refusal;
        return -1;
    }
    return 1;
}

void TQGroupTreeMoves::sortByName()
{
    // The live tree shows this model too: its selection and expanded rows
    // follow the objects to their new rows.
    m_model.reorderRows([this] {
        auto byName = [](const auto* a, const auto* b) { return a->Name < b->Name; };
        // Groups with equal names keep their present order, so sorting again does not shuffle
        // them.
        std::stable_sort(m_groups.begin(), m_groups.end(), byName);
        for (TQGroup* group : std::as_const(m_groups))
            group->SortDevices();
    });
}
