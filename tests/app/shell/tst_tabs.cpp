// The tab row's decisions: first as pure tables of widths and positions,
// then on the real tab widget with a pinned font and style, where every
// tab titled "Page n" has the same width.
#include "ShellTestStyle.h"
#include "TestPage.h"

#include <PageCatalog.h>
#include <TabBar.h>
#include <TabMenuEntry.h>
#include <TabRules.h>
#include <Widget_ConfirmBox.h>
#include <Widget_TabBar.h>

#include <CXmlLanguage.h>
#include <QLabel>
#include <QPushButton>
#include <Widget_TabWidget.h>

#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using IntList = QList<int>;
using BoolList = QList<bool>;
using RectList = QList<QRect>;

// Checks how tabs move between the tab bar and its overflow menu, and where a dragged tab would
// land. The table tests call the TabRules functions with plain numbers, so limits and endings are
// settled without a widget. The other tests start from a Row: build() shows a real
// Widget_TabWidget and measures one panel tab and one page tab, and the test then sets bar widths
// or limits as sums of those two. Results are read back as lists of titles, tabs from left to
// right and menu entries from the top.
class TestTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movesToFit_data();
    void movesToFit();
    void narrowingTakes_data();
    void narrowingTakes();
    void wideningTakes_data();
    void wideningTakes();
    void dropIndex_data();
    void dropIndex();

    void insertMovesLeftmostTabsIntoTheMenu();
    void reinsertingAPage();
    void closingATabBringsTheFirstEntryBack();
    void sizeLimitKeepsPanelAlarmAndCurrent();
    void controlPanelTabCannotBeClosed();
    void busyPageAsksBeforeItsTabCloses();
    void narrowingAndWideningTheRow();
    void aRowWithoutWidthStillEnds();
    void menuEntryAddedDirectly();

private:
    // One test's tab widget with its pages. The widget is held by value, so it goes at the end of
    // the test along with the pages still in its stack; the pointers here own nothing.
    struct Row
    {
        Widget_TabWidget tabs;
        QWidget* panel = nullptr;
        QList<QWidget*> pages; // pages[0] unused; "Page n" is pages[n]
        int panelWidth = 0;
        int pageWidth = 0;
    };
    // A tab widget holding the control panel; pages Page 1..n are made but
    // not added. The bar is barWidth(panel, page) pixels wide when fixed.
    static void build(Row& row, int pages);
    static QStringList tabTitles(const Widget_TabWidget& tabs);
    static QStringList menuTitles(const Widget_TabWidget& tabs);
    static QString currentTitle(const Widget_TabWidget& tabs);
    // What this does depends on where the page is: a new page gets a tab, one that has a tab is
    // only made current, and one in the menu becomes a tab again.
    void addPage(Row& row, int n) { row.tabs.addTab(row.pages[n], QIcon(), QString("Page %1").arg(n)); }
};

void TestTabs::initTestCase()
{
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    // Pinned before any tab is built, because every width in the tests is measured from real tabs.
    pinTabStyle();
}

void TestTabs::movesToFit_data()
{
    QTest::addColumn<IntList>("widths");
    QTest::addColumn<BoolList>("keep");
    QTest::addColumn<int>("limit");
    // These are positions in the original list, not shifted by earlier moves: of four tabs, 1 and
    // then 3 may go.
    QTest::addColumn<IntList>("moved");

    // The total has to be below the limit, not equal to it: 200 fits under 201, while in the next
    // row 200 against 200 already moves a tab.
    QTest::newRow("fits") << IntList{100, 50, 50} << BoolList{true, false, false} << 201 << IntList{};
    QTest::newRow("exactly the limit is too wide") << IntList{100, 50, 50} << BoolList{true, false, false} << 200
                                                   << IntList{1};
    // 250 is too wide for 160. Tab 1 goes, leaving 200; tab 2 is kept; tab 3 goes, leaving 150,
    // and the moving stops.
    QTest::newRow("kept tabs are skipped") << IntList{100, 50, 50, 50} << BoolList{true, false, true, false} << 160
                                           << IntList{1, 3};
    QTest::newRow("the inserted tab stays") << IntList{100, 60, 60, 60} << BoolList{true, false, false, true} << 200
                                            << IntList{1, 2};
    // 900 falls to 600 and then 300, still far over 10, but the last tab is not taken.
    QTest::newRow("goes on while two remain") << IntList{300, 300, 300} << BoolList{false, false, false} << 10
                                              << IntList{0, 1};
    QTest::newRow("all kept") << IntList{300, 300} << BoolList{true, true} << 10 << IntList{};
    // 0 is not below 0, so the widths alone would never end this; it ends because one tab has to
    // remain.
    QTest::newRow("zero widths, zero limit") << IntList{0, 0, 0} << BoolList{false, false, false} << 0
                                             << IntList{0, 1};
    QTest::newRow("no tabs") << IntList{} << BoolList{} << 0 << IntList{};
}

