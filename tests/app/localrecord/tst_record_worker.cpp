// The recording worker with streams of the test's making: the schedule
// check, a channel taken from idle to recording and back, the file switch,
// the change of day and the midnight event, failed starts and stops, the
// device going off line or away, and the worker's lock against the GUI
// thread's calls and the group tree's deletions while its timer runs.
#include "RecordWorkerFixture.h"

#include <TQGroupDevice.h>
#include <TQGroupTreeHooks.h>

#include <QTQAdapterEvents.h>

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

namespace {

// The worker on a thread of its own with its timer running, as the main
// window runs it; stop() (or the end of the scope) quits it and brings it
// back to this thread.
class WorkerThread
{
public:
    explicit WorkerThread(TQLocalRecordOperator* worker)
        : m_worker(worker)
    {
        worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::started, worker, &TQLocalRecordOperator::doWork);
        m_thread.start();
    }
    ~WorkerThread() { stop(); }
    void stop()
    {
        if (!m_thread.isRunning())
            return;
        QThread* here = QThread::currentThread();
        TQLocalRecordOperator* worker = m_worker;
        QMetaObject::invokeMethod(
            worker,
            [worker, here] {
                worker->quitWork();
                worker->moveToThread(here);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

private:
    TQLocalRecordOperator* m_worker;
    QThread m_thread;
};

} // namespace

class TstRecordWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }

    void scheduleCheck_data();
    void scheduleCheck();
    void idleToRecordingAndBack();
    void filesSwitchAfterTheSwitchTime();
    void newDayClosesEveryFile();
    void midnightEventOfOneStream();
    void failedStartIsSaidOnce();
    void failedStopLeavesTheEntryOpen_data();
    void failedStopLeavesTheEntryOpen();
    void deviceOfflineAndDeleted();
    void streamTypeChangeReopens();
    void changeWhileAStreamOpens_data();
    void changeWhileAStreamOpens();
    void timerAgainstGuiCalls();
    void treeDeletesChannelsWhileTheTimerRuns();
};

void TstRecordWorker::scheduleCheck_data()
{
    QTest::addColumn<QList<int>>("rows"); // week day * 100 + bit
    QTest::addColumn<bool>("strategy");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("verdict");
    const QDate tuesday(2024, 3, 5);
    QTest::newRow("every day, 10:29 is bit 20") << QList<int>{20} << true << QDateTime(tuesday, QTime(10, 29, 59)) << 0;
    QTest::newRow("every day, 10:30 is bit 21") << QList<int>{20} << true << QDateTime(tuesday, QTime(10, 30)) << -1;
    QTest::newRow("Tuesday row on a Tuesday") << QList<int>{221} << true << QDateTime(tuesday, QTime(10, 30)) << 0;
    QTest::newRow("Monday row on a Tuesday") << QList<int>{121} << true << QDateTime(tuesday, QTime(10, 30)) << -1;
    QTest::newRow("Sunday is 7") << QList<int>{747} << true << QDateTime(QDate(2024, 3, 10), QTime(23, 59)) << 0;
    QTest::newRow("23:59 is bit 47") << QList<int>{46} << true << QDateTime(tuesday, QTime(23, 59)) << -1;
    QTest::newRow("no rows") << QList<int>{} << true << QDateTime(tuesday, QTime(10, 0)) << -1;
    QTest::newRow("no strategy") << QList<int>{20} << false << QDateTime(tuesday, QTime(10, 0)) << -2;
}

void TstRecordWorker::scheduleCheck()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, strategy);
    QFETCH(QDateTime, now);
    QFETCH(int, verdict);
    TQLocalRecordStrategy s;
    QList<TQLocalRecordStrategyTime*> times;
    for (int r : rows) {
        auto* t = new TQLocalRecordStrategyTime(&s);
        t->weekDay = r / 100;
        t->NomalRecord.setBit(r % 100);
        times << t;
    }
    QCOMPARE(TQLocalRecordOperator::scheduleCheck(strategy ? &s : nullptr, times, now), verdict);
}

