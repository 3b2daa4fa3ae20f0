// The live-view page's page switching and stream choice: the switching
// pop-up tick by tick on its own count-down and on the hub's clock, its
// saved state through the layout file, and the stream slots of the tree's
// menus and the stream-mode button over a real database.
#include "LivePageFixture.h"

#include <DevMsgDistributor.h>
#include <MainViewTree.h>
#include <PreviewMap.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <ScreenSwitchCtrlMenu.h>
#include <WallPtzControl.h>
#include <TQVideoScreen.h>
#include <Widget_MainView.h>

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <LoginRspBuilder.h>
#include <GlobalArg.h>
#include <Model_IconProvider.h>
#include <TQDeviceKind.h>
#include <TQGroupChannelTable.h>
#include <Widget_Status.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Expected label text comes from string 702 of the loaded language file with the seconds filled
// in, so the checks don't depend on its wording but do need the file loaded in initTestCase.
QString remain(int seconds)
{
    return LoadStringFromID(702).arg(seconds);
}

// One second of a menu's own count-down, or of the hub's clock.
void tick(QObject* clock, const char* slot)
{
    // The slot is called by name, so a renamed slot still compiles and shows up here as a failed
    // check. With caller and object in the same thread the call is direct, and its signals have
    // been emitted by the time it returns. A failure leaves this helper, not the calling test.
    QVERIFY(QMetaObject::invokeMethod(clock, slot));
}

void soleTick(ScreenSwitchCtrlMenu& menu)
{
    tick(&menu, "processSoleScreenSwitch");
}

void hubTick(DevMsgDistributor& hub)
{
    tick(&hub, "processScreenSwitch");
}

// Texts and page turns a menu emits, in order: a turn is "turn".
struct MenuLog
{
    // The lambdas keep a pointer to this log while the connections belong to the menu, so keep the
    // log where it is and alive for as long as the menu may emit.
    explicit MenuLog(ScreenSwitchCtrlMenu& menu)
    {
        // Both signals append to one list, which lets a test check that a page turn comes after
        // the text for zero seconds. An empty string in the list is a cleared label.
        QObject::connect(&menu, &ScreenSwitchCtrlMenu::updateRemainTicksRequest, &menu,
                         [this](const QString& text) { events.append(text); });
        QObject::connect(&menu, &ScreenSwitchCtrlMenu::autoSwitchScreenRequest, &menu,
                         [this] { events.append(QStringLiteral("turn")); });
    }
    QStringList events;
};

// Reads the database row rather than the channel object, because the two may differ on purpose. An
// invalid result becomes -1, which can't be mistaken for the stream numbers 0, 1 and 2 used in
// these tests.
int storedStreamType(qint64 channelId)
{
    const QVariant v = RawSql().scalar(QStringLiteral("SELECT StreamType FROM TGroupChannel WHERE ID = ?"), {channelId});
    return v.isValid() ? v.toInt() : -1;
}

// The device logs in again with this reply (its class, its rights).
void logInAs(LivePageWorld& world, const tqtest::LoginRspBuilder& reply)
{
    // The reply has to be in place before login() asks for it. The status posted afterwards brings
    // the device online, and the final check stops a failed login from looking like a later stream
    // or PTZ error.
    world.env.adapter.loginReply = reply.bytes();
    world.device()->login();
    FakeDeviceAdapter::postStatus(world.device(), 101);
    QCOMPARE(int(world.device()->devStatus()), int(TQDevice::DEV_ONLINE));
}

// QIcon has no equality operator, so icons are compared as images. This helper and namedIcon must
// render at the same size, or equal icons would differ.
QImage iconOf(const QToolButton* b)
{
    return b->icon().pixmap(QSize(16, 16)).toImage();
}

QImage namedIcon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))).pixmap(QSize(16, 16)).toImage();
}

