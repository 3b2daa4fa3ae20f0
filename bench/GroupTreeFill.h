// A database of D devices placed in G groups with C channels each, written
// in one transaction with SQL of its own (the gateways would take minutes):
// the input of the group tree and user dialog benchmarks.
#pragma once

#include "Rounds.h"

#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQDeviceAdapter.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Devices that are loaded and asked to log in, but connect nowhere: the
// model's own work is measured, not the network's.
class NowhereAdapter : public TQDeviceAdapter
{
public:
    void* ConnectionStartEx(int, QTQNetConnectionParamEx*) override { return nullptr; }
    void ConnectionStop(void*) override {}
    int GetDevInfo(void*, LoginRsp*, int) override { return 1; }
    void AlarmSubscribe(void*, int) override {}
    void SimpleCmd(void*, int, int, void*, int) override {}
    int QueryParamEx(void*, TQNetQueryParamParamEx*) override { return 1; }
    void StopDualtalk(void*, _TQ_DUALTALk_*) override {}
};


// The size of the tree and where its files go, from --dir, --devices,
// --groups, --channels and --runs.
struct TreeSize
{
    QString dir;
    int devices = 500;
    int groups = 10;
    int channels = 32;
    int runs = 5;

    static TreeSize fromArguments(const QStringList& args)
    {
        TreeSize t;
        for (int i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == QLatin1String("--dir"))
                t.dir = args[i + 1];
            else if (args[i] == QLatin1String("--devices"))
                t.devices = args[i + 1].toInt();
            else if (args[i] == QLatin1String("--groups"))
                t.groups = args[i + 1].toInt();
            else if (args[i] == QLatin1String("--channels"))
                t.channels = args[i + 1].toInt();
            else if (args[i] == QLatin1String("--runs"))
                t.runs = args[i + 1].toInt();
        }
        return t;
    }
};

// Points the program's settings into dir and makes its database there anew,
// tables and all; returns the database's path.
inline QString freshDatabase(const QString& dir)
{
    *GlobalArg::settingConfigPath() = dir + QStringLiteral("/bench.ini");
    const QString path = TQDataBase::databasePath();
    QFile::remove(path);
    TQDataBase db;
    db.ResetPath(path);
    return path;
}

inline bool fill(const QString& path, int devices, int groups, int channels)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
    db.setDatabaseName(path);
    bool ok = db.open();
    const QStringList statements = {
        QStringLiteral("BEGIN"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO TDevice(ID, Address, Port, User, Password, ChannelNum, Name, DeviceID, IDType, "
                       "IsVirtualDevice, FactoryType) SELECT i, '10.' || (i / 250) || '.' || (i % 250) || '.1', "
                       "5000, 'admin', '', %2, 'Recorder ' || i, '', 0, 0, 0 FROM n")
            .arg(devices)
            .arg(channels),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO TGroup(ID, Name, OrderNum) SELECT i, 'Site ' || i, i - 1 FROM n")
            .arg(groups),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID, OrderNum) "
                       "SELECT i, 'Recorder ' || i, i, 1 + (i - 1) % %2, (i - 1) / %2 FROM n")
            .arg(devices)
            .arg(groups),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                       "INSERT INTO TGroupChannel(Name, GroupDeviceID, NO, StreamType, StreamContent, "
                       "StreamProtocol, OrderNum, VirtualChID) "
                       "SELECT 'Camera ' || (i % %2 + 1), 1 + i / %2, i % %2, 2, 1, 1, i % %2, 0 FROM n")
            .arg(devices * channels)
            .arg(channels),
        QStringLiteral("COMMIT"),
    };
    for (const QString& sql : statements) {
        if (!ok)
            break;
        QSqlQuery q(db);
        ok = q.exec(sql);
        if (!ok)
            std::fprintf(stderr, "fill: %s\n", qPrintable(q.lastError().text()));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

} // namespace bench
