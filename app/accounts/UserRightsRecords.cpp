/*
 * Gives each channel item, each device item and the user rights a pair of records: cur, which the
 * dialog edits, and def, the limit it is held against. One read serves a user being made and takes
 * both halves from the granting user; the other serves an existing user and takes cur from that
 * user and def from its creator. The items and their objects must be in place before either read,
 * as the loops run over them. Fetched and newly made records are handed to m_records, except the
 * channel records from the callback, which the channel items hold.
 */
#include "UserRightsRecords.h"

#include <Model_ServiceLocator.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceRight.h>
#include <TQGroupChannel.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>

#include <QHash>
#include <QPair>

#include <utility>

namespace {

// Rights records by the channel or device they are about. The edited user's
// own record is its first row of a key; a creator's limit is its last.
template <class Right>
QHash<qint64, Right*> byKey(const QList<Right*>& rights, qint64 Right::*key, bool lastWins)
{
    QHash<qint64, Right*> out;
    out.reserve(rights.size());
    for (Right* r : rights) {
        // Inserting an existing key replaces its value. With two rows A and B for channel 5,
        // lastWins false leaves A and true leaves B.
        if (lastWins || !out.contains(r->*key))
            out.insert(r->*key, r);
    }
    return out;
}

} // namespace

// The device vector holds unique_ptrs and cannot be copied, so it is only referred to and has to
// outlive this object. The editor declares both vectors ahead of its records for that reason of
// order.
UserRightsRecords::UserRightsRecords(const std::vector<ChannelItemData*>& channels,
                                     const std::vector<std::unique_ptr<DeviceItemData>>& devices,
                                     std::function<TQChannelRight*(int)> newChannelRecord)
    : m_channels(channels)
    , m_devices(devices)
    , m_newChannelRecord(std::move(newChannelRecord))
{
}

UserRightsRecords::~UserRightsRecords() = default;

template <class T>
T* UserRightsRecords::keep(T* record)
{
    if (record) {
        // A record left with its parent would be deleted by that parent as well. Null passes
        // through unkept, and a record should be kept only once, since each call adds an entry.
        record->setParent(nullptr);
        m_records.emplace_back(record);
    }
    return record;
}

template <class T>
T* UserRightsRecords::keepCopy(const T* record)
{
    // Made without a parent: taking the source's parent and leaving it again
    // would walk that parent's children, some 16,000 records, per copy.
    auto* copy = new T(*record, nullptr);
    m_records.emplace_back(copy);
    return copy;
}

// The ID -1 stands in for a channel or device, as the record belongs to no single one. It is
// returned const because many items point at it: a write through one would change the limit of
// all.
template <class T>
const T* UserRightsRecords::sharedLimit(qint64 userId, bool all)
{
    T* limit = keep(new T);
    if (all)
        limit->initSuperRight(userId, -1);
    else
        limit->initDefaultRight(userId, -1);
    return limit;
}

