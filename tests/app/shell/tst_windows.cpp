// The frameless windows: tab drops between windows, closing a secondary
// window with its question, closing tabs, the three sizes, and how the main
// window opens pages of each kind.
#include "ShellQuestionAnswer.h"
#include "ShellTestStyle.h"
#include "TestPage.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <MimeData.h>
#include <PageCatalog.h>
#include <TQLogWriter.h>
#include <TQToolButton.h>
#include <TabBar.h>
#include <Widget_ConfirmBox.h>
#include <Widget_ControlPanel.h>
#include <Widget_TabBar.h>
#include <Widget_TabWidget.h>
#include <Widget_TitleBar.h>
#include <Window_Main.h>

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using TabDragMime = MimeData<Window_Base::TabDragData>;

// Makes a page as the main window would: the object name is its kind, and registering it is what
// lets a drop accept it and cleanup find it. The page has no parent until a window takes it with
// addTab.
TestPage* makePage(const QString& name)
{
    auto* page = new TestPage;
    page->setObjectName(name);
    Window_Base::registerPage(page);
    return page;
}

// Moves a page from the main window into another window, as a drag would.
void moveTo(Window_Main& main, QWidget* page, Window_Base* other)
{
    // The false takes the tab out but leaves the page alive, since the same page is handed to the
    // other window below.
    main.tabWidget()->removeTab(main.tabBar()->indexOfPage(page), false);
    // The catalogue has to learn the new host as well as the window: openPage relies on it to show
    // a page in the window where it now lives.
    PageCatalog::setHost(page, other);
    other->addTab(page, QIcon(), page->objectName());
}

// Plays the two steps of a drag by sending the events straight to the bar, with no real drag
// running. As in Qt, a refused enter means that no drop follows. Both events start out unaccepted,
// so true means the bar accepted the enter and then the drop.
bool sendDrop(TabBar* bar, const QMimeData* mime, int x)
{
    const QPoint at(x, bar->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drop);
    return drop.isAccepted();
}

} // namespace

// The page register and the page catalogue are static and outlive a single test, so cleanup
// empties both. Tests that need a page kind add it to the catalogue before they construct their
// Window_Main, and the pages then come from openPage; the others make pages by hand with makePage.
class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void dropInsertsAtThePosition();
    void dropsFromElsewhereAreRefused();
    void closingASecondaryWindowAsks_data();
    void closingASecondaryWindowAsks();
    void closingTheLastTabClosesASecondaryWindow();
    void panelAndLastTabNeverLeaveTheMainWindow();
    void aTabNobodyTookOpensANewWindow();
    void sizes();
    void moveIsClampedToTheScreen();
    void singlePagesAreReusedWhileRegistered();
    void liveViewPagesAreCappedAtFour();
    void eMapPagesOnePerMainWindow();
    void controlPanelOffersOnlyWhatExists();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_home;
};