void TstRecordWorker::idleToRecordingAndBack()
{
    WorkerWorld w;
    TQGroupChannel* cam = w.channel(0);
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 59, 59)));
    w.worker->tick();
    QVERIFY(w.streams.takeLog().isEmpty());
    QVERIFY(w.takeReports().isEmpty());

    // In the half hour: a stream without a window, not ready until its
    // first frame.
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"open 0 type 0 mode 3 widget 0"}));
    QCOMPARE(w.takeReports(), QStringList({"0:{0,4}"}));

    QSignalSpy filed(w.worker.get(), &TQLocalRecordOperator::addRecordFileReq);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 1)));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"record 0"}));
    QCOMPARE(w.takeReports(), QStringList({"0:{0,0}"}));
    const QString save = TQTreeModel::getInstance()->getCurSavedPath();
    const QString file = w.streams.files.last();
    QVERIFY2(QRegularExpression(QRegularExpression::escape(save + "/20240305/CH1-131073_7_100_20240305100001")
                                + R"(\.(rf|mp4|avi)$)")
                 .match(file)
                 .hasMatch(),
             qPrintable(file));
    QCOMPARE(w.streams.pictures.last(), FileSearch::getRecordSnapName(file));
    QCOMPARE(filed.count(), 1);
    QCOMPARE(w.index->fileList().size(), 1);
    QCOMPARE(w.index->fileList().first()->filePath, file);
    QVERIFY(!w.index->fileList().first()->times().valid);
    QCOMPARE(w.manager.recordingChannels(), QList<TQGroupChannel*>({cam}));
    QCOMPARE(w.worker->openFiles(), QSet<QString>({file}));

    // Recording goes on quietly.
    w.worker->tick();
    QVERIFY(w.streams.takeLog().isEmpty());
    QVERIFY(w.takeReports().isEmpty());

    // Switched off inside its half hour: stopped, the entry completed.
    cam->IsStart = false;
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 0", "close 0"}));
    QCOMPARE(w.takeReports(), QStringList({"0:{0,2}"}));
    QVERIFY(w.index->fileList().first()->times().valid);
    QVERIFY(w.manager.recordingChannels().isEmpty());
    QVERIFY(w.worker->openFiles().isEmpty());

    // Out of the half hour nothing more happens.
    cam->IsStart = true;
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    w.worker->tick();
    QVERIFY(w.streams.takeLog().isEmpty());
    QVERIFY(w.takeReports().isEmpty());
}

void TstRecordWorker::filesSwitchAfterTheSwitchTime()
{
    WorkerWorld w;
    w.channel(0);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 1)));
    w.worker->tick(); // the mark is set with the first file
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5, 59)));
    w.worker->tick();
    w.streams.takeLog();
    QCOMPARE(w.takeReports(), QStringList({"0:{0,0}"}));

    // Five minutes after the mark the file is closed, the stream stays and
    // the next evaluation opens the next file.
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 6)));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 0"}));
    QVERIFY(w.index->fileList().first()->times().valid);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 6)));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"record 0"}));
    QCOMPARE(w.takeReports(), QStringList({"0:{0,0}"}));
    QCOMPARE(w.index->fileList().size(), 2);
    QVERIFY(w.streams.files.at(0) != w.streams.files.at(1));
}

void TstRecordWorker::newDayClosesEveryFile()
{
    WorkerWorld w;
    w.strategy->SwitchFileTime = 60;
    const auto row = w.manager.getStrategyTimesFromStrategyId(w.strategy->ID);
    row.first()->NomalRecord.fill(true);
    w.channel(0);
    w.channel(1);
    w.streams.frameTime[0] = w.streams.frameTime[1] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)));
    w.clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)));
    w.worker->tick();
    w.streams.takeLog();
    w.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0, 300)));
    w.worker->tick();
    QStringList log = w.streams.takeLog();
    log.sort();
    QCOMPARE(log, QStringList({"stop 0", "stop 1"}));
    w.streams.frameTime[0] = w.streams.frameTime[1] = frameUs(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
    w.worker->tick();
    QCOMPARE(w.streams.files.size(), 4);
    QVERIFY(w.streams.files.at(2).contains("/20240306/CH"));
    QVERIFY(w.streams.files.at(3).contains("/20240306/CH"));
}

