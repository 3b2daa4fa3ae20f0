// Gateway of TDeviceRight, the rights of users on devices.
#pragma once

#include "TQRightTable.h"

class TQDeviceRight;
class TQUser;

class TQDeviceRightTable : public TQRightTable
{
public:
    // The user's rows as new records owned by the caller, whatever the
    // user's type; empty on failure.
    QList<TQDeviceRight*> getDeviceRights(TQUser* user);
    // Stores each listed right of the user (the user's ID, not the record's
    // UserID): an existing row is updated and the user's direct children
    // narrowed to it; a missing row is inserted. One transaction.
    bool setDeviceRights(TQUser* user, QList<TQDeviceRight*> rights);
    bool setDeviceRights_internal(TQUser* user, QList<TQDeviceRight*> rights);
};
