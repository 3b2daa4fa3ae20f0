// A device that stalls (its answers to parameter requests come 20 s late)
// while the live wall plays its channels under a real X server: the wall
// keeps drawing pictures while a configuration page waits for the device,
// and goes on drawing after the dialog was closed during the wait.
#include "ExamplePage.h"

#include <LiveBoxes.h>
#include <LiveTestSupport.h>

#include <DevSim.h>
#include <SimulatorDevice.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <Dialog_TitleBar.h>
#include <PageExchange.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQPlayQtView.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int Channels = 4;
constexpr int StallMs = 20000;
// The SDK's own time-out of a parameter request.
constexpr int SdkTimeoutMs = 25000;

class DeviceRights : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

} // namespace

class TestRemoteStallGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesWaitWhileTheWallPlays();

private:
    unsigned long long picturesShown() const;

    devsim::DevSim m_sim;
    DeviceRights m_rights;
    TQVideoScreen* m_wall = nullptr;
};

void TestRemoteStallGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    // A recorder whose channels each show their own box.
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    QVERIFY(devsim::ApplyPreset("dvr", config));
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
    RemotePageRegistry::add(QStringLiteral("LivePage"), [](const RemotePageContext& c) { return new ExamplePage(c.body); });
}

void TestRemoteStallGl::cleanupTestCase()
{
    RemotePageRegistry::remove(QStringLiteral("LivePage"));
    TQSeam<LiveRights>::remove(&m_rights);
    QTQAdapterRelease();
}

unsigned long long TestRemoteStallGl::picturesShown() const
{
    unsigned long long shown = 0;
    for (PreviewVideoFrame* cell : m_wall->cells())
        if (cell->tile())
            shown += TQPlayQtViewPicturesShown(cell->tile()->surface());
    return shown;
}

void TestRemoteStallGl::pagesWaitWhileTheWallPlays()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Channels, TQDevice::DEV_OFFLINE);
    TQDevice* device = dev.device;
    storeSimulatorDevice(*device, m_sim.device(0).port(), Channels);
    device->login();
    QTRY_COMPARE_WITH_TIMEOUT(int(device->devStatus()), int(TQDevice::DEV_ONLINE), 15000);
    for (TQGroupChannel* ch : dev.channels())
        ch->setPreviewStatus(TQGroupChannel::ClosedOnline, false);

    TQVideoScreen wall;
    m_wall = &wall;
    wall.resize(2 * 176 + 2, 2 * 144 + 2);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    wall.openDeviceRequest(dev.groupDevice);
    QCOMPARE(wall.getOpenedVideoCount(), Channels);
    QTRY_VERIFY_WITH_TIMEOUT(picturesShown() > 20, 20000);

    // The example page's records, so that its first query answers at once.
    devsim::ParamSeed seed;
    seed.paramType = uint16_t(paramTypeNumber(ExamplePage::Type));
    seed.block = devsim::Bytes(ExamplePage::BlockSize, 0);
    devsim::PutU32(seed.block.data(), ExamplePage::BlockSize);
    for (int k = 0; k < Channels; ++k) {
        devsim::Bytes item(ExamplePage::ItemSize, 0);
        devsim::PutU32(item.data(), ExamplePage::ItemSize);
        seed.items.push_back(item);
    }
    m_sim.device(0).params().set(seed);
    devsim::Faults& faults = m_sim.device(0).faults();

    // A Refresh whose answer stalls: the wall draws on while the page
    // waits; the dialog closed meanwhile goes at once, and the late answer
    // comes to nobody.
    auto dialog = std::make_unique<RemoteConfigDialogBase>(device);
    RemoteSetWidget* body = dialog->body();
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(!body->waiting(), 15000);
    QPointer<ExamplePage> page = qobject_cast<ExamplePage*>(body->page(0));
    QVERIFY(page);
    faults.setReplyDelay(211, StallMs);
    body->refreshButton()->click();
    QVERIFY(body->waiting());
    const unsigned long long before = picturesShown();
    QTRY_VERIFY_WITH_TIMEOUT(picturesShown() > before + 25, 10000);
    QVERIFY(body->waiting());
    QElapsedTimer closing;
    closing.start();
    emit dialog->titleBar()->closeRequest();
    dialog.reset();
    // Before the stalled answer could have come.
    QVERIFY(closing.elapsed() < StallMs);
    QVERIFY(!page);
    const unsigned long long after = picturesShown();
    QTRY_VERIFY_WITH_TIMEOUT(picturesShown() > after + 25, 10000);
    faults.setReplyDelay(211, 0);
    QTRY_COMPARE_WITH_TIMEOUT(PageExchange::runningWorkers(), 0, SdkTimeoutMs + 5000);
    wall.stopAllPreview();
    device->logout(false);
    m_wall = nullptr;
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestRemoteStallGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_remote_stall_gl.moc"
