// Alarms of a simulated device on loopback through the whole road: network
// library, adapter, device session, message hub, the groups model read from
// the database, and the alarm sink, with the sound switch taken from the
// stored alarm configuration.
#include "DevHubFixture.h"

#include <DevSim.h>
#include "SimulatorDevice.h"

#include <Model_ServiceLocator.h>
#include <SilentSoundPlayer.h>
#include <TQDeviceTable.h>
#include <TQModelServices.h>
#include <TQGroupsModel.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kChannels = 48;

devsim::Bytes bytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

// Counts the device's report events as they reach the session.
class ReportWatch : public QObject
{
public:
    explicit ReportWatch(std::function<void()> onReport)
        : m_onReport(std::move(onReport))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (int(e->type()) == 1006)
            m_onReport();
        return false;
    }

private:
    std::function<void()> m_onReport;
};

} // namespace

class TestDevHubDevsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alarmsReachTheSinkWithinOneDrain();
    void diskAlarmReachesTheSinkSilently();

private:
    std::unique_ptr<ModelTestDb> m_db;
    std::unique_ptr<devsim::DevSim> m_sim;
    std::unique_ptr<RecordingSink> m_sink;
    SilentSoundPlayer m_player;
    TQSeamPart<SoundPlayer> m_playerPart{&m_player};
    TQModelServices m_model;
    TQDevHubServices m_hubServices;
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    TQSeamPart<LocatorServices> m_hubPart{&m_hubServices};
    std::unique_ptr<Model_ServiceLocator> m_locator;
    TQDevice* m_device = nullptr;
    DevMsgDistributor* m_hub = nullptr;
};

void TestDevHubDevsim::initTestCase()
{
    m_db = std::make_unique<ModelTestDb>();
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", kChannels);
    config.profile.name = "Hall";
    config.profile.byte247 = 0x04; // channel masks in alarm reports
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(config);
    std::string error;
    QVERIFY2(m_sim->start(&error), error.c_str());

    // The stored tree: the device in one group with channels 0 to 7 and 40;
    // channel 3 follows a strategy that sounds on motion.
    TQDevice stored;
    stored.Name = QStringLiteral("Hall");
    storeSimulatorDevice(stored, m_sim->device(0).port(), kChannels);
    {
        TQDeviceTable table;
        QCOMPARE(table.addDevice(&stored), int(TQDeviceTable::Stored));
    }
    RawSql sql;
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup (ID, Name, OrderNum) VALUES (1, 'Site', 0)")));
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroupDevice (ID, Name, DeviceID, GroupID, OrderNum) "
                                    "VALUES (1, 'Hall', ?, 1, 0)"),
                     {stored.ID}));
    int order = 0;
    for (int no : {0, 1, 2, 3, 4, 5, 6, 7, 40}) {
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroupChannel (ID, Name, GroupDeviceID, NO, StreamType, "
                                        "StreamContent, StreamProtocol, OrderNum, VirtualChID) "
                                        "VALUES (?, ?, 1, ?, 1, 1, 1, ?, 0)"),
                         {100 + no, QStringLiteral("Channel %1").arg(no + 1), no, order++}));
    }
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (1, 'doors')")));
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfig (StrategyID, AlarmType, TriggerSound) "
                                    "VALUES (1, 0, 1), (1, 1, 0), (1, 2, 0)")));
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy (ChannelID, StrategyID) VALUES (103, 1)")));

    m_sink = std::make_unique<RecordingSink>();
    m_locator = std::make_unique<Model_ServiceLocator>();
    m_locator->createServices();
    m_hub = Model_ServiceLocator::msgDistributor();
    QVERIFY(m_hub);
    m_hub->alarmSoundControl(true);

    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    QVERIFY(groups);
    QCOMPARE(groups->toList().size(), 1);
    TQGroupDevice* placed = groups->toList().first()->getDevice(0);
    QVERIFY(placed);
    QCOMPARE(placed->getChannels()->size(), 9);
    // The main window subscribes the placements listed in the settings.
    placed->subScribeAlarm(true);
    m_device = placed->getRealDevice();
    QVERIFY(m_device);

    QTRY_COMPARE_WITH_TIMEOUT(int(m_device->devStatus()), int(TQDevice::DEV_ONLINE), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->device(0).alarmSubscribed(), 5000);
    // The login gave the channels their strategies and the device its
    // sound switches.
    QCOMPARE(placed->getChannel(3)->m_alarmStrategyID, qint64(1));
    QCOMPARE(m_device->m_alarmSoundSwitch[3], quint32(TQAlarmSoundConfig::MotionSound));
}

