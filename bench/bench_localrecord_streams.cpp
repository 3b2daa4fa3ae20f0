// The recording worker's cost with many streams: 64 sub streams of a
// simulated recorder (its own process) recorded by the worker, side by side
// with the floor, the same 64 streams opened and written by the same adapter
// calls with no worker around them. Each phase measures this process's CPU
// time over the same wall time once every file is being written; the goal
// is worker / floor <= 1.2. The waits sleep in the event loop; their own
// cost, with nothing to do, is printed first.
//
//   bench_localrecord_streams [--channels N] [--seconds S]
#include "EventWait.h"
#include "RecordWorkerFixture.h"

#include <CXmlLanguage.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// CPU seconds this process spends while the event loop runs for `seconds`.
double cpuOver(int seconds)
{
    const double before = bench::processCpuSecondsNow();
    bench::runEventsFor(seconds * 1000);
    return bench::processCpuSecondsNow() - before;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    return bench::waitUntil(done, ms, 50);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    int channels = 64;
    int seconds = 10;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == "--channels")
            channels = args.at(i + 1).toInt();
        else if (args.at(i) == "--seconds")
            seconds = args.at(i + 1).toInt();
    }
    bench::printIdleCost();
    storageTestHome();
    // The texts the worker names its strategies with, as the program loads them.
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    TQAppSettings::instance()->recordType.setValue(0);

    // The recorder runs in a process of its own: its CPU is not ours.
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QTemporaryDir dir;
    const quint16 port = freePort();
    QFile conf(dir.filePath(QStringLiteral("bench.conf")));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral(R"({"searchPort": -1, "requestLog": "", "devices": [{"host": "127.0.0.1", "port": %1,
        "accounts": [{"user": "admin", "password": "bench1234"}],
        "profile": {"preset": "nvr", "channels": %2, "maxStreams": 0},
        "streams": {"main": {"clip": "h264_cif.264"}, "sub": {"clip": "h264_cif.264"}}}]})")
                   .arg(port)
                   .arg(channels)
                   .toUtf8());
    conf.close();
    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TQ_FIXTURES"), build + QStringLiteral("/fixtures"));
    sim.setProcessEnvironment(env);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(build + QStringLiteral("/bin/tqdevsim"), {QStringLiteral("--config"), conf.fileName()});
    if (!sim.waitForStarted(10000)) {
        std::fprintf(stderr, "tqdevsim did not start\n");
        return 1;
    }

    WorkerWorld w(false);
    TQDevice device;
    device.Name = QStringLiteral("Bench");
    device.Address = QStringLiteral("127.0.0.1");
    device.Port = port;
    device.User = QStringLiteral("admin");
    device.Password = QStringLiteral("bench1234");
    device.ChannelNum = quint32(channels);
    const bool listening = waitFor(
        [port] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        },
        20000);
    if (listening)
        device.login();
    const bool online = listening && waitFor([&] { return device.devStatus() == TQDevice::DEV_ONLINE; }, 20000);
    if (!online) {
        std::fprintf(stderr, "the simulated recorder did not accept the login\n");
        return 1;
    }

    // The worker: every channel on the sub stream, recording all day.
    w.manager.getStrategyTimesFromStrategyId(w.strategy->ID).first()->NomalRecord.fill(true);
    w.strategy->LocalRecordStreamType = 1;
    w.strategy->SwitchFileTime = 60;
    for (int i = 0; i < channels; ++i)
        w.channel(ushort(i), &device);
    w.worker->doWork();
    if (!waitFor([&] { return w.index->fileList().size() >= channels; }, 60000)) {
        std::fprintf(stderr, "only %lld of %d channels record\n", qlonglong(w.index->fileList().size()), channels);
        return 1;
    }
    cpuOver(2); // settle
    const double workerCpu = cpuOver(seconds);
    w.worker->stopAllLocalRecordingChannel();

    // The floor: the same streams and record files through the same calls.
    LocalRecordAdapter& adapter = TQSeam<LocalRecordAdapter>::one();
    void* connection = device.devConnection();
    std::vector<_TQ_PREVIEW_*> streams;
    for (int i = 0; i < channels; ++i) {
        QTQNetPreviewParam preview{};
        preview.channel = uint32_t(i);
        preview.type = 1;
        preview.autoreconnect = 1;
        preview.previewMode = 3;
        PlayPreviewParam view{};
        streams.push_back(adapter.startPreview(connection, &preview, &view));
    }
    int recording = 0;
    std::vector<bool> started(size_t(channels), false);
    waitFor(
        [&] {
            for (int i = 0; i < channels; ++i) {
                _TQ_PREVIEW_* s = streams[size_t(i)];
                if (started[size_t(i)] || !s)
                    continue;
                const unsigned long play = reinterpret_cast<unsigned long>(s->play);
                if (adapter.curPlayedTime(connection, play) == 0)
                    continue;
                TQLocalRecordParamEx param;
                std::memset(&param, 0, sizeof param);
                FileSearch::QMemcpy(param.path, dir.filePath(QStringLiteral("floor_%1.rf").arg(i)),
                                    int(sizeof param.path));
                if (adapter.startLocalRecord(connection, play, &param) == 0)
                    ++recording;
                started[size_t(i)] = true;
            }
            return recording == channels;
        },
        60000);
    cpuOver(2);
    const double floorCpu = recording == channels ? cpuOver(seconds) : 0;
    for (_TQ_PREVIEW_* s : streams) {
        if (!s)
            continue;
        uint64_t first = 0, last = 0;
        adapter.stopLocalRecord(connection, reinterpret_cast<unsigned long>(s->play), first, last);
        adapter.stopPreview(connection, s);
    }
    device.logout(false);
    sim.terminate();
    sim.waitForFinished(10000);

    std::printf("%d sub streams recorded for %d s each way\n", channels, seconds);
    std::printf("%-34s %7.2f CPU-s (%5.1f %% of a core)\n", "recording worker", workerCpu,
                100.0 * workerCpu / seconds);
    if (recording != channels) {
        std::printf("floor: only %d of %d streams recorded\n", recording, channels);
        return 1;
    }
    std::printf("%-34s %7.2f CPU-s (%5.1f %% of a core)\n", "floor: the same adapter calls", floorCpu,
                100.0 * floorCpu / seconds);
    const double ratio = workerCpu / floorCpu;
    std::printf("worker / floor %.2f, goal <= 1.2\nverdict: recording worker %s\n", ratio, ratio <= 1.2 ? "met" : "NOT met");
    return 0;
}
