// Saving and restoring the windows, and closing the main window, with page
// kinds of the test's own over a real database's group tree: the layout
// file written at the close and read by the next main window, the windows,
// tabs, overflow entries, sizes and alarm subscriptions it brings back, the
// close question by what runs, and the order of the stops after it.
#include "ShellQuestionAnswer.h"
#include "ShellTestStyle.h"

#include <GroupTreeFixture.h>

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <PageCatalog.h>
#include <ShellRecorders.h>
#include <TQAppSettings.h>
#include <TQLogWriter.h>
#include <TQSeam.h>
#include <TabBar.h>
#include <Widget_ConfirmBox.h>
#include <Widget_ControlPanel.h>
#include <Widget_Status.h>
#include <Widget_TabBar.h>
#include <Widget_TabWidget.h>
#include <WindowLayoutRules.h>
#include <Window_Main.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// What the fake pages did, in order.
QStringList g_events;
// Which pages are busy (previewing, playing), by object name.
QSet<QString> g_busy;
// Each live view's saved marker: the first cell's channel id stands for
// its whole wall.
QHash<QWidget*, qint64> g_wallMarks;

// A page of the test's own: it notes what the shell asks of it.
class FakePage : public QWidget, public PageKind
{
public:
    // Keeps the kind name in a member and leaves objectName unset, although savedWindowsComeBack
    // finds "mainview" there after a restore. So the name must reach the widget from outside this
    // class.
    FakePage(const QString& kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}

    // Busy is a matter of the kind, not of the single page: two live views would share the entry
    // "mainview", and stopping one would make both idle.
    bool isBusy() const override { return g_busy.contains(m_kind); }
    void stopBusy() override
    {
        g_events << "stop " + m_kind;
        // Dropping the entry makes isBusy() answer false from here on, so a later pass over the
        // pages finds this kind idle.
        g_busy.remove(m_kind);
    }
    void saveStatus(ViewStatus& status) override
    {
        // Other kinds leave the status as they got it, so what the file holds for them comes from
        // the shell alone.
        if (m_kind != "mainview")
            return;
        MainViewStatus wall;
        wall.screenIndex = 3;
        // The marker travels in the first field, which restoreStatus reads back as groupChannelID.
        // A page that was given no marker saves 0.
        wall.stream_status = {StreamStatus{g_wallMarks.value(this), 0, 1, 0}};
        status.mainview_status = {wall};
    }
    void restoreStatus(const ViewStatus& status) override
    {
        if (m_kind != "mainview")
            return;
        // With several walls the last one wins. A wall without streams yields a default
        // StreamStatus through value(0) instead of an index out of range.
        for (const MainViewStatus& wall : status.mainview_status)
            g_wallMarks[this] = wall.stream_status.value(0).groupChannelID;
    }
    void autoStart() override
    {
        // The marker is part of the event, so the text also tells what the page held when it was
        // started: "autostart 0" is a live view into which nothing was restored.
        if (m_kind == "mainview")
            g_events << "autostart " + QString::number(g_wallMarks.value(this));
    }
    void beforeClose() override
    {
        if (m_kind == "emap")
            g_events << "emap windows closed";
    }

private:
    QString m_kind;
};

// The parts of the two subsystems that record, as the close sees them.
struct LocalRecordingClose : ShellRecorders
{
    void stopRecordings() override { g_events << "local recordings"; }
};
struct AlarmRecordingClose : ShellRecorders
{
    void stopRecordings() override { g_events << "alarm recordings"; }
};