// Finds the one button below the page that passes the test. The result is null both for no match
// and for several, so callers check it before use.
template <typename Test>
QToolButton* buttonWhere(const QWidget& page, Test test)
{
    QToolButton* found = nullptr;
    for (QToolButton* b : page.findChildren<QToolButton*>()) {
        if (test(b)) {
            // A second match makes the search ambiguous, and giving up is better than clicking
            // whichever button happens to come first.
            if (found)
                return nullptr;
            found = b;
        }
    }
    return found;
}

} // namespace

// The tests share process-wide state: the application settings, the menus' global switching state,
// the preview map and the layout file path. Qt Test runs init() and cleanup() around each test
// function and each data row, which keeps one case from leaking into the next.
class TestLivePageModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ownCountDownTurnsAtZero();
    void applyAgainRestartsTheCount();
    void globalApply_data();
    void globalApply();
    void globalStopClearsSynchronisedLabels();
    void choosingSynchronisedStopsTheOwnCount();
    void restoreResumes_data();
    void restoreResumes();
    void firstRestoreResumesGlobalSwitching();
    void pageStatusRoundTripsThroughTheLayoutFile();
    void stopAllStopsGlobalSwitchingAndSavesItOff();
    void sequenceButtonOpensTheMenu();

    void channelStreamsAreStoredAndApplied();
    void refusedStreamsChangeNothing();
    void brelvaneMainStreamLeavesOneMainCell();
    void streamModeButton();
    void ptzDialogFollowsTheRights();
    void dockedPtzPanelFollowsTheTree_data();
    void dockedPtzPanelFollowsTheTree();

private:
    // Holds the layout file for the whole run. The directory is removed with the test object, so
    // the status path set in initTestCase stays usable in every test.
    QTemporaryDir m_layoutDir;
};

void TestLivePageModes::initTestCase()
{
    liveTestHome();
    // Must run before any text is compared, since the expected strings are looked up by number.
    // The path is built from TQ_BUILD_DIR; if that is unset, it starts at /bin.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    *GlobalArg::statusConfigPath() = m_layoutDir.filePath(QStringLiteral("statusConfig.ini"));
}

void TestLivePageModes::init()
{
    // Menus share static state that outlives them. firstRestoreResumesGlobalSwitching relies on
    // this reset, because earlier tests in the same process have already restored menus.
    ScreenSwitchCtrlMenu::resetGlobalStateForTest();
    TQAppSettings* s = TQAppSettings::instance();
    // Interval values are steps of 20 seconds, so 1 means a page turn every 20 ticks.
    s->screenAutoSwitchInterval.setValue(1);
    s->screenAutoSwitchForceSync.setValue(false);
    s->screenAutoSwitchIsOn.setValue(false);
}

void TestLivePageModes::cleanup()
{
    // Reset here and not at the end of each test, because a failed check returns from the test
    // early while cleanup() still runs.
    TQAppSettings::instance()->bool_support_company_Brelvane = false;
    // Previews must be gone once a test's page is destroyed. Tests that open channels therefore
    // stop their previews before they end.
    QVERIFY(PreviewMap::channels().isEmpty());
}

// ---- page switching ------------------------------------------------------------------

void TestLivePageModes::ownCountDownTurnsAtZero()
{
    // The hub is declared before the menu that gets its address, so it is destroyed after it. The
    // other tests keep the same order.
    DevMsgDistributor hub;
    ScreenSwitchCtrlMenu menu(nullptr, &hub);
    MenuLog log(menu);
    menu.mSoleSlider->setValue(1);
    menu.mSoleApply->click();
    QVERIFY(menu.isRunning());
    // String 701 is the button's text while a count runs; once switching is off the button shows
    // 697, as other tests check.
    QCOMPARE(menu.mSoleApply->text(), LoadStringFromID(701));
    QStringList expected;
    // Apply itself logs nothing, and the first tick shows 19. The twentieth shows 0 and turns the
    // page in the same tick, giving 21 events a round. The second round proves that the count
    // reloads to 20 and again starts by showing 19.
    for (int round = 0; round < 2; ++round) {
        for (int left = 19; left >= 0; --left) {
            soleTick(menu);
            expected << remain(left);
        }
        expected << QStringLiteral("turn");
        QCOMPARE(log.events, expected);
    }
    menu.mSoleStop->click();
    // Stopping emits an empty text, which clears the remaining-time label.
    QCOMPARE(log.events.last(), QString());
    QVERIFY(!menu.isRunning());
    QVERIFY(!menu.mSoleStop->isEnabled());
}

