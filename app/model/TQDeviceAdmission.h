// Adding devices to the devices model. The device table refuses a device
// whose key a row holds (a device ID when set, else a virtual device's
// name, else address and port); a stored device joins the list, its member
// channels and the logged-in administrator's right to it are stored with
// it, and a real one starts its login. A refused device stays with its
// caller, who still uses it.
#pragma once

#include <QList>

class TQDevice;
class TQDevicesModel;

class TQDeviceAdmission
{
public:
    explicit TQDeviceAdmission(TQDevicesModel& model) : m_model(model) {}

    // TQDevicesModel::addDevice: 0 added, -2 refused.
    int add(TQDevice* device, bool emitRefresh);
    // TQDevicesModel::addDevices: the rows in one transaction, one refresh
    // with those added.
    int addAll(const QList<TQDevice*>& devices, QList<int>* results);

private:
    // Stores and lists the devices, starting the login of the real ones;
    // one code per device as addAll gives them. No refresh.
    QList<int> store(const QList<TQDevice*>& devices);

    TQDevicesModel& m_model;
};
