// The live tile's picture tools against the device simulator under a real X
// server, through the real adapter and play SDK: the magnifier enlarges a
// channel's box, a tripwire the device reports is drawn in yellow where
// its converted line lies, and a double click on the zero channel asks the
// device, switches its picture and enlarges or restores the cell; an answer
// to a tile deleted meanwhile goes to no one.
#include <TQPlay.h>

#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <AnalysisReport.h>
#include <DevSim.h>
#include <SimulatorDevice.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>
#include <QTQAdapterEvents.h>
#include <TQDeviceHub.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Nine channels: the magnifier looks at channel 8's dark red box, a colour
// the test pattern around it never has.
constexpr int Channels = 9;
constexpr int BoxChannel = 8;
const QColor Yellow(255, 255, 0);

int pixelsNear(const QImage& img, QColor colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += nearColour(img.pixelColor(x, y), colour) ? 1 : 0;
    return n;
}

void mouse(QWidget* surface, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(surface, &e);
}

// Marks new analysis geometry on the channels of the test's group device,
// as the device message hub does for the group devices of a device.
class GeometryMarks : public TQDeviceHub
{
public:
    void UpdateInAnalysisStatus(TQDevice*, unsigned short type) override
    {
        if (groupDevice)
            groupDevice->UpdateInAnalysis(type);
    }
    TQGroupDevice* groupDevice = nullptr;
};

// Receives the events of one remote test.
class Probe : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (int(e->type()) == QTQEvent::RemoteTest)
            ++answers;
        return QObject::event(e);
    }
    int answers = 0;
};

} // namespace

class TestLiveTileToolsGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void magnifierEnlargesTheBox();
    void tripwireIsDrawnOnItsLine();
    void zeroChannelSwitchesAndEnlarges();
    void answerToADeletedTileGoesToNoOne();

private:
    devsim::DevSim m_sim;
    FakeLiveRights m_rights;
    GeometryMarks m_marks;
    TQGroup* m_group = nullptr;
    std::unique_ptr<TestDevice> m_dev;
    std::unique_ptr<TQVideoScreen> m_wall;
};

void TestLiveTileToolsGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    config.profile.byte247 |= 0x02; // the zero channel
    devsim::StreamClip quad;
    quad.clip = "live_zero_quad.264";
    config.channelStreams[0][4] = quad;
    config.zeroChannel.layout = 4;
    config.zeroChannel.positions = {0, 1, 2, 3};
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
    TQSeam<TQDeviceHub>::add(&m_marks);
}

void TestLiveTileToolsGl::cleanupTestCase()
{
    TQSeam<TQDeviceHub>::remove(&m_marks);
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveTileToolsGl::init()
{
    m_group = new TQGroup(QStringLiteral("g"), 0, nullptr);
    // Four channels and the zero channel, numbered 200 as the device
    // session numbers it.
    m_dev = std::make_unique<TestDevice>(m_group, 1, Channels + 1, TQDevice::DEV_OFFLINE);
    m_dev->channel(Channels)->NO = 200;
    m_marks.groupDevice = m_dev->groupDevice;
    TQDevice* d = m_dev->device;
    storeSimulatorDevice(*d, m_sim.device(0).port(), Channels + 1);
    d->login();
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), int(TQDevice::DEV_ONLINE), 15000);
    QVERIFY(d->hasZeroChannel());
    for (TQGroupChannel* ch : m_dev->channels()) {
        ch->StreamType = 1; // the boxes' sub stream
        ch->setPreviewStatus(TQGroupChannel::ClosedOnline, false);
    }

    m_wall = std::make_unique<TQVideoScreen>();
    m_wall->resize(2 * 352 + 2, 2 * 288 + 2);
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    m_wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
}

void TestLiveTileToolsGl::cleanup()
{
    if (m_wall)
        m_wall->stopAllPreview();
    m_wall.reset();
    m_dev->device->logout(false);
    m_marks.groupDevice = nullptr;
    m_dev.reset();
    delete m_group;
    m_group = nullptr;
}

void TestLiveTileToolsGl::magnifierEnlargesTheBox()
{
    m_wall->openChannels({m_dev->channel(BoxChannel)});
    PreviewVideo* tile = m_wall->cells().at(0)->tile();
    QTRY_VERIFY_WITH_TIMEOUT(QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) != 0, 20000);
    // The box fills a 96 x 96 corner of the CIF picture.
    const QColor box = kBoxes[BoxChannel];
    int whole = 0;
    QTRY_VERIFY_WITH_TIMEOUT((whole = pixelsNear(tile->surface()->grab().toImage(), box)) > 4000, 10000);

    tile->zoom();
    QVERIFY(tile->isMagnifier());
    QWidget* surface = tile->surface();
    const QPoint corner(surface->width() / 2 - 1, surface->height() / 2 - 1);
    mouse(surface, QEvent::MouseButtonPress, QPoint(0, 0));
    mouse(surface, QEvent::MouseMove, corner);
    mouse(surface, QEvent::MouseButtonRelease, corner);
    QCOMPARE(tile->viewArea(), QRect(QPoint(0, 0), corner));
    // A quarter of the picture over the whole view: the box four times as
    // large.
    int zoomed = 0;
    QTRY_VERIFY2_WITH_TIMEOUT((zoomed = pixelsNear(surface->grab().toImage(), box)) > 3 * whole,
                              qPrintable(QStringLiteral("%1 -> %2 pixels").arg(whole).arg(zoomed)), 10000);
    tile->zoom();
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(surface->grab().toImage(), box) < 2 * whole, 10000);
}

