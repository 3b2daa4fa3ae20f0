// Fixture of the user dialog and user page tests: a database file holding
// a super user, an administrator it made and an operator the administrator
// made, three devices placed in two groups, and the administrator's rights
// on some of them; a service locator with the users, devices and group tree
// models read from it, the devices on a fake adapter.
//
//   Group "G1": "D1" (channels D1-1, D1-2), "D2" (channels D2-1, D2-2)
//   Group "G2": "D3" (channel D3-1)
//   "admin": live view and playback on D1-1, live view on D1-2, nothing
//            stored for D2 and D3; device configuration on D1; the log right.
//   "oper":  made by "admin": live view and playback on D1-1.
#pragma once

#include "GroupTreeFixture.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <TQChannelRight.h>
#include <TQChannelRightTable.h>
#include <TQDeviceRight.h>
#include <TQDeviceRightTable.h>
#include <TQLogWriter.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQSecretBox.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>

#include <QTemporaryDir>

#include <QMap>

#include <memory>

struct UserRightsEdition
{
    bool twoLevel = false;
    bool vupo = false;
};

class UserRightsEnv
{
public:
    using Edition = UserRightsEdition;

    explicit UserRightsEnv(Edition edition = Edition())
        : m_db((settingsHome(), std::make_unique<ModelTestDb>()))
    {
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        TQAppSettings* settings = Model_ServiceLocator::getSettings();
        settings->twoLevelPermission.setValue(edition.twoLevel);
        settings->bool_support_company_VUPO = edition.vupo;
        TQLogWriter::instance()->flushAndStop();

        const qint64 g1 = treefix::storeGroup(QStringLiteral("G1"), 0);
        const qint64 g2 = treefix::storeGroup(QStringLiteral("G2"), 1);
        for (int d = 1; d <= 3; ++d) {
            const QString name = QStringLiteral("D%1").arg(d);
            deviceIds[name] = treefix::storeDevice(name, QStringLiteral("127.0.0.1"), 6000 + d, 2);
            treefix::placeDevice(name, deviceIds[name], d == 3 ? g2 : g1, ushort(d), d == 3 ? 1 : 2);
        }
        // The users after the devices and channels: the schema grants every
        // administrator all rights on those added after it.
        superId = addUser(QStringLiteral("super"), QStringLiteral("super-pass"), TQUser::SuperUser, -1);
        adminId = addUser(QStringLiteral("admin"), QStringLiteral("admin-pass"), TQUser::Administrator, superId);
        operId = addUser(QStringLiteral("oper"), QStringLiteral("oper-pass"), TQUser::Operator, adminId);
        RawSql sql;
        sql.run(QStringLiteral("SELECT ID, Name FROM TGroupChannel"));
        while (sql.query().next())
            channelIds[sql.query().value(1).toString()] = sql.query().value(0).toLongLong();

        setChannelRight(adminId, QStringLiteral("D1-1"), {true, false, false, false, true});
        setChannelRight(adminId, QStringLiteral("D1-2"), {true});
        setChannelRight(operId, QStringLiteral("D1-1"), {true, false, false, false, true});
        setDeviceRight(adminId, QStringLiteral("D1"), true, false);
        sql.exec(QStringLiteral("UPDATE TUser SET LogOP = 1 WHERE ID = ?"), {adminId});

        m_locator = std::make_unique<Model_ServiceLocator>();
        m_locator->init();
        m_locator->createServices();
    }

    ~UserRightsEnv()
    {
        m_locator.reset();
        Model_ServiceLocator::getSettings()->twoLevelPermission.setValue(false);
        Model_ServiceLocator::getSettings()->bool_support_company_VUPO = false;
    }

    static TQUsersModel* users() { return Model_ServiceLocator::getUsers(); }
    // Logs in without a password, as a start with "Log in automatically"
    // does: with the user's token.
    static bool login(const QString& name)
    {
        static QTemporaryDir keys;
        TQSecretBox::setKeyFolder(keys.path());
        const std::unique_ptr<TQUser> user(TQUserTable().getUser(name));
        return user && TQAutoLoginToken::issue(user->ID) && users()->autoLogin(name);
    }

