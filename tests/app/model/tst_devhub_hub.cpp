// The device message hub's fan-out and closing of channels, its in-use
// answers, the page-switch clock, the FTP upgrade relay and the main-stream
// stop, over a tree of groups held by the test.
#include "DevHubFixture.h"

#include <TQAppSettings.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Builds a small tree of groups, devices and virtual devices for one test at a time, calls the
// device message hub directly and checks what comes out. Results are read from return values, from
// Qt signals caught by spies, or from the text log of the recording views, whose order is part of
// the check. A fresh setup object owns the hub, views, devices and tree, so no group or log entry
// carries over between tests. The settings singleton lies outside that setup, and the test that
// changes it sets it back.
class TestDevHubFanOut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getDevListFindsPlainAndVirtualGroupDevices();
    void loginNoticeReachesEveryChannelInGroupOrder();
    void closingADeviceSparesItsVirtualChannels();
    void closingGroupsAndVirtualMemberChannels();
    void mainStreamStopKeepsOtherTilesAndStopsPlayback();
    void downloadStopStopsPlaybackToo();
    // Qt Test pairs this with inUse() by the _data suffix and runs inUse() once per row, with
    // init() and cleanup() around each row.
    void inUse_data();
    void inUse();
    void switchTickCountsDownAndSwitches();
    void switchClockStartAndStop();
    void ftpRelayCreatesNoWindowForARemoval();
    void openingAStreamsSoundClosesTheOthers();
    void sessionsReachTheInstalledHub();

private:
    // Owns everything the four pointers below refer to; they are borrowed, become invalid when it
    // is reset, and must not be deleted.
    std::unique_ptr<HubSetup> m_s;
    DevMsgDistributor* m_hub = nullptr;
    RecordingViews* m_views = nullptr;
    HubDevices* m_devices = nullptr;
    HubTree* m_tree = nullptr;
};

void TestDevHubFanOut::init()
{
    m_s = std::make_unique<HubSetup>();
    m_hub = &m_s->hub;
    m_views = &m_s->views;
    m_devices = &m_s->devices;
    m_tree = &m_s->tree;
}

void TestDevHubFanOut::cleanup()
{
    m_s.reset();
}

// The bool argument decides whether placements of a virtual device count when one of their
// channels belongs to the wanted device. Results come in group order, then in placement order
// within the group.
void TestDevHubFanOut::getDevListFindsPlainAndVirtualGroupDevices()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 4, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 4, false);
    auto v = virtualDevice(50);
    TQGroup* g1 = m_tree->addGroup(QStringLiteral("g1"));
    TQGroup* g2 = m_tree->addGroup(QStringLiteral("g2"));
    TQGroupDevice* a1 = m_tree->place(g1, a, true);
    TQGroupDevice* b1 = m_tree->place(g1, b, true);
    // Device a is the second member here, so finding this placement for a takes a look past the
    // first member.
    TQGroupDevice* va = m_tree->placeVirtual(g1, v.get(), true, {{b, 0}, {a, 2}});
    TQGroupDevice* a2 = m_tree->place(g2, a, false);

    QList<TQGroupDevice*> list;
    m_hub->getDevList(a, list, true);
    QCOMPARE(list, (QList<TQGroupDevice*>{a1, va, a2}));
    list.clear();
    m_hub->getDevList(a, list, false);
    QCOMPARE(list, (QList<TQGroupDevice*>{a1, a2}));
    // The list is deliberately not cleared first: b1 has to land behind the two entries already
    // there, so callers that reuse a list must clear it themselves.
    m_hub->getDevList(b, list, false); // appends
    QCOMPARE(list, (QList<TQGroupDevice*>{a1, a2, b1}));
    list.clear();
    // The overload taking an id matches the placement's own device: 50 finds the virtual
    // placement, while the id of a below finds a1 and a2 but not va, although va holds a channel
    // of a.
    m_hub->getDevList(50ull, list);
    QCOMPARE(list, QList<TQGroupDevice*>{va});
    list.clear();
    m_hub->getDevList(qulonglong(a->ID), list);
    QCOMPARE(list, (QList<TQGroupDevice*>{a1, a2}));
}

