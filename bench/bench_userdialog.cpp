// The user dialog at scale, side by side with references in one run: a
// database of D devices in G groups with C channels each (default 500
// devices in 10 groups, 32 channels: 16,000 channels), an administrator
// holding a right row on every channel and device.
//
// 1. Opening the add dialog as the administrator (the tree of every
//    channel, the device list and every right record read and paired)
//    against a bare QTreeWidget filled with the same checkable items and
//    expanded. Target: at most 2x.
// 2. Save of a new user with a right row per channel and device, against
//    SQLite's statements in this process making the same row writes (the
//    user, its base rights, then per channel and device a look-up and an
//    insert, each statement prepared once and its values bound by type) in
//    the same transactions. Target: at most 1.5x, the time of hashing the
//    password (a slow salted hash, measured on its own) left out. The
//    sqlite3 CLI running the same writes is shown beside. Each Save is
//    checked afterwards: the user stored with a right row on every channel
//    and device.
// The sides take turns, R rounds; each target is judged on the median of the
// rounds' ratios (inside the noise where their spread covers it).
//
//   bench_userdialog [--dir DIR] [--devices D] [--groups G] [--channels C] [--runs N]
#include "GroupTreeFill.h"
#include "Rounds.h"

#include "ui_Widget_Account_Add.h"

#include <GlobalArg.h>
#include <TQAutoLoginToken.h>
#include <Model_ServiceLocator.h>
#include <TQDataBase.h>
#include <TQDeviceAdapter.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQModelServices.h>
#include <TQPasswordHash.h>
#include <TQSeam.h>
#include <TQSecretBox.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>
#include <Widget_Account_Add.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The super user and the administrator, stored before the devices so that
// the schema grants the administrator every channel and device.
bool addUsers(const QString& path)
{
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-users"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.prepare(QStringLiteral("INSERT INTO TUser(ID, Name, Password, Type, ParentUserID, LoginTimes, "
                                            "LastLoginTime, LogOP, EmapOP, AlarmConfig) VALUES(?, ?, ?, ?, ?, 1, '', 1, 1, 1)"));
        for (int id : {1, 2}) {
            q.addBindValue(id);
            q.addBindValue(id == 1 ? QStringLiteral("super") : QStringLiteral("admin"));
            q.addBindValue(TQPasswordHash::hash(QStringLiteral("bench-pass")));
            q.addBindValue(id == 1 ? 0 : 1);
            q.addBindValue(id == 1 ? QVariant() : QVariant(1));
            ok = ok && q.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-users"));
    return ok;
}

// The same writes as a Save of a new user, for the CLI.
QString saveScript(qint64 userId, int devices, int channelRows)
{
    // The program's own writers (log rows) may hold the file for a moment.
    QString sql = QStringLiteral(".timeout 10000\nBEGIN;\n");
    sql += QStringLiteral("INSERT INTO TUser(ID, Name, Password, Type, ParentUserID, LoginTimes, LastLoginTime) "
                          "VALUES(%1, 'cli%1', 'x', 2, 2, 0, '');\n")
               .arg(userId);
    sql += QStringLiteral("UPDATE TUser SET DeviceOP = 0, GroupOP = 0, LogOP = 1, EmapOP = 1, LocalRecordSchuOP = 0, "
                          "AlarmConfig = 1, GetReportOP = 0 WHERE ID = %1;\nCOMMIT;\nBEGIN;\n")
               .arg(userId);
    for (int c = 1; c <= channelRows; ++c) {
        sql += QStringLiteral("SELECT UserID FROM TChannelRight WHERE UserID = %1 AND GroupChannelID = %2;\n"
                              "INSERT INTO TChannelRight(UserID, GroupChannelID, LiveView, PTZControl, Capture, Record, "
                              "Playback, DownloadRecord, RemoteRecord, LocalPlayBack)VALUES(%1, %2, 1, 1, 1, 1, 1, 1, 1, 1);\n")
                   .arg(userId)
                   .arg(c);
    }
    sql += QStringLiteral("COMMIT;\nBEGIN;\n");
    for (int d = 1; d <= devices; ++d) {
        sql += QStringLiteral("SELECT UserID FROM TDeviceRight WHERE UserID = %1 AND DeviceID = %2;\n"
                              "INSERT INTO TDeviceRight(UserID, DeviceID, DeviceConfig, Dualtalk)VALUES(%1, %2, 1, 1);\n")
                   .arg(userId)
                   .arg(d);
    }
    sql += QStringLiteral("COMMIT;\n");
    return sql;
}