    static qint64 addUser(const QString& name, const QString& password, int type, qint64 parent)
    {
        TQUser u;
        u.Name = name;
        u.setPlainPassword(password);
        u.Type = quint8(type);
        u.ParentUserID = parent;
        TQUserTable table;
        return table.addUser(&u) == TQUserTable::Inserted ? u.ID : -1;
    }

    // Flags in the column order LiveView, PTZControl, Capture, Record,
    // Playback, DownloadRecord, RemoteRecord, LocalPlayBack; missing ones off.
    void setChannelRight(qint64 userId, const QString& channel, const QList<bool>& flags)
    {
        TQUser u;
        u.ID = userId;
        TQChannelRight r;
        r.UserID = userId;
        r.GroupChannelID = channelIds.value(channel);
        bool* f[] = {&r.LiveView, &r.PTZControl, &r.Capture, &r.Record,
                     &r.Playback, &r.DownloadRecord, &r.RemoteRecord, &r.LocalPlayBack};
        for (int i = 0; i < 8; ++i)
            *f[i] = flags.value(i);
        TQChannelRightTable table;
        table.setChannelRights(&u, {&r});
    }

    void setDeviceRight(qint64 userId, const QString& device, bool config, bool talk)
    {
        TQUser u;
        u.ID = userId;
        TQDeviceRight r;
        r.UserID = userId;
        r.DeviceID = deviceIds.value(device);
        r.DeviceConfig = config;
        r.Dualtalk = talk;
        TQDeviceRightTable table;
        table.setDeviceRights(&u, {&r});
    }

    // The stored channel rights of a user by channel name, each as the
    // eight flags "LiveView,PTZControl,...": "10001000".
    QMap<QString, QString> channelRights(qint64 userId) const
    {
        QMap<QString, QString> out;
        RawSql sql;
        sql.run(QStringLiteral("SELECT c.Name, r.LiveView, r.PTZControl, r.Capture, r.Record, r.Playback, "
                               "r.DownloadRecord, r.RemoteRecord, r.LocalPlayBack FROM TChannelRight r "
                               "JOIN TGroupChannel c ON c.ID = r.GroupChannelID WHERE r.UserID = ?"),
                {userId});
        while (sql.query().next()) {
            QString flags;
            for (int i = 1; i <= 8; ++i)
                flags += sql.query().value(i).toInt() ? QLatin1Char('1') : QLatin1Char('0');
            out.insert(sql.query().value(0).toString(), flags);
        }
        return out;
    }

    QMap<QString, QString> deviceRights(qint64 userId) const
    {
        QMap<QString, QString> out;
        RawSql sql;
        sql.run(QStringLiteral("SELECT d.Name, r.DeviceConfig, r.Dualtalk FROM TDeviceRight r "
                               "JOIN TDevice d ON d.ID = r.DeviceID WHERE r.UserID = ?"),
                {userId});
        while (sql.query().next())
            out.insert(sql.query().value(0).toString(),
                       QString::number(sql.query().value(1).toInt()) + QString::number(sql.query().value(2).toInt()));
        return out;
    }

    static qint64 userId(const QString& name)
    {
        std::unique_ptr<TQUser> u(TQUserTable().getUser(name));
        return u ? u->ID : -1;
    }

    QVariant scalar(const QString& sql) const { return m_db->scalar(sql); }
    // The devices' fake adapter: what their sessions asked of it.
    FakeDeviceAdapter& adapter() { return m_adapter; }

    qint64 superId = -1;
    qint64 adminId = -1;
    qint64 operId = -1;
    QMap<QString, qint64> deviceIds;
    QMap<QString, qint64> channelIds;

private:
    // The process's settings file stays where the first fixture put it, so
    // it outlives each test function's database.
    static void settingsHome()
    {
        static ModelTestDb first;
    }

    std::unique_ptr<ModelTestDb> m_db;
    FakeDeviceAdapter m_adapter;
    TQSeamPart<TQDeviceAdapter> m_adapterPart{&m_adapter};
    TQModelServices m_model;
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    std::unique_ptr<Model_ServiceLocator> m_locator;
};