void TstRecordWorker::midnightEventOfOneStream()
{
    WorkerWorld w;
    const auto row = w.manager.getStrategyTimesFromStrategyId(w.strategy->ID);
    row.first()->NomalRecord.fill(true);
    TQGroupChannel* cam = w.channel(0);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    w.worker->tick();
    QVERIFY(!cam->m_recordFileStart.isNull());
    w.streams.takeLog();
    // Not a stream of ours: nothing.
    _TQ_PREVIEW_ stranger{};
    QCoreApplication::postEvent(w.worker.get(), new QCrossDayEvent(QTQEvent::CrossDay, 0, &stranger));
    QCoreApplication::sendPostedEvents(w.worker.get());
    QVERIFY(w.streams.takeLog().isEmpty());

    // The stream's own record, as the adapter posts it: the file is closed,
    // the switch mark forgotten, and the next evaluation opens the new
    // day's file.
    QCoreApplication::postEvent(w.worker.get(), new QCrossDayEvent(QTQEvent::CrossDay, 0, w.streams.recordOf[0]));
    QCoreApplication::sendPostedEvents(w.worker.get());
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 0"}));
    QVERIFY(cam->m_recordFileStart.isNull());
    QVERIFY(w.worker->openFiles().isEmpty());
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"record 0"}));
    QVERIFY2(w.streams.files.last().contains("/20240306/CH1-131073_7_100_20240306000001"),
             qPrintable(w.streams.files.last()));
    QVERIFY(!cam->m_recordFileStart.isNull());
    QVERIFY(w.index->fileList().first()->times().valid);
}

void TstRecordWorker::failedStartIsSaidOnce()
{
    WorkerWorld w;
    w.channel(0);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    w.streams.startResult = 1;
    w.worker->tick();
    w.worker->tick();
    w.worker->tick();
    QCOMPARE(w.takeReports(), QStringList({"0:{0,2}"}));
    QCOMPARE(w.streams.takeLog(), QStringList({"open 0 type 0 mode 3 widget 0", "record 0"}));
    // No index entry for a file that was never started.
    QVERIFY(w.index->fileList().isEmpty());
}

void TstRecordWorker::failedStopLeavesTheEntryOpen_data()
{
    QTest::addColumn<int>("stopResult");
    QTest::addColumn<quint64>("first");
    QTest::addColumn<bool>("completed");
    QTest::newRow("stopped with times") << 0 << quint64(1709633700000000ull) << true;
    QTest::newRow("stop failed (disk full)") << 1 << quint64(1709633700000000ull) << false;
    QTest::newRow("no frame written") << 0 << quint64(0) << false;
}

void TstRecordWorker::failedStopLeavesTheEntryOpen()
{
    QFETCH(int, stopResult);
    QFETCH(quint64, first);
    QFETCH(bool, completed);
    WorkerWorld w;
    TQGroupChannel* cam = w.channel(0);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    w.worker->tick();
    w.streams.stopResult = stopResult;
    w.streams.stopFirst = first;
    w.worker->stopRecordForChannel(cam);
    QCOMPARE(w.index->fileList().size(), 1);
    const TQLocalRecordFileInfo::Times t = w.index->fileList().first()->times();
    QCOMPARE(t.valid, completed);
    if (completed)
        QCOMPARE(t.start, FileSearch::changeQuint64ToTime(first));
}

void TstRecordWorker::deviceOfflineAndDeleted()
{
    WorkerWorld w;
    TQGroupChannel* cam = w.channel(0);
    TQGroupChannel* other = w.channel(1);
    w.streams.frameTime[0] = w.streams.frameTime[1] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    w.worker->tick();
    w.takeReports();
    w.streams.takeLog();

    TQDevice* device = cam->m_device;
    w.worker->SetDeviceOffLine(device);
    QCOMPARE(w.takeReports(), QStringList({"0:{0,2}", "0:{0,3}"}));
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 0", "close 0"}));
    // An off-line device's channels are left alone by the evaluation.
    device->setDevStatus(TQDevice::DEV_OFFLINE);
    w.worker->tick();
    QVERIFY(w.takeReports().isEmpty());
    w.worker->SetDeviceOnLine(device);
    QCOMPARE(w.takeReports(), QStringList({"0:{0,2}"}));

    // Deleting the other device: no report, the channel leaves its strategy
    // and is switched off.
    w.worker->stopLocalRecordingChannels(other->m_device);
    QVERIFY(w.takeReports().isEmpty());
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 1", "close 1"}));
    QVERIFY(!w.strategy->channels.contains(other));
    QVERIFY(!other->IsStart && !other->IsChecked);
    QVERIFY(w.worker->streamingChannels().isEmpty());
}