void TestWindows::initTestCase()
{
    // Home directory, program name, settings file and captions are set before the first window is
    // built, so no window picks up the user's settings or lacks its texts.
    qputenv("HOME", m_home.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    pinTabStyle();
}

void TestWindows::cleanupTestCase()
{
    // The main windows started the log writer's thread.
    TQLogWriter::instance()->flushAndStop();
}

void TestWindows::cleanup()
{
    // Goes first because entries can hold lambdas that refer to local variables of the test that
    // has just returned.
    PageCatalog::clear();
    // Windows a test made on its stack are gone by now; this catches those on the heap that an
    // early failure left behind. Pages inside a window go with it, and the loop below takes the
    // ones without a window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window_Base*>(w))
            delete w;
    for (QWidget* page : Window_Base::pageRegister())
        delete page;
    // Also checks that a deleted page leaves the register by itself, as nothing here takes it out.
    QVERIFY(Window_Base::pageRegister().isEmpty());
}

void TestWindows::dropInsertsAtThePosition()
{
    Window_Base from;
    Window_Base to;
    // Room for the tabs beside the clock at the row's right end.
    from.resize(1024, 768);
    to.resize(1024, 768);
    from.show();
    to.show();
    QWidget* moving = makePage("log");
    QWidget* a = makePage("file");
    QWidget* b = makePage("device");
    from.addTab(moving, QIcon(), "Moving");
    to.addTab(a, QIcon(), "A");
    to.addTab(b, QIcon(), "B");
    from.tabWidget()->removeTab(0, false); // as the tear-off does

    TabDragMime mime;
    mime.setData("tab-drag-data", Window_Base::TabDragData{moving, QIcon(), "Moving"});
    const QRect first = to.tabBar()->tabRect(0);
    // The exact middle of tab A counts as its right half, so the page goes in behind A, at index
    // 1, and B moves on to 2.
    QVERIFY(sendDrop(to.tabBar(), &mime, first.left() + first.width() / 2));
    QCOMPARE(to.tabBar()->pageAt(1), moving);
    QCOMPARE(to.tabBar()->currentIndex(), 1);
    // The test hasn't set the host; accepting the drop has to do it.
    QCOMPARE(PageCatalog::host(moving), &to);
    // The mark for the insertion place must not stay behind after the drop.
    QVERIFY(to.tabBar()->indicator()->isHidden());
}

void TestWindows::dropsFromElsewhereAreRefused()
{
    Window_Base to;
    to.show();
    QWidget* a = makePage("file");
    to.addTab(a, QIcon(), "A");

    // Bytes that look like a pointer are never read back.
    auto* stranger = new QWidget;
    QMimeData foreign;
    QWidget* raw = stranger;
    // The format name matches and the bytes are a valid pointer, so the refusal can rest only on
    // the payload not being the program's own mime type.
    foreign.setData("tab-drag-data", QByteArray(reinterpret_cast<const char*>(&raw), sizeof raw));
    QVERIFY(!sendDrop(to.tabBar(), &foreign, 0));

    // An own payload naming a page the main window did not make.
    TabDragMime unknown;
    // Now the type is right, but the widget never went through registerPage, which is the second
    // condition for a drop.
    unknown.setData("tab-drag-data", Window_Base::TabDragData{stranger, QIcon(), "Stranger"});
    QVERIFY(!sendDrop(to.tabBar(), &unknown, 0));
    QCOMPARE(to.tabBar()->count(), 1);
    QCOMPARE(to.tabWidget()->pageStack()->indexOf(stranger), -1);
    // No window took the widget, so it has no parent that would delete it.
    delete stranger;
}

// Each row states which kinds are running and the id of the text the question must show. Live view
// and playback each lead to a question, and together to one of their own; local playback changes
// the text beside live view but on its own asks nothing.
void TestWindows::closingASecondaryWindowAsks_data()
{
    QTest::addColumn<bool>("previewing");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("localPlaying");
    QTest::addColumn<int>("question"); // 0: closes without asking

    QTest::newRow("live view and playback") << true << true << false << 1296;
    QTest::newRow("live view and local playback") << true << false << true << 1297;
    QTest::newRow("live view") << true << false << false << 1298;
    // Local playback runs here too, yet the text is the one for playback, so playback takes
    // precedence over it.
    QTest::newRow("playback") << false << true << true << 1299;
    QTest::newRow("local playback alone") << false << false << true << 0;
    QTest::newRow("nothing running") << false << false << false << 0;
}

void TestWindows::closingASecondaryWindowAsks()
{
    QFETCH(bool, previewing);
    QFETCH(bool, playing);
    QFETCH(bool, localPlaying);
    QFETCH(int, question);
    // Shared by the pages' lambdas below: busy reads it and stop clears it, so a stopped page no
    // longer reports itself as running.
    QMap<QString, bool> busy{{"mainview", previewing}, {"playback", playing}, {"localplayback", localPlaying}};
    QStringList stopped;
    for (const QString& name : busy.keys()) {
        PageCatalog::Entry kind;
        kind.objectName = name;
        PageCatalog::add(kind);
    }
    // On the heap because a secondary window deletes itself when closed; the QPointer shows when
    // that has happened.
    auto* window = new Window_Base;
    window->setSubWindowFlag();
    QPointer<Window_Base> alive(window);
    QList<QPointer<QWidget>> pages;
    for (const QString name : {"mainview", "playback", "localplayback"}) {
        TestPage* page = makePage(name);
        // The name is captured by value since the loop variable is gone when the window calls
        // this; the map is captured by reference so that later changes are seen.
        page->busy = [&busy, name] { return busy.value(name); };
        page->stop = [&stopped, &busy, name] {
            stopped << name;
            busy[name] = false;
        };
        pages << page;
        window->addTab(page, QIcon(), name);
    }
    // A page held in the overflow menu belongs to the window as well.
    QWidget* inMenu = makePage("log");
    pages << inMenu;
    window->addActionToTabMenu(inMenu, QIcon(), "log");
    window->show();

    QString asked;
    if (question) {
        // The answer is arranged beforehand because the question comes up inside
        // CloseButtonClicked. Answer 1 declines: window, pages and playing must all be untouched
        // afterwards. Answer 0 below agrees.
        answerNextQuestion(1, &asked);
        window->CloseButtonClicked();
        QCOMPARE(asked, LoadStringFromID(question));
        QVERIFY(window->isVisible());
        QVERIFY(stopped.isEmpty());
        for (const auto& p : pages)
            QVERIFY(p);
        answerNextQuestion(0, &asked);
    }
    // For rows with question 0 this is the first attempt to close, with no answer arranged; for
    // the others it is the second, now agreed to.
    window->CloseButtonClicked();
    // The window goes away through the event loop, hence the wait. All four pages must go with it,
    // including the one that was held only in the overflow menu.
    QTRY_VERIFY(!alive);
    for (const auto& p : pages)
        QVERIFY(!p);
    QVERIFY(Window_Base::pageRegister().isEmpty());
    // Stopping is tied to the question: live view first, then playback. Local playback isn't
    // stopped through its page's stop in any row, even where it appears in the question, so with
    // local playback alone the list stays empty.
    QStringList expectStopped;
    if (question && previewing)
        expectStopped << "mainview";
    if (question && playing)
        expectStopped << "playback";
    QCOMPARE(stopped, expectStopped);
}

void TestWindows::closingTheLastTabClosesASecondaryWindow()
{
    auto* window = new Window_Base;
    window->setSubWindowFlag();
    QPointer<Window_Base> alive(window);
    QPointer<QWidget> page = makePage("log");
    window->addTab(page, QIcon(), "Log");
    window->show();
    // Stands in for a click on the tab's close button. The page must be deleted by the time the
    // signal returns, while the emptied window may take until the event loop runs.
    emit window->tabBar()->tabCloseRequested(0);
    QVERIFY(!page);
    QTRY_VERIFY(!alive);
}

void TestWindows::panelAndLastTabNeverLeaveTheMainWindow()
{
    Window_Main main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TabBar* bar = main.tabBar();
    // The control panel's tab is the first and here the sole one, so this one drag covers both the
    // panel and the last tab.
    const QPoint onPanel = bar->tabRect(0).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, onPanel);
    // Dragged far below the bar: refused, and refused again while held.
    for (int y : {bar->height() + 40, bar->height() + 200}) {
        // Built by hand so that it carries the left button as held and a point outside the bar.
        // The second, farther point checks that the first refusal hasn't left the drag in a state
        // that lets the tab go.
        QMouseEvent move(QEvent::MouseMove, QPointF(onPanel.x(), y), bar->mapToGlobal(QPointF(onPanel.x(), y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, onPanel);
    QCOMPARE(bar->count(), 1);
    QCOMPARE(bar->pageAt(0), main.controlPanel());
    // A tab torn off would have opened a second window, so the windows are counted as well as the
    // tabs.
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += qobject_cast<Window_Base*>(w) != nullptr;
    QCOMPARE(windows, 1);
}

void TestWindows::aTabNobodyTookOpensANewWindow()
{
    QWidget* page = makePage("log");
    // Puts the cursor in the far corner, where a window opened at the cursor would hang over the
    // edge of the screen.
    QCursor::setPos(QGuiApplication::primaryScreen()->availableGeometry().bottomRight());
    Window_Base* window = Window_Base::openInNewWindow(page, QIcon(), "Log");
    QVERIFY(window->isSubWindow());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(PageCatalog::host(page), window);
    QCOMPARE(window->tabBar()->pageAt(window->tabBar()->currentIndex()), page);
    // Opened near the corner: the whole window lies inside the screen's
    // area, 1024 x 768 where the area is that large.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, -3, -3);
    // On a 1920 x 1080 area the inset leaves 1917 x 1077 and the window gets its full 1024 x 768;
    // on 800 x 600 it would be cut to 797 x 597.
    QCOMPARE(window->size(), QSize(1024, 768).boundedTo(area.size()));
    QVERIFY2(area.contains(window->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    delete window;
    // The page was deleted with its window; its address is merely looked up here, not followed.
    QVERIFY(!Window_Base::isRegistered(page));
}

void TestWindows::sizes()
{
    Window_Base main;
    main.show();
    main.show12801024Response();
    QCOMPARE(main.size(), QSize(1280, 1024));
    QCOMPARE(main.tabWidget()->tabWidthLimit(), 1050);
    // The size in use is checked and disabled, so it can't be chosen again, while the other one
    // stays open to choice.
    QVERIFY(main.action12801024()->isChecked() && !main.action12801024()->isEnabled());
    QVERIFY(main.action1024768()->isEnabled() && !main.action1024768()->isChecked());
    // Taken before maximising, as leaving the maximised state has to restore this exact geometry
    // along with the tab width limit and the checked size.
    const QRect normal = main.geometry();

    main.showMaxResponse();
    QVERIFY(main.isMaximized());
    QVERIFY(main.fullScreenAction()->isChecked());
    QVERIFY(main.titleBar()->minButton()->isHidden());
    main.showFullScreenResponse(); // toggles back
    QCOMPARE(main.geometry(), normal);
    QCOMPARE(main.tabWidget()->tabWidthLimit(), 1050);
    QVERIFY(main.action12801024()->isChecked());
    QVERIFY(!main.titleBar()->minButton()->isHidden());

    main.show1024768Response();
    QCOMPARE(main.size(), QSize(1024, 768));
    QCOMPARE(main.tabWidget()->tabWidthLimit(), 811);

    Window_Base secondary;
    secondary.setSubWindowFlag();
    secondary.show();
    // A secondary window has no minimise button even at normal size, unlike the main one, which
    // loses it just while maximised.
    QVERIFY(secondary.titleBar()->minButton()->isHidden());
    QVERIFY(secondary.action1024768()->isChecked());
    QCOMPARE(secondary.size(), QSize(1024, 768));
}

void TestWindows::moveIsClampedToTheScreen()
{
    Window_Base window;
    window.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, -3, -3);
    window.move(area.topLeft() + QPoint(10, 10));
    window.MoveWindow(QPoint(100000, 100000));
    // The limit applies to the top left corner, not to the whole window: on a 1920 x 1080 area
    // starting at 0,0 the corner stops at 1916,1076, which leaves a few pixels on screen.
    QCOMPARE(window.pos(), QPoint(area.right(), area.bottom()));
    window.MoveWindow(QPoint(0, -100000));
    QCOMPARE(window.pos().y(), 0);
    window.showMaxResponse();
    const QPoint maximised = window.pos();
    // A maximised window ignores the move altogether instead of clamping it.
    window.MoveWindow(QPoint(-50, 0));
    QCOMPARE(window.pos(), maximised);
}

void TestWindows::singlePagesAreReusedWhileRegistered()
{
    int made = 0;
    PageCatalog::Entry log;
    log.objectName = "log";
    log.title = [] { return QString("Log"); };
    // Counts its calls, so the test can tell a reused page from a new one.
    log.create = [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    };
    PageCatalog::add(log);
    Window_Main main;
    QWidget* first = main.openPage("log");
    QVERIFY(first);
    // The factory sets no object name, so openPage must have given the page the name of its entry.
    QCOMPARE(first->objectName(), QString("log"));
    QCOMPARE(main.openPage("log"), first);
    QCOMPARE(made, 1);
    // The control panel's tab at index 0 and the log at 1.
    QCOMPARE(main.tabBar()->count(), 2);
    QCOMPARE(main.tabBar()->pageAt(main.tabBar()->currentIndex()), first);

    // Its tab closed: the page is gone from the register and a new one is made.
    emit main.tabBar()->tabCloseRequested(1);
    QVERIFY(!Window_Base::isRegistered(first));
    QWidget* second = main.openPage("log");
    // The counter decides, not the pointers: the new page may well get the address of the deleted
    // one.
    QCOMPARE(made, 2);
    QVERIFY(Window_Base::isRegistered(second));
    // A name without a catalogue entry gives null and no page.
    QVERIFY(!main.openPage("nothing-offers-this"));
}

void TestWindows::liveViewPagesAreCappedAtFour()
{
    PageCatalog::Entry live;
    live.objectName = "mainview";
    // The limit counts pages across all windows, not per window, which is why the test spreads
    // them over two.
    live.instanceLimit = 4;
    live.create = [](QWidget* parent) { return new QWidget(parent); };
    PageCatalog::add(live);
    Window_Main main;
    QWidget* one = main.openPage("mainview");
    QCOMPARE(main.openPage("mainview"), one); // one in the main window: shown

    // Moved away, three times: each request makes a new one here.
    Window_Base elsewhere;
    QList<QWidget*> made{one};
    for (int i = 0; i < 3; ++i) {
        // Once the newest page has left, the main window holds no live view, so the request below
        // has to make another until four exist.
        moveTo(main, made.last(), &elsewhere);
        QWidget* next = main.openPage("mainview");
        QVERIFY(!made.contains(next));
        made << next;
    }
    // The fourth page leaves too; a request now finds the limit reached and nothing to show in the
    // main window.
    moveTo(main, made.last(), &elsewhere);
    // Four exist, none here: the first is shown where it lives.
    QCOMPARE(main.openPage("mainview"), one);
    QCOMPARE(elsewhere.tabBar()->pageAt(elsewhere.tabBar()->currentIndex()), one);
    int live4 = 0;
    // Counted by object name because the register may hold pages of other kinds.
    for (QWidget* p : Window_Base::pageRegister())
        live4 += p->objectName() == "mainview";
    QCOMPARE(live4, 4);
}

void TestWindows::eMapPagesOnePerMainWindow()
{
    PageCatalog::Entry emap;
    emap.objectName = "emap";
    // 0 means no limit: the loop makes six pages, two more than the live view's cap would allow.
    emap.instanceLimit = 0;
    emap.create = [](QWidget* parent) { return new QWidget(parent); };
    PageCatalog::add(emap);
    Window_Main main;
    Window_Base elsewhere;
    for (int i = 0; i < 6; ++i) {
        QWidget* page = main.openPage("emap");
        QVERIFY(page);
        // Moving the page away clears the main window of this kind, so the next openPage makes a
        // new one.
        moveTo(main, page, &elsewhere);
    }
    // Tabs or overflow entries: six pages live there.
    QCOMPARE(elsewhere.tabWidget()->pageStack()->count(), 6);
}

void TestWindows::controlPanelOffersOnlyWhatExists()
{
    // The log is the sole kind in the catalogue when the main window is built, so its button is
    // the one that must be enabled.
    PageCatalog::Entry log;
    log.objectName = "log";
    log.create = [](QWidget* parent) { return new QWidget(parent); };
    PageCatalog::add(log);
    Window_Main main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The tab row shows under the title bar, with the panel's tab.
    QVERIFY(main.tabBar()->isVisible());
    QVERIFY(main.tabBar()->height() >= 38);
    QCOMPARE(main.tabBar()->count(), 1);
    QCOMPARE(main.tabBar()->pageAt(0), main.controlPanel());
    QCOMPARE(main.tabBar()->tabText(0), LoadStringFromID(1319));
    const QList<TQToolButton*> buttons = main.controlPanel()->buttons();
    QVERIFY(buttons[2]->isEnabled());  // log
    QVERIFY(!buttons[0]->isEnabled()); // live view: not linked yet
    // Takes the same way as a user's click: the panel's button leads to the main window opening
    // the page in a new tab.
    emit buttons[2]->clicked();
    QCOMPARE(main.tabBar()->count(), 2);
    QCOMPARE(main.tabBar()->pageAt(1)->objectName(), QString("log"));
    // The control panel's tab neither closes nor leaves.
    emit main.tabBar()->tabCloseRequested(0);
    QCOMPARE(main.tabBar()->pageAt(0), main.controlPanel());
    // The account description names the program.
    QCOMPARE(Widget_ControlPanel::descriptionFor(LoadStringFromID(913), "/opt/x/TQCMS.exe"),
             LoadStringFromID(926).arg("TQCMS"));
    // The description is chosen by the caption. The first text has a place for the program's name,
    // taken from the path without folder and .exe; this one comes back as it is, and an unknown
    // caption gives an empty string.
    QCOMPARE(Widget_ControlPanel::descriptionFor(LoadStringFromID(910), "/opt/x/TQCMS"), LoadStringFromID(923));
    QCOMPARE(Widget_ControlPanel::descriptionFor("no such caption", "/opt/x/TQCMS"), QString());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
