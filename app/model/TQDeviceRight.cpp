/*
 * Copies and fills the plain fields of a user's rights on a device; both copy constructors end in
 * operator=, so a new field has to be added there.
 */
#include "TQDeviceRight.h"

TQDeviceRight::TQDeviceRight(QObject* parent)
    : QObject(parent)
{
}

TQDeviceRight::TQDeviceRight(const TQDeviceRight& other)
    : TQDeviceRight(other, nullptr)
{
}

TQDeviceRight::TQDeviceRight(const TQDeviceRight& other, QObject* parent)
    : QObject(parent)
{
    *this = other;
}

// The QObject part, such as parent and connections, stays as it is.
TQDeviceRight& TQDeviceRight::operator=(const TQDeviceRight& o)
{
    UserID = o.UserID;
    DeviceID = o.DeviceID;
    DeviceConfig = o.DeviceConfig;
    Dualtalk = o.Dualtalk;
    return *this;
}

void TQDeviceRight::initSuperRight(qint64 userID, qint64 deviceID)
{
    UserID = userID;
    DeviceID = deviceID;
    DeviceConfig = Dualtalk = true;
}

void TQDeviceRight::initDefaultRight(qint64 userID, qint64 deviceID)
{
    UserID = userID;
    DeviceID = deviceID;
    DeviceConfig = Dualtalk = false;
}
