// Adding devices the LAN search found, as the device list page and the
// import page both do: one device through the add dialog with its address
// and port locked, several with one shared user name and password, each
// named address:port. The found devices stay the search's; the copies the
// devices model refuses are freed here.
#pragma once

#include <QList>
#include <QString>

class TQDevice;

struct FoundDevicesAdd
{
    // The add dialog's frame title.
    QString title;
    // 0: reach the devices by the ID of their search answer where it is long
    // enough (10 characters for one device, 11 for several: devices in the
    // field rely on both); any other value: by their address.
    int loginKind = 1;
    // One device: it takes over the settings of the dialog's device object
    // (its address and ID type) before the form's name and account.
    bool takeDialogDevice = false;
    // Several devices: the dialog's factory box shows no choice.
    bool anyFactory = false;

    void run(const QList<TQDevice*>& found) const;
};
