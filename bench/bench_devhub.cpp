// The device message hub under load: 64 devices of 64 channels, each placed
// in two groups, each sending a motion report with channel masks every
// 100 ms (8 channels flagged per report). The devices and the group tree are
// the program's models over a real database, the devices logged in through
// an adapter that connects nowhere. Measures the 500 ms drain into the alarm
// sink and the GUI event loop's latency (lateness of a 10 ms ping,
// p50/p95/max) in runs: no reports, reports into a sink that only counts
// (the hub alone), then, taking turns over three rounds, into a sink that
// only writes each alarm's log row (the work the alarm list cannot leave
// out) and into the program's alarm list (linkage off, its alarm log rows
// stored by the log writer's thread).
// Beside each drain's wall time, the GUI thread's own processor time in it.
// Goals, each judged on the rounds' ratios (bench/Rounds.h): the alarm
// list's drain p95 at most 2 times its floor, the log rows
// alone (each alarm found, shown and logged is the least the list must do;
// the counting sink does none of it and is shown for information); the
// event loop's latency p95 at most 2 times that of the same floor, which
// does that least work in the same drains. Every alarm must reach its sink,
// and every log row of the floor and of the list must be stored. Then the
// alarm list's memory: the resident set after 100,000 alarms within 5 MiB of
// that after 1,000.
//
//   bench_devhub [seconds per run, default 15: thirty drains, so that a p95
//   is not the largest of ten]
#include "DevHubFixture.h"

#include "GroupTreeFill.h"
#include "Rounds.h"
#include "StoredRows.h"

#include <CXmlLanguage.h>
#include <Model_Alarm.h>
#include <Model_Alarms.h>
#include <Model_ServiceLocator.h>
#include <SilentSoundPlayer.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <TQLogWriter.h>
#include <TQModelServices.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDevices = 64;
constexpr int kChannels = 64;
constexpr int kFlaggedPerReport = 8;
// Rounds of the floor and the alarm list, taking turns.
constexpr int kRounds = 3;

// What the alarm list must do for every alarm however it keeps its table:
// find the channel and write its alarm log row. The floor under the list.
class LogRowSink : public AlarmRecordSink
{
public:
    void addAlarm(TQGroupDevice* placed, char* record, ALARM_TYPE type) override
    {
        qint32 number = -1;
        std::memcpy(&number, record, sizeof number);
        TQGroupChannel* channel = Model_Alarm::channel(placed, number);
        if (!channel)
            return;
        ++count;
        const qint64 groupId = placed->getGroup() ? placed->getGroup()->ID : -1;
        switch (type) {
        case ALARM_MOTION: TQLog::MotionDetectionAlarm(groupId, placed->ID, channel->ID); break;
        case ALARM_INPUT: TQLog::IOExceptionAlarm(groupId, placed->ID, channel->ID); break;
        case ALARM_VIDEOLOSS: TQLog::VideoLossDetectionAlarm(groupId, placed->ID, channel->ID); break;
        default: break;
        }
    }
    qint64 count = 0;
};

class CountingSink : public AlarmRecordSink
{
public:
    void addAlarm(TQGroupDevice*, char* record, ALARM_TYPE) override { checksum += uchar(record[0]); ++count; }
    qint64 count = 0;
    quint64 checksum = 0;
};

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Result
{
    qint64 reports = 0;
    qint64 records = 0;
    std::vector<double> drainMs;
    // The GUI thread's own processor time in each drain: the part of the
    // drain's wall time that is its work rather than waiting for a core.
    std::vector<double> drainCpuMs;
    std::vector<double> lateMs;
    double cpu = 0;
    double seconds = 0;
};

// The report of one round: kFlaggedPerReport channels flagged, started or
// ended by turns.
QByteArray roundReport(int round)
{
    QList<QPair<int, bool>> flagged;
    for (int i = 0; i < kFlaggedPerReport; ++i)
        flagged.append({(round * kFlaggedPerReport + i * 7) % kChannels, (round + i) % 2 == 0});
    return maskReport(flagged);
}

