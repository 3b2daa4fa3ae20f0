// The live view's "set the devices' time" against simulated devices, through
// the real adapter and network library: each device of the group gets its
// date-and-time record back in the layout it sent, with the computer's clock
// at bytes 8 to 14 and every other byte as the device had it; a device that
// refuses the write gives its own toast, and one that never answers is
// passed over without one while the devices behind it are still set.
#include "LiveTestSupport.h"

#include <GroupTreeFixture.h>

#include <DeviceClockSetter.h>
#include <MainViewTree.h>
#include <Widget_MainView.h>

#include <ByteOrder.h>
#include <ClockRecord.h>
#include <DevSim.h>

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr uint16_t ClockParam = devsim::clockrecord::ParamType;
// Long enough for a device that never answers: the query's own time-out.
constexpr int SilentWaitMs = 60000;

// A clock far from any computer's, so a record that was not written shows.
const devsim::DeviceClock kDeviceClock{2019, 2, 3, 4, 5, 6};

// The simulated devices: their record sizes and, for the second case, what
// they do wrong.
const uint32_t kRecordSizes[] = {160, 72, 100, 160, 160, 72};
constexpr int Refusing = 3, Silent = 4;

// A device's requests of the clock record, of one message type.
std::function<bool(const Json::Value&)> clockRequest(int device, int type)
{
    return [device, type](const Json::Value& e) {
        return e["device"].asInt() == device && e["type"].asInt() == type && e["subtype"].asInt() == ClockParam;
    };
}

QDateTime clockOf(const devsim::Bytes& record)
{
    const uint8_t* t = record.data() + devsim::clockrecord::ClockAt;
    return QDateTime(QDate(2000 + devsim::GetU16(t), t[2], t[3]), QTime(t[4], t[5], t[6]));
}

} // namespace

class TestLiveClockDevsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void eachLayoutGoesBackWithTheNewClock();
    void refusedAndSilentDevices();

private:
    // These simulated devices, stored and placed in one group in this
    // order, logged in; the page's tree on that group.
    void makeWorld(const QList<int>& devices);
    // Runs the page's entry and waits until every device has been handled.
    void setClocks(int devices);
    devsim::Bytes stored(int device) { return m_sim.device(device).params().current(ClockParam).block; }
    size_t requests(int device, int type) { return m_sim.log().find(clockRequest(device, type)).size(); }

    QTemporaryDir m_layoutDir;
    devsim::DevSim m_sim;
    std::unique_ptr<ModelTestDb> m_db;
    std::unique_ptr<treefix::TreeServices> m_services;
    std::unique_ptr<Widget_MainView> m_page;
    std::unique_ptr<ToastLog> m_toasts;
    FakeLiveRights m_rights;
    QDateTime m_before, m_after;
};

void TestLiveClockDevsim::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    *GlobalArg::statusConfigPath() = m_layoutDir.filePath(QStringLiteral("statusConfig.ini"));
    for (uint32_t size : kRecordSizes) {
        devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "device-pass", 1);
        config.params.push_back(devsim::clockrecord::seed(size, kDeviceClock));
        m_sim.addDevice(config);
    }
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveClockDevsim::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveClockDevsim::cleanup()
{
    m_page.reset();
    m_toasts.reset();
    m_services.reset(); // logs the devices out
    m_db.reset();
    m_sim.device(Silent).faults().setSilent(false);
}

void TestLiveClockDevsim::makeWorld(const QList<int>& devices)
{
    m_db = std::make_unique<ModelTestDb>();
    const qint64 group = treefix::storeGroup(QStringLiteral("g"), 0);
    for (int i = 0; i < devices.size(); ++i) {
        const QString name = QStringLiteral("dev%1").arg(devices[i]);
        const qint64 id = treefix::storeDevice(name, QStringLiteral("127.0.0.1"), m_sim.device(devices[i]).port(), 1);
        QVERIFY(id > 0);
        treefix::placeDevice(name, id, group, ushort(i), 1);
    }
    // The devices model logs every device in as it loads them.
    m_services = std::make_unique<treefix::TreeServices>();
    TQGroup* g = m_services->groups()->toList().first();
    QCOMPARE(g->toList()->size(), devices.size());
    for (TQGroupDevice* gd : *g->toList())
        QTRY_COMPARE_WITH_TIMEOUT(int(gd->getRealDevice()->devStatus()), int(TQDevice::DEV_ONLINE), 15000);

    m_toasts = std::make_unique<ToastLog>();
    m_page = std::make_unique<Widget_MainView>();
    m_page->groupTree()->setCurrentIndex(m_services->groups()->indexFromObjectPoint(g));
}