void TestTabs::movesToFit()
{
    QFETCH(IntList, widths);
    QFETCH(BoolList, keep);
    QFETCH(int, limit);
    QFETCH(IntList, moved);
    QCOMPARE(TabRules::movesToFit(widths, keep, limit), moved);
}

void TestTabs::narrowingTakes_data()
{
    QTest::addColumn<IntList>("widths");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("overflow");
    QTest::addColumn<IntList>("taken");

    // Tabs are taken from the right until their widths cover the overflow. One tab of 80 covers
    // 10, but not the 81 of the next row, which takes a second.
    QTest::newRow("last tab goes") << IntList{100, 80, 80} << 0 << 10 << IntList{2};
    QTest::newRow("two go") << IntList{100, 80, 80} << 0 << 81 << IntList{2, 1};
    QTest::newRow("current last: the one before it") << IntList{100, 80, 90} << 2 << 10 << IntList{1};
    // The current tab is passed over. Tab 1 gives 80 of the 120 and tab 0 the rest, so the current
    // tab stays alone.
    QTest::newRow("current last, twice") << IntList{100, 80, 90} << 2 << 120 << IntList{1, 0};
    QTest::newRow("nothing over") << IntList{100} << 0 << 0 << IntList{};
    QTest::newRow("only the current is left") << IntList{100, 100} << 1 << 1000 << IntList{0};
    // Nothing is gained by taking tabs of no width, so the run ends only when the current tab is
    // the last one left.
    QTest::newRow("zero widths end") << IntList{0, 0, 0, 0} << 1 << 5 << IntList{3, 2, 0};
    // With -1 no tab is protected and all of them may go.
    QTest::newRow("no current") << IntList{10, 10} << -1 << 1000 << IntList{1, 0};
}

void TestTabs::narrowingTakes()
{
    QFETCH(IntList, widths);
    QFETCH(int, current);
    QFETCH(int, overflow);
    QFETCH(IntList, taken);
    QCOMPARE(TabRules::narrowingTakes(widths, current, overflow), taken);
}

void TestTabs::wideningTakes_data()
{
    QTest::addColumn<IntList>("entries");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("back");

    // The result is the number of entries taken from the top of the menu. An exact fit counts
    // here, 50 + 50 in a room of 100, unlike in movesToFit().
    QTest::newRow("all fit") << IntList{50, 50} << 100 << 2;
    // After the first entry 50 is left and 80 does not fit. The 10 behind it would, but entries
    // are not skipped, which keeps their order.
    QTest::newRow("the first that does not fit stops") << IntList{50, 80, 10} << 100 << 1;
    QTest::newRow("no room") << IntList{50} << 0 << 0;
    QTest::newRow("zero-width entries") << IntList{0, 0, 0} << 0 << 3;
    QTest::newRow("empty menu") << IntList{} << 100 << 0;
}

void TestTabs::wideningTakes()
{
    QFETCH(IntList, entries);
    QFETCH(int, room);
    QFETCH(int, back);
    QCOMPARE(TabRules::wideningTakes(entries, room), back);
}

