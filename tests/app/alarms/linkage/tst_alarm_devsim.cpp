// Alarms of a simulated device through the whole road into the alarm list:
// the network library, the adapter, the device session, the message hub,
// the alarm list and its linkage with the real adapter. A motion alarm on
// a channel whose strategy asks for a snapshot and a recording leaves a row,
// an alarm log row, the device's picture in the snapshot file and a record
// file; the device answers the snapshot late, and the GUI thread keeps
// running meanwhile.
#include <DevHubFixture.h>

#include <AlarmServices.h>
#include <AlarmTableModel.h>
#include <CXmlLanguage.h>
#include <DevSim.h>
#include <SimulatorDevice.h>
#include <Model_Alarm.h>
#include <Model_Alarms.h>
#include <Model_ServiceLocator.h>
#include <SilentSoundPlayer.h>
#include <SnapshotResponder.h>
#include <TQAlarmLog.h>
#include <TQAppSettings.h>
#include <TQDeviceTable.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <TQLogTypes.h>
#include <TQModelServices.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kChannels = 4;
// The delay has to span many 10 ms pulses, so the test can see the row before the picture, and
// still end well inside the 10 s wait for the capture signal.
constexpr int kSnapshotDelayMs = 1500;

// Copies by iterator range, so zero bytes within the report survive.
devsim::Bytes bytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

} // namespace

// One fixture serves the whole run: initTestCase brings the device online and subscribed, the test
// sends a report from the simulator, and cleanupTestCase takes it all down. The members are
// destroyed in reverse order, so the seam parts go before the objects whose addresses they hold.
class TstAlarmDevsim : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelTestDb> m_db;
    std::unique_ptr<devsim::DevSim> m_sim;
    SilentSoundPlayer m_player;
    TQSeamPart<SoundPlayer> m_playerPart{&m_player};
    TQModelServices m_model;
    TQDevHubServices m_hubServices;
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    TQSeamPart<LocatorServices> m_hubPart{&m_hubServices};
    std::unique_ptr<Model_ServiceLocator> m_locator;
    // Borrowed from the group tree and not owned here; it is used only while the locator's models
    // exist.
    TQDevice* m_device = nullptr;