void TestLivePageModes::applyAgainRestartsTheCount()
{
    // A menu's own count-down works without a hub, so none is passed.
    ScreenSwitchCtrlMenu menu(nullptr, nullptr);
    MenuLog log(menu);
    menu.mSoleSlider->setValue(2);
    menu.mSoleApply->click();
    for (int i = 0; i < 5; ++i)
        soleTick(menu);
    // Step 2 is 40 seconds, and five ticks leave 35. After the second Apply the next tick shows
    // 39; a count that had merely gone on would show 34.
    QCOMPARE(log.events.last(), remain(35));
    menu.mSoleApply->click();
    soleTick(menu);
    QCOMPARE(log.events.last(), remain(39));
}

void TestLivePageModes::globalApply_data()
{
    QTest::addColumn<bool>("forceSync");
    QTest::newRow("force sync off: independent pages run on") << false;
    QTest::newRow("force sync on: every page follows") << true;
}

void TestLivePageModes::globalApply()
{
    QFETCH(bool, forceSync);
    DevMsgDistributor hub;
    ScreenSwitchCtrlMenu independent(nullptr, &hub);
    ScreenSwitchCtrlMenu synced(nullptr, &hub);
    MenuLog ownLog(independent);
    MenuLog syncLog(synced);
    // The independent page has its own count running before global switching starts, so the test
    // can tell whether force sync takes it over.
    independent.mSoleApply->click();
    synced.mSoleSyncGlobal->setChecked(true);
    QVERIFY(!synced.isIndependent());

    // The global controls are worked from the independent page's menu, yet they start the shared
    // hub and change the saved settings. Whether this menu itself joins in depends on force sync
    // alone.
    independent.mGlobalSlider->setValue(1);
    independent.mGlobalForceSync->setChecked(forceSync);
    independent.mGlobalApply->click();
    QVERIFY(hub.screenSwitchRunning());
    const TQAppSettings* s = TQAppSettings::instance();
    QVERIFY(s->screenAutoSwitchIsOn.value());
    QCOMPARE(s->screenAutoSwitchForceSync.value(), forceSync);
    QCOMPARE(independent.isIndependent(), !forceSync);
    QCOMPARE(independent.isRunning(), !forceSync);
    QCOMPARE(synced.mSoleSlider->value(), 1);

    // Drops whatever Apply emitted, so that the logs hold just the output of the hub's ticks.
    ownLog.events.clear();
    syncLog.events.clear();
    // Twenty ticks are one full round at step 1: the first shows 19 and the last shows 0, followed
    // by the turn. The independent page's own count is not ticked here, so any entry in its log
    // must come from the hub.
    for (int i = 0; i < 20; ++i)
        hubTick(hub);
    QCOMPARE(syncLog.events.first(), remain(19));
    QCOMPARE(syncLog.events.mid(syncLog.events.size() - 2), (QStringList{remain(0), QStringLiteral("turn")}));
    // The hub's ticks reach only the synchronised pages.
    QCOMPARE(ownLog.events == syncLog.events, forceSync);
    // Two unequal logs could still mean that some hub ticks got through, so the independent log
    // must be empty.
    if (!forceSync)
        QVERIFY(ownLog.events.isEmpty());
}