void TestLiveTileToolsGl::tripwireIsDrawnOnItsLine()
{
    m_wall->openChannels({m_dev->channel(1)});
    PreviewVideo* tile = m_wall->cells().at(0)->tile();
    QVERIFY(tile->hasAnalysisOverlay());
    QTRY_VERIFY_WITH_TIMEOUT(QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) != 0, 20000);
    QWidget* surface = tile->surface();
    const int w = surface->width(), h = surface->height();
    // Across the picture at half its height, in the device's 704 x 576.
    devsim::Tripwire t;
    t.channel = 1;
    t.x1 = 100, t.y1 = 288, t.x2 = 600, t.y2 = 288;
    QCOMPARE(m_sim.device(0).sendReport(205, devsim::PeaReport(Channels + 1, {t})), 1);
    const int y = 288 * h / 576;
    const int x1 = 100 * w / 704, x2 = 600 * w / 704, mid = (x1 + x2) / 2;
    // The share of points along a row that are yellow (the pink direction
    // mark crosses the line in its middle).
    auto yellowShare = [&](const QImage& img, int row) {
        int yellow = 0, points = 0;
        for (int x = x1 + 4; x <= x2 - 4; x += 4) {
            if (std::abs(x - mid) < 6)
                continue;
            ++points;
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                found = found || nearColour(img.pixelColor(x, row + dy), Yellow);
            yellow += found ? 1 : 0;
        }
        return double(yellow) / points;
    };
    QImage img;
    QTRY_VERIFY_WITH_TIMEOUT(yellowShare(img = surface->grab().toImage(), y) > 0.95, 10000);
    QVERIFY2(yellowShare(img, y + 12) < 0.5, "the picture itself is yellow there");
    QVERIFY(!tile->analysisGeometry().lines.isEmpty());
}

void TestLiveTileToolsGl::zeroChannelSwitchesAndEnlarges()
{
    devsim::SimDevice& device = m_sim.device(0);
    TQGroupChannel* zero = m_dev->channel(Channels);
    m_wall->openChannels({zero});
    PreviewVideoFrame* cell = m_wall->cells().at(0);
    m_wall->setSelectedVideo(cell);
    PreviewVideo* tile = cell->tile();
    QWidget* surface = tile->surface();
    // The zero channel streams the four channels' boxes side by side.
    QTRY_VERIFY_WITH_TIMEOUT(QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) != 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(surface->grab().toImage().scaled(352, 288).pixelColor(200, 20), kBoxes[1]),
                             10000);

    // From the layout, the top-right picture: channel 1 alone in the cell.
    mouse(surface, QEvent::MouseButtonPress, QPoint(surface->width() - 10, 10));
    mouse(surface, QEvent::MouseButtonRelease, QPoint(surface->width() - 10, 10));
    m_wall->maxmizeOrRestoreVideo(false);
    QTRY_COMPARE_WITH_TIMEOUT(int(device.zeroChannel().state().single), 1, 10000);
    QCOMPARE(int(device.zeroChannel().state().shown), 1);
    QVERIFY(!m_wall->isEnlarged());

    // The single channel from the layout: only enlarged.
    m_wall->maxmizeOrRestoreVideo(false);
    QTRY_VERIFY_WITH_TIMEOUT(m_wall->isEnlarged(), 10000);
    QCOMPARE(int(device.zeroChannel().state().single), 1);

    // From the enlarged cell: the composite again and the layout back.
    m_wall->maxmizeOrRestoreVideo(false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_wall->isEnlarged(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(int(device.zeroChannel().state().single), 0, 10000);
}

void TestLiveTileToolsGl::answerToADeletedTileGoesToNoOne()
{
    m_sim.device(0).faults().update([](devsim::FaultSettings& s) { s.replyDelayMs[336] = 2000; });
    m_wall->openChannels({m_dev->channel(Channels)});
    m_wall->setSelectedVideo(m_wall->cells().at(0));
    void* handle = m_wall->cells().at(0)->tile()->adapterHandle();
    m_wall->maxmizeOrRestoreVideo(false);
    m_wall.reset();
    // The query and its withdrawal go out through the device's sender.
    QTRY_VERIFY(LiveDeviceSender::of(m_dev->device)->idle());
    // The device answers two seconds after the query; the query still
    // waits, with no one to tell: a new receiver can take its answer.
    Probe probe;
    QVERIFY(QTQAdapterGetRemoteTestNotify(handle, &probe, &probe, 336));
    QTRY_COMPARE_WITH_TIMEOUT(probe.answers, 1, 10000);
    m_sim.device(0).faults().update([](devsim::FaultSettings& s) { s.replyDelayMs.erase(336); });
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveTileToolsGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_tile_tools_gl.moc"
