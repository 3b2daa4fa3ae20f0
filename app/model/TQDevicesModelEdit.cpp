// Adding, changing and deleting devices. Every device that goes takes along
// what hangs on it: its rows (in one transaction, memory changed only once
// committed), its placed devices and channels in the group tree, the
// playback selection, the logged-in user's rights, its recordings, alarm
// linkage and cached alarms, and its session.
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceRight.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQDevicesModel.h"
#include "TQDevicesModelHooks.h"
#include "TQGroupsModel.h"
#include "TQUser.h"
#include "TQVirtualChannel.h"
#include "TQVirtualChannelTable.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <TQLogging.h>
#include <QDebug>
#include <QMutexLocker>

namespace {

using SessionHooks = TQSeam<TQDeviceSessionHooks>;
using ModelHooks = TQSeam<TQDevicesModelHooks>;

QMutex* scheduleMutex()
{
    return SessionHooks::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}

bool inUse(TQDevice* device)
{
    return ModelHooks::first([device](TQDevicesModelHooks& h) { return h.realDevIsInUse(device); });
}

} // namespace

QList<int> TQDevicesModel::store(const QList<TQDevice*>& devices)
{
    // The table refuses a device whose key a row holds (a device ID when
    // set, else a virtual device's name, else address and port): the rows
    // are the listed devices.
    QList<TQDevice*> candidates;
    for (TQDevice* d : devices)
        if (d)
            candidates.append(d);
    QList<int> stored;
    {
        TQDeviceTable table;
        stored = table.addDevices(candidates);
    }
    QList<int> results(devices.size(), -2);
    QList<TQDevice*> added;
    for (int i = 0, k = 0; i < devices.size(); ++i) {
        if (!devices.at(i))
            continue;
        // A refused device stays with its caller, who still uses it.
        switch (stored.at(k++)) {
        case TQDeviceTable::Stored:
            results[i] = 0;
            added.append(devices.at(i));
            break;
        case TQDeviceTable::Duplicate:
            qCDebug(lcModel) << "device is exist!";
            results[i] = -1;
            break;
        default:
            break;
        }
    }
    if (added.isEmpty())
        return results;
    const TQUser* user = Model_ServiceLocator::getCurUser();
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    for (TQDevice* device : std::as_const(added)) {
        if (device->IsVirtualDevice) {
            device->UpdateVirtualChID();
            TQVirtualChannelTable members;
            members.addVirtualChannel(device);
        }
        if (user && rights && user->Type == TQUser::Administrator) {
            // The database grants administrators the device by trigger; the
            // logged-in one holds it in memory at once.
            auto* right = new TQDeviceRight(nullptr);
            right->initSuperRight(user->ID, device->ID);
            rights->getdevSRight().append(right);
        }
        TQLog::AddDeviceOperation();
    }
    const int row = int(m_deviceList.size());
    beginInsertRows(QModelIndex(), row, row + int(added.size()) - 1);
    for (TQDevice* device : std::as_const(added)) {
        m_rows.insert(device, int(m_deviceList.size()));
        m_deviceList.append(device);
    }
    endInsertRows();
    for (TQDevice* device : std::as_const(added)) {
        if (device->IsVirtualDevice)
            continue;
        connect(device, &TQDevice::updataChannelNum, this, &TQDevicesModel::updateChannelNumRes,
                Qt::UniqueConnection);
        device->login();
    }
    return results;
}

int TQDevicesModel::addDevice(TQDevice* device, bool emitRefresh)
{
    if (!device || store({device}).constFirst() != 0)
        return DevicesChanged;
    if (emitRefresh)
        emit refresh(QList<TQDevice*>{device}, DevicesChanged);
    return 0;
}

int TQDevicesModel::addDevices(QList<TQDevice*> devices, QList<int>* results)
{
    const QList<int> outcome = store(devices);
    QList<TQDevice*> added;
    for (int i = 0; i < devices.size(); ++i)
        if (outcome.at(i) == 0)
            added.append(devices.at(i));
    if (results)
        *results = outcome;
    if (added.isEmpty())
        return DevicesChanged;
    emit refresh(added, DevicesChanged);
    return 0;
}

