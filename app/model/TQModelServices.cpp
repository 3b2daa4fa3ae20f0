/*
 * Creates the tree and table models and the user's rights object for the service locator, and
 * deletes the records it hands back. Models belong to the parent passed in.
 */
#include "TQModelServices.h"
#include "TQCurUserRight.h"
#include "TQDevicesModel.h"
#include "TQGroupsModel.h"
#include "TQOnlineDevicesModel.h"
#include "TQUser.h"
#include "TQUsersModel.h"

TQUsersModel* TQModelServices::makeUsers(QObject* parent)
{
    return new TQUsersModel(parent);
}

TQDevicesModel* TQModelServices::makeDevices(QObject* parent)
{
    return new TQDevicesModel(parent);
}

TQOnlineDevicesModel* TQModelServices::makeOnlineDevices(QObject* parent)
{
    return new TQOnlineDevicesModel(parent);
}

TQGroupsModel* TQModelServices::makeGroups(QObject* parent)
{
    return new TQGroupsModel(parent);
}

TQCurUserRight* TQModelServices::makeUserRight(TQUser* user)
{
    // Made without a parent, so it lives until deleteUserRight() or another explicit delete.
    return new TQCurUserRight(user, nullptr);
}

bool TQModelServices::deleteUser(TQUser* user)
{
    // The user must not be null; it is detached from its parent before deletion.
    user->setParent(nullptr);
    delete user;
    return true;
}

bool TQModelServices::deleteUserRight(TQCurUserRight* right)
{
    right->setParent(nullptr);
    delete right;
    return true;
}

bool TQModelServices::resetOnlineDevices(TQOnlineDevicesModel* model)
{
    // Only reloads the column titles; the rows found so far stay.
    model->init();
    return true;
}
