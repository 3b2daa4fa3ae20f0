/*
 * Deletes devices and member channels in a fixed order: database rows first, then what refers to
 * them in memory, a device itself last. If the rows cannot be deleted, nothing in memory is
 * touched and the device stays listed. Both list forms run deleteDeviceRows(),
 * releaseDeletedDevice() and removeDeletedDevice() for one device after another; the row form puts
 * its questions beforehand and logs out under the schedule mutex. A refresh is sent once, after
 * the whole list.
 */
#include "TQDeviceRemoval.h"

#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQDevicesModel.h"
#include "TQDevicesModelHooks.h"
#include "TQGroupsModel.h"
#include "TQVirtualChannel.h"
#include "TQVirtualChannelTable.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQSeam.h>

#include <QMutexLocker>

bool TQDeviceRemoval::deleteDeviceRows(TQDevice* device)
{
    TQAutoTransaction transaction;
    TQDeviceTable table;
    if (!table.deleteDevice(device))
        return false;
    if (device->IsVirtualDevice) {
        TQVirtualChannelTable members;
        members.deleteVirtualChannel(device);
    }
    // A failed commit also gives false, and the callers then skip the device with memory
    // unchanged.
    return transaction.commit();
}

void TQDeviceRemoval::releaseDeletedDevice(TQDevice* device, QMutex* logoutLock)
{
    TQSeam<TQDeviceSessionHooks>::each([device](TQDeviceSessionHooks& h) { h.processDelRealDev(device); });
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->UpdatecheckedChannelsFordelDevice(device);
    if (TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight())
        rights->deldevSRight(device);
    // Local recording takes the schedule mutex itself to take the channels
    // out of their strategies.
    TQSeam<TQDevicesModelHooks>::each([device](TQDevicesModelHooks& h) { h.stopLocalRecordingChannels(device); });
    {
        // A null lock makes the locker do nothing, which is what removeDevices() passes. The block
        // releases the mutex before the alarm cache hooks run.
        QMutexLocker lock(logoutLock);
        device->logout(true);
    }
    TQSeam<TQDevicesModelHooks>::each([device](TQDevicesModelHooks& h) { h.clearAlarmCache(device); });
}

void TQDeviceRemoval::removeDeletedDevice(TQDevice* device)
{
    // The placed devices go first: none may point at a deleted device.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->deleteTreeItemByDelRealDev(device);
    // Virtual devices can outlive the real device behind a member, so the pointer is nulled before
    // removeDevice() takes the device away.
    for (TQDevice* d : m_model.toDeviceList())
        if (d->IsVirtualDevice)
            for (TQVirtualChannel* member : d->GetVirtualChsList())
                if (member->RealDevice == device)
                    member->RealDevice = nullptr;
    m_model.removeDevice(device);
}

void TQDeviceRemoval::removeDevices(const QList<TQDevice*>& devices, bool emitRefresh)
{
    for (TQDevice* device : devices) {
        // The listing test comes first, so that no rows are deleted for a device the model does
        // not hold.
        if (!m_model.lists(device) || !deleteDeviceRows(device))
            continue;
        releaseDeletedDevice(device, nullptr);
        removeDeletedDevice(device);
    }
    if (emitRefresh)
        emit m_model.refresh(devices, TQDevicesModel::DevicesDeleted);
}

void TQDeviceRemoval::removeRows(const QList<QModelIndex>& rows)
{
    // Every question is put before anything is locked or written: while a
    // question waits, the session of a refused device takes the schedule
    // mutex, and the recording worker writes to the database.
    QList<TQDevice*> chosen;
    for (const QModelIndex& i : rows) {
        TQDevice* device = m_model.devFromIndex(i);
        // Several indexes can lead to one device; once chosen, it is neither asked about nor added
        // again.
        if (!device || !m_model.lists(device) || chosen.contains(device))
            continue;
        // Only a device in use raises the question, and a refusal leaves out that device alone.
        if (DevicesModelSeams::inUse(device) && !TQSeam<TQModelQuestion>::one().ask(LoadStringFromID(446)))
            continue;
        chosen.append(device);
    }
    for (TQDevice* device : std::as_const(chosen)) {
        // Tested again, since a device may have left the model while a later question was open.
        if (!m_model.lists(device) || !deleteDeviceRows(device))
            continue;
        // The recording worker reads the devices under the schedule mutex.
        releaseDeletedDevice(device, DevicesModelSeams::scheduleMutex());
        removeDeletedDevice(device);
    }
    emit m_model.refresh(chosen, TQDevicesModel::DevicesDeleted);
}

bool TQDeviceRemoval::removeMemberChannel(TQDevice* device, TQVirtualChannel* member)
{
    if (!device || !member || !m_model.lists(device))
        return false;
    {
        TQVirtualChannelTable table;
        // A failed delete returns before any hook or group is told.
        if (!table.deleteVirtualChannel(member))
            return false;
    }
    // The steps below go by this copy of the ID and do not touch member again.
    const qint64 m = member->ID;
    TQSeam<TQDevicesModelHooks>::each([m](TQDevicesModelHooks& h) { h.processDelVirtualChannel(m); });
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (groups)
        groups->updateVirtualChannelFordel(quint64(m));
    TQSeam<TQDevicesModelHooks>::each([m](TQDevicesModelHooks& h) { h.stopLocalRecordVirtualChannel(m); });
    device->logoutVirtualChannel(quint64(m), true);
    // The placed channels leave the tree last, after the recording and the channel's session have
    // been ended.
    if (groups)
        groups->deltreeItemByVirtualChannel(quint64(device->ID), quint64(m));
    return true;
}
