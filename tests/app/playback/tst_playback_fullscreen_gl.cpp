// Full screen and back on four playing remote playback windows under a real
// X server with a window manager: each window plays its channel's
// recording from the device simulator, the windows' area goes full screen
// and back three times, and in every state every window keeps drawing
// pictures on screen (the windows share one OpenGL surface per top-level
// window, which once stayed behind and left them black).
#include "PlaybackTestSupport.h"

#include <LiveBoxes.h>

#include <DevSim.h>
#include <EverySurfaceDraws.h>
#include <OwnDisplay.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>
#include <Widget_Playback_Videos.h>
#include <Widget_Video.h>

#include <QTQAdapter.h>

#include <QGridLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace playbacktest;

namespace {

constexpr int Windows = 4;

class Host : public PlaybackWindowHost
{
};

} // namespace

class TestPlaybackFullScreenGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsPlayThroughFullScreenAndBack();

private:
    // Every window draws at least `more` pictures on screen from now on.
    bool everyWindowDraws(int more, QString* why);

    devsim::DevSim m_sim;
    PlaybackAdapter m_adapter; // the real one: its bodies call the adapter
    FakePlaybackRights m_rights;
    std::unique_ptr<TQSeamPart<PlaybackAdapter>> m_adapterPart;
    std::unique_ptr<TQSeamPart<PlaybackRights>> m_rightsPart;
    QList<Widget_Playback_Video*> m_windows;
};

void TestPlaybackFullScreenGl::initTestCase()
{
    playbackTestHome();
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Windows);
    for (uint32_t k = 0; k < Windows; ++k)
        config.recordings.push_back({k, "2026-03-04 08:00:00", "2026-03-04 12:00:00", 1, 0});
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    m_adapterPart = std::make_unique<TQSeamPart<PlaybackAdapter>>(&m_adapter);
    m_rightsPart = std::make_unique<TQSeamPart<PlaybackRights>>(&m_rights);
}

void TestPlaybackFullScreenGl::cleanupTestCase()
{
    m_rightsPart.reset();
    m_adapterPart.reset();
    QTQAdapterRelease();
}

bool TestPlaybackFullScreenGl::everyWindowDraws(int more, QString* why)
{
    return everySurfaceDraws(
        int(m_windows.size()), [this](int k) { return m_windows[k]->surface(); }, QStringLiteral("window"), more, why);
}

void TestPlaybackFullScreenGl::windowsPlayThroughFullScreenAndBack()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Windows, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(0).port()));

    // As on the playback page: the windows' area is a page of a stack
    // inside a window that holds more than the area.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new QStackedWidget;
    auto* videos = new Widget_Playback_Videos;
    stack->addWidget(videos);
    layout->addWidget(stack);
    Host host;
    Widget_Playback_TimeCtrl ruler(nullptr, Windows);
    QDate day(2026, 3, 4);
    for (int k = 0; k < Windows; ++k) {
        auto* w = new Widget_Playback_Video(nullptr, &host, &ruler);
        w->setChannel(dev.channels().at(k));
        w->setDate(&day);
        w->setWndIndex(k);
        ruler.AddWndRecTime(k, rec(QStringLiteral("08:00:00-12:00:00")));
        videos->grid()->addWidget(w, k / 2, k % 2);
        m_windows << w;
    }
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (Widget_Playback_Video* w : m_windows) {
        w->play();
        QVERIFY(w->getPlayID());
    }

    QString why;
    QVERIFY2(everyWindowDraws(5, &why), qPrintable(QStringLiteral("before: ") + why));
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int round = 1; round <= 3; ++round) {
        videos->doFullscreen();
        QVERIFY(videos->isFullScreenShown());
        QWidget* holder = videos->window();
        QVERIFY(holder != &window);
        QVERIFY(QTest::qWaitForWindowExposed(holder));
        QTRY_COMPARE(holder->geometry(), screen->geometry());
        QTRY_COMPARE(videos->size(), screen->size());
        QVERIFY(!window.isVisible());
        QVERIFY2(everyWindowDraws(5, &why), qPrintable(QStringLiteral("full screen %1: %2").arg(round).arg(why)));

        // Escape in the area comes back, as the button does.
        QTest::keyClick(videos, Qt::Key_Escape);
        QVERIFY(!videos->isFullScreenShown());
        QCOMPARE(videos->window(), &window);
        QCOMPARE(stack->currentWidget(), videos);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(everyWindowDraws(5, &why), qPrintable(QStringLiteral("back %1: %2").arg(round).arg(why)));
    }
    for (Widget_Playback_Video* w : m_windows)
        w->stop();
    m_windows.clear();
}

int main(int argc, char** argv)
{
    // With a window manager, where the windows once came up as a small
    // framed window at the mouse and came back black.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestPlaybackFullScreenGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_playback_fullscreen_gl.moc"
