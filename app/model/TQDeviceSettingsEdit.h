// The operator's settings applied to a listed device. New connection data
// end the device's session (asking first, while a channel is open) and start
// a new one; a name alone only renames, here and in the group tree. The row
// is stored first: a refused row changes nothing.
#pragma once

class TQDevice;
class TQDevicesModel;

class TQDeviceSettingsEdit
{
public:
    explicit TQDeviceSettingsEdit(TQDevicesModel& model) : m_model(model) {}

    // TQDevicesModel::modifyDevice.
    void apply(TQDevice& edited);

private:
    TQDevicesModel& m_model;
};
