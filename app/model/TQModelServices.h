// The data model's part of the service locator's seam: it makes the users,
// devices, LAN-search and group tree models and the current user's rights,
// and frees the current user's records. Added once by the start-up (and by
// tests that make these services through a locator).
#pragma once

#include <LocatorServices.h>

class TQModelServices : public LocatorServices
{
public:
    TQUsersModel* makeUsers(QObject* parent) override;
    TQDevicesModel* makeDevices(QObject* parent) override;
    TQOnlineDevicesModel* makeOnlineDevices(QObject* parent) override;
    TQGroupsModel* makeGroups(QObject* parent) override;
    TQCurUserRight* makeUserRight(TQUser* user) override;
    bool deleteUser(TQUser* user) override;
    bool deleteUserRight(TQCurUserRight* right) override;
    bool resetOnlineDevices(TQOnlineDevicesModel* model) override;
};
