// Gateway of TChannelRight, the rights of users on group channels.
#pragma once

#include "TQRightTable.h"

class TQChannelRight;
class TQUser;

class TQChannelRightTable : public TQRightTable
{
public:
    // The user's rows as new records owned by the caller; empty on failure.
    QList<TQChannelRight*> getChannelRights(TQUser* user);
    // As TQDeviceRightTable::setDeviceRights, keyed by GroupChannelID.
    bool setChannelRights(TQUser* user, QList<TQChannelRight*> rights);
    bool setChannelRights_internal(TQUser* user, QList<TQChannelRight*> rights);
};