void TestDevHubDevsim::cleanupTestCase()
{
    m_locator.reset();
    m_sink.reset();
    m_sim.reset();
    m_db.reset();
}

void TestDevHubDevsim::alarmsReachTheSinkWithinOneDrain()
{
    m_sink->alarms.clear();
    m_player.log.clear();

    // Drains counted by the cache timer: the report must be in the sink by
    // the end of the first drain after it reached the device session.
    int drains = 0;
    int drainsAtArrival = -1;
    int drainsAtSink = -1;
    QElapsedTimer sent;
    qint64 latencyMs = -1;
    QMetaObject::Connection tick =
        connect(m_hub->cacheTimer(), &QTimer::timeout, this, [&] {
            if (drainsAtSink < 0 && !m_sink->alarms.isEmpty()) {
                drainsAtSink = drains;
                latencyMs = sent.elapsed();
            }
            ++drains;
        });
    ReportWatch watch([&] {
        if (drainsAtArrival < 0)
            drainsAtArrival = drains;
    });
    m_device->installEventFilter(&watch);

    sent.start();
    QCOMPARE(m_sim->device(0).sendReport(191, bytes(maskReport({{3, true}, {40, true}, {41, true}}))), 1);
    QTRY_VERIFY_WITH_TIMEOUT(drainsAtSink >= 0, 10000);
    m_device->removeEventFilter(&watch);
    disconnect(tick);

    QVERIFY(drainsAtArrival >= 0);
    QCOMPARE(drainsAtSink, drainsAtArrival);
    qInfo("report to sink: %lld ms", latencyMs);

    // Channel 41 is not placed: the alarm list drops it by channel; the
    // records still go out, newest first.
    QCOMPARE(m_sink->alarms.size(), 3);
    QCOMPARE(m_sink->alarms.at(0).channel, 41);
    QCOMPARE(m_sink->alarms.at(1).channel, 40);
    QCOMPARE(m_sink->alarms.at(2).channel, 3);
    for (const SunkAlarm& a : std::as_const(m_sink->alarms)) {
        QCOMPARE(a.kind, int(ALARM_MOTION));
        QCOMPARE(a.state, 1);
    }
    // Channel 3 sounds on motion; the sound started with the report.
    QCOMPARE(m_player.log.size(), 1);
    QVERIFY(m_player.log.first().startsWith(QLatin1String("100:")));

    // Channel 40 has no sound switch: a report for it alone is silent.
    m_player.log.clear();
    m_sink->alarms.clear();
    QCOMPARE(m_sim->device(0).sendReport(191, bytes(maskReport({{40, false}}))), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_sink->alarms.size(), 1, 10000);
    QCOMPARE(m_sink->alarms.first().state, 0);
    QVERIFY(m_player.log.isEmpty());
}

void TestDevHubDevsim::diskAlarmReachesTheSinkSilently()
{
    m_sink->alarms.clear();
    m_player.log.clear();
    QByteArray disk(44, '\0');
    disk[0] = 4;
    QCOMPARE(m_sim->device(0).sendReport(213, bytes(disk)), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_sink->alarms.size(), 1, 10000);
    QCOMPARE(m_sink->alarms.first().kind, int(ALARM_DISK));
    QCOMPARE(m_sink->alarms.first().disk, uchar(4));
    QVERIFY(m_player.log.isEmpty());
}

QTEST_MAIN(TestDevHubDevsim)
#include "tst_devhub_devsim.moc"
