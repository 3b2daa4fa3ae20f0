// The status dock of the main window over an alarm list of the test's own:
// the band's geometry, folding by button and by hover, the dock as a tab and
// back, the kind check boxes, and what clicks on an alarm's files open.
#include "ShellFakes.h"
#include "ShellTestStyle.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <PageCatalog.h>
#include <TQAlarmTableView.h>
#include <TQAppSettings.h>
#include <TQLogWriter.h>
#include <TQSeam.h>
#include <TabBar.h>
#include <TqDockWidget.h>
#include <Widget_StatusBar.h>
#include <Widget_StatusBottom.h>
#include <Widget_StatusWidget.h>
#include <Widget_TabWidget.h>
#include <Window_Main.h>

#include <QCheckBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives a real Window_Main and checks how its alarm dock folds, moves into a tab and reacts to
// clicks. Each dock test builds a fresh window with makeWindow(), works it through button clicks,
// sent events or direct calls, and reads the result from widget geometry, toasts and what the two
// fakes recorded. Fakes, settings and services are set up once in initTestCase() and shared, so
// init() empties the alarm list before a test and cleanup() closes toasts and resets the edition
// flags after it. alarmSoundButton() needs no window and builds the status bar alone.
class TestStatusDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void band_data();
    void band();
    void alarmButtonToggles();
    void autoHideFollowsTheMouse();
    void maximisedToATabAndBack();
    void kindCheckBoxes();
    void insertedAlarmsAreCounted();
    void snapshotCell();
    void recordCell();
    void alarmSoundButton_data();
    void alarmSoundButton();

private:
    std::unique_ptr<Window_Main> makeWindow(int height = 768);
    // Row 0 has to be the alarm inserted last: recordCell() inserts a second alarm and expects
    // this index to lead to it.
    QModelIndex cell(int column) const { return m_list.model.index(0, column); }

    // Declared first and so destroyed last, after the members that may still use the settings file
    // or HOME inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<Model_ServiceLocator> m_locator;
    FakeAlarmList m_list;
    FakeViewers m_viewers;
    // Both parts are given the address of a fake above; being declared after the fakes, they are
    // destroyed before them.
    std::unique_ptr<TQSeamPart<ShellAlarmList>> m_listPart;
    std::unique_ptr<TQSeamPart<ShellDialogs>> m_viewersPart;
};

void TestStatusDock::initTestCase()
{
    // HOME and the settings path point into the temporary directory before createServices() runs,
    // so the services start with the test's paths and not the user's.
    qputenv("HOME", m_dir.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    // TQ_BUILD_DIR has to be set in the environment; without it the path shrinks to
    // /bin/Language/ENU.xml.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    pinTabStyle();
    m_listPart = std::make_unique<TQSeamPart<ShellAlarmList>>(&m_list);
    m_viewersPart = std::make_unique<TQSeamPart<ShellDialogs>>(&m_viewers);
    m_locator = std::make_unique<Model_ServiceLocator>();
    m_locator->init();
    m_locator->createServices();
}

void TestStatusDock::init()
{
    // Tests insert the addresses of their own local alarms, which are gone once the test returns.
    // The rows and the pointers in counted must therefore be dropped before the next test, which
    // also expects its own alarm in row 0.
    m_list.model.removeRows(0, m_list.model.rowCount());
    m_list.shown.clear();
    m_list.counted.clear();
}

void TestStatusDock::cleanup()
{
    // A toast left open would turn up in the next test's toastTexts(). Qt Test runs cleanup()
    // after a failed test too, so the flags set by alarmSoundButton() are reset even when it stops
    // half way.
    closeToasts();
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    settings->bool_support_company_Qelu = false;
    settings->bool_support_company_Brelvane = false;
}

void TestStatusDock::cleanupTestCase()
{
    TQLogWriter::instance()->flushAndStop();
    m_locator.reset();
}

// Returns a shown window whose layout has settled. On a timeout the failure is recorded but the
// window is still returned, so the calling test carries on.
std::unique_ptr<Window_Main> TestStatusDock::makeWindow(int height)
{
    auto window = std::make_unique<Window_Main>();
    window->resize(1024, height);
    window->show();
    const QSize size(1024, height);
    // The window's own size is not enough: the dock gets its width from the window's layout, and
    // the tests read the dock's geometry straight after this call.
    if (!QTest::qWaitFor([&] { return window->size() == size && window->alarmDock()->width() == size.width(); }))
        QTest::qFail("the main window never took its size", __FILE__, __LINE__);
    return window;
}

void TestStatusDock::band_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<QRect>("geometry");
    // Folded, the dock is 30 pixels high and starts 31 above the bottom, 768 - 31 = 737, which
    // leaves one pixel row free under it. Unfolded it is 230 high and reaches the edge, 768 - 230
    // = 538.
    QTest::newRow("folded, 768 high") << 768 << true << QRect(0, 737, 1024, 30);
    QTest::newRow("unfolded, 768 high") << 768 << false << QRect(0, 538, 1024, 230);
    QTest::newRow("folded, 1024 high") << 1024 << true << QRect(0, 993, 1024, 30);
}