void TestDevHubFanOut::loginNoticeReachesEveryChannelInGroupOrder()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 2, false);
    TQDevice* lonely = m_devices->online(QStringLiteral("lonely"), 2, false);
    auto v = virtualDevice(-1);
    TQGroupDevice* first = m_tree->place(m_tree->addGroup(QStringLiteral("g1")), a, true);
    TQGroupDevice* second = m_tree->place(m_tree->addGroup(QStringLiteral("g2")), a, false);
    // Placed last but into the first group, so its notice has to come between those of g1/a and
    // g2/a. The virtual device has no name, which leaves the middle part of "g1//1" empty; the 1
    // is the channel number on a.
    TQGroupDevice* virt = m_tree->placeVirtual(m_tree->groups.first(), v.get(), false, {{a, 1}});

    QStringList heard;
    for (TQGroupDevice* gd : {first, second, virt}) {
        for (TQGroupChannel* c : *gd->getChannels())
            connect(c, &TQGroupChannel::LoginSuccess, this, [&heard, c] { heard << c->Name; });
    }
    m_hub->emitLoginSuccessByChannel(a);
    QCOMPARE(heard, (QStringList{"g1/a/0", "g1/a/1", "g1//1", "g2/a/0", "g2/a/1"}));

    heard.clear();
    // A device that no group holds has no channels to notify, and the call must simply do nothing.
    m_hub->emitLoginSuccessByChannel(lonely);
    QVERIFY(heard.isEmpty());
}

void TestDevHubFanOut::closingADeviceSparesItsVirtualChannels()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 2, false);
    auto v = virtualDevice(-1);
    TQGroup* g = m_tree->addGroup(QStringLiteral("g"));
    m_tree->place(g, a, true);
    m_tree->placeVirtual(g, v.get(), true, {{a, 0}});

    // Each channel gives two entries, live view first and then playback, before the next channel
    // is touched. The virtual placement also shows channel 0 of a, yet no entry for it may appear.
    m_hub->prepareLogoutDev(a);
    QCOMPARE(m_views->log, (QStringList{"stop live g/a/0", "playback forget g/a/0", "stop live g/a/1",
                                        "playback forget g/a/1"}));
}

void TestDevHubFanOut::closingGroupsAndVirtualMemberChannels()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 1, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 1, false);
    auto v = virtualDevice(9, QStringLiteral("v"));
    TQGroup* g1 = m_tree->addGroup(QStringLiteral("g1"));
    m_tree->place(g1, a, true);
    m_tree->place(g1, b, true);
    TQGroupDevice* v1 = m_tree->placeVirtual(g1, v.get(), true, {{a, 0}, {b, 0}});
    v1->DeviceID = 9;
    TQGroupDevice* v2 = m_tree->placeVirtual(m_tree->addGroup(QStringLiteral("g2")), v.get(), true, {{b, 0}, {a, 0}});
    v2->DeviceID = 9;

    // Unlike closing a single device, closing a group includes its virtual placements. Both
    // members of v have channel number 0, hence the same name twice.
    m_hub->closeAllChannel(g1);
    QCOMPARE(m_views->log.filter(QStringLiteral("stop live")),
             (QStringList{"stop live g1/a/0", "stop live g1/b/0", "stop live g1/v/0", "stop live g1/v/0"}));

    // Member 2 is b's channel in v1 and a's in v2: each group's own member 2.
    m_views->log.clear();
    m_hub->prepareLogouChannel(9, 2);
    QCOMPARE(m_views->log.filter(QStringLiteral("stop live")), (QStringList{"stop live g1/v/0", "stop live g2/v/0"}));
    // Two channels closed with two entries each, so nothing beyond the two member channels was
    // touched.
    QCOMPARE(m_views->log.size(), 4);

    m_views->log.clear();
    // A negative device id, a negative member number and a null group are all accepted and close
    // nothing.
    m_hub->prepareLogouChannel(-1, 2);
    m_hub->prepareLogouChannel(9, -1);
    m_hub->closeAllChannel(static_cast<TQGroup*>(nullptr));
    QVERIFY(m_views->log.isEmpty());
}