void UserRightsRecords::readForNew(TQUser* granting, bool passwordOnly)
{
    // A null granting user takes the else branch below with empty lists, so each channel and
    // device ends up with an empty record and an empty limit.
    const qint64 grantingId = granting ? granting->ID : -1;
    // The limits are only read, and only for their flags and user: the
    // channels and devices without a limit record of their own share one.
    if (granting && granting->Type == TQUser::SuperUser) {
        const auto* fullChannel = sharedLimit<TQChannelRight>(grantingId, true);
        for (int i = 0; i < int(m_channels.size()); ++i) {
            ChannelItemData* data = m_channels[size_t(i)];
            data->cur = m_newChannelRecord(i);
            data->cur->initSuperRight(grantingId, data->object->ID);
            data->def = fullChannel;
        }
        const auto* fullDevice = sharedLimit<TQDeviceRight>(grantingId, true);
        for (int i = 0; i < int(m_devices.size()); ++i) {
            DeviceItemData* data = m_devices[size_t(i)].get();
            // Device records go through keep, whereas the channel records above do not: their
            // items hold them already, and a second owner would delete them twice.
            data->cur = keep(new TQDeviceRight);
            data->cur->initSuperRight(grantingId, data->object->ID);
            data->def = fullDevice;
        }
    } else {
        QList<TQChannelRight*> channelRights;
        QList<TQDeviceRight*> deviceRights;
        const TQUser* current = Model_ServiceLocator::getCurUser();
        TQCurUserRight* heldRights = Model_ServiceLocator::getCurUserRight();
        // The logged-in user's rows are held in memory already. They are
        // read here and copied, never pointed at afterwards: the held records
        // are freed when their channel or device is deleted while the dialog
        // is open.
        const bool fromHeld =
            granting && heldRights && current && current->ID == granting->ID && !heldRights->isSuperUser();
        if (fromHeld) {
            channelRights = heldRights->getchannlesRight();
            deviceRights = heldRights->getdevSRight();
        } else if (granting) {
            // These lists were fetched for this call, so their records are kept and can serve as
            // limits directly. Keeping the held ones above would take them away from their holder.
            channelRights = granting->getChannelRights();
            deviceRights = granting->getDeviceRights();
            for (TQChannelRight* r : std::as_const(channelRights))
                keep(r);
            for (TQDeviceRight* r : std::as_const(deviceRights))
                keep(r);
        }
        // Channels with the same held limit share one record too (an
        // administrator's 16,000 channels mostly have one).
        QHash<QPair<qint64, int>, TQChannelRight*> limits;
        QPair<qint64, int> lastKey;
        TQChannelRight* lastLimit = nullptr;
        auto limitOf = [&](const TQChannelRight* held) {
            // Packs the eight flags into one number, a bit each: live view, capture and playback
            // alone give 1 + 4 + 16 = 21. A flag left out here would let channels with different
            // limits share a record.
            const int flags = held->LiveView | held->PTZControl << 1 | held->Capture << 2 | held->Record << 3
                              | held->Playback << 4 | held->DownloadRecord << 5 | held->RemoteRecord << 6
                              | held->LocalPlayBack << 7;
            const QPair<qint64, int> key(held->UserID, flags);
            // Neighbouring channels mostly have the same limit.
            if (lastLimit && key == lastKey)
                return lastLimit;
            // The reference points into the hash, so nothing may be inserted into limits before it
            // is last used. A shared copy keeps the channel ID of the first channel that needed
            // it, so that ID means nothing for the others.
            TQChannelRight*& limit = limits[key];
            if (!limit)
                limit = keepCopy(held);
            lastKey = key;
            lastLimit = limit;
            return limit;
        };
        const auto channelsById = byKey(channelRights, &TQChannelRight::GroupChannelID, false);
        const auto devicesById = byKey(deviceRights, &TQDeviceRight::DeviceID, false);
        const TQChannelRight* fullChannel = nullptr;
        const TQChannelRight* noChannel = nullptr;
        for (int i = 0; i < int(m_channels.size()); ++i) {
            ChannelItemData* data = m_channels[size_t(i)];
            TQChannelRight* held = channelsById.value(data->object->ID);
            if (held && passwordOnly) {
                // The assignment copies the held values into the item's new record and yields that
                // record, so cur never points at held memory. Records fetched for this call are
                // used as they are.
                data->cur = fromHeld ? &(*m_newChannelRecord(i) = *held) : held;
                if (!fullChannel)
                    fullChannel = sharedLimit<TQChannelRight>(grantingId, true);
                data->def = fullChannel;
            } else if (held) {
                data->def = fromHeld ? limitOf(held) : held;
                // cur has to be a record apart from def; otherwise unticking a right would lower
                // the limit along with it.
                data->cur = &(*m_newChannelRecord(i) = *held);
            } else {
                // Nothing the granting user lacks can be granted: an empty
                // limit, which Save also leaves unwritten.
                data->cur = m_newChannelRecord(i);
                data->cur->initDefaultRight(grantingId, data->object->ID);
                if (!noChannel)
                    noChannel = sharedLimit<TQChannelRight>(-1, false);
                data->def = noChannel;
            }
        }
        const TQDeviceRight* noDevice = nullptr;
        for (int i = 0; i < int(m_devices.size()); ++i) {
            DeviceItemData* data = m_devices[size_t(i)].get();
            if (TQDeviceRight* held = devicesById.value(data->object->ID)) {
                // Device limits are copied one by one, without the sharing by flags used for
                // channels.
                data->def = fromHeld ? keepCopy(held) : held;
                data->cur = keepCopy(held);
            } else {
                data->cur = keep(new TQDeviceRight);
                data->cur->initDefaultRight(grantingId, data->object->ID);
                if (!noDevice)
                    noDevice = sharedLimit<TQDeviceRight>(-1, false);
                data->def = noDevice;
            }
        }
    }
    TQUserBaseRight* base = nullptr;
    if (granting) {
        TQUserBaseRightTable table;
        base = table.getUserBaseRight(granting);
    }
    // A user whose row cannot be read holds no user right.
    m_base.cur = keep(base ? base : new TQUserBaseRight);
    // A new user starts with all the user rights the granting user has, and the copy keeps that
    // limit while cur is edited.
    m_base.def = keepCopy(m_base.cur);
}

