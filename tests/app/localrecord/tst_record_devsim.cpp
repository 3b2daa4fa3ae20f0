// Scheduled recording of the device simulator's channels through the real
// adapter and play SDK: files of each format in the day folders of the save
// path, read back by ffprobe or tqrecord_tool, a stream crossing midnight
// into the next day's folder, and a device that drops away and comes back.
#include "RecordWorkerFixture.h"

#include <DevSim.h>
#include <SimulatorDevice.h>
#include <LocalRecordServices.h>
#include <TQDeviceSessionHooks.h>
#include <TQLocalRecordRunningInfoModel.h>
#include <TQLocalRecordScheduleTable.h>
#include <TQLocalRecordStrategyTable.h>
#include <TQLocalRecordStrategyTimeTable.h>

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

namespace {

// The worker of the test stands in for the process's in the device
// sessions' calls.
class SessionForward : public TQDeviceSessionHooks
{
public:
    void SetDeviceOnLine(TQDevice* d) override { worker->SetDeviceOnLine(d); }
    void SetDeviceOffLine(TQDevice* d) override { worker->SetDeviceOffLine(d); }
    void stopLocalRecordingChannelsForModDev(TQDevice* d) override { worker->stopLocalRecordingChannelsForModDev(d); }
    TQLocalRecordOperator* worker = nullptr;
};

// Video frames in a record file: ffprobe for MP4 and AVI, our own tool for
// the private format; -1 when the file cannot be read.
int framesIn(const QString& path)
{
    QProcess p;
    if (path.endsWith(QStringLiteral(".rf"))) {
        p.start(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/tqrecord_tool"), {"read", path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return -1;
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        static const QRegularExpression video(QStringLiteral("^\\d+ [IP] "));
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](const QByteArray& l) { return video.match(QString::fromLatin1(l)).hasMatch(); }));
    }
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                                        "stream=nb_read_packets", "-of", "csv=p=0", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const int n = p.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

QStringList squeezed(const QStringList& reports)
{
    QStringList out;
    for (const QString& r : reports)
        if (out.isEmpty() || out.last() != r)
            out << r;
    return out;
}

} // namespace

class TstRecordDevsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }

    void recordsInEachFormat_data();
    void recordsInEachFormat();
    void crossesMidnight();
    void deviceDropsAndComesBack();
    void recordsFromStartUpWithoutThePage();

private:
    // The simulator with one device of two channels whose live frames are
    // the given seconds ahead of the wall clock, a session logged in to it
    // and a worker whose strategy records at every hour.
    struct Sim
    {
        explicit Sim(qint64 clockOffset) : world(false)
        {
            devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 2);
            config.clockOffset = clockOffset;
            sim.addDevice(config);
            const auto rows = world.manager.getStrategyTimesFromStrategyId(world.strategy->ID);
            rows.first()->NomalRecord.fill(true);
            forward.worker = world.worker.get();
        }
        bool start()
        {
            std::string error;
            if (!sim.start(&error)) {
                qWarning() << error.c_str();
                return false;
            }
            device.Name = QStringLiteral("Yard");
            storeSimulatorDevice(device, sim.device(0).port(), 2);
            device.login();
            return true;
        }
        ~Sim()
        {
            world.worker->stopAllLocalRecordingChannel();
            device.logout(false);
        }

        devsim::DevSim sim;
        WorkerWorld world;
        SessionForward forward;
        TQSeamPart<TQDeviceSessionHooks> forwardPart{&forward};
        TQDevice device;
    };
};

void TstRecordDevsim::recordsInEachFormat_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("private format") << 0 << "rf";
    QTest::newRow("mp4") << 1 << "mp4";
    QTest::newRow("avi") << 2 << "avi";
}

void TstRecordDevsim::recordsInEachFormat()
{
    QFETCH(int, recordType);
    QFETCH(QString, suffix);
    TQAppSettings::instance()->recordType.setValue(recordType);
    Sim s(0);
    QVERIFY(s.start());
    QTRY_COMPARE_WITH_TIMEOUT(int(s.device.devStatus()), 0, 10000);
    WorkerWorld& w = s.world;
    TQGroupChannel* cam = w.channel(0, &s.device);
    w.worker->doWork();

    QTRY_VERIFY_WITH_TIMEOUT(w.peekReports().contains("0:{0,0}"), 10000);
    QCOMPARE(w.index->fileList().size(), 1);
    const QString file = w.index->fileList().first()->filePath;
    const QString save = TQTreeModel::getInstance()->getCurSavedPath();
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(save + "/") + "(\\d{8})/CH1-131073_7_100_\\1\\d{6}(_\\d{3})?\\."
                                + suffix + "$")
                 .match(file)
                 .hasMatch(),
             qPrintable(file));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 64 * 1024, 20000);

    // Switched off: the stream and the file close, the entry is completed.
    cam->IsStart = false;
    QTRY_VERIFY_WITH_TIMEOUT(w.worker->streamingChannels().isEmpty(), 10000);
    QStringList reports = squeezed(w.takeReports());
    // Not ready until the stream's first frame, unless it came at once.
    if (reports.value(0) == "0:{0,4}")
        reports.removeFirst();
    QCOMPARE(reports, QStringList({"0:{0,0}", "0:{0,2}"}));
    QVERIFY(w.index->fileList().first()->times().valid);
    QVERIFY2(framesIn(file) > 0, qPrintable(file));
    // The picture of the first key frame lies beside the file.
    QVERIFY(QFileInfo(FileSearch::getRecordSnapName(file)).size() > 0);
}

