// The start-up's log-in, by one of four roads: the stored automatic login,
// the login dialog, the built-in super user of the editions that create one,
// or the creation of the first super user.
#pragma once

#include <functional>

class TQAppSettings;
class TQUsersModel;

class StartupLogin
{
public:
    enum Road { AutoLogin, LoginDialog, BuiltInSuper, FirstSuperUser };

    // The two dialogs, run modally by the road that needs them. The login
    // dialog answers its frame's result; the first-super-user dialog answers
    // true when it ended with result 1 and a result object.
    struct Dialogs
    {
        std::function<int()> login;
        std::function<bool()> firstSuperUser;
    };
    // The real dialogs in their frames (texts 884 and 885).
    static Dialogs realDialogs();

    StartupLogin(TQUsersModel& users, TQAppSettings& settings, Dialogs dialogs);

    // Runs the road; true when a user is logged in and the start-up goes on.
    bool run();
    // The road taken by the last run().
    Road road() const { return m_road; }

private:
    TQUsersModel& m_users;
    TQAppSettings& m_settings;
    Dialogs m_dialogs;
    Road m_road = AutoLogin;
};