void TestDevHubFanOut::mainStreamStopKeepsOtherTilesAndStopsPlayback()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 3, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 1, false);
    TQGroup* g = m_tree->addGroup(QStringLiteral("g"));
    TQGroupDevice* ga = m_tree->place(g, a, true);
    TQGroupDevice* gb = m_tree->place(g, b, true);
    ga->getChannel(0)->StreamType = 0;
    ga->getChannel(1)->StreamType = 1;
    ga->getChannel(2)->StreamType = 2;
    gb->getChannel(0)->StreamType = 0;
    // The cells mix every case: another stream type of a at 0 and 4, an empty cell at 1, the main
    // stream of a different device at 2. Only cell 3 is both of device a and of stream type 0, so
    // it alone is stopped.
    m_views->cells = {ga->getChannel(1), nullptr, gb->getChannel(0), ga->getChannel(0), ga->getChannel(2)};

    m_hub->turnoffPreviewAndPlayback(a);
    QCOMPARE(m_views->log, (QStringList{"stop cell 3", "cells stopped", "stop playback"}));
}

void TestDevHubFanOut::downloadStopStopsPlaybackToo()
{
    m_hub->StopDownloadAndPlayback();
    QCOMPARE(m_views->log, (QStringList{"stop downloads", "stop playback"}));
}

// Status values 0 and 1 are the closed states, 2 and 3 the open ones. A channel is in use as soon
// as either its preview or its playback is open, whatever the other one says.
void TestDevHubFanOut::inUse_data()
{
    QTest::addColumn<int>("preview");
    QTest::addColumn<int>("playback");
    QTest::addColumn<bool>("inUse");
    QTest::newRow("closed, offline") << 0 << 0 << false;
    QTest::newRow("closed, online") << 1 << 1 << false;
    QTest::newRow("live, online") << 2 << 0 << true;
    QTest::newRow("live, waiting for the device") << 3 << 1 << true;
    QTest::newRow("remote playback only") << 1 << 2 << true;
    QTest::newRow("playback, waiting for the device") << 0 << 3 << true;
}

void TestDevHubFanOut::inUse()
{
    QFETCH(int, preview);
    QFETCH(int, playback);
    QFETCH(bool, inUse);

    TQDevice* a = m_devices->online(QStringLiteral("a"), 3, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 3, false);
    auto v = virtualDevice(40);
    TQGroup* g1 = m_tree->addGroup(QStringLiteral("g1"));
    TQGroup* g2 = m_tree->addGroup(QStringLiteral("g2"));
    TQGroupDevice* ga = m_tree->place(g1, a, true);
    TQGroupDevice* gb = m_tree->place(g2, b, true);
    // The virtual device takes channel 1 of a and channel 2 of b, so channel 2 of a, tested first,
    // is not one of its members.
    TQGroupDevice* gv = m_tree->placeVirtual(g2, v.get(), true, {{a, 1}, {b, 2}});

    // The state under test on a's channel 2 in g1.
    TQGroupChannel* c = ga->getChannel(2);
    c->setPreviewStatus(TQGroupChannel::STATUS(preview), false);
    c->setPlaybackStatus(TQGroupChannel::STATUS(playback), false);
    QCOMPARE(m_hub->groupChIsInUse(c), inUse);
    QCOMPARE(m_hub->groupDevIsInUse(ga), inUse);
    QCOMPARE(m_hub->groupIsInUse(g1), inUse);
    QCOMPARE(m_hub->realDevIsInUse(a), inUse);
    QVERIFY(!m_hub->groupIsInUse(g2));
    QVERIFY(!m_hub->realDevIsInUse(b));
    QVERIFY(!m_hub->IsVirtualDevInUse(40));

    // The same state on a channel inside the virtual device counts for the
    // virtual device and that member only, not for the real device.
    c->setPreviewStatus(TQGroupChannel::ClosedOnline, false);
    c->setPlaybackStatus(TQGroupChannel::ClosedOnline, false);
    TQGroupChannel* member = gv->getChannel(0);
    member->setPreviewStatus(TQGroupChannel::STATUS(preview), false);
    member->setPlaybackStatus(TQGroupChannel::STATUS(playback), false);
    QVERIFY(!m_hub->realDevIsInUse(a));
    QCOMPARE(m_hub->IsVirtualDevInUse(40), inUse);
    // The last argument is the channel number on the real device, not the position in the virtual
    // one: the member at index 0 is asked for as channel 1 of a. Channel 2 of a is no member and
    // therefore never in use.
    QCOMPARE(m_hub->IsVirtualChannelInUse(40, qulonglong(a->ID), 1), inUse);
    QVERIFY(!m_hub->IsVirtualChannelInUse(40, qulonglong(b->ID), 2));
    QVERIFY(!m_hub->IsVirtualChannelInUse(40, qulonglong(a->ID), 2));
    Q_UNUSED(gb)
}

