// One stored device: a row of TDevice held in memory. The device's network
// session (login, status, login reply, alarms, virtual member channels,
// analysis data) is built on this record.
#pragma once

#include "TQModel_Base.h"

#include <QString>

class TQDevice : public TQModel_Base
{
    Q_OBJECT
public:
    explicit TQDevice(TQModel_Base* parent = nullptr);
    // A device with the defaults of the constructor (no parent), then
    // InitDevice(other).
    TQDevice(const TQDevice& other);
    ~TQDevice() override;

    TQDevice& operator=(const TQDevice& other);
    // Copies the stored fields and the in-memory fields below from another
    // device; the row id is copied too.
    void InitDevice(const TQDevice& other);

    // Emits destroyedRequest(this); the devices model calls it before it
    // deletes the device so that views drop their pointers.
    void emitDestroyedSingal();

    // Stored fields (ID, the row id, is the base's: -1 until stored).
    QString Name;
    QString Address;      // IP address or host name, or the ID for ID-based ID types
    QString DeviceID;     // device ID text kept with the row; its duplicate key when set
    int IDType = 0;       // how Address is reached
    quint16 Port = 0;
    QString User;
    QString Password;     // plain in memory only; encrypted in the table
    quint32 ChannelNum = 0;
    int FactoryType = 0;  // adapter kind: 0 this system's device protocol, 1 the second family
    bool IsVirtualDevice = false;

    // Kept in memory only.
    QString SearchText;         // text of the LAN-search reply the device was built from
    QString IDServer;           // dynamic-DNS server of an ID type 1 device
    int VirtualCapacity = 64;   // most member channels of a virtual device
    bool VirtualDelFlag = false;     // virtual-device editor: delete this device
    bool VirtualNameChanged = false; // virtual-device editor: the name was changed
    QString VirtualPendingName;      // virtual-device editor: the new name
};