// The order of the names fixes the view types, counted from 1: mainview 1, log 4, account 5, emap
// 8, localplayback 9. Other tests write 1, 4 and 5 as plain numbers, and 0 for the control panel,
// so a name put in anywhere but at the end shifts them.
void registerKinds()
{
    PageCatalog::clear();
    int viewType = 1;
    for (const char* name : {"mainview", "playback", "import", "log", "account", "device", "file", "emap",
                             "localplayback"}) {
        PageCatalog::Entry kind;
        kind.objectName = QString::fromLatin1(name);
        kind.viewType = viewType++;
        // The name is captured by value because the closures are kept in the catalog after this
        // loop's entry is gone.
        kind.title = [n = kind.objectName] { return n; };
        kind.icon = kind.objectName;
        // A limit of 0 does not keep a page from opening: closing() opens an e-map under it.
        kind.instanceLimit = kind.objectName == "mainview" ? 4 : kind.objectName == "emap" ? 0 : 1;
        kind.create = [n = kind.objectName](QWidget* main) -> QWidget* { return new FakePage(n, main); };
        PageCatalog::add(kind);
    }
    // Static, because the seam is given bare addresses and this function runs before every test.
    // Handing over the same two addresses again must not make either of them stop twice, as
    // closing() expects each event once.
    static LocalRecordingClose localRecordings;
    static AlarmRecordingClose alarmRecordings;
    // The order of these two calls is the order in which closing() expects the two stops.
    TQSeam<ShellRecorders>::add(&localRecordings);
    TQSeam<ShellRecorders>::add(&alarmRecordings);
}

QStringList tabTitles(Window_Base* window)
{
    QStringList titles;
    for (int i = 0; i < window->tabBar()->count(); ++i)
        titles << window->tabBar()->tabText(i);
    return titles;
}

// Builds its own list first, so that a caller may delete the windows while walking it. The main
// window is left out by isSubWindow(), and menus and plain widgets by the cast.
QList<Window_Base*> secondaryWindows()
{
    QList<Window_Base*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* base = qobject_cast<Window_Base*>(w);
        if (base && base->isSubWindow())
            windows << base;
    }
    return windows;
}

// Windows go first, and the page register is read after that, so pages that went with their window
// are not met again. Besides cleanup(), savedWindowsComeBack calls this between two main windows,
// so that the second has to build its pages from the file.
void deletePagesAndWindows()
{
    for (Window_Base* w : secondaryWindows())
        delete w;
    for (QWidget* page : Window_Base::pageRegister())
        if (page->objectName() != "controlpanel")
            delete page;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void closeQuestion_data();
    void closeQuestion();
    void viewOrder_data();
    void viewOrder();
    void closing_data();
    void closing();
    void cancellingLeavesEverythingRunning();
    void firstStartShowsTheControlPanelAndSubscribesEverything();
    void savedWindowsComeBack();
    void savedSizes_data();
    void savedSizes();
    void autoLiveOpensAndStartsLiveViews();

private:
    QTemporaryDir m_dir;
    // The services work on the environment's database. Being declared after it they are destroyed
    // before it, the same order that cleanup() follows by hand.
    std::unique_ptr<treefix::TreeTestEnv> m_env;
    std::unique_ptr<treefix::TreeServices> m_services;
};

void TestLayout::initTestCase()
{
    // Set before the tests touch anything, so that whatever asks for the home folder lands in the
    // temporary directory.
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    *GlobalArg::programName() = "TQCMS";
    // Needs TQ_BUILD_DIR in the environment. The expected texts are looked up by number in this
    // same language file.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    pinTabStyle();
}

void TestLayout::init()
{
    // The database comes first, since the layout file's path lies in its folder. The device, the
    // group and the two placements are stored before the services are made over them.
    m_env = std::make_unique<treefix::TreeTestEnv>();
    *GlobalArg::statusConfigPath() = m_env->db->dir() + "/statusConfig.ini";
    const qint64 device = treefix::storeDevice("d", "127.0.0.1", 6001, 1);
    const qint64 group = treefix::storeGroup("g", 0);
    // One device placed twice in the same group gives the tests two entries whose alarm
    // subscriptions can differ.
    treefix::placeDevice("one", device, group, 0, 1);
    treefix::placeDevice("two", device, group, 1, 1);
    m_services = std::make_unique<treefix::TreeServices>();
    registerKinds();
    g_events.clear();
    g_busy.clear();
    g_wallMarks.clear();
    // The settings object outlives a single test. Resetting it here also covers a failed check in
    // autoLiveOpensAndStartsLiveViews, which returns before its own reset.
    TQAppSettings::instance()->autoLive.setValue(false);
}

void TestLayout::cleanup()
{
    deletePagesAndWindows();
    m_services.reset();
    m_env.reset();
    PageCatalog::clear();
}

void TestLayout::cleanupTestCase()
{
    TQLogWriter::instance()->flushAndStop();
}

