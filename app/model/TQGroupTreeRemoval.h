// Deleting items of the group tree, and the tree following the devices
// model: deleted devices, fallen channel counts, deleted member channels.
//
// Rows leave in this order everywhere: the database row first (a refusal
// changes nothing), the channels unhooked from recording, the playback
// selection, the alarm linkage and the rights, the e-map told (the model's
// deleteItemForhotSpotDeleted), the rows removed, and the objects deleted
// last, once no view holds an index of them (a live tile lets go of its
// channel when the channel is destroyed).
#pragma once

#include <QList>
#include <QtGlobal>

class QModelIndex;
class TQDevice;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQGroupsModel;

class TQGroupTreeRemoval
{
public:
    TQGroupTreeRemoval(TQGroupsModel& model, const QList<TQGroup*>& groups) : m_model(model), m_groups(groups) {}

    // 0 done; -1 or -2 failed (-2 also for an invalid index, with a toast).
    // The caller has closed the channels' views and holds the
    // record-schedule manager's mutex.
    int remove(const QModelIndex& index);
    // Every placed device of the device leaves the tree; takes the
    // record-schedule manager's mutex.
    void removeDevice(TQDevice* device);
    // One placed device leaves the tree and the database with its channels.
    void removePlacedDevice(TQGroupDevice* device);
    // The channels past the device's channel count leave every placed
    // device of it (its zero channel stays while the device has one); takes
    // the record-schedule manager's mutex.
    void removeChannelsPastCount(TQDevice* device);
    // The channels that show a virtual device's member channel leave the
    // tree; takes the record-schedule manager's mutex.
    void removeVirtualChannel(quint64 deviceId, quint64 virtualChID);

private:
    // The placed device leaves its group's rows; its channels are unhooked
    // first. The object is deleted after the views let go of it.
    void removeGroupDeviceRow(TQGroup* group, TQGroupDevice* device);
    // The channels leave their placed device's rows, one row each, and are
    // deleted after; ids of the channels removed.
    QList<int> removeChannelRows(TQGroupDevice* device, const QList<TQGroupChannel*>& channels);

    TQGroupsModel& m_model;
    const QList<TQGroup*>& m_groups;
};
