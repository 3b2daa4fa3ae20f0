// The main window as the program builds it, with every page kind the
// program offers and its style sheet, on an X server of the test's own with
// a window manager: the title bar and tab row keep one height whatever the
// page and the window's size, and the page takes everything between them
// and the folded status dock. Tabs keep their order when the window goes to
// 1024 x 768, which sends some of them into the overflow menu, and back to
// the whole screen, which gives them back.
#include <AppStartup.h>
#include <ClientStartup.h>
#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <OwnDisplay.h>
#include <PageCatalog.h>
#include <QTQAdapter.h>
#include <TQLogWriter.h>
#include <TQUser.h>
#include <TabBar.h>
#include <Widget_TabBar.h>
#include <Widget_TabWidget.h>
#include <Widget_TitleBar.h>
#include <Window_Main.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The folded status dock's band along the bottom.
constexpr int kDockBand = 29;

QStringList tabTitles(const Window_Base& window)
{
    QStringList titles;
    const TabBar* bar = window.tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        titles << bar->tabText(i);
    return titles;
}

} // namespace

class TestMainWindowBandGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageGetsTheRest_data();
    void pageGetsTheRest();
    void tabsKeepTheirOrder();

private:
    void sizeTo(bool maximised);

    QTemporaryDir m_dir;
    std::unique_ptr<Model_ServiceLocator> m_locator;
    std::unique_ptr<Window_Main> m_main;
    int m_band = -1;
};

void TestMainWindowBandGl::initTestCase()
{
    qputenv("HOME", m_dir.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    ClientStartup::wire();
    m_locator = std::make_unique<Model_ServiceLocator>();
    m_locator->init();
    m_locator->createServices();
    auto* user = new TQUser;
    user->Name = QStringLiteral("admin");
    user->Type = TQUser::SuperUser;
    Model_ServiceLocator::setCurUser(user);
    const QString sheet = AppStartup::styleSheet();
    QApplication::setPalette(AppStartup::palette(sheet));
    qApp->setStyleSheet(sheet);
    QVERIFY(PageCatalog::all().size() >= 10);

    m_main = std::make_unique<Window_Main>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestMainWindowBandGl::cleanupTestCase()
{
    m_main.reset();
    TQLogWriter::instance()->flushAndStop();
    m_locator.reset();
}

void TestMainWindowBandGl::sizeTo(bool maximised)
{
    if (maximised) {
        if (!m_main->isMaximized())
            m_main->showMaxResponse();
        const QSize screen = m_main->screen()->availableGeometry().size();
        QTRY_COMPARE(m_main->size(), screen);
    } else {
        m_main->show1024768Response();
        QTRY_COMPARE(m_main->size(), QSize(1024, 768));
    }
    QTRY_COMPARE(m_main->pageArea()->height(), m_main->height());
}

void TestMainWindowBandGl::pageGetsTheRest_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("page");
    const QList<PageCatalog::Entry> entries = PageCatalog::all();
    for (bool maximised : {true, false}) {
        for (const PageCatalog::Entry& e : entries)
            QTest::addRow("%s, %s", maximised ? "1920 x 1080" : "1024 x 768", qPrintable(e.objectName))
                << maximised << e.objectName;
    }
}

void TestMainWindowBandGl::pageGetsTheRest()
{
    QFETCH(bool, maximised);
    QFETCH(QString, page);
    sizeTo(maximised);
    QWidget* shown = m_main->openPage(page);
    QVERIFY(shown);
    QStackedWidget* stack = m_main->tabWidget()->pageStack();
    QTRY_COMPARE(stack->currentWidget(), shown);

    // The band: the title bar and the tab row, the same for every page.
    const int band = m_main->titleBar()->height() + m_main->tabWidget()->tabRow()->height();
    QCOMPARE(m_main->titleBar()->height(), 30);
    QVERIFY2(band <= 30 + 48, qPrintable(QStringLiteral("band %1").arg(band)));
    if (m_band < 0)
        m_band = band;
    QCOMPARE(band, m_band);
    // The page lies right under it and reaches the dock's band.
    QTRY_COMPARE(shown->mapTo(m_main.get(), QPoint(0, 0)).y(), band);
    QTRY_COMPARE(shown->height(), m_main->height() - band - kDockBand);
    QCOMPARE(shown->width(), m_main->width());
}

void TestMainWindowBandGl::tabsKeepTheirOrder()
{
    sizeTo(true);
    // From the control panel alone, as many pages as fit on the whole
    // screen.
    Widget_TabWidget* tabs = m_main->tabWidget();
    Widget_TabBar* row = tabs->tabRow();
    for (;;) {
        int closable = -1;
        for (int i = 0; i < tabs->tabBar()->count(); ++i)
            if (tabs->tabBar()->pageAt(i)->objectName() != QLatin1String("controlpanel"))
                closable = i;
        if (closable < 0)
            break;
        tabs->removeTab(closable, true);
    }
    QVERIFY(row->menu()->isEmpty());
    for (const PageCatalog::Entry& e : PageCatalog::all()) {
        QVERIFY(m_main->openPage(e.objectName));
        if (!row->menu()->isEmpty()) {
            tabs->removeTab(tabs->tabBar()->currentIndex(), true);
            break;
        }
    }
    QTRY_VERIFY(row->menu()->isEmpty());
    const QStringList all = tabTitles(*m_main);
    QVERIFY(all.size() >= 8);

    for (int round = 1; round <= 2; ++round) {
        sizeTo(false);
        // Some tabs had to go.
        QTRY_VERIFY(!row->menu()->isEmpty());
        QStringList left = tabTitles(*m_main);
        QStringList inOrder = all;
        for (QAction* a : row->menu()->actions())
            inOrder.removeAll(a->text());
        QCOMPARE(left, inOrder);

        sizeTo(true);
        QTRY_VERIFY(row->menu()->isEmpty());
        QCOMPARE(tabTitles(*m_main), all);
    }
}

int main(int argc, char** argv)
{
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestMainWindowBandGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window_band_gl.moc"