void TstRecordWorker::streamTypeChangeReopens()
{
    WorkerWorld w;
    w.channel(0);
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    w.worker->tick();
    w.streams.takeLog();
    w.takeReports();
    w.worker->changeStreamType(w.strategy, 1);
    QCOMPARE(w.strategy->LocalRecordStreamType, ushort(1));
    QCOMPARE(w.takeReports(), QStringList({"0:{0,2}"}));
    w.worker->tick();
    QCOMPARE(w.streams.takeLog(), QStringList({"stop 0", "close 0", "open 0 type 1 mode 3 widget 0", "record 0"}));
}

enum class Change { None, DeviceChanged, DeviceOffline, DeviceDeleted, ChannelDeleted, StrategyDeleted, StreamType, SavePath };
Q_DECLARE_METATYPE(Change)

void TstRecordWorker::changeWhileAStreamOpens_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("nothing changes") << Change::None;
    QTest::newRow("device changed") << Change::DeviceChanged;
    QTest::newRow("device off line") << Change::DeviceOffline;
    QTest::newRow("device deleted") << Change::DeviceDeleted;
    QTest::newRow("channel deleted from the tree") << Change::ChannelDeleted;
    QTest::newRow("strategy deleted") << Change::StrategyDeleted;
    QTest::newRow("stream type changed") << Change::StreamType;
    QTest::newRow("new save path") << Change::SavePath;
}

void TstRecordWorker::changeWhileAStreamOpens()
{
    // The cycle decides under the schedule lock and opens after letting it
    // go; a change that the pages, models or sessions make under that lock
    // while the stream is being opened must not leave a stream or a file
    // behind on a channel that no longer records.
    QFETCH(Change, change);
    WorkerWorld w;
    TQGroupChannel* cam = w.channel(0);
    TQDevice* device = cam->m_device;
    w.streams.frameTime[0] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    bool lockFree = false;
    w.streams.duringOpen = [&] {
        lockFree = w.manager.scheduleMutex().tryLock();
        if (!lockFree)
            return;
        w.manager.scheduleMutex().unlock();
        switch (change) {
        case Change::None:
            break;
        case Change::DeviceChanged: {
            QMutexLocker schedule(&w.manager.scheduleMutex());
            w.worker->stopLocalRecordingChannelsForModDev(device);
            break;
        }
        case Change::DeviceOffline:
            w.worker->SetDeviceOffLine(device);
            break;
        case Change::DeviceDeleted: {
            QMutexLocker schedule(&w.manager.scheduleMutex());
            w.worker->stopLocalRecordingChannels(device);
            break;
        }
        case Change::ChannelDeleted: {
            QMutexLocker schedule(&w.manager.scheduleMutex());
            w.worker->stopRecordForDelChannel(cam);
            break;
        }
        case Change::StrategyDeleted: {
            QMutexLocker schedule(&w.manager.scheduleMutex());
            w.worker->stopRecordForDelStrategy(w.strategy);
            break;
        }
        case Change::StreamType:
            w.worker->changeStreamType(w.strategy, 1);
            break;
        case Change::SavePath:
            w.worker->switchLocalRecordFilepathRes();
            break;
        }
    };
    w.worker->tick();
    w.streams.duringOpen = nullptr;
    QVERIFY2(lockFree, "the stream was opened with the schedule lock held");
    if (change == Change::None) {
        QCOMPARE(w.streams.takeLog(), QStringList({"open 0 type 0 mode 3 widget 0", "record 0"}));
        QCOMPARE(w.worker->streamingChannels(), QList<TQGroupChannel*>({cam}));
        QCOMPARE(w.index->fileList().size(), 1);
        return;
    }
    // The stream opened for the channel is closed at once, and no file was
    // started on it, entered in the index or counted as recording.
    QCOMPARE(w.streams.takeLog(), QStringList({"open 0 type 0 mode 3 widget 0", "close 0"}));
    QVERIFY(w.worker->streamingChannels().isEmpty());
    QVERIFY(w.worker->openFiles().isEmpty());
    QVERIFY(w.index->fileList().isEmpty());
    QVERIFY(w.manager.recordingChannels().isEmpty());
    QVERIFY(!w.takeReports().contains(QStringLiteral("0:{0,0}")));
}