void TestTabs::dropIndex_data()
{
    QTest::addColumn<RectList>("tabs");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("indicator");

    // The tabs cover x from 10 to 109, 110 to 189 and 190 to 249, with their centres at 60, 150
    // and 220. Left of a centre the drop goes before that tab, from the centre on behind it.
    const RectList three{QRect(10, 0, 100, 38), QRect(110, 0, 80, 38), QRect(190, 0, 60, 38)};
    QTest::newRow("left of the first tab") << three << 3 << 0 << -1;
    QTest::newRow("on the first tab's left edge") << three << 10 << 0 << -1;
    QTest::newRow("left half of the first") << three << 59 << 0 << -1;
    // At 59 the index is still 0; at 60 it becomes 1. The indicator names the tab to the left of
    // the drop, so it is one less than the index, and -1 means before the first tab.
    QTest::newRow("centre of the first") << three << 60 << 1 << 0;
    QTest::newRow("left half of the second") << three << 120 << 1 << 0;
    QTest::newRow("right half of the second") << three << 150 << 2 << 1;
    QTest::newRow("on the last tab's right edge") << three << 249 << 3 << 2;
    // Past the last tab there is no index, but the indicator still stands at the last tab, 2.
    QTest::newRow("right of the last tab") << three << 400 << -1 << 2;
    QTest::newRow("between tabs (a gap)")
        << RectList{QRect(0, 0, 50, 38), QRect(60, 0, 50, 38)} << 55 << -1 << -2;
    // An indicator of -2 means no position at all, the same as in a gap between tabs.
    QTest::newRow("no tabs") << RectList{} << 5 << -1 << -2;
    // A QRect of width 0 at x 0 has its right() at -1, so x 0 already counts as right of the last
    // tab: no index, but indicator 0.
    QTest::newRow("zero-width tab") << RectList{QRect(0, 0, 0, 38)} << 0 << -1 << 0;
}

void TestTabs::dropIndex()
{
    QFETCH(RectList, tabs);
    QFETCH(int, x);
    QFETCH(int, index);
    QFETCH(int, indicator);
    QCOMPARE(TabRules::dropIndex(tabs, x), index);
    QCOMPARE(TabRules::indicatorPosition(tabs, x), indicator);
}

void TestTabs::build(Row& row, int pages)
{
    row.panel = new QWidget;
    row.panel->setObjectName("controlpanel");
    // Fills position 0, so that the page titled "Page n" sits at pages[n].
    row.pages << nullptr;
    for (int i = 1; i <= pages; ++i) {
        auto* page = new TestPage;
        page->setObjectName(QString("page%1").arg(i));
        row.pages << page;
    }
    row.tabs.resize(1600, 400);
    // Sized and shown before the first tab is added, so that tabRect() below measures tabs in a
    // laid-out bar.
    row.tabs.show();
    row.tabs.addTab(row.panel, QIcon(), "Control Panel");
    row.panelWidth = row.tabs.tabBar()->tabRect(0).width();
    // Measure a page tab the way the menu does.
    auto* probe = new QWidget;
    row.tabs.addTab(probe, QIcon(), "Page 1");
    row.pageWidth = row.tabs.tabBar()->tabRect(1).width();
    // A silent removal takes the probe out of the widget without deleting it, so it is deleted by
    // hand on the next line.
    row.tabs.removeTab(1, false);
    delete probe;
    // On failure this returns from build() only: the test is marked failed but its body still
    // runs.
    QVERIFY(row.pageWidth > 0);
}

QStringList TestTabs::tabTitles(const Widget_TabWidget& tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs.tabBar()->count(); ++i)
        titles << tabs.tabBar()->tabText(i);
    return titles;
}

QStringList TestTabs::menuTitles(const Widget_TabWidget& tabs)
{
    QStringList titles;
    for (QAction* a : tabs.tabRow()->menu()->actions())
        titles << a->text();
    return titles;
}

QString TestTabs::currentTitle(const Widget_TabWidget& tabs)
{
    return tabs.tabBar()->tabText(tabs.tabBar()->currentIndex());
}

