/*
 * Chooses the log-in road from what is stored and runs it. An existing super user leads to the
 * automatic login or the login dialog; without one, the settings decide between creating the
 * built-in super user and asking for the first one. The dialogs come in as functions, so run()
 * does not depend on the real windows.
 */
#include "StartupLogin.h"

#include <BuiltInSuperUser.h>
#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TQAppSettings.h>
#include <TQLog.h>
#include <TQUser.h>
#include <TQUsersModel.h>
#include <Widget_Account_AddSupper.h>
#include <Widget_Account_Login.h>

#include <QDebug>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcStartup, "tq.startup", QtWarningMsg)

StartupLogin::Dialogs StartupLogin::realDialogs()
{
    Dialogs d;
    d.login = [] {
        auto* content = new Widget_Account_Login;
        Dialog_Base dialog(content, LoadStringFromID(884));
        dialog.raise();
        dialog.activateWindow();
        content->setDefaultFouce();
        dialog.setWindowStaysOnTopHint(true);
        qCInfo(lcStartup) << "login dialog";
        return dialog.exec();
    };
    d.firstSuperUser = [] {
        auto* content = new Widget_Account_AddSupper;
        Dialog_Base dialog(content, LoadStringFromID(885));
        dialog.raise();
        dialog.activateWindow();
        content->setDefaultFocus();
        dialog.setWindowStaysOnTopHint(true);
        qCInfo(lcStartup) << "first super user dialog";
        const int result = dialog.exec();
        return result == ResultAccepted && dialog.m_pResult != nullptr;
    };
    return d;
}

StartupLogin::StartupLogin(TQUsersModel& users, TQAppSettings& settings, Dialogs dialogs)
    : m_users(users)
    , m_settings(settings)
    , m_dialogs(std::move(dialogs))
{
}

bool StartupLogin::run()
{
    // Only its existence matters here; the unique_ptr frees the object when run() returns.
    const std::unique_ptr<TQUser> superUser(TQUsersModel::getSuperUser());
    if (superUser) {
        const QString name = m_settings.autoLoginUserName.value();
        // An empty name or a failed automatic login falls through to the dialog, so a stale stored
        // name does not end the start-up.
        if (!name.isEmpty() && m_users.autoLogin(name)) {
            m_road = AutoLogin;
            TQLog::UserLogin();
            return true;
        }
        m_road = LoginDialog;
        // An unset dialog function counts as a refusal, as on the last road.
        return m_dialogs.login && m_dialogs.login() == ResultAccepted;
    }

    if (m_settings.autoCreateSuper.value()) {
        m_road = BuiltInSuper;
        const QString password = BuiltInSuperUser::password(m_settings);
        auto* admin = new TQUser;
        admin->Name = BuiltInSuperUser::name();
        admin->Type = TQUser::SuperUser;
        admin->setPlainPassword(password);
        m_users.adduser(admin);
        // The user has to be added before this login, which uses the same plain password that was
        // set on it.
        return m_users.login(BuiltInSuperUser::name(), password);
    }

    m_road = FirstSuperUser;
    return m_dialogs.firstSuperUser && m_dialogs.firstSuperUser();
}