// A running preview is looked at first, then playback, then local playback. With a preview,
// playback decides between 1300 and 1298, and local playback adds nothing. Without one, playback
// gives 1301 even while local playback runs, and 1302 is left for local playback alone.
void TestLayout::closeQuestion_data()
{
    QTest::addColumn<bool>("previewing");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<bool>("localPlayback");
    QTest::addColumn<int>("text");
    QTest::newRow("live and playback") << true << true << false << 1300;
    QTest::newRow("live, playback idle, local playback playing") << true << false << true << 1298;
    QTest::newRow("playback only") << false << true << true << 1301;
    QTest::newRow("local playback only") << false << false << true << 1302;
    QTest::newRow("nothing runs") << false << false << false << 1304;
}

void TestLayout::closeQuestion()
{
    QFETCH(bool, previewing);
    QFETCH(bool, playback);
    QFETCH(bool, localPlayback);
    QFETCH(int, text);
    QCOMPARE(WindowLayoutRules::closeQuestion(previewing, playback, localPlayback), text);
}

void TestLayout::viewOrder_data()
{
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<QList<int>>("sorted");
    QTest::newRow("2, 0, 1") << QList<int>{2, 0, 1} << QList<int>{0, 1, 2};
    QTest::newRow("already in order") << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    QTest::newRow("a missing order keeps its place") << QList<int>{3, 0, 5} << QList<int>{0, 3, 5};
    QTest::newRow("a repeated order: the first found moves") << QList<int>{1, 1, 0} << QList<int>{0, 1, 1};
}

void TestLayout::viewOrder()
{
    QFETCH(QList<int>, orders);
    QFETCH(QList<int>, sorted);
    QList<ViewStatus> views;
    for (int order : orders) {
        ViewStatus v;
        v.order = order;
        views << v;
    }
    WindowLayoutRules::sortByOrder(views);
    QList<int> result;
    for (const ViewStatus& v : views)
        result << v.order;
    // The whole list is compared, so a view lost or doubled over a gap or a repeated number would
    // show as well as a wrong order.
    QCOMPARE(result, sorted);
}

// "ask" and "question" belong together: a row that does not ask carries 0, so no answer is
// prepared and the recorded text must stay empty.
void TestLayout::closing_data()
{
    QTest::addColumn<QStringList>("busy");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("question"); // 0: none
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("live view and playback")
        << QStringList{"mainview", "playback"} << true << 1300 << QStringList{"stop mainview", "stop playback"};
    QTest::newRow("live view; local playback plays")
        << QStringList{"mainview", "localplayback"} << true << 1298
        << QStringList{"stop mainview", "stop localplayback"};
    QTest::newRow("nothing runs") << QStringList{} << true << 1304 << QStringList{};
    QTest::newRow("after a downloaded update: no question")
        << QStringList{"mainview"} << false << 0 << QStringList{"stop mainview"};
}

void TestLayout::closing()
{
    QFETCH(QStringList, busy);
    QFETCH(bool, ask);
    QFETCH(int, question);
    QFETCH(QStringList, stops);
    Window_Main main;
    main.show();
    for (const char* name : {"mainview", "playback", "localplayback", "emap"})
        main.openPage(name);
    for (const QString& b : busy)
        g_busy.insert(b);
    main.setAskBeforeClose(ask);
    connect(&main, &Window_Main::recordStop, [] { g_events << "recordStop"; });
    // QVERIFY leaves just this lambda when it fails; the failure is still recorded and the test
    // runs on.
    connect(&main, &Window_Main::quitSig, [] {
        g_events << "quitSig";
        // The layout is on disk before the workers are told to stop.
        QVERIFY(QFile::exists(*GlobalArg::statusConfigPath()));
    });
    QString asked;
    // Prepared before close(), because the question comes up and is settled inside that call.
    // Answer 0 lets the close go on; cancellingLeavesEverythingRunning uses 1 to refuse it.
    if (question)
        answerNextQuestion(0, &asked);
    QVERIFY(main.close());
    QCOMPARE(asked, question ? LoadStringFromID(question) : QString());
    // The full sequence is compared, so both order and number count. For "live view and playback"
    // it has seven entries: the e-map's windows, the two stops, recordStop, local recordings,
    // alarm recordings and quitSig.
    QStringList expected{"emap windows closed"};
    expected << stops << "recordStop" << "local recordings" << "alarm recordings" << "quitSig";
    QCOMPARE(g_events, expected);
    QVERIFY(!main.isVisible());
    // Every device was logged out.
    for (TQDevice* device : m_services->devices()->toDeviceList())
        QCOMPARE(int(device->devStatus()), int(TQDevice::DEV_OFFLINE));
    // A live view that did not preview is still saved.
    const QList<WindowStatus> saved = Widget_Status().readWidgetsStatus();
    QCOMPARE(saved.size(), 1);
    QList<int> types;
    for (const ViewStatus& v : saved.first().view_status)
        types << v.viewType;
    // 1 is mainview's view type from registerKinds. In the row where nothing runs, this shows that
    // saving does not depend on the page being busy.
    QVERIFY(types.contains(1));
}