void TestTabs::insertMovesLeftmostTabsIntoTheMenu()
{
    Row row;
    build(row, 5);
    // Room for the panel and three and a half pages.
    row.tabs.tabBar()->setFixedWidth(row.panelWidth + 3 * row.pageWidth + row.pageWidth / 2);
    // The three pages fit with half a page to spare, so nothing may move yet.
    for (int n = 1; n <= 3; ++n)
        addPage(row, n);
    QCOMPARE(menuTitles(row.tabs), QStringList{});
    QVERIFY(row.tabs.tabRow()->overflowButton()->isHidden());

    // The fourth page is half a page too much. The panel and the tab being inserted are kept, so
    // Page 1, the leftmost of the others, makes room.
    addPage(row, 4);
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 2", "Page 3", "Page 4"}));
    QCOMPARE(menuTitles(row.tabs), QStringList{"Page 1"});
    QCOMPARE(currentTitle(row.tabs), QString("Page 4"));
    QCOMPARE(row.tabs.pageStack()->currentWidget(), row.pages[4]);
    QVERIFY(!row.tabs.tabRow()->overflowButton()->isHidden());

    addPage(row, 5);
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 3", "Page 4", "Page 5"}));
    QCOMPARE(menuTitles(row.tabs), (QStringList{"Page 1", "Page 2"}));
    // Every page stays in the stack; indexOf counts menu entries after tabs.
    QCOMPARE(row.tabs.pageStack()->count(), 6);
    // The four tabs take 0 to 3, so the menu entries follow as Page 1 at 4 and Page 2 at 5.
    QCOMPARE(row.tabs.indexOf(row.pages[2]), 5);
    QCOMPARE(row.tabs.indexOf(row.pages[5]), 3);

    // Choosing an entry appends its tab, current, and pushes the leftmost out.
    row.tabs.tabRow()->menu()->actions().first()->trigger();
    // Page 1 comes back at the right end and Page 3, now the leftmost that may go, joins the end
    // of the menu behind Page 2.
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 4", "Page 5", "Page 1"}));
    QCOMPARE(menuTitles(row.tabs), (QStringList{"Page 2", "Page 3"}));
    QCOMPARE(currentTitle(row.tabs), QString("Page 1"));
}

void TestTabs::reinsertingAPage()
{
    Row row;
    build(row, 5);
    row.tabs.tabBar()->setFixedWidth(row.panelWidth + 3 * row.pageWidth + row.pageWidth / 2);
    // Leaves Page 1 in the menu and Pages 2 to 4 as tabs, which gives one page of each kind for
    // the two cases below.
    for (int n = 1; n <= 4; ++n)
        addPage(row, n);
    // A page with a tab: only made current.
    addPage(row, 2);
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 2", "Page 3", "Page 4"}));
    QCOMPARE(currentTitle(row.tabs), QString("Page 2"));
    // A page in the menu: a tab again, its entry gone.
    addPage(row, 1);
    QVERIFY(!menuTitles(row.tabs).contains("Page 1"));
    QCOMPARE(currentTitle(row.tabs), QString("Page 1"));
    // The page must not end up with two tabs after its way through the menu.
    QCOMPARE(tabTitles(row.tabs).count("Page 1"), 1);

    // A bar that ends with a single tab hides the overflow button.
    Row single;
    build(single, 1);
    single.tabs.tabRow()->overflowButton()->show();
    single.tabs.removeTab(0, false);
    single.tabs.addTab(single.pages[1], QIcon(), "Page 1");
    QVERIFY(single.tabs.tabRow()->overflowButton()->isHidden());
}

void TestTabs::closingATabBringsTheFirstEntryBack()
{
    Row row;
    build(row, 5);
    row.tabs.tabBar()->setFixedWidth(row.panelWidth + 3 * row.pageWidth + row.pageWidth / 2);
    for (int n = 1; n <= 5; ++n)
        addPage(row, n);
    // The spy counts over the whole test, so the silent removal at the end has to leave the count
    // at 1.
    QSignalSpy removed(&row.tabs, &Widget_TabWidget::widgetRemoved);
    row.tabs.tabBar()->tabCloseRequested(2); // Page 4
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().value<QWidget*>(), row.pages[4]);
    QCOMPARE(row.tabs.pageStack()->indexOf(row.pages[4]), -1);
    // The room left by Page 4 goes to the top menu entry. Page 1 is appended at the right and
    // becomes current, although Page 5 was current before.
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 3", "Page 5", "Page 1"}));
    QCOMPARE(menuTitles(row.tabs), QStringList{"Page 2"});
    QCOMPARE(currentTitle(row.tabs), QString("Page 1"));
    // Closing took the page out of the stack without deleting it, so the test frees it, after the
    // last check that uses its address.
    delete row.pages[4];

    // A silent removal (a drag) neither asks nor announces.
    row.tabs.removeTab(1, false);
    QCOMPARE(removed.count(), 1);
}

