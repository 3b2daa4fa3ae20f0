// Full screen and back on a playing wall under a real X server: a wall of
// four tiles playing four channels of the simulator goes full screen and
// back three times, and in every state every tile keeps drawing pictures on
// screen. Full screen covers the whole screen from the start, and the way
// back shows the page's window again with the wall in its stack. It runs
// on an X server of its own with a window manager.
#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <DevSim.h>
#include <EverySurfaceDraws.h>
#include <OwnDisplay.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

constexpr int Channels = 4;

class DeviceRights : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

} // namespace

class TestLiveFullScreenGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesPlayThroughFullScreenAndBack();

private:
    // Every tile draws at least `more` pictures on screen from now on.
    bool everyTileDraws(TQVideoScreen& wall, int more, QString* why);

    devsim::DevSim m_sim;
    DeviceRights m_rights;
};

void TestLiveFullScreenGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    m_sim.addDevice(boxDevice("admin", "sim-pass", Channels));
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveFullScreenGl::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

bool TestLiveFullScreenGl::everyTileDraws(TQVideoScreen& wall, int more, QString* why)
{
    return everySurfaceDraws(
        Channels, [&wall](int k) { return wall.cells().at(k)->tile()->surface(); }, QStringLiteral("tile"), more, why);
}

void TestLiveFullScreenGl::tilesPlayThroughFullScreenAndBack()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Channels, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(0).port()));
    dev.openable();

    // As on the live page: the wall is a page of a stack inside a window
    // that holds more than the wall.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new QStackedWidget;
    auto* wall = new TQVideoScreen;
    stack->addWidget(wall);
    layout->addWidget(stack);
    window.resize(800, 600);
    wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    wall->openDeviceRequest(dev.groupDevice);
    QCOMPARE(wall->getOpenedVideoCount(), Channels);

    QString why;
    QVERIFY2(everyTileDraws(*wall, 5, &why), qPrintable(QStringLiteral("before: ") + why));
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int round = 1; round <= 3; ++round) {
        wall->dofullOrRestoreScreen();
        QWidget* holder = wall->window();
        QVERIFY(holder != &window);
        QVERIFY(QTest::qWaitForWindowExposed(holder));
        QTRY_COMPARE(holder->geometry(), screen->geometry());
        QTRY_COMPARE(wall->size(), screen->size());
        QVERIFY(!window.isVisible());
        QVERIFY2(everyTileDraws(*wall, 5, &why), qPrintable(QStringLiteral("full screen %1: %2").arg(round).arg(why)));

        // Escape on the wall comes back, as the button does.
        QTest::keyClick(wall, Qt::Key_Escape);
        QCOMPARE(wall->window(), &window);
        QCOMPARE(stack->currentWidget(), wall);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(everyTileDraws(*wall, 5, &why), qPrintable(QStringLiteral("back %1: %2").arg(round).arg(why)));
    }
    wall->stopAllPreview();
}

int main(int argc, char** argv)
{
    // With a window manager, which is where a wall once came up as a small
    // framed window at the mouse and came back black.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveFullScreenGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_fullscreen_gl.moc"
