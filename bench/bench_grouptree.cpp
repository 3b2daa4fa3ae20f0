// The devices model and the group tree at scale, side by side with a
// reference in one run: a database of D devices placed in G groups with C
// channels each (default 500 devices in 10 groups, 32 channels).
//
// 1. Floor: the same rows (devices, groups, placed devices, channels, in the
//    order the models read them) read in this process from the same file
//    through SQLite's own statements, each value taken as its type (the
//    fastest plain read), objects left out. Shown beside it: the same
//    statements walked through QSqlQuery, and the sqlite3 CLI (its process
//    start and text output included).
// 2. Model ready: the service locator making the devices model (every device
//    loaded and its login started, on an adapter that connects nowhere) and
//    the group tree model (the whole tree loaded and linked); the memory the
//    two take (resident set growth of the first load). Goal: at most 1.5
//    times the typed read.
// 3. A tree view on the model: expand every row and paint the viewport, at
//    the top and scrolled to the bottom; and a walk of every row asking the
//    roles a view asks, which is what keeps parent() and rowCount() honest.
// 4. Saving every channel's record schedule and alarm strategy (the two
//    pages' Save) against SQLite's statements in this process writing the
//    same rows, each statement prepared once and its values bound by type,
//    one transaction per table (goal: at most 1.5 times; the sqlite3 CLI
//    running the same script is shown beside); and giving every channel its
//    schedule row at start against building a hash of the rows alone (goal:
//    at most 3 times).
// Each goal is judged on the median of the ratios of rounds run side by
// side, inside the noise where their spread covers it.
//
//   bench_grouptree [--dir DIR] [--devices D] [--groups G] [--channels C] [--runs N]
#include "GroupTreeFill.h"

#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQDataBase.h>
#include <TQDeviceAdapter.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQDevicesModel.h>
#include <TQGroupTreeHooks.h>
#include <TQGroupsModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLocalRecordSchedule.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the two models read, as one script for the CLI.
const char kReadAll[] =
    "SELECT ID, Address, DeviceID, IDType, Port, User, Password, ChannelNum, Name, IsVirtualDevice, FactoryType "
    "FROM TDevice;"
    "SELECT ID, Name, OrderNum FROM TGroup ORDER BY OrderNum;"
    "SELECT ID, Name, DeviceID, GroupID, OrderNum FROM TGroupDevice ORDER BY GroupID, OrderNum;"
    "SELECT ID, Name, GroupDeviceID, NO, StreamType, StreamContent, StreamProtocol, OrderNum, VirtualChID "
    "FROM TGroupChannel ORDER BY GroupDeviceID, OrderNum;";

int walk(QAbstractItemModel* m, const QModelIndex& parent)
{
    int rows = 0;
    const int n = m->rowCount(parent);
    for (int r = 0; r < n; ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (m->parent(i) != parent || !m->data(i).isValid())
            return -1;
        m->data(i, Qt::DecorationRole);
        m->data(i, TQGroupsModel::LiveDecorationRole);
        m->flags(i);
        const int below = walk(m, i);
        if (below < 0)
            return -1;
        rows += 1 + below;
    }
    return rows;
}

