// What the device message hub asks of the FTP firmware-upgrade window. A
// seam with one part (TQSeam<DevFtpUpgradeWindow>::one()); without it there
// is no such window.
#pragma once

class TQDevice;

class DevFtpUpgradeWindow
{
public:
    virtual ~DevFtpUpgradeWindow() = default;

    virtual bool hasFtpUpgradeWindow() { return false; }
    // Lists the device (creating the window at first use).
    virtual void addFtpDevice(TQDevice* device) {}
    virtual void instantFtpUpgrade() {}
    virtual bool updateFtpStatus(TQDevice* device, unsigned char status, unsigned char progress, bool remove)
    {
        return false;
    }
};
