// Fixture of the log page tests: the log tests' database file with its
// users, groups, group devices and channels, a service locator holding the
// users model and the group tree read from it, the log rows stamped with
// the locator's current user, and a login by name.
#pragma once

#include "LogTestDb.h"

#include <Model_ServiceLocator.h>
#include <TQAutoLoginToken.h>
#include <TQGroupsModel.h>
#include <TQUser.h>
#include <TQLogUserSource.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQSecretBox.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>
#include <Widget_Popup.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

class LogPageEnv
{
public:
    LogPageEnv()
    {
        const bool placed = db.addPlaces();
        Q_ASSERT(placed);
        Q_UNUSED(placed);
        db.useUserSource(&logUser);
        locator = std::make_unique<Model_ServiceLocator>();
        locator->init();
        locator->createServices();
    }

    ~LogPageEnv()
    {
        locator.reset();
    }

    static TQUsersModel* users() { return Model_ServiceLocator::getUsers(); }

    // Logs the named user in without a password, as a start with "Log in
    // automatically" does: with the user's token.
    static bool login(const QString& name)
    {
        static QTemporaryDir keys;
        TQSecretBox::setKeyFolder(keys.path());
        const std::unique_ptr<TQUser> user(TQUserTable().getUser(name));
        return user && TQAutoLoginToken::issue(user->ID) && users()->autoLogin(name);
    }

    // Gives a user the log right (the super user always has it).
    bool grantLogRight(qint64 userId) const
    {
        return db.exec({QStringLiteral("UPDATE TUser SET LogOP = 1 WHERE ID = %1").arg(userId)});
    }

    // The texts of the toasts on screen.
    static QStringList toasts()
    {
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<Widget_Popup*>(w); toast && toast->isVisible())
                out << toast->text();
        return out;
    }

    // The users model and the group tree, without the devices models: no
    // device of the fixture is to connect.
    struct UsersAndTree : TQModelServices
    {
        TQDevicesModel* makeDevices(QObject*) override { return nullptr; }
        TQOnlineDevicesModel* makeOnlineDevices(QObject*) override { return nullptr; }
    };

    LogTestDb db;
    TQLogUserSource logUser;
    UsersAndTree model;
    TQSeamPart<LocatorServices> modelPart{&model};
    std::unique_ptr<Model_ServiceLocator> locator;
};