void TstRecordWorker::timerAgainstGuiCalls()
{
    // The worker on its own thread with its timer running, while this
    // thread starts and stops single channels, adds rows, switches the
    // stream type and deletes the strategy, as the pages do.
    WorkerWorld w;
    const auto row = w.manager.getStrategyTimesFromStrategyId(w.strategy->ID);
    row.first()->NomalRecord.fill(true);
    QList<TQGroupChannel*> cams;
    for (ushort i = 0; i < 6; ++i) {
        cams << w.channel(i);
        w.streams.frameTime[i] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    }
    WorkerThread thread(w.worker.get());
    QTRY_COMPARE_WITH_TIMEOUT(w.worker->streamingChannels().size(), 6, 10000);
    for (int round = 0; round < 200; ++round) {
        TQGroupChannel* c = cams.at(round % cams.size());
        if (round % 2)
            w.worker->stopRecordForChannel(c);
        else
            w.worker->startRecordForChannel(c);
        w.worker->InsertNewRow(c, RecordStopped);
        if (round % 50 == 0)
            w.worker->changeStreamType(w.strategy, round % 100 ? 1 : 0);
        QCoreApplication::processEvents();
    }
    // Deleting the strategy: what the manager does under the schedule lock.
    w.manager.delRecordStratrgy(&w.list, [] { return 0; });
    QTRY_VERIFY_WITH_TIMEOUT(w.worker->streamingChannels().isEmpty(), 10000);
    thread.stop();
    w.strategy = nullptr;
}

void TstRecordWorker::treeDeletesChannelsWhileTheTimerRuns()
{
    // The lock order of local recording: whoever changes the strategies'
    // channel lists holds the schedule lock, and the worker takes its own
    // lock after it, inside each operation, never handed out. The group
    // tree deletes recording channels under the schedule lock while the
    // worker's timer evaluates them on its thread (schedule lock, then its
    // own): every stream closes, every channel leaves its strategy, and
    // neither side waits for the other.
    WorkerWorld w;
    const auto row = w.manager.getStrategyTimesFromStrategyId(w.strategy->ID);
    row.first()->NomalRecord.fill(true);
    QList<TQGroupChannel*> cams;
    for (ushort i = 0; i < 6; ++i) {
        cams << w.channel(i);
        w.streams.frameTime[i] = frameUs(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    }
    // Local recording's part of the tree's hooks, on this worker.
    struct RecordingTree : TQGroupTreeHooks
    {
        TQLocalRecordOperator* worker = nullptr;
        void stopRecordForDelChannel(TQGroupChannel* c) override { worker->stopRecordForDelChannel(c); }
        void removeFromRecordStrategy(TQLocalRecordStrategy* s, TQGroupChannel* c) override { s->removeChannel(c); }
    } tree;
    tree.worker = w.worker.get();
    TQSeamPart<TQGroupTreeHooks> treePart(&tree);

    WorkerThread thread(w.worker.get());
    QTRY_COMPARE_WITH_TIMEOUT(w.worker->streamingChannels().size(), 6, 10000);
    for (TQGroupChannel* c : std::as_const(cams)) {
        QMutexLocker schedule(&w.manager.scheduleMutex());
        TQGroupDevice::unhookChannels({c});
        QVERIFY(!w.strategy->channels.contains(c));
        QVERIFY(!w.worker->streamingChannels().contains(c));
    }
    QVERIFY(w.strategy->channels.isEmpty());
    QStringList closed = w.streams.takeLog().filter(QStringLiteral("close"));
    closed.sort();
    QCOMPARE(closed, QStringList({"close 0", "close 1", "close 2", "close 3", "close 4", "close 5"}));

    thread.stop();
}

QTEST_MAIN(TstRecordWorker)
#include "tst_record_worker.moc"