void TestLivePageModes::globalStopClearsSynchronisedLabels()
{
    DevMsgDistributor hub;
    ScreenSwitchCtrlMenu independent(nullptr, &hub);
    ScreenSwitchCtrlMenu synced(nullptr, &hub);
    independent.mSoleApply->click();
    synced.mSoleSyncGlobal->setChecked(true);
    synced.mGlobalApply->click();
    // The logs are attached after both kinds of switching have started, which leaves the output of
    // the stop as the first thing they can record.
    MenuLog ownLog(independent);
    MenuLog syncLog(synced);
    synced.mGlobalStop->click();
    QVERIFY(!hub.screenSwitchRunning());
    // Exactly one empty text clears the synchronised label. The independent page gets none and
    // goes on counting, as force sync is off.
    QCOMPARE(syncLog.events, QStringList{QString()});
    QVERIFY(ownLog.events.isEmpty());
    QVERIFY(independent.isRunning());
    QCOMPARE(synced.mSoleApply->text(), LoadStringFromID(697));
    QVERIFY(!TQAppSettings::instance()->screenAutoSwitchIsOn.value());
    // A second stop does nothing.
    synced.mGlobalStop->click();
    // The size is still 1, so the repeated stop did not emit another empty text.
    QCOMPARE(syncLog.events.size(), 1);
}

void TestLivePageModes::choosingSynchronisedStopsTheOwnCount()
{
    DevMsgDistributor hub;
    ScreenSwitchCtrlMenu other(nullptr, &hub);
    // Sets the shared step to 4 and then stops, so that the shared value differs from the second
    // menu's own 2 while no global switching runs.
    other.mGlobalSlider->setValue(4);
    other.mGlobalApply->click();
    other.mGlobalStop->click();
    ScreenSwitchCtrlMenu menu(nullptr, &hub);
    menu.mSoleSlider->setValue(2);
    menu.mSoleApply->click();
    menu.mSoleSyncGlobal->setChecked(true);
    QVERIFY(!menu.isRunning());
    // In synchronised mode the slider shows the shared step and is locked. The menu's own step is
    // kept aside: going back to independent brings back 2, but the stopped count does not start
    // again.
    QCOMPARE(menu.mSoleSlider->value(), 4);
    QVERIFY(!menu.mSoleSlider->isEnabled() && !menu.mSoleApply->isEnabled());
    menu.mSoleIndependent->setChecked(true);
    QCOMPARE(menu.mSoleSlider->value(), 2);
    QCOMPARE(menu.mSoleApply->text(), LoadStringFromID(697));
}

void TestLivePageModes::restoreResumes_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("seconds");
    // The seconds are 20 times the step after it is brought into the range 1 to 5: 2 gives 40, 0
    // becomes 1 and gives 20, 9 becomes 5 and gives 300.
    QTest::newRow("40 s") << 2 << 2 << 40;
    QTest::newRow("saved 0 acts as 1") << 0 << 1 << 20;
    QTest::newRow("saved 9 acts as 5") << 9 << 5 << 300;
}

void TestLivePageModes::restoreResumes()
{
    QFETCH(int, saved);
    QFETCH(int, index);
    QFETCH(int, seconds);
    ScreenSwitchCtrlMenu menu(nullptr, nullptr);
    MenuLog log(menu);
    menu.restoreLastStatus(saved, true, true);
    QVERIFY(menu.isRunning());
    QCOMPARE(menu.intervalIndex(), index);
    // One tick shows that the restored count started from the full interval, for example 39 for
    // the 40-second row.
    soleTick(menu);
    QCOMPARE(log.events.last(), remain(seconds - 1));
    MainViewStatus status;
    menu.getLastStatus(status);
    // The corrected step is what gets saved next, so a stored 0 is written back as 1 and a stored
    // 9 as 5.
    QCOMPARE(status.autoSwitchInterval, index);
    QCOMPARE(status.autoSwitchIndependent, 1);
    QCOMPARE(status.autoSwitchIsOn, 1);
}