void TestDevHubFanOut::switchTickCountsDownAndSwitches()
{
    QSignalSpy ticks(m_hub, &DevMsgDistributor::screenSwitchRemainTick);
    QSignalSpy switches(m_hub, &DevMsgDistributor::multiScreenSwitchRequest);
    QSignalSpy syncs(m_hub, &DevMsgDistributor::syncAllScreenSwitchRequest);

    m_hub->startMultiScreenSwitch(3000);
    QCOMPARE(syncs.size(), 1);
    QVERIFY(m_hub->screenSwitchRunning());
    // The timer ticks once a second whatever the period is; the period only sets how many ticks
    // pass between switches.
    QCOMPARE(m_hub->switchTimer()->interval(), 1000);

    // Each tick, with the number of switch requests seen after it.
    const QList<QPair<int, int>> expected = {{2, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 1}, {0, 2}, {2, 2}};
    // A period of 3000 ms is three ticks: the count reads 2, 1, 0, the switch request goes out
    // with the 0, and the next tick starts again at 2. Calling the step by hand spares the test
    // the real seconds.
    for (const auto& step : expected) {
        m_hub->processScreenSwitch();
        QCOMPARE(ticks.takeFirst().at(0).toInt(), step.first);
        QCOMPARE(switches.size(), step.second);
    }

    // Restarting while running counts down from the new period.
    m_hub->startMultiScreenSwitch(5500);
    QCOMPARE(syncs.size(), 2);
    m_hub->processScreenSwitch();
    QCOMPARE(ticks.takeFirst().at(0).toInt(), 4);
}

void TestDevHubFanOut::switchClockStartAndStop()
{
    QSignalSpy ticks(m_hub, &DevMsgDistributor::screenSwitchRemainTick);
    QSignalSpy syncs(m_hub, &DevMsgDistributor::syncAllScreenSwitchRequest);

    // Less than one whole second would give a count of zero ticks, so the clock does not start and
    // no sync request is sent.
    m_hub->startMultiScreenSwitch(999);
    QVERIFY(!m_hub->screenSwitchRunning());
    QCOMPARE(syncs.size(), 0);

    m_hub->startMultiScreenSwitch(1000);
    QVERIFY(m_hub->screenSwitchRunning());
    m_hub->stopMultiScreenSwitch();
    QVERIFY(!m_hub->screenSwitchRunning());
    QCOMPARE(ticks.size(), 1);
    // Stopping sends a remaining time of -1, which no running countdown reports. It is the single
    // tick so far, so starting sends none.
    QCOMPARE(ticks.first().at(0).toInt(), -1);

    // A period under a second while running stops the clock instead of
    // switching pages on every tick.
    m_hub->startMultiScreenSwitch(2000);
    m_hub->startMultiScreenSwitch(500);
    QVERIFY(!m_hub->screenSwitchRunning());

    // The timer drives the same steps.
    ticks.clear();
    m_hub->startMultiScreenSwitch(1000);
    // Shortens only the wait between ticks. The countdown counts ticks, not elapsed time, so with
    // a period of one second every tick still reports 0.
    m_hub->switchTimer()->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 5000);
    QCOMPARE(ticks.at(0).at(0).toInt(), 0);
    QCOMPARE(ticks.at(1).at(0).toInt(), 0);
}