// Alarms the sink has taken so far.
using SunkCount = std::function<qint64()>;

Result run(DevMsgDistributor& hub, const QList<TQDevice*>& devices, const SunkCount& sunk, int seconds,
           bool withReports)
{
    Result r;
    const qint64 sunkBefore = sunk();
    QEventLoop loop;

    // The hub's own timer is stopped; this one does its job and times it.
    QTimer drain;
    drain.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drain, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        hub.processAlarmCache();
        r.drainMs.push_back(double(t.nsecsElapsed()) / 1e6);
        r.drainCpuMs.push_back(threadCpuMs() - cpu0);
    });

    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    QElapsedTimer clock;
    qint64 last = -1;
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            r.lateMs.push_back(std::max(0.0, double(now - last) / 1e6 - 10.0));
        last = now;
    });

    QTimer reports;
    reports.setTimerType(Qt::PreciseTimer);
    int round = 0;
    QObject::connect(&reports, &QTimer::timeout, [&] {
        const QByteArray body = roundReport(round);
        // As the adapter delivers them: posted to each device's thread.
        for (TQDevice* d : devices)
            QCoreApplication::postEvent(d, new QAlaramEvent(1006, 191, body.constData(), quint32(body.size()), d));
        r.reports += devices.size();
        ++round;
    });

    const double cpu0 = cpuSeconds();
    clock.start();
    drain.start(DevMsgDistributor::AlarmCachePeriodMs);
    ping.start(10);
    if (withReports)
        reports.start(100);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    reports.stop();
    // The last round's reports still wait in the devices' queues.
    QCoreApplication::processEvents();
    hub.processAlarmCache();
    r.cpu = cpuSeconds() - cpu0;
    r.seconds = double(clock.nsecsElapsed()) / 1e9;
    r.records = sunk() - sunkBefore;
    return r;
}

void print(const char* name, const Result& r)
{
    std::printf("%-12s reports/s %7.0f  alarms/s %8.0f  drain ms p50 %6.2f p95 %6.2f max %6.2f (own cpu p50 %6.2f)  "
                "ping late ms p50 %5.2f p95 %5.2f max %6.2f  cpu %5.1f%%\n",
                name, double(r.reports) / r.seconds, double(r.records) / r.seconds, bench::percentile(r.drainMs, 0.5),
                bench::percentile(r.drainMs, 0.95), bench::percentile(r.drainMs, 1.0), bench::percentile(r.drainCpuMs, 0.5),
                bench::percentile(r.lateMs, 0.5), bench::percentile(r.lateMs, 0.95), bench::percentile(r.lateMs, 1.0),
                100.0 * r.cpu / r.seconds);
}