void TestLivePageModes::firstRestoreResumesGlobalSwitching()
{
    TQAppSettings* s = TQAppSettings::instance();
    // The step read from the settings is limited too: 7 becomes 5, which is 300 seconds, so the
    // first hub tick shows 299.
    s->screenAutoSwitchInterval.setValue(7); // from a hand-edited file
    s->screenAutoSwitchIsOn.setValue(true);
    DevMsgDistributor hub;
    ScreenSwitchCtrlMenu menu(nullptr, &hub);
    // The page's own saved state has switching off; the hub starts because of the global setting.
    menu.restoreLastStatus(1, false, false);
    QVERIFY(hub.screenSwitchRunning());
    QCOMPARE(ScreenSwitchCtrlMenu::globalConfig().interval, 5);
    MenuLog log(menu);
    hubTick(hub);
    QCOMPARE(log.events, QStringList{remain(299)});
    // Only the first restore of the process reads the settings.
    hub.stopMultiScreenSwitch();
    ScreenSwitchCtrlMenu second(nullptr, &hub);
    second.restoreLastStatus(1, true, false);
    QVERIFY(!hub.screenSwitchRunning());
}

void TestLivePageModes::pageStatusRoundTripsThroughTheLayoutFile()
{
    LivePageWorld world(1);
    MainViewStatus saved;
    {
        // The first page lives in its own block, so it is destroyed before the second one is built
        // and the second can't pick up its running count.
        Widget_MainView page;
        page.switchMenu()->mSoleSlider->setValue(3);
        page.switchMenu()->mSoleApply->click();
        page.getLastStatus(saved);
        WindowStatus window;
        ViewStatus view;
        view.viewType = 1;
        view.mainview_status = {saved};
        window.view_status = {view};
        QList<WindowStatus> windows{window};
        Widget_Status().saveWidgetsStatus(windows);
    }
    // A fresh Widget_Status reads the file back. Each first() needs a non-empty list, so the
    // window, the view and the page must all have survived the saving.
    const MainViewStatus back = Widget_Status().readWidgetsStatus().first().view_status.first().mainview_status.first();
    QCOMPARE(back.autoSwitchInterval, 3);
    QCOMPARE(back.autoSwitchIndependent, 1);
    QCOMPARE(back.autoSwitchIsOn, 1);
    Widget_MainView page;
    page.restoreLastStatus(back);
    QVERIFY(page.switchMenu()->isRunning());
    QCOMPARE(page.switchMenu()->intervalIndex(), 3);
    QSignalSpy turns(page.switchMenu(), &ScreenSwitchCtrlMenu::autoSwitchScreenRequest);
    // Step 3 is 60 seconds. After 59 ticks the page's label shows 1 and no turn has been asked
    // for; the sixtieth tick asks for exactly one.
    for (int i = 0; i < 59; ++i)
        soleTick(*page.switchMenu());
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("mRemainTicksLabel"))->text(), remain(1));
    QVERIFY(turns.isEmpty());
    soleTick(*page.switchMenu());
    QCOMPARE(turns.size(), 1);
    // Restoring the page finishes later through the event loop, so the test waits for it before
    // the page goes out of scope.
    QTRY_VERIFY(!page.videoScreen()->isRestorePending());
}

void TestLivePageModes::stopAllStopsGlobalSwitchingAndSavesItOff()
{
    LivePageWorld world(1);
    Widget_MainView page;
    ScreenSwitchCtrlMenu* menu = page.switchMenu();
    // Both counts are started. With force sync off the page's own count survives the global Apply,
    // so stop-all has to end each of them.
    menu->mSoleApply->click();
    menu->mGlobalApply->click();
    QVERIFY(TQAppSettings::instance()->screenAutoSwitchIsOn.value());
    page.doStopAllClicked();
    QVERIFY(!menu->isRunning());
    QVERIFY(!ScreenSwitchCtrlMenu::globalConfig().isOn);
    // The saved flag must be off as well, or the first restore after a restart would resume global
    // switching.
    QVERIFY(!TQAppSettings::instance()->screenAutoSwitchIsOn.value());
}