void UserRightsRecords::readForEdit(TQUser* edited)
{
    // The creator is freed when this method returns, so only its ID and records that keep has
    // detached may outlive it. Without a creator the limits below are empty; a super user's
    // records are not read at all, as one full limit covers everything.
    std::unique_ptr<TQUser> creator(edited->getParentUser());
    const bool superCreator = creator && creator->Type == TQUser::SuperUser;

    QList<TQChannelRight*> ownChannels = edited->getChannelRights();
    QList<TQDeviceRight*> ownDevices = edited->getDeviceRights();
    QList<TQChannelRight*> creatorChannels;
    QList<TQDeviceRight*> creatorDevices;
    if (creator && !superCreator) {
        creatorChannels = creator->getChannelRights();
        creatorDevices = creator->getDeviceRights();
    }
    // All fetched rows are kept, including duplicates that byKey passes over, so that none is left
    // without an owner.
    for (QObject* r : ownChannels)
        keep(r);
    for (QObject* r : ownDevices)
        keep(r);
    for (QObject* r : creatorChannels)
        keep(r);
    for (QObject* r : creatorDevices)
        keep(r);
    const auto ownChannelById = byKey(ownChannels, &TQChannelRight::GroupChannelID, false);
    const auto ownDeviceById = byKey(ownDevices, &TQDeviceRight::DeviceID, false);
    const auto creatorChannelById = byKey(creatorChannels, &TQChannelRight::GroupChannelID, true);
    const auto creatorDeviceById = byKey(creatorDevices, &TQDeviceRight::DeviceID, true);
    const qint64 creatorId = creator ? creator->ID : -1;

    // Channels and devices without a limit record of their own share one.
    const TQChannelRight* channelLimit =
        superCreator ? sharedLimit<TQChannelRight>(creatorId, true) : sharedLimit<TQChannelRight>(-1, false);
    for (int i = 0; i < int(m_channels.size()); ++i) {
        ChannelItemData* data = m_channels[size_t(i)];
        const qint64 id = data->object->ID;
        // The assignment inside the condition is deliberate: value() gives null for a channel the
        // creator has no row for, and the shared limit then takes its place.
        if (superCreator || !(data->def = creatorChannelById.value(id)))
            data->def = channelLimit;
        // The user's own record is edited in place, not copied. Only a channel without one gets a
        // new record, under the edited user's ID.
        if (!(data->cur = ownChannelById.value(id))) {
            data->cur = m_newChannelRecord(i);
            data->cur->initDefaultRight(edited->ID, id);
        }
    }
    const TQDeviceRight* deviceLimit =
        superCreator ? sharedLimit<TQDeviceRight>(creatorId, true) : sharedLimit<TQDeviceRight>(-1, false);
    for (int i = 0; i < int(m_devices.size()); ++i) {
        DeviceItemData* data = m_devices[size_t(i)].get();
        const qint64 id = data->object->ID;
        if (superCreator || !(data->def = creatorDeviceById.value(id)))
            data->def = deviceLimit;
        if (!(data->cur = ownDeviceById.value(id))) {
            data->cur = keep(new TQDeviceRight);
            data->cur->initDefaultRight(edited->ID, id);
        }
    }
    TQUserBaseRightTable table;
    TQUserBaseRight* own = table.getUserBaseRight(edited);
    TQUserBaseRight* limit = creator ? table.getUserBaseRight(creator.get()) : nullptr;
    // Both halves are always set: a missing row, or a missing creator, gives a newly constructed
    // record instead of null.
    m_base.cur = keep(own ? own : new TQUserBaseRight);
    m_base.def = keep(limit ? limit : new TQUserBaseRight);
}