void TQDevicesModel::modifyDevice(TQDevice& edited)
{
    TQDevice* s = getDevice(edited.ID);
    if (!s)
        return;
    const bool sameConnection = !edited.DeviceID.isEmpty()
                                    ? s->DeviceID == edited.DeviceID
                                    : s->Address == edited.Address && s->Port == edited.Port
                                          && s->User == edited.User && s->Password == edited.Password;
    if (sameConnection) {
        if (s->Name == edited.Name)
            return;
        TQDeviceTable table;
        if (table.modifyDeviceName(s, edited.Name) != 0) {
            qWarning() << "device" << s->ID << "keeps its name: the row could not be stored";
            return;
        }
        s->Name = edited.Name;
        TQLog::ModifyDeviceOperation();
    } else {
        // The count is learned from the device, never entered.
        edited.ChannelNum = s->ChannelNum;
        if (inUse(s) && !TQSeam<TQModelQuestion>::one().ask(LoadStringFromID(445))) {
            if (edited.m_passwordState == 3) {
                // A forced password change: the device already has the new
                // password, so it is kept although the session goes on.
                s->Password = edited.Password;
                s->m_passwordState = edited.m_passwordState;
                TQDeviceTable table;
                table.modifyDevice(s);
            }
            return;
        }
        {
            TQDeviceTable table;
            if (table.modifyDevice(&edited) != TQDeviceTable::Stored) {
                qWarning() << "device" << s->ID << "keeps its settings: the row could not be stored";
                return;
            }
        }
        emit modifyDev();
        SessionHooks::each([s](TQDeviceSessionHooks& h) {
            h.processDelRealDev(s);
            h.stopLocalRecordingChannelsForModDev(s);
        });
        {
            QMutexLocker lock(scheduleMutex());
            s->logout(false);
            edited.setDevStatus(TQDevice::DEV_OFFLINE);
        }
        *s = edited;
        s->m_passwordState = edited.m_passwordState;
        s->ClearConnectAndFlag();
        TQLog::ModifyDeviceOperation();
    }
    const int row = rowOf(s);
    emit dataChanged(index(row, StatusColumn), index(row, ChannelColumn));
    if (!sameConnection && s->devStatus() != TQDevice::DEV_ONLINE)
        s->login();
    emit refresh(QList<TQDevice*>{s}, DevicesChanged);
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->ModifyDeviceName(s->ID, edited.Name);
}

bool TQDevicesModel::deleteDeviceRows(TQDevice* device)
{
    TQAutoTransaction transaction;
    TQDeviceTable table;
    if (!table.deleteDevice(device))
        return false;
    if (device->IsVirtualDevice) {
        TQVirtualChannelTable members;
        members.deleteVirtualChannel(device);
    }
    return transaction.commit();
}

void TQDevicesModel::releaseDeletedDevice(TQDevice* device, QMutex* logoutLock)
{
    SessionHooks::each([device](TQDeviceSessionHooks& h) { h.processDelRealDev(device); });
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->UpdatecheckedChannelsFordelDevice(device);
    if (TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight())
        rights->deldevSRight(device);
    // Local recording takes the schedule mutex itself to take the channels
    // out of their strategies.
    ModelHooks::each([device](TQDevicesModelHooks& h) { h.stopLocalRecordingChannels(device); });
    {
        QMutexLocker lock(logoutLock);
        device->logout(true);
    }
    ModelHooks::each([device](TQDevicesModelHooks& h) { h.clearAlarmCache(device); });
}

void TQDevicesModel::removeDeletedDevice(TQDevice* device)
{
    // The placed devices go first: none may point at a deleted device.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->deleteTreeItemByDelRealDev(device);
    for (TQDevice* d : std::as_const(m_deviceList))
        if (d->IsVirtualDevice)
            for (TQVirtualChannel* member : d->GetVirtualChsList())
                if (member->RealDevice == device)
                    member->RealDevice = nullptr;
    const int row = rowOf(device);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_deviceList.removeAt(row);
    m_rowsStale = true;
    endRemoveRows();
    device->setParent(nullptr);
    device->emitDestroyedSingal();
    delete device;
}

void TQDevicesModel::deleteDevices(const QList<TQDevice*>& devices, bool emitRefresh)
{
    for (TQDevice* device : devices) {
        if (!m_deviceList.contains(device) || !deleteDeviceRows(device))
            continue;
        releaseDeletedDevice(device, nullptr);
        removeDeletedDevice(device);
    }
    if (emitRefresh)
        emit refresh(devices, DevicesDeleted);
}

void TQDevicesModel::deleteDevices(const QList<QModelIndex>& rows)
{
    // Every question is put before anything is locked or written: while a
    // question waits, the session of a refused device takes the schedule
    // mutex, and the recording worker writes to the database.
    QList<TQDevice*> chosen;
    for (const QModelIndex& i : rows) {
        TQDevice* device = devFromIndex(i);
        if (!device || !m_deviceList.contains(device) || chosen.contains(device))
            continue;
        if (inUse(device) && !TQSeam<TQModelQuestion>::one().ask(LoadStringFromID(446)))
            continue;
        chosen.append(device);
    }
    for (TQDevice* device : std::as_const(chosen)) {
        if (!m_deviceList.contains(device) || !deleteDeviceRows(device))
            continue;
        // The recording worker reads the devices under the schedule mutex.
        releaseDeletedDevice(device, scheduleMutex());
        removeDeletedDevice(device);
    }
    emit refresh(chosen, DevicesDeleted);
}

bool TQDevicesModel::deleteVirtualChannels(TQDevice* device, TQVirtualChannel* member)
{
    if (!device || !member || !m_deviceList.contains(device))
        return false;
    {
        TQVirtualChannelTable table;
        if (!table.deleteVirtualChannel(member))
            return false;
    }
    const qint64 m = member->ID;
    ModelHooks::each([m](TQDevicesModelHooks& h) { h.processDelVirtualChannel(m); });
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (groups)
        groups->updateVirtualChannelFordel(quint64(m));
    ModelHooks::each([m](TQDevicesModelHooks& h) { h.stopLocalRecordVirtualChannel(m); });
    device->logoutVirtualChannel(quint64(m), true);
    if (groups)
        groups->deltreeItemByVirtualChannel(quint64(device->ID), quint64(m));
    return true;
}