double ratio(double a, double b)
{
    return a / std::max(b, 1e-9);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));

    // Every device placed in two groups: the second placement copies the
    // first one's rows.
    ModelTestDb db;
    if (!bench::fill(db.dbPath(), kDevices, 1, kChannels))
        return 1;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-place"));
        c.setDatabaseName(db.dbPath());
        bool ok = c.open();
        for (const char* sql :
             {"INSERT INTO TGroup(ID, Name, OrderNum) VALUES (2, 'Watch', 1)",
              "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID, OrderNum) "
              "SELECT ID + 100000, Name, DeviceID, 2, OrderNum FROM TGroupDevice WHERE GroupID = 1",
              "INSERT INTO TGroupChannel(Name, GroupDeviceID, NO, StreamType, StreamContent, StreamProtocol, "
              "OrderNum, VirtualChID) SELECT Name, GroupDeviceID + 100000, NO, StreamType, StreamContent, "
              "StreamProtocol, OrderNum, VirtualChID FROM TGroupChannel WHERE GroupDeviceID < 100000"}) {
            QSqlQuery q(c);
            ok = ok && q.exec(QString::fromLatin1(sql));
            if (!ok)
                std::fprintf(stderr, "placing: %s\n", qPrintable(q.lastError().text()));
        }
        c.close();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-place"));
        if (!ok)
            return 1;
    }
    // The alarm log rows go to the database on the writer's thread, as in
    // the program.
    TQLogWriter::instance()->startThread();

    SilentSoundPlayer player;
    TQSeamPart<SoundPlayer> playerPart(&player);
    HubFakeAdapter adapter;
    adapter.nextReply = hubLoginReply(kChannels, true);
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    DevMsgDistributor hub;
    TQSeamPart<TQDeviceHub> hubPart(&hub);
    hub.cacheTimer()->stop();
    hub.alarmSoundControl(true);

    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    Model_ServiceLocator locator;
    locator.init();
    locator.createServices();
    const QList<TQDevice*> devices = Model_ServiceLocator::getDevices()->toDeviceList();
    const QList<TQGroup*> groups = Model_ServiceLocator::getGroups()->toList();
    if (devices.size() != kDevices || groups.size() != 2) {
        std::fprintf(stderr, "the models loaded %d devices, %d groups\n", int(devices.size()), int(groups.size()));
        return 1;
    }
    // Every device online as its login ends; every placement subscribed, no
    // channel with a linkage strategy.
    for (int i = 0; i < devices.size(); ++i) {
        TQDevice* d = devices[i];
        d->login();
        QConnectEvent e(1000, 101, d);
        QCoreApplication::sendEvent(d, &e);
        d->m_alarmSoundSwitch[i % kChannels] = TQAlarmSoundConfig::MotionSound;
    }
    for (TQGroup* g : groups)
        for (TQGroupDevice* gd : g->devices()) {
            gd->subScribeAlarm(true);
            for (TQGroupChannel* c : *gd->getChannels())
                c->m_alarmStrategyID = -1;
        }
    QCoreApplication::processEvents();
    const int online = int(std::count_if(devices.cbegin(), devices.cend(),
                                         [](TQDevice* d) { return d->devStatus() == TQDevice::DEV_ONLINE; }));
    if (online != kDevices) {
        std::fprintf(stderr, "%d devices online\n", online);
        return 1;
    }

    std::printf("%d devices x %d channels, 2 placements each, %d channels flagged per report, %d s per run\n",
                kDevices, kChannels, kFlaggedPerReport, seconds);
    Result quiet, alone;
    CountingSink sink;
    {
        TQSeamPart<AlarmRecordSink> sinkPart(&sink);
        quiet = run(hub, devices, [&] { return sink.count; }, seconds, false);
        alone = run(hub, devices, [&] { return sink.count; }, seconds, true);
    }
    print("no reports", quiet);
    print("hub alone", alone);
    // Each report flags kFlaggedPerReport channels of a device placed twice.
    bool allCame = true;
    const auto came = [&allCame](const Result& r) {
        if (r.reports == 0 || r.records != r.reports * kFlaggedPerReport * 2) {
            std::fprintf(stderr, "%lld alarms of %lld reports\n", qlonglong(r.records), qlonglong(r.reports));
            allCame = false;
        }
    };
    came(alone);
    // The floor and the alarm list take turns, a run each a round; a round
    // gives one ratio of their drains' p95 and one of their pings' lateness.
    LogRowSink logSink;
    Model_Alarms alarms;
    Result logRows, listed; // the last round's
    std::vector<double> floorDrain95, listDrain95, floorLate95, listLate95;
    bench::alternate(
        kRounds,
        [&](int round) {
            TQSeamPart<AlarmRecordSink> sinkPart(&logSink);
            logRows = run(hub, devices, [&] { return logSink.count; }, seconds, true);
            print(QStringLiteral("log rows %1").arg(round + 1).toLatin1().constData(), logRows);
            came(logRows);
            floorDrain95.push_back(bench::percentile(logRows.drainMs, 0.95));
            floorLate95.push_back(bench::percentile(logRows.lateMs, 0.95));
        },
        [&](int round) {
            TQSeamPart<AlarmRecordSink> sinkPart(&alarms);
            listed = run(hub, devices, [] { return Model_Alarm::mAlarmCount; }, seconds, true);
            print(QStringLiteral("alarm list %1").arg(round + 1).toLatin1().constData(), listed);
            came(listed);
            listDrain95.push_back(bench::percentile(listed.drainMs, 0.95));
            listLate95.push_back(bench::percentile(listed.lateMs, 0.95));
        });
    if (!allCame)
        return 1;

    // Memory: the reports of the runs above until the alarm list has taken
    // 100,000 alarms, the resident set taken after the drain that passed
    // 1,000 and after the one that passed 100,000.
    long at1k = 0, at100k = 0;
    {
        TQSeamPart<AlarmRecordSink> sinkPart(&alarms);
        const qint64 first = Model_Alarm::mAlarmCount;
        QEventLoop loop;
        QTimer drain, reports;
        QObject::connect(&drain, &QTimer::timeout, [&] {
            hub.processAlarmCache();
            const qint64 taken = Model_Alarm::mAlarmCount - first;
            if (!at1k && taken >= 1000)
                at1k = residentKiB();
            if (taken >= 100000) {
                at100k = residentKiB();
                loop.quit();
            }
        });
        int round = 0;
        QObject::connect(&reports, &QTimer::timeout, [&] {
            const QByteArray body = roundReport(round++);
            for (TQDevice* d : devices)
                QCoreApplication::postEvent(d, new QAlaramEvent(1006, 191, body.constData(), quint32(body.size()), d));
        });
        drain.start(DevMsgDistributor::AlarmCachePeriodMs);
        reports.start(100);
        loop.exec();
    }
    TQLogWriter::instance()->flushAndStop();
    // Every alarm the floor and the list took was logged once.
    const qint64 expectedRows = logSink.count + Model_Alarm::mAlarmCount;
    const qint64 storedRows = bench::storedRows(db.dbPath(), QStringLiteral("TAlarmLog"));

    const double grownMiB = double(at100k - at1k) / 1024.0;
    std::printf("alarm list against its floor (the log rows alone), last round (information): drain p50 %.2fx; "
                "own cpu p50 %.2fx\n",
                ratio(bench::percentile(listed.drainMs, 0.5), bench::percentile(logRows.drainMs, 0.5)),
                ratio(bench::percentile(listed.drainCpuMs, 0.5), bench::percentile(logRows.drainCpuMs, 0.5)));
    const bench::Judged drain = bench::report("alarm list's drain p95 against its floor's",
                                              bench::ratios(listDrain95, floorDrain95), bench::Goal::AtMost, 2.0, "x");
    const bench::Judged late = bench::report("alarm list's ping lateness p95 against its floor's",
                                             bench::ratios(listLate95, floorLate95), bench::Goal::AtMost, 2.0, "x");
    std::printf("alarm list against the hub alone (information: the counting sink does none of the list's work): "
                "ping late p95 %.2fx, drain p50 %.2fx, p95 %.2fx\n",
                ratio(bench::percentile(listed.lateMs, 0.95), bench::percentile(alone.lateMs, 0.95)),
                ratio(bench::percentile(listed.drainMs, 0.5), bench::percentile(alone.drainMs, 0.5)),
                ratio(bench::percentile(listed.drainMs, 0.95), bench::percentile(alone.drainMs, 0.95)));
    std::printf("alarm log rows stored: %lld of %lld (the floor's and the list's)\n", qlonglong(storedRows),
                qlonglong(expectedRows));
    std::printf("resident set after 1,000 alarms %.1f MiB, after 100,000 %.1f MiB: %+.1f MiB (goal within 5 MiB)\n",
                double(at1k) / 1024.0, double(at100k) / 1024.0, grownMiB);
    std::printf("sounds started: %lld, checksum %llu\n", qlonglong(player.log.size()), qulonglong(sink.checksum));
    std::printf("verdict: drain %s, latency %s, memory %s\n",
                bench::said(bench::heaviest({drain.verdict, bench::plainly(storedRows == expectedRows)})),
                bench::said(late.verdict), bench::said(bench::plainly(std::abs(grownMiB) <= 5.0)));
    return 0;
}
