// Two-way talk from the live view's tree against simulated devices, through
// the real adapter and network library: the device menu's talk entry starts
// a talk with the tree's current device and stops it again, the device's end
// of the talk stops it on the client, a virtual device does nothing, and a
// device that is not online gives its toast.
#include "LiveTestSupport.h"

#include <GroupTreeFixture.h>

#include <LiveTalk.h>
#include <MainViewTree.h>
#include <Widget_MainView.h>

#include <DevSim.h>

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <QTQAdapter.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Talking = 0, Unreachable = 1;
constexpr int OnlineMs = 15000;

// The talk connections the device opened, and those that closed again,
// from the log entry `from` on.
size_t talksOpened(devsim::DevSim& sim, int device, size_t from)
{
    return sim.log().count(
        [device](const Json::Value& e) {
            return e["device"].asInt() == device && e["conn"].asString() == "talk" && e.isMember("type");
        },
        from);
}

size_t talksClosed(devsim::DevSim& sim, int device, size_t from)
{
    return sim.log().count(
        [device](const Json::Value& e) {
            return e["device"].asInt() == device && e["conn"].asString() == "talk"
                   && e["event"].asString() == "closed";
        },
        from);
}

} // namespace

class TestLiveTalkDevsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void entryStartsAndStopsTheTalk();
    void deviceEndsTheTalk();
    void virtualDeviceDoesNothing();
    void offlineDeviceGivesItsToast();

private:
    // The tree's current item: the placed device of that name.
    TQGroupDevice* select(const QString& name);
    // Runs the tree's talk entry; waits for a start it sets off.
    void triggerTalk();

    QTemporaryDir m_layoutDir;
    devsim::DevSim m_sim;
    std::unique_ptr<ModelTestDb> m_db;
    std::unique_ptr<treefix::TreeServices> m_services;
    std::unique_ptr<Widget_MainView> m_page;
    std::unique_ptr<ToastLog> m_toasts;
    FakeLiveRights m_rights;
    size_t m_logFrom = 0;
};

void TestLiveTalkDevsim::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    *GlobalArg::statusConfigPath() = m_layoutDir.filePath(QStringLiteral("statusConfig.ini"));
    m_sim.addDevice(devsim::MakeTestDevice("admin", "device-pass", 2));
    m_sim.addDevice(devsim::MakeTestDevice("admin", "device-pass", 2));
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveTalkDevsim::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

// One group: a device that talks, one whose port is closed and a virtual
// device; the devices model logs the real ones in as it loads them.
void TestLiveTalkDevsim::init()
{
    m_sim.device(Unreachable).setReachable(false);
    m_logFrom = m_sim.log().size();
    m_db = std::make_unique<ModelTestDb>();
    const qint64 group = treefix::storeGroup(QStringLiteral("g"), 0);
    const qint64 talking = treefix::storeDevice(QStringLiteral("talking"), QStringLiteral("127.0.0.1"),
                                                m_sim.device(Talking).port(), 2);
    const qint64 unreachable = treefix::storeDevice(QStringLiteral("unreachable"), QStringLiteral("127.0.0.1"),
                                                    m_sim.device(Unreachable).port(), 2);
    const qint64 virtualId = treefix::storeDevice(QStringLiteral("virtual"), QString(), 0, 0, true);
    QVERIFY(talking > 0 && unreachable > 0 && virtualId > 0);
    treefix::placeDevice(QStringLiteral("talking"), talking, group, 0, 2);
    treefix::placeDevice(QStringLiteral("unreachable"), unreachable, group, 1, 2);
    treefix::placeDevice(QStringLiteral("virtual"), virtualId, group, 2, 0);
    m_services = std::make_unique<treefix::TreeServices>();
    QTRY_COMPARE_WITH_TIMEOUT(int(select(QStringLiteral("talking"))->getRealDevice()->devStatus()),
                              int(TQDevice::DEV_ONLINE), OnlineMs);
    m_toasts = std::make_unique<ToastLog>();
    m_page = std::make_unique<Widget_MainView>();
}

void TestLiveTalkDevsim::cleanup()
{
    m_page.reset();
    m_toasts.reset();
    m_services.reset(); // logs the devices out
    m_db.reset();
    m_sim.device(Unreachable).setReachable(true);
}