void TestLivePageModes::sequenceButtonOpensTheMenu()
{
    LivePageWorld world(1);
    Widget_MainView page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The button is found by its tooltip, string 1037, and the search fails if two buttons carry
    // that text.
    QToolButton* button = buttonWhere(page, [](QToolButton* b) { return b->toolTip() == LoadStringFromID(1037); });
    QVERIFY(button && button->isVisible());
    button->click();
    ScreenSwitchCtrlMenu* menu = page.switchMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->size(), QSize(325, 250));
    QCOMPARE(menu->objectName(), QStringLiteral("screenSwitchCtrlMenu"));
    menu->hide();
}

// ---- streams ----------------------------------------------------------------------------

void TestLivePageModes::channelStreamsAreStoredAndApplied()
{
    LivePageWorld world(2);
    Widget_MainView page;
    TQGroupChannel* shown = world.channel(0);
    TQGroupChannel* closed = world.channel(1);
    page.videoScreen()->openChannel(shown);
    // One channel is open and the other is not, so the count of starts shows whether a stream
    // change touched a running preview.
    QCOMPARE(world.adapter.starts.size(), 1);
    const int startsBefore = world.adapter.starts.size();

    page.mainStream(shown);
    QCOMPARE(int(shown->StreamType), 0);
    QCOMPARE(storedStreamType(shown->ID), 0);
    // A new stream for an open channel is stored and restarts its preview once. In these tests 0
    // is the main stream, 1 the sub stream and 2 the mobile stream.
    QCOMPARE(world.adapter.starts.size(), startsBefore + 1);
    QCOMPARE(int(world.adapter.starts.last().preview.type), 0);

    // The stream a channel has already: nothing written, nothing restarted.
    page.mainStream(shown);
    QCOMPARE(world.adapter.starts.size(), startsBefore + 1);

    page.mobileStream(closed);
    // For a channel that is not open the choice goes to the database and nothing is started.
    QCOMPARE(storedStreamType(closed->ID), 2);
    QCOMPARE(world.adapter.starts.size(), startsBefore + 1);

    // The device's menu: every channel; the group's menu: every device.
    page.subStreamAll1(world.groupDevice());
    QCOMPARE(storedStreamType(shown->ID), 1);
    QCOMPARE(storedStreamType(closed->ID), 1);
    // mainStreamAll() takes no argument and works on the tree's current item, so the group has to
    // be selected first.
    page.groupTree()->setCurrentIndex(world.indexOf(world.group()));
    page.mainStreamAll();
    QCOMPARE(storedStreamType(closed->ID), 0);
    QVERIFY(world.toasts.texts.isEmpty());
    page.videoScreen()->stopAllPreview();
}

void TestLivePageModes::refusedStreamsChangeNothing()
{
    LivePageWorld world(1);
    Widget_MainView page;
    TQGroupChannel* channel = world.channel(0);
    // Puts the channel on stream 0 first, so a refused change to 1 or 2 would be visible in the
    // database.
    page.mainStream(channel);
    // A class-3 device that reports no stream bits for the channel.
    logInAs(world, tqtest::LoginRspBuilder().deviceKind(DeviceKind::IpChannelRecorder).channels(1));
    QCOMPARE(world.device()->devKind(), int(DeviceKind::IpChannelRecorder));
    page.subStream(channel);
    page.mobileStream(channel);
    // Each refusal has its own message, 1790 for the sub stream and 1789 for the mobile stream,
    // and the stored value stays 0.
    QCOMPARE(world.toasts.texts, (QStringList{LoadStringFromID(1790), LoadStringFromID(1789)}));
    QCOMPARE(storedStreamType(channel->ID), 0);
    // Without a device a channel has every stream.
    channel->m_device = nullptr;
    page.mobileStream(channel);
    QCOMPARE(storedStreamType(channel->ID), 2);
    // Gives the channel its device back before the world it belongs to is destroyed.
    channel->m_device = world.device();
}

