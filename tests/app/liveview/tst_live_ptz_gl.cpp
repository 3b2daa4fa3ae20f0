// The PTZ panels against the device simulator under a real X server: a
// channel of a simulated device plays in a wall cell, and the floating bar's
// dialog's and the docked panel's buttons reach the device as message 101,
// whose effect the simulator keeps per channel; the stand-alone window's
// panel steers a camera with its own cruise rule.
#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <DevSim.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQPreviewVideoForEmap.h>
#include <TQVideoControlBar.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoControlBarManager.h>
#include <WallPtzControl.h>
#include <Widget_MainView_PTZ.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>
#include <TQDeviceKind.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr int Channels = 2;

void mouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// User rights granted; the device's own rights as its login reply says.
class DeviceRights : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
    bool userPtz(const TQGroupChannel*) const override { return true; }
};

} // namespace

class TestLivePtzGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void panelsSteerTheSimulatedChannel();
    void standAloneWindowSteersACamera();

private:
    devsim::DevSim m_sim;
    DeviceRights m_rights;
};

void TestLivePtzGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    m_sim.addDevice(boxDevice("admin", "sim-pass", Channels));
    devsim::DeviceConfig camera = boxDevice("admin", "sim-pass", 1);
    camera.profile.deviceClass = 3;
    m_sim.addDevice(camera);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
    Widget_MainView_PTZ::resetAutoScanForTest();
}

void TestLivePtzGl::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLivePtzGl::panelsSteerTheSimulatedChannel()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Channels, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(0).port()));
    dev.openable();

    TQVideoScreen wall;
    wall.resize(2 * 176 + 2, 144 + 2);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    wall.openDeviceRequest(dev.groupDevice);
    wall.setSelectedVideo(wall.cells().at(1));
    WallPtzControl& road = *wall.controlBar()->ptzControl();
    Widget_MainView_PTZ docked;
    road.attach(&docked);
    wall.openPtzPanel();
    QVERIFY(road.dialog()->isVisible()); // the simulator grants PTZ on every channel

    const devsim::PtzState& ptz = m_sim.device(0).ptz();
    Widget_MainView_PTZ* panel = road.panel();
    panel->form().ptzhorizontalSlider->setValue(30);
    mouse(panel->form().left_top_right, QEvent::MouseButtonPress);
    QTRY_COMPARE_WITH_TIMEOUT(ptz.channel(1).action, 6u, 5000);
    QCOMPARE(ptz.channel(1).speed, 30u);
    mouse(panel->form().left_top_right, QEvent::MouseButtonRelease);
    QTRY_COMPARE_WITH_TIMEOUT(ptz.channel(1).action, 0u, 5000);

    // A set from the docked panel reaches the device and marks the dialog's
    // panel; the cruise starts with the wall's word 1.
    docked.form().presettable->setCurrentCell(4, 0);
    panel->form().presettable->setCurrentCell(4, 0);
    docked.form().m_preset_edit->click();
    QTRY_COMPARE_WITH_TIMEOUT(ptz.channel(1).presets, (std::set<uint32_t>{5}), 5000);
    // The mark follows the device sender's report, which comes back to this
    // thread after the device has the preset.
    QTRY_COMPARE_WITH_TIMEOUT(panel->form().presettable->item(4, 1)->text(), QStringLiteral("Preset completed"), 5000);
    docked.form().m_pattern_play->click();
    QTRY_VERIFY_WITH_TIMEOUT(ptz.channel(1).cruise, 5000);
    QCOMPARE(ptz.channel(1).cruiseWord, 1u);
    docked.form().left_middle_middle->click();
    QTRY_VERIFY_WITH_TIMEOUT(ptz.channel(1).autoScan, 5000);
    QVERIFY(!ptz.channel(0).autoScan);
    wall.stopAllPreview();
}

void TestLivePtzGl::standAloneWindowSteersACamera()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 2, 1, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(1).port()));
    QCOMPARE(dev.device->devKind(), int(DeviceKind::IpChannelRecorder));
    dev.openable();

    TQPreviewVideoForEmap window(dev.channel(0));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.tile()->isPlaying());
    TQVideoControlBar* bar = window.bar();
    QMetaObject::invokeMethod(bar, "openPtzPanel");
    QVERIFY(bar->ptzDialog()->isVisible());

    // The panel's cruise start carries 0; a camera is always told 1.
    const devsim::PtzState& ptz = m_sim.device(1).ptz();
    bar->ptzPanel()->form().m_pattern_play->click();
    QTRY_VERIFY_WITH_TIMEOUT(ptz.channel(0).cruise, 5000);
    QCOMPARE(ptz.channel(0).cruiseWord, 1u);
    mouse(bar->ptzPanel()->form().left_middle_left, QEvent::MouseButtonPress);
    QTRY_COMPARE_WITH_TIMEOUT(ptz.channel(0).action, 3u, 5000);
    mouse(bar->ptzPanel()->form().left_middle_left, QEvent::MouseButtonRelease);
    QTRY_COMPARE_WITH_TIMEOUT(ptz.channel(0).action, 0u, 5000);
    window.OnClose();
}

QTEST_MAIN(TestLivePtzGl)
#include "tst_live_ptz_gl.moc"