void TestLiveClockDevsim::setClocks(int devices)
{
    QSignalSpy done(m_page->clockSetter(), &DeviceClockSetter::deviceDone);
    // Whole seconds: the device keeps no milliseconds.
    m_before = QDateTime::currentDateTime();
    m_before.setTime(QTime(m_before.time().hour(), m_before.time().minute(), m_before.time().second()));
    m_page->setDevTimeAll();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), devices, SilentWaitMs);
    m_after = QDateTime::currentDateTime();
}

void TestLiveClockDevsim::eachLayoutGoesBackWithTheNewClock()
{
    // The current layout, the older one, and a firmware whose record is
    // neither: it is answered in the older layout.
    makeWorld({0, 1, 2});
    if (QTest::currentTestFailed())
        return;
    setClocks(3);

    const QString written = LoadStringFromID(649);
    QCOMPARE(m_toasts->texts, (QStringList{written, written, written}));
    for (int i = 0; i < 3; ++i) {
        const devsim::Bytes seeded = devsim::clockrecord::make(kRecordSizes[i], kDeviceClock);
        const devsim::Bytes record = stored(i);
        const uint32_t expectedSize = kRecordSizes[i] == 160 ? 160 : 72;
        QCOMPARE(record.size(), size_t(expectedSize));
        QCOMPARE(devsim::GetU32(record.data()), expectedSize);
        const QDateTime clock = clockOf(record);
        QVERIFY2(clock >= m_before && clock <= m_after, qPrintable(clock.toString(Qt::ISODate)));
        // The time block's size and everything behind the clock as the
        // device sent it.
        QVERIFY(std::equal(record.begin() + 4, record.begin() + 8, seeded.begin() + 4));
        QVERIFY(std::equal(record.begin() + 15, record.end(), seeded.begin() + 15));

        const auto writes = m_sim.log().find(clockRequest(i, 216));
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(writes.front()["fields"]["blockSize"].asUInt(), expectedSize);
        QCOMPARE(QString::fromStdString(writes.front()["fields"]["clock"].asString()),
                 clock.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
}

void TestLiveClockDevsim::refusedAndSilentDevices()
{
    // In group order: a device that refuses the write, one that answers
    // nothing, one that takes it.
    makeWorld({Refusing, Silent, 5});
    if (QTest::currentTestFailed())
        return;
    m_sim.device(Refusing).faults().setRefusal(216, 1);
    m_sim.device(Silent).faults().setSilent(true);
    setClocks(3);

    QCOMPARE(m_toasts->texts, (QStringList{LoadStringFromID(1778), LoadStringFromID(649)}));
    // The refusing device was asked and kept its record.
    const auto refused = m_sim.log().find(clockRequest(Refusing, 216));
    QCOMPARE(refused.size(), size_t(1));
    QCOMPARE(refused.front()["refused"].asInt(), 1);
    QCOMPARE(stored(Refusing), devsim::clockrecord::make(160, kDeviceClock));
    // The silent one heard the query and nothing more.
    QCOMPARE(requests(Silent, 211), size_t(1));
    QCOMPARE(requests(Silent, 216), size_t(0));
    QCOMPARE(stored(Silent), devsim::clockrecord::make(160, kDeviceClock));
    // The device behind them was set.
    const QDateTime clock = clockOf(stored(5));
    QVERIFY2(clock >= m_before && clock <= m_after, qPrintable(clock.toString(Qt::ISODate)));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLiveClockDevsim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_clock_devsim.moc"