void TestStatusDock::band()
{
    QFETCH(int, height);
    QFETCH(bool, collapsed);
    QFETCH(QRect, geometry);
    auto window = makeWindow(height);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Built folded.
    QCOMPARE(window->alarmDock()->geometry(), QRect(0, height - 31, 1024, 30));
    // In the folded rows this asks for the state the dock already has, and nothing may move.
    window->statusBar()->setHide(collapsed);
    QCOMPARE(window->alarmDock()->geometry(), geometry);
    QCOMPARE(window->statusWidget()->isVisible(), !collapsed);
    QCOMPARE(window->alarmDock()->objectName(), QString("alarm"));
    QCOMPARE(window->alarmDock()->titleBarWidget(), window->statusBar());
    // A new size keeps the state.
    window->resize(1280, height);
    // The resize reaches the dock through the event loop, so the height is compared only once the
    // new width has arrived.
    QTRY_COMPARE(window->alarmDock()->width(), 1280);
    QCOMPARE(window->alarmDock()->height(), geometry.height());
}

void TestStatusDock::alarmButtonToggles()
{
    auto window = makeWindow();
    // Starts from another page to show that opening by the Alarm button also brings page 0 to the
    // front.
    window->statusWidget()->setCurrentIndex(1);
    window->statusBar()->alarmButton()->click();
    QCOMPARE(window->alarmDock()->height(), 230);
    QCOMPARE(window->statusWidget()->pages()->currentIndex(), 0);
    // The pages end above the open list, and above the folded bar after.
    QCOMPARE(window->pageArea()->layout()->contentsMargins().bottom(), 230);
    window->statusBar()->alarmButton()->click();
    QCOMPARE(window->alarmDock()->height(), 30);
    QVERIFY(!window->statusWidget()->isVisible());
    QCOMPARE(window->pageArea()->layout()->contentsMargins().bottom(), 29);
}

void TestStatusDock::autoHideFollowsTheMouse()
{
    auto window = makeWindow();
    TqDockWidget* dock = window->alarmDock();
    // Sends the enter and leave events straight to the dock, so the real pointer plays no part.
    // sendEvent() delivers before it returns, which lets the height be checked at once and the
    // event live on the stack.
    auto hover = [dock](bool enter) {
        if (enter) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), dock->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(dock, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(dock, &event);
        }
    };
    // Off: hovering changes nothing.
    hover(true);
    QCOMPARE(dock->height(), 30);
    window->statusBar()->autoHideButton()->click();
    QVERIFY(window->statusBar()->isAutoHide());
    hover(true);
    QCOMPARE(dock->height(), 230);
    // Opened under the pointer, the list lies over the page.
    QCOMPARE(window->pageArea()->layout()->contentsMargins().bottom(), 29);
    hover(false);
    QCOMPARE(dock->height(), 30);
    // In a tab the hover does nothing.
    window->statusBar()->maxButton()->click();
    // Auto-hide was switched on above and the dock was folded when it went into the tab, so
    // isHide() staying true shows that the enter event was ignored.
    hover(true);
    QVERIFY(window->statusBar()->isHide());
}