void TestLayout::cancellingLeavesEverythingRunning()
{
    Window_Main main;
    main.show();
    main.openPage("mainview");
    main.openPage("emap");
    g_busy.insert("mainview");
    QString asked;
    answerNextQuestion(1, &asked);
    QVERIFY(!main.close());
    // 1298 is the text for a preview without playback; the open e-map has no part in the choice.
    QCOMPARE(asked, LoadStringFromID(1298));
    QVERIFY(main.isVisible());
    // The e-map's own windows are closed all the same.
    QCOMPARE(g_events, QStringList{"emap windows closed"});
    QVERIFY(g_busy.contains("mainview"));
    QVERIFY(!QFile::exists(*GlobalArg::statusConfigPath()));
}

void TestLayout::firstStartShowsTheControlPanelAndSubscribesEverything()
{
    // Both placements are unsubscribed first, so a subscription found afterwards can come from
    // nothing but the main window's construction.
    for (TQGroupDevice* d : *m_services->groups()->toList().first()->toList())
        d->subScribeAlarm(false);
    Window_Main main;
    QCOMPARE(main.tabBar()->count(), 1);
    QCOMPARE(main.tabBar()->pageAt(0), main.controlPanel());
    QCOMPARE(main.size(), QSize(1024, 768));
    for (TQGroupDevice* d : *m_services->groups()->toList().first()->toList())
        QVERIFY(d->m_alarmSubscribed);
}

// Runs two main windows one after the other over the same services. The first saves at its close
// and is destroyed at the end of the block; the second must rebuild everything from the file and
// the settings.
void TestLayout::savedWindowsComeBack()
{
    QList<TQGroupDevice*> placed = *m_services->groups()->toList().first()->toList();
    {
        Window_Main main;
        main.show();
        QWidget* live = main.openPage("mainview");
        g_wallMarks[live] = 4242;
        main.openPage("log");
        // The e-map is dragged into a window of its own.
        QWidget* emap = main.openPage("emap");
        // The page has to outlive its tab, since the next call moves the same widget into the new
        // window.
        main.tabWidget()->removeTab(main.tabBar()->indexOfPage(emap), false);
        Window_Base* other = Window_Base::openInNewWindow(emap, QIcon(), "emap");
        QCOMPARE(PageCatalog::host(emap), other);
        // Makes the tab at index 1 current, behind the control panel at 0, which is the index the
        // second window must come up with.
        main.tabBar()->setCurrentIndex(main.tabBar()->indexOfPage(live));
        placed.at(0)->subScribeAlarm(true);
        placed.at(1)->subScribeAlarm(false);
        main.setAskBeforeClose(false);
        QVERIFY(main.close());
    }
    const QList<WindowStatus> saved = Widget_Status().readWidgetsStatus();
    QCOMPARE(saved.size(), 2);
    QVERIFY(saved.at(0).isMainWindow);
    QVERIFY(!saved.at(1).isMainWindow);
    deletePagesAndWindows();
    // The marks are keyed by widget address, and a new page may get the address of a deleted one.
    // Cleared here, 4242 can come back through restoreStatus alone.
    g_wallMarks.clear();

    // The other placement was subscribed meanwhile; only the saved one
    // (and nothing unknown) comes back as subscribed.
    placed.at(0)->subScribeAlarm(false);
    QList<QVariant> ids = TQAppSettings::instance()->alarmSubscribedDevices.value();
    QCOMPARE(ids, QList<QVariant>{QVariant(qlonglong(placed.at(0)->ID))});
    // An ID that none of the placements carries: restoring must pass over it and still subscribe
    // the saved one.
    ids << QVariant(qlonglong(987654));
    TQAppSettings::instance()->alarmSubscribedDevices.setValue(ids);

    // The constructor does the restoring, so the changed settings and the cleared marks must be in
    // place before this line.
    Window_Main main;
    QVERIFY(placed.at(0)->m_alarmSubscribed);
    QVERIFY(!placed.at(1)->m_alarmSubscribed);
    QVERIFY(main.liveViewRestored());
    QCOMPARE(tabTitles(&main), (QStringList{LoadStringFromID(1319), "mainview", "log"}));
    QCOMPARE(main.tabBar()->currentIndex(), 1);
    QWidget* live = main.tabBar()->pageAt(1);
    QCOMPARE(live->objectName(), QString("mainview"));
    QCOMPARE(g_wallMarks.value(live), qint64(4242));
    QCOMPARE(PageCatalog::host(live), &main);

    const QList<Window_Base*> others = secondaryWindows();
    QCOMPARE(others.size(), 1);
    QCOMPARE(tabTitles(others.first()), QStringList{"emap"});
    QWidget* emap = others.first()->tabBar()->pageAt(0);
    QCOMPARE(PageCatalog::host(emap), others.first());
    QVERIFY(Window_Base::isRegistered(emap));
}

