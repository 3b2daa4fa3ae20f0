// Fixture of the log tests: a real database file in a temporary folder used
// as the application's own, the English texts, a fixed clock, and the users,
// groups, group devices and channels that log rows refer to.
#pragma once

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQClock.h>
#include <TQLogCurrentUser.h>
#include <TQSeam.h>

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// Users: 1 super user; 2 administrator made by 1; 3 operator made by 2;
// 4 operator made by 1; 5 operator made by 3 (two levels below 2).
// Groups 1 "Lobby" and 2 "Yard"; group devices 10 "NVR-A" and 11 "NVR-B"
// in group 1, 20 "Gate" in group 2; channels 100 "Cam 1" and 101 "Cam 2"
// of 10, 110 "Hall" of 11, 200 "Door" of 20.
inline const char* const kPlaces[] = {
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(1, 'admin', 0, NULL)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(2, 'manager', 1, 1)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(3, 'clerk', 2, 2)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(4, 'guard', 2, 1)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(5, 'trainee', 2, 3)",
    "INSERT INTO TGroup(ID, Name, OrderNum) VALUES(1, 'Lobby', 0)",
    "INSERT INTO TGroup(ID, Name, OrderNum) VALUES(2, 'Yard', 1)",
    "INSERT INTO TDevice(ID, Name) VALUES(1, 'recorder')",
    "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID) VALUES(10, 'NVR-A', 1, 1)",
    "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID) VALUES(11, 'NVR-B', 1, 1)",
    "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID) VALUES(20, 'Gate', 1, 2)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(100, 'Cam 1', 10, 0)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(101, 'Cam 2', 10, 1)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(110, 'Hall', 11, 0)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(200, 'Door', 20, 0)",
};

class FixedClock : public TQClock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at;
};

// The logged-in user the logs see; nobody until set.
class FixedLogUser : public TQLogCurrentUser::Source
{
public:
    TQLogCurrentUser current() const override { return user; }
    TQLogCurrentUser user;
};

class LogTestDb
{
public:
    LogTestDb()
        : m_dir(std::make_unique<QTemporaryDir>())
    {
        *GlobalArg::settingConfigPath() = m_dir->filePath(QStringLiteral("tqcms.ini"));
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        clock.at = QDateTime(QDate(2026, 3, 20), QTime(10, 0, 5));
        setCurrentUser(1, true);
    }

    ~LogTestDb() { TQSeam<TQLogCurrentUser::Source>::remove(m_otherUser); }

    static void setCurrentUser(qint64 id, bool superUser) { s_user.user = TQLogCurrentUser{id, superUser}; }
    // The logs see the user that source names instead of the fixture's own
    // (the program's: the service locator's current user).
    void useUserSource(TQLogCurrentUser::Source* source)
    {
        TQSeam<TQLogCurrentUser::Source>::remove(&s_user);
        TQSeam<TQLogCurrentUser::Source>::add(source);
        m_otherUser = source;
    }
    // Nobody is logged in.
    static void clearCurrentUser() { s_user.user = TQLogCurrentUser(); }

    // Runs statements on a connection of the fixture's own, on any thread.
    bool exec(const QStringList& statements) const
    {
        bool ok = true;
        withConnection([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            for (const QString& s : statements)
                ok = q.exec(s) && ok;
        });
        return ok;
    }

    bool addPlaces() const
    {
        QStringList s;
        for (const char* sql : kPlaces)
            s << QString::fromLatin1(sql);
        return exec(s);
    }

    // Every row of a SELECT, each as its column values.
    QList<QVariantList> rows(const QString& sql) const
    {
        QList<QVariantList> out;
        withConnection([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                return;
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                out << row;
            }
        });
        return out;
    }

    // The first column of every row of a SELECT.
    QVariantList column(const QString& sql) const
    {
        QVariantList out;
        for (const QVariantList& r : rows(sql))
            out << r.value(0);
        return out;
    }

    QString dbPath() const { return TQDataBase::databasePath(); }

    FixedClock clock;

private:
    inline static FixedLogUser s_user;
    TQSeamPart<TQClock> m_clockPart{&clock};
    TQSeamPart<TQLogCurrentUser::Source> m_userPart{&s_user};
    TQLogCurrentUser::Source* m_otherUser = nullptr;

    template <class F>
    void withConnection(F f) const
    {
        static QAtomicInteger<int> counter;
        const QString name = QStringLiteral("fixture-%1").arg(++counter);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath());
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open())
                f(db);
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};