void TestStatusDock::maximisedToATabAndBack()
{
    auto window = makeWindow();
    // Unfolded first, because the dock is expected to come back from the tab in its open geometry.
    window->statusBar()->setHide(false);
    window->statusBar()->maxButton()->click();
    TabBar* bar = window->tabBar();
    const int index = bar->indexOfPage(window->alarmDock());
    // indexOfPage() gives -1 for a page without a tab, as after the close below; 0 would put the
    // dock before the tabs that were already there.
    QVERIFY(index > 0);
    QCOMPARE(bar->tabText(index), LoadStringFromID(1346));
    QCOMPARE(bar->currentIndex(), index);
    QVERIFY(window->statusWidget()->isVisible());
    for (QToolButton* b : {window->statusBar()->autoHideButton(), window->statusBar()->maxButton(),
                           window->statusBar()->hideButton()})
        QVERIFY(b->isHidden());
    // In the tab the Alarm button only switches the page.
    window->statusBar()->alarmButton()->click();
    QVERIFY(!window->statusBar()->isHide());

    // QTabBar emits this signal when a tab's close button is pressed. Closing must not destroy the
    // dock: it goes back to the window as its child, visible and unfolded.
    emit bar->tabCloseRequested(index);
    QCOMPARE(bar->indexOfPage(window->alarmDock()), -1);
    QCOMPARE(window->alarmDock()->parentWidget(), window.get());
    QVERIFY(window->alarmDock()->isVisible());
    QCOMPARE(window->alarmDock()->geometry(), QRect(0, 768 - 230, 1024, 230));
    for (QToolButton* b : {window->statusBar()->autoHideButton(), window->statusBar()->maxButton(),
                           window->statusBar()->hideButton()})
        QVERIFY(!b->isHidden());
    // The page area leaves the open list's band free again, then the
    // folded bar's.
    QCOMPARE(window->pageArea()->layout()->contentsMargins().bottom(), 230);
    window->statusBar()->hideButton()->click();
    QCOMPARE(window->alarmDock()->geometry(), QRect(0, 737, 1024, 30));
    QCOMPARE(window->pageArea()->layout()->contentsMargins().bottom(), 29);
}

void TestStatusDock::kindCheckBoxes()
{
    auto window = makeWindow();
    Widget_StatusWidget* list = window->statusWidget();
    TQAlarmTableView* table = list->alarmTable();
    QCOMPARE(table->columnWidth(0), 130); // the main window's setColumnWidth
    QCOMPARE(table->columnWidth(6), 130);
    // Narrowed on purpose, so that the loop below can tell whether a filter change sets the widths
    // again.
    table->setColumnWidth(2, 30);
    list->bottom()->videoLossBox()->setChecked(false);
    // Each change passes on the whole list of kinds still ticked, in the fixed order 0, 2, 1 and
    // not sorted; 2 is video loss.
    QCOMPARE(m_list.shown.last(), (QVector<int>{0, 1}));
    list->bottom()->videoLossBox()->setChecked(true);
    QCOMPARE(m_list.shown.last(), (QVector<int>{0, 2, 1}));
    list->bottom()->motionBox()->setChecked(false);
    list->bottom()->alarmInputBox()->setChecked(false);
    QCOMPARE(m_list.shown.last(), (QVector<int>{2}));
    for (int c = 0; c < 6; ++c)
        QCOMPARE(table->columnWidth(c), 130);

    window->statusBar()->clearButton()->click();
    // init() does not reset this counter, so 1 is the total for the whole run, not just for this
    // test.
    QCOMPARE(m_list.cleared, 1);
}

void TestStatusDock::insertedAlarmsAreCounted()
{
    auto window = makeWindow();
    FakeAlarm first, second;
    m_list.insert(&first);
    m_list.insert(&second);
    // Compared by address and in order of insertion. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    QCOMPARE(m_list.counted, (QList<FakeAlarm*>{&first, &second}));
}

