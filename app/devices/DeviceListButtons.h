// Which buttons of the device list page work for a selection: a rule with
// its inputs passed in, so a table of cases checks it without a window.
#pragma once

struct DeviceListButtons
{
    bool modify = false;
    bool remove = false;
    bool remote = false;

    // rows: selected rows; current: the device of the current row is known;
    // devOp: the user may add, change and delete devices; configRight: the
    // user may configure that device; online: that device is online.
    static DeviceListButtons forSelection(int rows, bool current, bool devOp, bool configRight, bool online)
    {
        DeviceListButtons b;
        if (rows == 1) {
            b.modify = b.remove = true;
            b.remote = current && configRight && online;
        } else {
            b.remove = rows > 0;
        }
        if (!devOp)
            b.modify = b.remove = false;
        return b;
    }
};