void TestDevHubFanOut::ftpRelayCreatesNoWindowForARemoval()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 1, false);
    // The last argument marks a removal. With no upgrade window open there is nothing to remove,
    // so the relay answers false and must not open one just for that.
    QVERIFY(!m_hub->UpdateFtpUpgradeStatus(a, 0, 0, true));
    QVERIFY(m_views->log.isEmpty());

    m_hub->StartFtpUpgrade(a);
    // Adds the device again and then starts at once, which explains the second "ftp add a" ahead
    // of "ftp start" in the log.
    m_hub->InstantFtpUpgrade(a);
    QVERIFY(m_hub->UpdateFtpUpgradeStatus(a, 1, 40, false));
    QVERIFY(m_hub->UpdateFtpUpgradeStatus(a, 0, 0, true));
    QCOMPARE(m_views->log, (QStringList{"ftp add a", "ftp add a", "ftp start", "ftp status a 1 40 0",
                                        "ftp status a 0 0 1"}));
}

void TestDevHubFanOut::openingAStreamsSoundClosesTheOthers()
{
    TQAppSettings* s = TQAppSettings::instance();
    QSignalSpy closeAll(m_hub, &DevMsgDistributor::closeSoundRequest);
    const unsigned long noPlay = 0;

    s->enableMultiSound.setValue(false);
    m_hub->openSound(nullptr, noPlay, 0);
    QCOMPARE(closeAll.size(), 1);
    QCOMPARE(m_views->log, QStringList{"sync sound"});

    // With several sounds allowed, opening one leaves the others playing, so the count of close
    // requests stays at 1.
    s->enableMultiSound.setValue(true);
    m_hub->openSound(nullptr, noPlay, 1);
    QCOMPARE(closeAll.size(), 1);
    s->enableMultiSound.setValue(false);
}

void TestDevHubFanOut::sessionsReachTheInstalledHub()
{
    QCOMPARE(&TQSeam<TQDeviceHub>::one(), static_cast<TQDeviceHub*>(m_hub));
    TQDevice* a = m_devices->online(QStringLiteral("a"), 2, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), a, true);
    // A device that plays back recordings itself (play status 306).
    m_views->cells = {m_tree->groups.first()->getDevice(0)->getChannel(0)};
    m_views->cells.first()->StreamType = 0;
    QPlayEvent playStatus(1016, 306, a);
    // sendEvent delivers synchronously, so the device has handled the status and reached the hub
    // through the seam before the log is read.
    QCoreApplication::sendEvent(a, &playStatus);
    QCOMPARE(m_views->log, (QStringList{"stop cell 0", "cells stopped", "stop playback"}));

    // Destroying the setup must also take the hub out of the seam. From here on m_hub and a are
    // dangling and may not be used; the second reset in cleanup() finds an empty pointer and does
    // nothing.
    m_s.reset();
    QVERIFY(TQSeam<TQDeviceHub>::isEmpty());
    QVERIFY(dynamic_cast<DevMsgDistributor*>(&TQSeam<TQDeviceHub>::one()) == nullptr);
}

QTEST_MAIN(TestDevHubFanOut)
#include "tst_devhub_hub.moc"