private slots:
    // The order matters: the simulator starts first because its port goes into the stored device,
    // and the rows are written before the locator creates the services that work on them.
    void initTestCase()
    {
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        AlarmServices::install();
        m_db = std::make_unique<ModelTestDb>();
        devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", kChannels);
        config.profile.byte247 = 0x04; // channel masks in alarm reports
        // Only this reply is held back, which opens the gap between the alarm row and the finished
        // picture.
        config.faults.replyDelayMs[306] = kSnapshotDelayMs;
        m_sim = std::make_unique<devsim::DevSim>();
        m_sim->addDevice(config);
        std::string error;
        QVERIFY2(m_sim->start(&error), error.c_str());

        TQDevice stored;
        stored.Name = QStringLiteral("Hall");
        storeSimulatorDevice(stored, m_sim->device(0).port(), kChannels);
        {
            // The device is stored before the group rows because its ID is bound into TGroupDevice
            // below.
            TQDeviceTable table;
            QCOMPARE(table.addDevice(&stored), int(TQDeviceTable::Stored));
        }
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup (ID, Name, OrderNum) VALUES (1, 'Site', 0)")));
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroupDevice (ID, Name, DeviceID, GroupID, OrderNum) "
                                        "VALUES (1, 'Hall', ?, 1, 0)"),
                         {stored.ID}));
        // Numbers count from 0, while names count from 1 and IDs from 100: number 2 becomes ID
        // 102, named "Channel 3".
        for (int no = 0; no < kChannels; ++no)
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroupChannel (ID, Name, GroupDeviceID, NO, StreamType, "
                                            "StreamContent, StreamProtocol, OrderNum, VirtualChID) "
                                            "VALUES (?, ?, 1, ?, 1, 1, 1, ?, 0)"),
                             {100 + no, QStringLiteral("Channel %1").arg(no + 1), no, no}));
        // Channel 2 takes a snapshot and records on motion.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (1, 'doors')")));
        // Only the row of alarm type 0 turns on capture and recording. Pop-up and sound are off in
        // all three rows, so the test opens no window and plays nothing.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfig (StrategyID, AlarmType, TriggerCapture, "
                                        "TriggerRecord, TriggerRecordTime, TriggerPopup, TriggerPopupTime, "
                                        "TriggerSound, SoundFilePath, CapturePicCount) "
                                        "VALUES (1, 0, 1, 1, 1, 0, 1, 0, '', 0), (1, 1, 0, 0, 1, 0, 1, 0, '', 0), "
                                        "(1, 2, 0, 0, 1, 0, 1, 0, '', 0)")));
        // 102 is the channel with number 2, the one the test's report names.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy (ChannelID, StrategyID) VALUES (102, 1)")));
        // Both folders lie under the test database's directory, which keeps the output files with
        // this run's data.
        TQAppSettings::instance()->filePicture.setValue(m_db->dir() + QStringLiteral("/pictures"));
        TQAppSettings::instance()->fileVideo.setValue(m_db->dir() + QStringLiteral("/videos"));

        m_locator = std::make_unique<Model_ServiceLocator>();
        m_locator->init();
        m_locator->createServices();
        QVERIFY(Model_ServiceLocator::getAlarms());
        TQGroupDevice* placed = Model_ServiceLocator::getGroups()->toList().first()->getDevice(0);
        QVERIFY(placed);
        placed->subScribeAlarm(true);
        m_device = placed->getRealDevice();
        QTRY_COMPARE_WITH_TIMEOUT(int(m_device->devStatus()), int(TQDevice::DEV_ONLINE), 10000);
        // Being online is not enough: the simulator must have registered the subscription too, or
        // the report sent by the test could find no receiver.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->device(0).alarmSubscribed(), 5000);
    }

    void cleanupTestCase()
    {
        // The locator goes first, while the simulator and the database its sessions and models use
        // are still there.
        m_locator.reset();
        m_sim.reset();
        m_db.reset();
    }

    void motionWithSnapshotAndRecording()
    {
        Model_Alarms* alarms = Model_ServiceLocator::getAlarms();
        // The spy is attached before the report is sent, so the signal cannot be missed.
        QSignalSpy captured(alarms, &Model_Alarms::alarmCaptureFinished);
        QList<int> logRows;
        // The handler deletes every row it receives, but notes the type of alarm rows only.
        connect(TQLog::instance(), &TQLog::writeLog, this, [&](TQLogStruct* r) {
            if (auto* a = qobject_cast<TQAlarmLog*>(r))
                logRows.append(a->logType);
            delete r;
        });
        // The GUI thread's pulse while the device takes its time.
        int pings = 0;
        // Stays -1 until the first pulse that finds a row in the table, then keeps that pulse's
        // number as the start of the measurement.
        int pingsAtRow = -1;
        QTimer ping;
        connect(&ping, &QTimer::timeout, this, [&] {
            ++pings;
            if (pingsAtRow < 0 && alarms->model()->rowCount() > 0)
                pingsAtRow = pings;
        });
        ping.start(10);

        // The returned 1 is checked first, so a report that was not delivered fails here and not
        // as a timeout on the row. Channel 2 counts from 0 and shows as "Channel 3" below.
        QCOMPARE(m_sim->device(0).sendReport(191, bytes(maskReport({{2, true}}))), 1);
        QTRY_COMPARE_WITH_TIMEOUT(alarms->model()->rowCount(), 1, 10000);
        // The row is there before the device answered the snapshot.
        QVERIFY(captured.isEmpty());
        QCOMPARE(logRows, QList<int>{int(AlarmMotionDetection)});
        QCOMPARE(alarms->model()->index(0, 3).data().toString(), QStringLiteral("Channel 3"));
        // The role hands out the alarm as a void pointer. Both paths are already set on it
        // although the picture has not arrived yet.
        auto* alarm = static_cast<Model_Alarm*>(alarms->model()->index(0, 0).data(Model_Alarm::AlarmRole).value<void*>());
        QVERIFY(alarm && !alarm->snapshotPath.isEmpty() && !alarm->recordPath.isEmpty());

        QVERIFY(captured.wait(10000));
        QCOMPARE(captured.first().at(1).toBool(), true);
        // With a free event loop, 1500 ms of waiting gives up to about 150 pulses of 10 ms. Asking
        // for just 5 tolerates a slow machine, yet a GUI thread blocked by the snapshot would fall
        // short.
        QVERIFY2(pings - pingsAtRow >= 5, qPrintable(QStringLiteral("%1 pings").arg(pings - pingsAtRow)));
        QFile picture(alarm->snapshotPath);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // Comparing with the simulator's own picture for channel 2 also catches a snapshot taken
        // from the wrong channel.
        const devsim::Bytes expected = devsim::SnapshotResponder::picture(2);
        QCOMPARE(picture.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())));

        // The recording runs until the main window closes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(alarm->recordPath).size() > 0, 10000);
        // The size is checked before and after the stop: data must arrive while recording runs,
        // and stopping must leave it in the file.
        alarms->stopAllAlarmRecord();
        QVERIFY(QFileInfo(alarm->recordPath).size() > 0);
    }
};

QTEST_MAIN(TstAlarmDevsim)
#include "tst_alarm_devsim.moc"
