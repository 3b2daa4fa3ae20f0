// The forced change of a device's factory password, as the device item asks
// for it before it opens the device's configuration. A seam with one part
// (TQSeam<DevicePasswordChange>::one()); the password dialog adds it.
// Without a part the change counts as refused.
#pragma once

#include <QString>

class TQDevice;

class DevicePasswordChange
{
public:
    virtual ~DevicePasswordChange() = default;

    // Runs the dialog for the device in a frame titled title. A copy of the
    // device carrying the new password, which the caller applies through
    // the devices model and frees; null when nothing was changed.
    virtual TQDevice* change(TQDevice* device, const QString& title) { return nullptr; }
};
