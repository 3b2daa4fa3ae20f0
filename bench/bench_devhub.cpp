// The device message hub under load: 64 devices of 64 channels, each placed
// in two groups, each sending a motion report with channel masks every
// 100 ms (8 channels flagged per report). Measures the 500 ms drain into
// the alarm sink and the GUI event loop's latency (lateness of a 10 ms
// ping, p50/p95/max), side by side with the same run without reports.
//
//   bench_devhub [seconds per run, default 5]
#include "DevHubFixture.h"

#include <SilentSoundPlayer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDevices = 64;
constexpr int kChannels = 64;
constexpr int kFlaggedPerReport = 8;

class CountingSink : public AlarmRecordSink
{
public:
    void addAlarm(TQGroupDevice*, char* record, ALARM_TYPE) override { checksum += uchar(record[0]); ++count; }
    qint64 count = 0;
    quint64 checksum = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Result
{
    qint64 reports = 0;
    qint64 records = 0;
    std::vector<double> drainMs;
    std::vector<double> lateMs;
    double cpu = 0;
    double seconds = 0;
};

Result run(DevMsgDistributor& hub, const QList<TQDevice*>& devices, CountingSink& sink, int seconds,
           bool withReports)
{
    Result r;
    const qint64 sunkBefore = sink.count;
    QEventLoop loop;

    // The hub's own timer is stopped; this one does its job and times it.
    QTimer drain;
    drain.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drain, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        hub.processAlarmCache();
        r.drainMs.push_back(double(t.nsecsElapsed()) / 1e6);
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
        QList<QPair<int, bool>> flagged;
        for (int i = 0; i < kFlaggedPerReport; ++i)
            flagged.append({(round * kFlaggedPerReport + i * 7) % kChannels, (round + i) % 2 == 0});
        const QByteArray body = maskReport(flagged);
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
    hub.processAlarmCache();
    r.cpu = cpuSeconds() - cpu0;
    r.seconds = double(clock.nsecsElapsed()) / 1e9;
    r.records = sink.count - sunkBefore;
    return r;
}

void print(const char* name, const Result& r)
{
    std::printf("%-12s reports/s %7.0f  alarms/s %8.0f  drain ms p50 %6.2f p95 %6.2f max %6.2f  "
                "ping late ms p50 %5.2f p95 %5.2f max %6.2f  cpu %5.1f%%\n",
                name, double(r.reports) / r.seconds, double(r.records) / r.seconds, percentile(r.drainMs, 0.5),
                percentile(r.drainMs, 0.95), percentile(r.drainMs, 1.0), percentile(r.lateMs, 0.5),
                percentile(r.lateMs, 0.95), percentile(r.lateMs, 1.0), 100.0 * r.cpu / r.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    ModelTestDb db;
    CountingSink sink;
    TQSeamPart<AlarmRecordSink> sinkPart(&sink);
    SilentSoundPlayer player;
    TQSeamPart<SoundPlayer> playerPart(&player);

    DevMsgDistributor hub;
    TQSeamPart<TQDeviceHub> hubPart(&hub);
    hub.cacheTimer()->stop();
    hub.alarmSoundControl(true);
    HubTree tree;
    tree.attach(hub);
    HubDevices devices;
    TQGroup* a = tree.addGroup(QStringLiteral("site"));
    TQGroup* b = tree.addGroup(QStringLiteral("watch"));
    for (int i = 0; i < kDevices; ++i) {
        TQDevice* d = devices.online(QStringLiteral("nvr%1").arg(i), kChannels, true);
        tree.place(a, d, true);
        tree.place(b, d, true);
        d->m_alarmSoundSwitch[i % kChannels] = TQAlarmSoundConfig::MotionSound;
    }
    QCoreApplication::processEvents();

    std::printf("%d devices x %d channels, 2 placements each, %d channels flagged per report, %d s per run\n",
                kDevices, kChannels, kFlaggedPerReport, seconds);
    const Result quiet = run(hub, devices.devices, sink, seconds, false);
    const Result busy = run(hub, devices.devices, sink, seconds, true);
    print("no reports", quiet);
    print("reports", busy);
    std::printf("sounds started: %lld, checksum %llu\n", qlonglong(player.log.size()),
                qulonglong(sink.checksum));
    return 0;
}