void TestLivePageModes::brelvaneMainStreamLeavesOneMainCell()
{
    // Set before the page is built, because the edition flag also affects how the page is laid
    // out.
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    LivePageWorld world(4);
    Widget_MainView page;
    page.videoScreen()->openDeviceRequest(world.groupDevice());
    QCOMPARE(world.adapter.live.size(), 4);
    // Forgets the starts from opening the device, so that what follows counts just the restarts
    // caused by the stream change.
    world.adapter.starts.clear();
    page.mainStream(world.channel(1));
    QCOMPARE(world.adapter.live.size(), 4);
    QList<int> streams;
    for (const FakeLiveAdapter::Start& s : world.adapter.starts)
        streams.append(int(s.preview.type));
    // Among the restarts exactly one uses stream 0, and it is the last. All four previews remain
    // live.
    QCOMPARE(streams.count(0), 1);
    QCOMPARE(int(world.adapter.starts.last().preview.type), 0);
    // Memory and database differ here on purpose: the channel runs on stream 0 now, while the
    // stored 2 is for the next opening.
    QCOMPARE(int(world.channel(1)->StreamType), 0);
    // Next time the channel opens on a reduced stream (class 0: mobile).
    QCOMPARE(storedStreamType(world.channel(1)->ID), 2);
    page.videoScreen()->stopAllPreview();
}

void TestLivePageModes::streamModeButton()
{
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    LivePageWorld world(2);
    Widget_MainView page;
    // The bar's buttons share one style-sheet name; this one shows "SD".
    QToolButton* button = buttonWhere(page, [](QToolButton* b) { return iconOf(b) == namedIcon("mainview_SD"); });
    // The button is found by its icon while it still shows "SD". Keep the pointer, since a press
    // changes the icon and the same search would then miss it.
    QVERIFY(button);
    TQVideoScreen* wall = page.videoScreen();

    // Nothing selected: nothing happens.
    button->click();
    QCOMPARE(page.streamMode(), 1);

    wall->openChannel(world.channel(0));
    // Puts the second channel on the main stream in memory without opening it, so the stored 1
    // checked later shows that the press also reaches channels that are not on the wall.
    world.channel(1)->StreamType = 0;
    wall->setSelectedVideo(wall->cells().at(0));
    const int reduced = 1; // a class-0 recorder's reduced stream
    QCOMPARE(page.streamMode(), reduced);
    world.adapter.starts.clear();

    // In its reduced mode a press stores the reduced stream everywhere and
    // puts the selected cell on the main stream.
    button->click();
    QCOMPARE(page.streamMode(), 0);
    QCOMPARE(iconOf(button), namedIcon("mainview_HD"));
    QCOMPARE(storedStreamType(world.channel(1)->ID), reduced);
    QCOMPARE(int(world.adapter.starts.last().preview.type), 0);
    // Restarting the selected cell must not change how the wall remembers being filled: it still
    // counts as opened by channel.
    QCOMPARE(wall->lastOpeningKind(), int(TQVideoScreen::OpenedChannel));

    // The second press goes the other way: the selected cell restarts on the reduced stream, and
    // mode and icon return to where they began.
    button->click();
    QCOMPARE(page.streamMode(), reduced);
    QCOMPARE(iconOf(button), namedIcon("mainview_SD"));
    QCOMPARE(int(world.adapter.starts.last().preview.type), reduced);
    wall->stopAllPreview();
}

// ---- PTZ ------------------------------------------------------------------------------

