/*
 * Writes new devices to the device table first and lists in the model only those the table
 * accepted, after giving each its member channels, administrator right and log entry where these
 * apply. Both entry points go through store(), which returns one code per device in the caller's
 * order: 0 stored, -1 duplicate, -2 null or otherwise refused. The refresh signal is left to them,
 * so a batch causes one.
 */
#include "TQDeviceAdmission.h"

#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceRight.h"
#include "TQDeviceTable.h"
#include "TQDevicesModel.h"
#include "TQUser.h"
#include "TQVirtualChannelTable.h"

#include <Model_ServiceLocator.h>
#include <TQLog.h>

#include <TQLogging.h>
#include <QDebug>

QList<int> TQDeviceAdmission::store(const QList<TQDevice*>& devices)
{
    // The table refuses a device whose key a row holds: the rows are the
    // listed devices.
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
    // k counts only the non-null devices, because the table never saw the null ones. For {A, null,
    // B} with B a duplicate, i = 2 reads stored[1] and the results are {0, -2, -1}.
    for (int i = 0, k = 0; i < devices.size(); ++i) {
        if (!devices.at(i))
            continue;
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
        TQLog::AddDeviceOperation(device->Name);
    }
    // Listed last, when rights and member channels are already in place for whatever reacts to the
    // new rows.
    m_model.appendDevices(added);
    return results;
}

int TQDeviceAdmission::add(TQDevice* device, bool emitRefresh)
{
    if (!device || store({device}).constFirst() != 0)
        return TQDevicesModel::DevicesChanged;
    if (emitRefresh)
        emit m_model.refresh(QList<TQDevice*>{device}, TQDevicesModel::DevicesChanged);
    return 0;
}

int TQDeviceAdmission::addAll(const QList<TQDevice*>& devices, QList<int>* results)
{
    const QList<int> outcome = store(devices);
    QList<TQDevice*> added;
    for (int i = 0; i < devices.size(); ++i)
        if (outcome.at(i) == 0)
            added.append(devices.at(i));
    // Filled in before the early return, so the caller learns each code even when nothing was
    // added.
    if (results)
        *results = outcome;
    if (added.isEmpty())
        return TQDevicesModel::DevicesChanged;
    emit m_model.refresh(added, TQDevicesModel::DevicesChanged);
    return 0;
}