void TestTabs::sizeLimitKeepsPanelAlarmAndCurrent()
{
    Row row;
    build(row, 4);
    auto* alarm = new QWidget;
    // The alarm page is a plain QWidget like any other, so its object name is what marks it as a
    // tab to keep. Its title "Page 9" gives it the width of a page tab.
    alarm->setObjectName("alarm");
    row.tabs.addTab(row.pages[1], QIcon(), "Page 1");
    row.tabs.addTab(alarm, QIcon(), "Page 9");
    row.tabs.addTab(row.pages[2], QIcon(), "Page 2");
    row.tabs.addTab(row.pages[3], QIcon(), "Page 3");
    row.tabs.tabBar()->setCurrentIndex(3); // Page 2

    // Below the limit: nothing moves.
    row.tabs.setTabWidthLimit(row.panelWidth + 4 * row.pageWidth + 1);
    row.tabs.TitlebarTooLong();
    QCOMPARE(menuTitles(row.tabs), QStringList{});
    // At the limit exactly: the first tab that may go, goes.
    row.tabs.setTabWidthLimit(row.panelWidth + 4 * row.pageWidth);
    row.tabs.TitlebarTooLong();
    QCOMPARE(menuTitles(row.tabs), QStringList{"Page 1"});
    // Far below: only the panel, the alarm tab and the current tab stay.
    row.tabs.setTabWidthLimit(10);
    row.tabs.TitlebarTooLong();
    // Page 3 goes although it is further right, because Page 2 is current. The three tabs left are
    // still far wider than 10, and the moving ends all the same.
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 9", "Page 2"}));
    QCOMPARE(menuTitles(row.tabs), (QStringList{"Page 1", "Page 3"}));
    QCOMPARE(currentTitle(row.tabs), QString("Page 2"));
}

void TestTabs::controlPanelTabCannotBeClosed()
{
    Row row;
    build(row, 1);
    addPage(row, 1);
    QSignalSpy removed(&row.tabs, &Widget_TabWidget::widgetRemoved);
    // Both ways of removing are refused, the asking one and the silent one used for drags, and
    // neither announces anything.
    row.tabs.removeTab(0);
    row.tabs.removeTab(0, false);
    QCOMPARE(tabTitles(row.tabs), (QStringList{"Control Panel", "Page 1"}));
    QCOMPARE(removed.count(), 0);
}

void TestTabs::busyPageAsksBeforeItsTabCloses()
{
    bool busy = true;
    int stops = 0;
    PageCatalog::Entry kind;
    // The entry is matched to the page by this object name, which build() gives to Page 1.
    kind.objectName = "page1";
    kind.closeQuestion = 1298;
    PageCatalog::add(kind);

    Row row;
    build(row, 1);
    auto* page = static_cast<TestPage*>(row.pages[1]);
    // The callbacks refer to busy and stops by reference. Both are declared before row, so they
    // outlive the page that calls them.
    page->busy = [&] { return busy; };
    page->stop = [&] {
        ++stops;
        busy = false;
    };
    addPage(row, 1);
    QSignalSpy removed(&row.tabs, &Widget_TabWidget::widgetRemoved);
    // Has to be called before removeTab(), which does not return while its question is open. The
    // timer then fires inside the dialog's own event loop and presses the button: 0 is yes,
    // anything else cancel.
    auto answer = [](int button) {
        QTimer::singleShot(0, [button] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = modal ? modal->findChild<Widget_ConfirmBox*>() : nullptr;
            QVERIFY(box);
            QCOMPARE(box->messageLabel()->text(), LoadStringFromID(1298));
            (button == 0 ? box->yesButton() : box->cancelButton())->click();
        });
    };
    answer(1);
    row.tabs.removeTab(1);
    QCOMPARE(tabTitles(row.tabs).size(), 2);
    // After a cancel the tab stays and the page's work goes on.
    QCOMPARE(stops, 0);
    answer(0);
    row.tabs.removeTab(1);
    // A yes stops the work exactly once and then closes the tab.
    QCOMPARE(stops, 1);
    QCOMPARE(removed.count(), 1);
    // The catalogue is global; left filled, it would apply to the page1 of every later test too.
    PageCatalog::clear();
}

