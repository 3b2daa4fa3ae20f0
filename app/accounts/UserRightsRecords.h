// The records the user dialog edits a user's rights in, and where they are
// read from. Every channel and device carries two: cur, what is stored for
// the user, and def, the limit of what may be granted and what the Default
// button grants. A new user's come from the rights of the user granting
// them; an edited user's from its own rights within its creator's. The
// records the dialog reads or makes are kept here until it closes, but for
// the channels' own, which their tree items hold.
#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class TQChannelRight;
class TQDevice;
class TQDeviceRight;
class TQGroupChannel;
class TQUser;
class TQUserBaseRight;

class UserRightsRecords
{
public:
    template <class Object, class Right>
    struct RightItemData
    {
        Object* object = nullptr;
        Right* cur = nullptr;
        // Only read: items with the same limit may share one record.
        const Right* def = nullptr;
    };
    using ChannelItemData = RightItemData<TQGroupChannel, TQChannelRight>;
    using DeviceItemData = RightItemData<TQDevice, TQDeviceRight>;

    struct BaseRightPair
    {
        TQUserBaseRight* cur = nullptr;
        TQUserBaseRight* def = nullptr;
    };

    // channels and devices: the items' records, in the views' order, their
    // objects set. newChannelRecord(i): a new record of the channel of
    // item i, which that item holds.
    UserRightsRecords(const std::vector<ChannelItemData*>& channels,
                      const std::vector<std::unique_ptr<DeviceItemData>>& devices,
                      std::function<TQChannelRight*(int)> newChannelRecord);
    ~UserRightsRecords();

    // The records of a user made by granting (null: one who grants
    // nothing). With passwordOnly (the logged-in user editing itself) the
    // user's own rights are shown within the full limit.
    void readForNew(TQUser* granting, bool passwordOnly);
    // The records of an edited user within its creator's limits.
    void readForEdit(TQUser* edited);

    const BaseRightPair& base() const { return m_base; }

private:
    // The records made here or handed over by the rights getters.
    template <class T>
    T* keep(T* record);
    template <class T>
    T* keepCopy(const T* record);
    // A limit every item without a record of its own shares: all rights of
    // userId (a super user's), or none (userId -1: nothing may be granted).
    template <class T>
    const T* sharedLimit(qint64 userId, bool all);

    const std::vector<ChannelItemData*>& m_channels;
    const std::vector<std::unique_ptr<DeviceItemData>>& m_devices;
    const std::function<TQChannelRight*(int)> m_newChannelRecord;
    BaseRightPair m_base;
    std::vector<std::unique_ptr<QObject>> m_records;
};