void TestStatusDock::snapshotCell()
{
    auto window = makeWindow();
    const QString missing = m_dir.filePath("gone/snap.png");
    // The directory "gone" is never created, so the file cannot exist; the path is stored with
    // backslashes to exercise the conversion.
    FakeAlarm alarm{QDateTime::currentDateTime(), QString(missing).replace('/', '\\'), QString()};
    m_list.insert(&alarm);
    // The recorded viewers are shared by all tests and not emptied in init().
    m_viewers.viewers.clear();
    window->statusWidget()->clicked(cell(6));
    // Backslashes become slashes in the alarm itself.
    QCOMPARE(alarm.snapshotPath, missing);
    // The missing path is a toast of its own between two fixed texts. Sorting makes the comparison
    // independent of the order in which they appeared.
    QStringList expected{LoadStringFromID(1187), missing, LoadStringFromID(1188)};
    expected.sort();
    QCOMPARE(toastTexts(), expected);
    QVERIFY(m_viewers.viewers.isEmpty());
    closeToasts();

    // Other cells, and a row without an alarm, open nothing.
    window->statusWidget()->clicked(cell(3));
    window->statusWidget()->clicked(QModelIndex());
    QVERIFY(toastTexts().isEmpty());

    // Each click on a present snapshot opens a viewer of its own, freed when
    // it is closed.
    QFile picture(m_dir.filePath("snap.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    // The list was given the alarm's address, so changing the alarm in place is enough and no
    // second insert is needed.
    alarm.snapshotPath = picture.fileName();
    window->statusWidget()->clicked(cell(6));
    window->statusWidget()->clicked(cell(6));
    QCOMPARE(m_viewers.viewers.size(), 2);
    for (const QPointer<FakeViewer>& viewer : m_viewers.viewers) {
        QCOMPARE(viewer->opened, QStringList{QFileInfo(picture.fileName()).absoluteFilePath()});
        QVERIFY(viewer->window()->isVisible());
        QCOMPARE(viewer->window()->size(), QSize(800, 600));
        QCOMPARE(viewer->window()->parentWidget(), window->statusWidget());
        viewer->window()->close();
    }
    // The QPointers turn null when the viewers are destroyed, which may happen only after control
    // returns to the event loop, hence the retrying check.
    QTRY_VERIFY(!m_viewers.viewers[0] && !m_viewers.viewers[1]);
}

void TestStatusDock::recordCell()
{
    auto window = makeWindow();
    const QDateTime at(QDate(2026, 3, 1), QTime(10, 20, 30), Qt::UTC);
    FakeAlarm without{at, QString(), QString()};
    m_list.insert(&without);
    window->statusWidget()->clicked(cell(7));
    QCOMPARE(toastTexts(), QStringList{LoadStringFromID(1189)});
    // Either no player has been made yet or it was given nothing to play; both are right for an
    // alarm without a recording.
    QVERIFY(!m_viewers.player || m_viewers.player->loaded.isEmpty());
    QVERIFY(!Window_Main::localVideoPlayer()->isVisible());
    closeToasts();

    FakeAlarm with{at, QString(), "/videos/alarm.mp4"};
    m_list.insert(&with);
    window->statusWidget()->clicked(cell(7));
    // The same toast appears with and without a recording, so only the player tells the two cases
    // apart.
    QCOMPARE(toastTexts(), QStringList{LoadStringFromID(1189)});
    QVERIFY(m_viewers.player);
    QCOMPARE(m_viewers.player->loaded.size(), 1);
    QCOMPARE(m_viewers.player->loaded.last().first, QString("/videos/alarm.mp4"));
    // The start time is passed in microseconds since the epoch: 1772360430 seconds for this date
    // become 1772360430000000.
    QCOMPARE(m_viewers.player->loaded.last().second, quint64(at.toSecsSinceEpoch()) * 1000000);
    QVERIFY(Window_Main::localVideoPlayer()->isVisible());
    // The player is reached through a static function and not through this window, so it is hidden
    // again for whatever runs next.
    Window_Main::localVideoPlayer()->hide();
}

void TestStatusDock::alarmSoundButton_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Qelu") << "Qelu" << true;
    QTest::newRow("Brelvane") << "Brelvane" << true;
    QTest::newRow("other editions") << "" << false;
}

void TestStatusDock::alarmSoundButton()
{
    QFETCH(QString, edition);
    QFETCH(bool, shown);
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // At most one flag is true for a row, and both are set before the bar is built.
    settings->bool_support_company_Qelu = edition == "Qelu";
    settings->bool_support_company_Brelvane = edition == "Brelvane";
    settings->alarmSound.setValue(false);
    {
        // The block ends the bar's life before the setting is read again below. The bar is never
        // shown, so the button is judged by isHidden(), its own flag, and not by isVisible().
        Widget_StatusBar bar(false, true);
        QCOMPARE(!bar.alarmSoundButton()->isHidden(), shown);
        QVERIFY(!bar.alarmSoundOn());
        QSignalSpy switched(&bar, &Widget_StatusBar::AlarmSoundClicked);
        // click() works on a hidden button too, so the row without the button goes through the
        // same switch.
        bar.alarmSoundButton()->click();
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.last().at(0).toBool(), true);
        // Written back only when the bar goes.
        QCOMPARE(settings->alarmSound.value(), false);
    }
    QCOMPARE(settings->alarmSound.value(), true);
    // A second bar starts from the stored value, which shows that the setting survives the first
    // one.
    Widget_StatusBar again(false, true);
    QVERIFY(again.alarmSoundOn());
}

QTEST_MAIN(TestStatusDock)
#include "tst_status_dock.moc"