void TstRecordDevsim::crossesMidnight()
{
    // Frames that reach midnight some seconds after the stream starts.
    TQAppSettings::instance()->recordType.setValue(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime eve(now.date(), QTime(23, 59, 42), Qt::UTC);
    Sim s(eve.toSecsSinceEpoch() - now.toSecsSinceEpoch());
    QVERIFY(s.start());
    QTRY_COMPARE_WITH_TIMEOUT(int(s.device.devStatus()), 0, 10000);
    WorkerWorld& w = s.world;
    w.channel(0, &s.device);
    w.worker->doWork();

    QTRY_VERIFY_WITH_TIMEOUT(w.peekReports().contains("0:{0,0}"), 10000);
    const QString save = TQTreeModel::getInstance()->getCurSavedPath();
    const QString day = eve.date().toString("yyyyMMdd");
    const QString first = w.index->fileList().first()->filePath;
    QVERIFY2(first.startsWith(save + "/" + day + "/CH1-131073_7_100_" + day), qPrintable(first));

    // The file crosses midnight: it is closed with its frame times and the
    // next one opens in the new day's folder.
    const QString next = eve.date().addDays(1).toString("yyyyMMdd");
    QTRY_VERIFY_WITH_TIMEOUT(w.index->fileList().size() >= 2, 40000);
    const TQLocalRecordFileInfo::Times closed = w.index->fileList().at(0)->times();
    QVERIFY(closed.valid);
    QCOMPARE(closed.start.date(), eve.date());
    QVERIFY2(w.index->fileList().at(1)->filePath.startsWith(save + "/" + next + "/CH1-131073_7_100_" + next),
             qPrintable(w.index->fileList().at(1)->filePath));
    QVERIFY(framesIn(first) > 0);
}

void TstRecordDevsim::deviceDropsAndComesBack()
{
    Sim s(0);
    QVERIFY(s.start());
    QTRY_COMPARE_WITH_TIMEOUT(int(s.device.devStatus()), 0, 10000);
    WorkerWorld& w = s.world;
    w.channel(0, &s.device);
    w.worker->doWork();
    QTRY_VERIFY_WITH_TIMEOUT(w.peekReports().contains("0:{0,0}"), 10000);
    w.takeReports();

    // The device goes away: the recording stops and the row says so.
    QVERIFY(s.sim.device(0).setReachable(false));
    s.sim.device(0).dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(w.peekReports().contains("0:{0,3}"), 20000);
    QVERIFY(w.worker->streamingChannels().isEmpty());
    QCOMPARE(squeezed(w.takeReports()).mid(0, 2), QStringList({"0:{0,2}", "0:{0,3}"}));

    // Back on line: stopped, then recording again.
    QVERIFY(s.sim.device(0).setReachable(true));
    QTRY_VERIFY_WITH_TIMEOUT(w.peekReports().contains("0:{0,0}"), 30000);
    QCOMPARE(squeezed(w.takeReports()).first(), QString("0:{0,2}"));
    QCOMPARE(w.index->fileList().size(), 2);
}

// A run that begins with what an earlier run saved: the device, its place in
// a group, two strategies and the channels' assignments, and no page ever
// opened. As in the program, the worker runs on a thread of its own and its
// reports reach the status table queued. The strategy whose span holds the
// present half hour records its channel and the table says so; the other
// one, twelve hours away, leaves its channel alone. The table's Stop and
// Start switch the ticked channel off and on again.
void TstRecordDevsim::recordsFromStartUpWithoutThePage()
{
    using namespace treefix;
    TQAppSettings::instance()->recordType.setValue(0);
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", 2));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    ModelTestDb db;
    TQStorageLimits::setupMinFreeMB = 0;
    TQStorageLimits::reserveMB = 0;
    TQStorageLimits::workerFullAtMB = 0;
    TQTreeModel::getInstance()->setSavePathFlag(0, _LocalSavePathInfo_S::Usable);
    TQTreeModel::getInstance()->setCurVideoSavePathIndex(0);

    TQDevice stored(nullptr);
    stored.Name = QStringLiteral("Yard");
    storeSimulatorDevice(stored, quint16(sim.device(0).port()), 2);
    QCOMPARE(TQDeviceTable().addDevice(&stored), TQDeviceTable::Stored);
    const qint64 placed = storeGroupDevice("Yard", stored.ID, storeGroup("Outside", 0), 0);
    const qint64 gate = storeChannel("Gate", placed, 0, 0);
    const qint64 shed = storeChannel("Shed", placed, 1, 1);

    // The present half hour and the next (a run that starts at hh:29:59
    // still finds its span), or the same two twelve hours away.
    const QTime now = QTime::currentTime();
    const int half = now.hour() * 2 + (now.minute() > 29 ? 1 : 0);
    auto strategy = [](const QString& name, int firstHalf) {
        TQLocalRecordStrategy s;
        s.Name = name;
        TQLocalRecordStrategyTable().addRecordStrategy(&s);
        TQLocalRecordStrategyTime row;
        row.StrategyID = s.ID;
        row.weekDay = 0;
        row.NomalRecord.setBit(firstHalf % 48);
        row.NomalRecord.setBit((firstHalf + 1) % 48);
        TQLocalRecordStrategyTimeTable().addStrategyTime(&row);
        return s.ID;
    };
    TQLocalRecordScheduleTable schedules;
    QVERIFY(schedules.saveLocalRecordSchedule(quint64(gate), quint64(strategy("Now", half)), true, true));
    QVERIFY(schedules.saveLocalRecordSchedule(quint64(shed), quint64(strategy("Later", half + 24)), false, true));

    // The start-up: the models (the device logs in), the schedules and the
    // status table loaded, the worker on its thread; no schedule page.
    LocalRecordServices::install();
    auto services = std::make_unique<TreeServices>();
    auto manager = std::make_unique<TQRecordScheModelManager>();
    manager->init();
    TQLocalRecordRunningInfoModel table(manager.get());
    TQLocalRecordFileInfosMng index;
    auto* worker = new TQLocalRecordOperator(manager.get(), nullptr, &index, TQTreeModel::getInstance(), &table);
    QThread thread;
    QObject::connect(&thread, &QThread::started, worker, &TQLocalRecordOperator::doWork);
    worker->moveToThread(&thread);
    // The timer stops on the worker's thread; the streams close before the
    // devices log out, also when a check fails.
    auto stop = qScopeGuard([&] {
        QMetaObject::invokeMethod(worker, &TQLocalRecordOperator::quitWork, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        worker->stopAllLocalRecordingChannel();
        delete worker;
    });
    thread.start();

    auto row = [&](qint64 channelId) {
        for (int r = 0; r < table.rowCount(); ++r)
            if (table.channels().at(r)->ID == channelId)
                return r;
        return -1;
    };
    auto cell = [&](qint64 channelId, int column) { return table.index(row(channelId), column).data().toString(); };
    QCOMPARE(table.rowCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(cell(gate, 8), LoadStringFromID(509), 20000);
    QCOMPARE(cell(gate, 7), LoadStringFromID(506));
    QTRY_COMPARE_WITH_TIMEOUT(index.fileList().size(), 1, 10000);
    const QString file = index.fileList().first()->filePath;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 64 * 1024, 20000);
    // Both strategies are evaluated in each cycle: by now the other one has
    // been, and its channel has no stream.
    const QList<TQGroupChannel*> streaming = worker->streamingChannels();
    QCOMPARE(streaming.size(), 1);
    QCOMPARE(streaming.first()->ID, gate);
    QCOMPARE(cell(shed, 8), LoadStringFromID(512));

    // Stop and Start act on the ticked row alone.
    QCOMPARE(table.index(row(gate), 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(table.index(row(shed), 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    table.StopCheckedRecord();
    QTRY_COMPARE_WITH_TIMEOUT(cell(gate, 8), LoadStringFromID(512), 10000);
    QVERIFY(worker->streamingChannels().isEmpty());
    QVERIFY(framesIn(file) > 0);
    table.StartCheckedRecord();
    QTRY_COMPARE_WITH_TIMEOUT(cell(gate, 8), LoadStringFromID(509), 20000);
    QCOMPARE(index.fileList().size(), 2);

    stop.dismiss();
    QMetaObject::invokeMethod(worker, &TQLocalRecordOperator::quitWork, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    worker->stopAllLocalRecordingChannel();
    delete worker;
    // The tree writes the assignments back while its strategies exist.
    services.reset();
    manager.reset();
}

QTEST_MAIN(TstRecordDevsim)
#include "tst_record_devsim.moc"