// The same writes through SQLite's statements on a connection of their own.
bool typedSave(sqlite3* db, qint64 userId, int devices, int channelRows)
{
    auto exec = [db](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // Per row a look-up of the right and its insert, both prepared once.
    auto rights = [db](const char* lookUp, const char* insert, qint64 user, int rows) {
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* add = nullptr;
        bool ok = sqlite3_prepare_v2(db, lookUp, -1, &find, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, insert, -1, &add, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int row = 1; ok && row <= rows; ++row) {
            sqlite3_bind_int64(find, 1, user);
            sqlite3_bind_int(find, 2, row);
            while (sqlite3_step(find) == SQLITE_ROW) {
            }
            sqlite3_reset(find);
            sqlite3_bind_int64(add, 1, user);
            sqlite3_bind_int(add, 2, row);
            ok = sqlite3_step(add) == SQLITE_DONE;
            sqlite3_reset(add);
        }
        sqlite3_finalize(find);
        sqlite3_finalize(add);
        return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    const bool ok =
        exec(QStringLiteral("BEGIN; INSERT INTO TUser(ID, Name, Password, Type, ParentUserID, LoginTimes, "
                            "LastLoginTime) VALUES(%1, 'typed%1', 'x', 2, 2, 0, ''); UPDATE TUser SET DeviceOP = 0, "
                            "GroupOP = 0, LogOP = 1, EmapOP = 1, LocalRecordSchuOP = 0, AlarmConfig = 1, GetReportOP "
                            "= 0 WHERE ID = %1; COMMIT;")
                 .arg(userId)) &&
        rights("SELECT UserID FROM TChannelRight WHERE UserID = ? AND GroupChannelID = ?",
               "INSERT INTO TChannelRight(UserID, GroupChannelID, LiveView, PTZControl, Capture, Record, Playback, "
               "DownloadRecord, RemoteRecord, LocalPlayBack) VALUES(?, ?, 1, 1, 1, 1, 1, 1, 1, 1)",
               userId, channelRows) &&
        rights("SELECT UserID FROM TDeviceRight WHERE UserID = ? AND DeviceID = ?",
               "INSERT INTO TDeviceRight(UserID, DeviceID, DeviceConfig, Dualtalk) VALUES(?, ?, 1, 1)", userId,
               devices);
    if (!ok)
        std::fprintf(stderr, "typed save: %s\n", sqlite3_errmsg(db));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::TreeSize size = bench::TreeSize::fromArguments(app.arguments());
    const int devices = size.devices, groups = size.groups, channels = size.channels, runs = size.runs;
    QTemporaryDir temp;
    const QString dir = size.dir.isEmpty() ? temp.path() : size.dir;
    const QString path = bench::freshDatabase(dir);
    if (!addUsers(path) || !bench::fill(path, devices, groups, channels))
        return 1;
    std::printf("%d devices in %d groups, %d channels each\n", devices, groups, channels);

    bench::NowhereAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    Model_ServiceLocator locator;
    locator.init();
    locator.createServices();
    // Logged in as a start with "Log in automatically" is: with a token.
    TQSecretBox::setKeyFolder(dir);
    const std::unique_ptr<TQUser> admin(TQUserTable().getUser(QStringLiteral("admin")));
    if (!admin || !TQAutoLoginToken::issue(admin->ID)
        || !Model_ServiceLocator::getUsers()->autoLogin(QStringLiteral("admin"))) {
        std::fprintf(stderr, "no administrator\n");
        return 1;
    }

    // 1. Opening.
    std::vector<double> bare, opened;
    bench::alternate(runs, [&](int) {
        QElapsedTimer t;
        t.start();
        {
            QTreeWidget tree;
            QList<QTreeWidgetItem*> top;
            for (TQGroup* group : Model_ServiceLocator::getGroups()->toList()) {
                auto* g = new QTreeWidgetItem(QStringList(group->Name));
                g->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                g->setCheckState(0, Qt::Unchecked);
                for (TQGroupDevice* placed : *group->toList()) {
                    auto* d = new QTreeWidgetItem(g, QStringList(placed->Name));
                    d->setFlags(g->flags());
                    d->setCheckState(0, Qt::Unchecked);
                    for (TQGroupChannel* channel : *placed->getChannels()) {
                        auto* c = new QTreeWidgetItem(d, QStringList(channel->Name));
                        c->setFlags(g->flags());
                        c->setCheckState(0, Qt::Checked);
                    }
                }
                top << g;
            }
            tree.addTopLevelItems(top);
            tree.expandAll();
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }, [&](int) {
        // Opened, not closed: the bare tree's time above leaves out freeing
        // its items too.
        QElapsedTimer t;
        t.start();
        Widget_Account_Add dialog(nullptr);
        opened.push_back(double(t.nsecsElapsed()) / 1e6);
    });

    // 2. Saving.
    std::vector<double> cli, typed, saved, hashed;
    sqlite3* writer = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_open_v2 failed\n");
        return 1;
    }
    sqlite3_busy_timeout(writer, 10000);
    // The right rows a user holds in one of the two tables.
    auto rightRows = [writer](const char* table, qint64 user) {
        sqlite3_stmt* count = nullptr;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table + " WHERE UserID = ?";
        qint64 n = -1;
        if (sqlite3_prepare_v2(writer, sql.constData(), -1, &count, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(count, 1, user);
            if (sqlite3_step(count) == SQLITE_ROW)
                n = sqlite3_column_int64(count, 0);
        }
        sqlite3_finalize(count);
        return n;
    };
    bool savedAll = true;
    for (int r = 0; r < runs; ++r) {
        // Below the ids the program gives its own new users (the largest plus one).
        const QString script = saveScript(100000 - r, devices, devices * channels);
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sqlite3"), {path});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        cli.push_back(double(t.nsecsElapsed()) / 1e6);
        auto typedSide = [&] {
            QElapsedTimer tt;
            tt.start();
            if (!typedSave(writer, 90000 - r, devices, devices * channels))
                return false;
            typed.push_back(double(tt.nsecsElapsed()) / 1e6);
            return true;
        };
        auto ourSide = [&] {
            // The new user's password is stored as a slow salted hash, which
            // the reference's row writes have no part of: it is timed on its
            // own right before the Save, and the Save's row writes are the
            // rest.
            QElapsedTimer ht;
            ht.start();
            TQPasswordHash::hash(QStringLiteral("bench-pass"));
            hashed.push_back(double(ht.nsecsElapsed()) / 1e6);
            Widget_Account_Add dialog(nullptr);
            Ui_Widget_Account_Add* ui = dialog.form();
            const QString name = QStringLiteral("bench%1").arg(r);
            ui->m_pEdtUserName->setText(name);
            ui->m_pEdtPassword->setText(QStringLiteral("bench-pass"));
            ui->m_pEdtConfirm->setText(QStringLiteral("bench-pass"));
            QElapsedTimer tt;
            tt.start();
            ui->m_pBtnSave->click();
            saved.push_back(double(tt.nsecsElapsed()) / 1e6);
            // A Save that refused or stopped early would look fast.
            const std::unique_ptr<TQUser> user(TQUserTable().getUser(name));
            const bool whole = user && rightRows("TChannelRight", user->ID) == devices * channels &&
                               rightRows("TDeviceRight", user->ID) == devices;
            if (!whole)
                std::fprintf(stderr, "Save %d: the user %s, %lld channel rights, %lld device rights\n", r + 1,
                             user ? "stored" : "NOT stored", qlonglong(user ? rightRows("TChannelRight", user->ID) : 0),
                             qlonglong(user ? rightRows("TDeviceRight", user->ID) : 0));
            savedAll = whole && savedAll;
        };
        if (r % 2 == 0) {
            if (!typedSide())
                return 1;
            ourSide();
        } else {
            ourSide();
            if (!typedSide())
                return 1;
        }
    }

    sqlite3_close(writer);
    const double hash = bench::median(hashed);
    std::vector<double> rowWrites;
    for (size_t r = 0; r < saved.size() && r < hashed.size(); ++r)
        rowWrites.push_back(saved[r] - hashed[r]);
    std::printf("%-52s %10s\n", "", "median ms");
    std::printf("%-52s %10.1f\n", "bare QTreeWidget, same checkable items, expanded", bench::median(bare));
    std::printf("%-52s %10.1f\n", "user dialog opened as the administrator", bench::median(opened));
    std::printf("%-52s %10.1f\n", "sqlite3 CLI, the same writes", bench::median(cli));
    std::printf("%-52s %10.1f\n", "SQLite's statements, the same writes (floor)", bench::median(typed));
    std::printf("%-52s %10.1f%s\n", "Save of a new user with every right row", bench::median(saved),
                savedAll ? "" : "   (NOT every row stored)");
    std::printf("%-52s %10.1f\n", "  of which the password's salted hash", hash);
    std::printf("%-52s %10.1f\n", "  and the row writes", bench::median(rowWrites));
    const bench::Judged opening =
        bench::report("opening against the bare tree", bench::ratios(opened, bare), bench::Goal::AtMost, 2.0, "x");
    const bench::Judged rows = bench::report("Save's row writes against the floor",
                                             savedAll ? bench::ratios(rowWrites, typed) : std::vector<double>{1e9},
                                             bench::Goal::AtMost, 1.5, "x");
    std::printf("verdict: opening %s, Save's row writes %s\n", bench::said(opening.verdict), bench::said(rows.verdict));
    return 0;
}