void TestLayout::savedSizes_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 1024") << QRect(10, 10, 1280, 1024) << false << QSize(1280, 1024);
    QTest::newRow("1366 x 768 becomes 1024 x 768") << QRect(10, 10, 1366, 768) << false << QSize(1024, 768);
}

// The views are stored out of order, as 2, 3, 1 and the panel, and come back as panel, log,
// account. With maxTabIndex 1 the first two become tabs and account goes to the menu. Type 40
// matches none of the kinds 1 to 9 and is dropped, which is why the menu has a single entry.
void TestLayout::savedSizes()
{
    QFETCH(QRect, geometry);
    QFETCH(bool, fullScreen);
    QFETCH(QSize, size);
    WindowStatus window;
    window.isMainWindow = true;
    window.windowGeometry = geometry;
    window.isFullScreen = fullScreen;
    window.maxTabIndex = 1;
    ViewStatus panel;
    panel.viewType = 0;
    ViewStatus log;
    log.viewType = 4;
    log.order = 1;
    ViewStatus account;
    account.viewType = 5;
    account.order = 2; // past maxTabIndex: into the overflow menu
    ViewStatus unknown;
    unknown.viewType = 40;
    unknown.order = 3;
    window.view_status = {account, unknown, log, panel};
    QList<WindowStatus> windows{window};
    Widget_Status().saveWidgetsStatus(windows);

    Window_Main main;
    QCOMPARE(main.size(), size);
    QCOMPARE(tabTitles(&main), (QStringList{LoadStringFromID(1319), "log"}));
    QCOMPARE(main.tabWidget()->tabRow()->menu()->actions().size(), 1);
    QCOMPARE(main.tabWidget()->tabRow()->menu()->actions().first()->text(), QString("account"));
}

void TestLayout::autoLiveOpensAndStartsLiveViews()
{
    WindowStatus window;
    window.isMainWindow = true;
    window.windowGeometry = QRect(0, 0, 1024, 768);
    window.maxTabIndex = 3;
    ViewStatus panel;
    panel.viewType = 0;
    ViewStatus log;
    log.viewType = 4;
    log.order = 1;
    window.view_status = {panel, log};
    QList<WindowStatus> windows{window};
    Widget_Status().saveWidgetsStatus(windows);
    // Switched on after the layout is written and before the window is made, as the constructor
    // acts on both.
    TQAppSettings::instance()->autoLive.setValue(true);

    Window_Main main;
    // No live view saved: one is opened before the window's pages.
    QCOMPARE(tabTitles(&main), (QStringList{"mainview", LoadStringFromID(1319), "log"}));
    QCOMPARE(g_events, QStringList{"autostart 0"});
    TQAppSettings::instance()->autoLive.setValue(false);
}

// Provides main() with the QApplication that widgets need. The moc file is included below it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