void TestLivePageModes::ptzDialogFollowsTheRights()
{
    LivePageWorld world(2);
    Widget_MainView page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TQVideoScreen* wall = page.videoScreen();
    // Uses the second channel, so the rights mask granted later needs bit 1 and not bit 0.
    wall->openChannel(world.channel(1));
    wall->setSelectedVideo(wall->cells().at(0));
    WallPtzControl* ptz = page.ptzControl();
    // The device's login granted no PTZ.
    ptz->openPtzPanel();
    QCOMPARE(world.toasts.texts, QStringList{LoadStringFromID(762)});
    QVERIFY(!ptz->dialog()->isVisible());

    // The new reply grants PTZ with mask 0x2. Only bit 1 is set, which is the second channel, the
    // one on the wall.
    logInAs(world, tqtest::LoginRspBuilder().channels(2).rightFlag(tqtest::LoginRspBuilder::Ptz, 1).rightMask(tqtest::LoginRspBuilder::Ptz, {0x2}));
    QVERIFY(world.groupDevice()->devRemoteRight(2, world.channel(1)));
    // After the new login the channel's preview may take a moment to be registered, so the test
    // waits for it and selects the cell through the preview instead of assuming the first one.
    QTRY_VERIFY(PreviewMap::getPreviewVideo(world.channel(1)));
    wall->setSelectedVideo(PreviewMap::getPreviewVideo(world.channel(1))->videoFrame());
    ptz->openPtzPanel();
    QVERIFY(ptz->dialog()->isVisible());
    // The count is still 1: the dialog opened this time without another refusal.
    QCOMPARE(world.toasts.texts.size(), 1);

    // The page's own panel steers the same cell; a cell without a channel
    // hides the dialog.
    Widget_MainView_PTZ* docked = page.dockedPtzPanel();
    // The panel object exists even though the edition flag is off in this test. click() also works
    // on a button that is not visible.
    QVERIFY(docked);
    docked->form().m_pattern_play->click();
    // The command has to be sent before the adapter's list is read; the pattern button arrives
    // there as command 51.
    QVERIFY(sentAll(world.device()));
    QCOMPARE(world.adapter.ptz.size(), 1);
    QCOMPARE(world.adapter.ptz.first().command, 51u);
    wall->setSelectedVideo(wall->cells().at(3));
    QVERIFY(!ptz->dialog()->isVisible());
    wall->stopAllPreview();
}

void TestLivePageModes::dockedPtzPanelFollowsTheTree_data()
{
    QTest::addColumn<bool>("brelvane");
    QTest::newRow("Brelvane: under the tree") << true;
    QTest::newRow("other editions: none") << false;
}

// Only Brelvane docks a PTZ panel, 200 pixels wide under the tree; the
// show button hides and shows it with the tree.
void TestLivePageModes::dockedPtzPanelFollowsTheTree()
{
    QFETCH(bool, brelvane);
    TQAppSettings::instance()->bool_support_company_Brelvane = brelvane;
    LivePageWorld world(2);
    Widget_MainView page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto shownPanel = [&page] {
        // The lookup is repeated at each call, so the result follows the show button. A missing
        // panel and a hidden one both give null.
        auto* docked = page.findChild<Widget_MainView_PTZ*>(QStringLiteral("m_pPtz"));
        return docked && docked->isVisible() ? docked : nullptr;
    };
    MainViewTree* tree = page.groupTree();
    auto* showButton = page.findChild<QPushButton*>(QStringLiteral("showorhide"));
    QVERIFY(showButton);
    QVERIFY(tree->isVisible());
    QCOMPARE(bool(shownPanel()), brelvane);
    if (brelvane) {
        QCOMPARE(shownPanel()->width(), 200);
        // Both positions are relative to the parent widget, so the panel starts at or below the
        // tree's bottom edge and shares its left edge.
        QVERIFY(shownPanel()->y() >= tree->geometry().bottom());
        QCOMPARE(shownPanel()->x(), tree->x());
    }

    // One press hides tree and panel together and the next brings both back. With the flag off the
    // panel must stay hidden even after the tree returns.
    showButton->click();
    QVERIFY(!tree->isVisible());
    QVERIFY(!shownPanel());
    showButton->click();
    QVERIFY(tree->isVisible());
    QCOMPARE(bool(shownPanel()), brelvane);
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLivePageModes)
#include "tst_live_page_modes.moc"