void TestTabs::narrowingAndWideningTheRow()
{
    Row row;
    build(row, 5);
    for (int n = 1; n <= 5; ++n)
        addPage(row, n);
    row.tabs.tabBar()->setCurrentIndex(5); // the last tab, Page 5
    const QStringList all{"Control Panel", "Page 1", "Page 2", "Page 3", "Page 4", "Page 5"};
    QCOMPARE(tabTitles(row.tabs), all);

    // Narrow the row so that two and a half page tabs no longer fit.
    Widget_TabBar* tabRow = row.tabs.tabRow();
    // Takes away the free space in the bar first and then two and a half page widths, so the tabs
    // are too wide by exactly that much.
    const int narrower = tabRow->width() - (tabRow->tabBar()->width() - tabRow->tabBar()->totalTabWidth())
                         - 2 * row.pageWidth - row.pageWidth / 2;
    row.tabs.resize(narrower, 400);
    // The new width arrives through the event loop, so the titles are read only after it is there.
    QTRY_VERIFY(tabRow->width() == narrower);
    const QStringList tabs = tabTitles(row.tabs);
    const QStringList menu = menuTitles(row.tabs);
    // The current last tab stays; the tabs before it go, rightmost first, to
    // the top of the menu.
    QCOMPARE(tabs.last(), QString("Page 5"));
    // Two pages would cover only two of the two and a half widths, so three go: Page 4, then 3,
    // then 2. Each is put on top of the one before, which leaves the menu in the row's order.
    QCOMPARE(menu, (QStringList{"Page 2", "Page 3", "Page 4"}));
    QCOMPARE(tabs, (QStringList{"Control Panel", "Page 1", "Page 5"}));
    QVERIFY(!tabRow->overflowButton()->isHidden());

    // Widening brings them back from the top, each to its old place: the
    // row reads as before it narrowed.
    row.tabs.resize(1600, 400);
    // An empty menu is the sign that all three pages have come back.
    QTRY_VERIFY(menuTitles(row.tabs).isEmpty());
    QCOMPARE(tabTitles(row.tabs), all);
    QCOMPARE(currentTitle(row.tabs), QString("Page 5"));
    QVERIFY(tabRow->overflowButton()->isHidden());
}

void TestTabs::aRowWithoutWidthStillEnds()
{
    Row row;
    build(row, 3);
    for (int n = 1; n <= 3; ++n)
        addPage(row, n);
    row.tabs.tabBar()->setCurrentIndex(1);
    // A bar of no width: every tab but the current one goes, then it ends.
    row.tabs.tabBar()->setFixedWidth(0);
    // One pixel less is enough to send the row a resize event, which makes it work out its tabs
    // again.
    row.tabs.resize(row.tabs.width() - 1, 400);
    QTRY_COMPARE(tabTitles(row.tabs), QStringList{"Page 1"});
    // Unlike the size limit, narrowing does not spare the control panel. Page 3, Page 2 and the
    // panel are taken in that order, each to the top.
    QCOMPARE(menuTitles(row.tabs), (QStringList{"Control Panel", "Page 2", "Page 3"}));
    QCOMPARE(row.tabs.pageStack()->currentWidget(), row.pages[1]);
}

void TestTabs::menuEntryAddedDirectly()
{
    Row row;
    build(row, 2);
    row.tabs.addActionToMenu(row.pages[1], QIcon(), "Page 1");
    QCOMPARE(menuTitles(row.tabs), QStringList{"Page 1"});
    // The page has never had a tab, yet its entry must carry the width a real "Page 1" tab
    // measured in build().
    QCOMPARE(row.tabs.tabRow()->menu()->actions().first()->data().value<TabMenuEntry>().width, row.pageWidth);
    QCOMPARE(tabTitles(row.tabs), QStringList{"Control Panel"});
    // The page joins the stack although it has only a menu entry.
    QVERIFY(row.tabs.pageStack()->indexOf(row.pages[1]) >= 0);
    QVERIFY(!row.tabs.tabRow()->overflowButton()->isHidden());
    // The one tab is 0, so the first menu entry is 1; Page 2 was made but never added and gives
    // -1.
    QCOMPARE(row.tabs.indexOf(row.pages[1]), 1);
    QCOMPARE(row.tabs.indexOf(row.pages[2]), -1);
}

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