TQGroupDevice* TestLiveTalkDevsim::select(const QString& name)
{
    TQGroup* group = m_services->groups()->toList().first();
    for (TQGroupDevice* placed : *group->toList()) {
        if (placed->Name != name)
            continue;
        if (m_page)
            m_page->groupTree()->setCurrentIndex(m_services->groups()->indexFromObjectPoint(placed));
        return placed;
    }
    return nullptr;
}

void TestLiveTalkDevsim::triggerTalk()
{
    QSignalSpy done(m_page->talk(), &LiveTalk::startDone);
    QAction* entry = m_page->groupTree()->dualTalkAction();
    // The entry is made hidden and nothing shows it; its action still runs.
    QVERIFY(!entry->isVisible());
    entry->trigger();
    TQGroupDevice* current = static_cast<TQGroupDevice*>(
        m_services->groups()->objectPointFromIndex(m_page->groupTree()->currentIndex()));
    if (current && current->getRealDevice() && m_page->talk()->starting(current->getRealDevice()))
        QVERIFY(done.wait(OnlineMs));
}

void TestLiveTalkDevsim::entryStartsAndStopsTheTalk()
{
    TQDevice* device = select(QStringLiteral("talking"))->getRealDevice();
    QVERIFY(!device->dualtalk());
    triggerTalk();
    QVERIFY(device->dualtalk());
    QTRY_COMPARE_WITH_TIMEOUT(talksOpened(m_sim, Talking, m_logFrom), size_t(1), OnlineMs);
    QCOMPARE(talksClosed(m_sim, Talking, m_logFrom), size_t(0));

    // Again: the talk stops, and the device sees its connection close.
    triggerTalk();
    QVERIFY(!device->dualtalk());
    QTRY_COMPARE_WITH_TIMEOUT(talksClosed(m_sim, Talking, m_logFrom), size_t(1), OnlineMs);
    QCOMPARE(talksOpened(m_sim, Talking, m_logFrom), size_t(1));
    QVERIFY(m_toasts->texts.isEmpty());
}

void TestLiveTalkDevsim::deviceEndsTheTalk()
{
    TQDevice* device = select(QStringLiteral("talking"))->getRealDevice();
    triggerTalk();
    QVERIFY(device->dualtalk());
    QTRY_COMPARE_WITH_TIMEOUT(talksOpened(m_sim, Talking, m_logFrom), size_t(1), OnlineMs);

    m_sim.device(Talking).endTalk();
    QTRY_VERIFY_WITH_TIMEOUT(!device->dualtalk(), OnlineMs);
    QCOMPARE(int(device->devStatus()), int(TQDevice::DEV_ONLINE));
    // The next use starts a new talk.
    triggerTalk();
    QVERIFY(device->dualtalk());
    QTRY_COMPARE_WITH_TIMEOUT(talksOpened(m_sim, Talking, m_logFrom), size_t(2), OnlineMs);
}

void TestLiveTalkDevsim::virtualDeviceDoesNothing()
{
    TQGroupDevice* placed = select(QStringLiteral("virtual"));
    QVERIFY(placed && placed->m_isVirtual);
    triggerTalk();
    QVERIFY(!placed->getRealDevice() || !placed->getRealDevice()->dualtalk());
    QVERIFY(m_toasts->texts.isEmpty());
    QCOMPARE(talksOpened(m_sim, Talking, m_logFrom), size_t(0));
    QCOMPARE(talksOpened(m_sim, Unreachable, m_logFrom), size_t(0));
}

void TestLiveTalkDevsim::offlineDeviceGivesItsToast()
{
    TQDevice* device = select(QStringLiteral("unreachable"))->getRealDevice();
    QVERIFY(device->devStatus() != TQDevice::DEV_ONLINE);
    triggerTalk();
    QCOMPARE(m_toasts->texts, QStringList{LoadStringFromID(1043)});
    QVERIFY(!device->dualtalk());
    QVERIFY(!m_page->talk()->starting(device));
    QCOMPARE(talksOpened(m_sim, Unreachable, m_logFrom), size_t(0));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLiveTalkDevsim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_talk_devsim.moc"