// The rows of the two saves written through SQLite's statements on a
// connection of their own: each statement prepared once, its values bound
// as integers, one transaction per table, as the CLI script does.
bool typedSaveRows(sqlite3* db, const std::vector<qint64>& channels)
{
    struct Table {
        const char* clear;
        const char* insert;
        int strategy;
        int extra; // further integer columns, bound 0
    };
    const Table tables[] = {
        {"DELETE FROM TLocalRecordSchedule",
         "INSERT INTO TLocalRecordSchedule(ChannelID, StrategyID, IsChecked, IsStart) VALUES(?, ?, ?, ?)", 7, 2},
        {"DELETE FROM TChannelAlarmStrategy", "INSERT INTO TChannelAlarmStrategy(ChannelID, StrategyID) VALUES(?, ?)",
         3, 0},
    };
    bool ok = true;
    for (const Table& t : tables) {
        ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_exec(db, t.clear, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(db, t.insert, -1, &insert, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < channels.size(); ++i) {
            sqlite3_bind_int64(insert, 1, channels[i]);
            sqlite3_bind_int(insert, 2, t.strategy);
            for (int c = 0; c < t.extra; ++c)
                sqlite3_bind_int(insert, 3 + c, 0);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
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
    if (!bench::fill(path, devices, groups, channels))
        return 1;
    const int totalRows = groups + devices + devices * channels;
    std::printf("%d devices in %d groups, %d channels each: %d tree rows\n", devices, groups, channels, totalRows);

    std::vector<double> cli;
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sqlite3"), {path, QString::fromLatin1(kReadAll)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed\n");
            return 1;
        }
        cli.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // The same reads in this process, every column fetched, without objects:
    // the column count asked once per statement, not through a record per row.
    std::vector<double> bare;
    for (int r = 0; r < runs; ++r) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-read"));
        db.setDatabaseName(path);
        db.open();
        QElapsedTimer t;
        t.start();
        for (const QString& sql : QString::fromLatin1(kReadAll).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(sql);
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    q.value(c);
        }
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-read"));
    }

    // The fastest plain read: SQLite's statements on a connection of their
    // own, kept open as the program keeps its own, each value taken as the
    // type it is stored as. Its rounds alternate with the models' so that
    // the machine's drift weighs on both alike.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_open_v2 failed\n");
        return 1;
    }
    const auto typedRead = [db]() -> double {
        QElapsedTimer t;
        t.start();
        const char* next = kReadAll;
        qint64 sum = 0;
        while (*next) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, next, -1, &statement, &next) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                return -1;
            }
            if (!statement)
                break;
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c)
                    sum += sqlite3_column_type(statement, c) == SQLITE_INTEGER
                               ? sqlite3_column_int64(statement, c)
                               : sqlite3_column_bytes(statement, c);
            sqlite3_finalize(statement);
        }
        return sum == 0 ? -1 : double(t.nsecsElapsed()) / 1e6;
    };

    bench::NowhereAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    std::vector<double> typed, ready;
    long rssGrowth = 0;
    for (int r = 0; r < runs; ++r) {
        const double floor = typedRead();
        if (floor < 0)
            return 1;
        typed.push_back(floor);
        const long before = residentKiB();
        QElapsedTimer t;
        t.start();
        Model_ServiceLocator locator;
        locator.createServices();
        ready.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            rssGrowth = residentKiB() - before;
        if (Model_ServiceLocator::getGroups()->rowCount() != groups ||
            Model_ServiceLocator::getDevices()->rowCount() != devices) {
            std::fprintf(stderr, "the models did not load every row\n");
            return 1;
        }
    }
    sqlite3_close(db);

    std::printf("%-44s %10s\n", "", "median ms");
    std::printf("%-44s %10.1f\n", "sqlite3 CLI reading the same rows", bench::median(cli));
    std::printf("%-44s %10.1f\n", "QSqlQuery reading the same rows in process", bench::median(bare));
    std::printf("%-44s %10.1f\n", "SQLite's statements, typed values (floor)", bench::median(typed));
    const double readyRatio = bench::median(ready) / std::max(bench::median(typed), 1e-9);
    std::printf("%-44s %10.1f   (%.2fx the typed read; %.2fx the CLI; resident set +%.1f MiB)\n",
                "devices model + group tree ready", bench::median(ready), readyRatio,
                bench::median(ready) / std::max(bench::median(cli), 1e-9), double(rssGrowth) / 1024.0);

    Model_ServiceLocator locator;
    locator.createServices();
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    std::vector<double> walked;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const int rows = walk(model, QModelIndex());
        walked.push_back(double(t.nsecsElapsed()) / 1e6);
        if (rows != totalRows) {
            std::fprintf(stderr, "walk found %d rows\n", rows);
            return 1;
        }
    }
    std::printf("%-44s %10.1f\n", "walk every row (index, parent, data, flags)", bench::median(walked));

    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(model);
    view.resize(400, 900);
    view.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    view.expandAll();
    view.viewport()->grab();
    const double expanded = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.viewport()->grab();
    const double bottom = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    view.collapseAll();
    view.expandAll();
    view.viewport()->grab();
    const double again = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-44s %10.1f\n", "tree view: expand all and paint", expanded);
    std::printf("%-44s %10.1f\n", "tree view: scroll to the last row and paint", bottom);
    std::printf("%-44s %10.1f\n", "tree view: collapse, expand all, paint", again);

    // 4. Every channel on one record strategy and one alarm strategy. The
    // strategy object belongs to local recording; here a token stands for
    // it, never followed.
    struct StrategyIds : TQGroupTreeHooks
    {
        quint64 recordStrategyId(const TQLocalRecordStrategy*) override { return 7; }
    } strategyIds;
    TQSeamPart<TQGroupTreeHooks> idsPart(&strategyIds);
    static char token;
    auto* strategy = reinterpret_cast<TQLocalRecordStrategy*>(&token);
    QList<TQGroupChannel*> all;
    for (const TQGroup* g : model->toList())
        for (const TQGroupDevice* gd : g->devices())
            for (TQGroupChannel* c : gd->m_channels)
                all.append(c);
    QString script = QStringLiteral("BEGIN IMMEDIATE;\nDELETE FROM TLocalRecordSchedule;\n");
    for (TQGroupChannel* c : std::as_const(all)) {
        c->m_recordStrategy = strategy;
        c->m_alarmStrategyID = 3;
        script += QStringLiteral("INSERT INTO TLocalRecordSchedule( ChannelID, StrategyID, IsChecked, IsStart) "
                                 "VALUES ('%1','7','0','0');\n").arg(c->ID);
    }
    script += QStringLiteral("END;\nBEGIN IMMEDIATE;\nDELETE FROM TChannelAlarmStrategy;\n");
    for (const TQGroupChannel* c : std::as_const(all))
        script += QStringLiteral("INSERT INTO TChannelAlarmStrategy(ChannelID , StrategyID) VALUES('%1','3');\n").arg(c->ID);
    script += QStringLiteral("END;\n");
    const QString scriptPath = dir + QStringLiteral("/saves.sql");
    {
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(script.toUtf8());
    }
    std::vector<qint64> channelIds;
    for (const TQGroupChannel* c : std::as_const(all))
        channelIds.push_back(c->ID);
    std::vector<double> cliSaves, typedSaves, saves;
    sqlite3* writer = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_open_v2 failed\n");
        return 1;
    }
    sqlite3_busy_timeout(writer, 10000);
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer w;
        w.start();
        p.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".read %1").arg(scriptPath)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed\n");
            return 1;
        }
        cliSaves.push_back(double(w.nsecsElapsed()) / 1e6);
        w.restart();
        if (!typedSaveRows(writer, channelIds))
            return 1;
        typedSaves.push_back(double(w.nsecsElapsed()) / 1e6);
        w.restart();
        model->saveLocalRecordSche();
        model->saveAlarmconfig();
        saves.push_back(double(w.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(writer);
    QList<TQLocalRecordSchedule*> rows;
    for (const TQGroupChannel* c : std::as_const(all)) {
        auto* s = new TQLocalRecordSchedule;
        s->ChannelID = c->ID;
        s->StrategyID = 7;
        s->strategy = strategy;
        rows.append(s);
    }
    std::vector<double> hashed, assigned;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer w;
        w.start();
        QHash<qint64, const TQLocalRecordSchedule*> byChannel;
        for (const TQLocalRecordSchedule* s : std::as_const(rows))
            if (!byChannel.contains(s->ChannelID))
                byChannel.insert(s->ChannelID, s);
        hashed.push_back(double(w.nsecsElapsed()) / 1e6);
        if (byChannel.size() != all.size())
            return 1;
        w.restart();
        model->initTreeForRecordStategyIDs(rows);
        assigned.push_back(double(w.nsecsElapsed()) / 1e6);
    }
    qDeleteAll(rows);
    for (TQGroupChannel* c : std::as_const(all))
        c->m_recordStrategy = nullptr;
    const double saveRatio = bench::median(saves) / std::max(bench::median(typedSaves), 1e-9);
    std::printf("%-44s %10.1f\n", "sqlite3 CLI: both saves in transactions", bench::median(cliSaves));
    std::printf("%-44s %10.1f\n", "SQLite's statements: the same rows (floor)", bench::median(typedSaves));
    std::printf("%-44s %10.1f   (%.2fx)\n", "the model's two saves", bench::median(saves), saveRatio);
    std::printf("%-44s %10.2f\n", "hash of the schedule rows", bench::median(hashed));
    const double assignRatio = bench::median(assigned) / bench::median(hashed);
    std::printf("%-44s %10.2f   (%.2fx)\n", "every channel takes its schedule row",
                bench::median(assigned), assignRatio);
    // Judged on the rounds' own ratios: each pair ran side by side.
    const bench::Judged readyJ =
        bench::report("models ready against the typed read", bench::ratios(ready, typed), bench::Goal::AtMost, 1.5, "x");
    const bench::Judged saveJ =
        bench::report("the model's saves against the floor", bench::ratios(saves, typedSaves), bench::Goal::AtMost, 1.5, "x");
    const bench::Judged assignJ = bench::report("schedule rows against the hash", bench::ratios(assigned, hashed),
                                                bench::Goal::AtMost, 3.0, "x");
    std::printf("verdict: models ready %s, saves %s, schedule rows %s\n", bench::said(readyJ.verdict),
                bench::said(saveJ.verdict), bench::said(assignJ.verdict));
    return 0;
}
