// The wall against the device simulator under a real X server: a device of
// 16 channels logs in through the adapter, the wall opens it into 16 cells,
// and each cell shows its own channel's picture (every channel streams the
// test pattern with a box of its own colour). The streams then keep running
// through every layout, page turns and an enlarged cell. A device that dies
// leaves no frozen picture on its tiles, and its playing channels play again
// when it comes back. A wall of 64 tiles shows each tile's own channel too,
// and so does each page of 16 cells turned over those 64 channels.
#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <DevSim.h>
#include <PreviewMap.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QImage>
#include <QtTest>

namespace {

constexpr int Channels = BoxChannels;
constexpr int LargeChannels = 64;

// Whether a tile shows channel k: its box in the corner and the pattern's
// blue and cyan bars where the clip has them, in CIF picture pixels.
bool showsChannel(PreviewVideo* tile, int k, QString* seen)
{
    const QImage img = tile->surface()->grab().toImage().scaled(352, 288);
    const QColor box = img.pixelColor(40, 40);
    const QColor blue = img.pixelColor(190, 30);
    const QColor cyan = img.pixelColor(344, 60);
    *seen = QStringLiteral("channel %1: box %2 blue %3 cyan %4")
                .arg(k)
                .arg(box.name(), blue.name(), cyan.name());
    return nearColour(box, kBoxes[k]) && nearColour(blue, QColor(0, 0, 254)) && nearColour(cyan, QColor(0, 255, 255));
}

// User rights granted; the device's own rights as its login reply says.
class DeviceRights : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

} // namespace

class TestLiveWallGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sixteenTilesPlaySixteenChannels();
    void sixtyFourTilesAndTheirPages();
    void lostDeviceLeavesNoFrozenPicture();

private:
    devsim::DevSim m_sim;
    DeviceRights m_rights;
};

void TestLiveWallGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    const devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    m_sim.addDevice(config);
    // 64 channels: channel k shows box k % 16.
    devsim::DeviceConfig large = devsim::MakeTestDevice("admin", "sim-pass", LargeChannels);
    for (int k = 0; k < LargeChannels; ++k) {
        devsim::StreamClip clip;
        clip.clip = QStringLiteral("live_box_%1.264").arg(k % BoxChannels).toStdString();
        large.channelStreams[uint32_t(k)][0] = clip;
        large.channelStreams[uint32_t(k)][1] = clip;
    }
    m_sim.addDevice(large);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveWallGl::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveWallGl::sixteenTilesPlaySixteenChannels()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Channels, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(0).port()));
    dev.openable();

    TQVideoScreen wall;
    wall.resize(4 * 176 + 2, 4 * 144 + 2);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(10));
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    wall.openDeviceRequest(dev.groupDevice);
    QCOMPARE(wall.getOpenedVideoCount(), Channels);

    QList<_TQ_PREVIEW_*> records;
    for (int k = 0; k < Channels; ++k) {
        PreviewVideo* tile = wall.cells().at(k)->tile();
        QCOMPARE(tile->channel(), dev.channel(k));
        QVERIFY2(tile->previewRecord(), qPrintable(QStringLiteral("channel %1 did not start").arg(k)));
        records.append(tile->previewRecord());
    }
    for (int k = 0; k < Channels; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(wall.cells().at(k)->tile(), k, &seen), qPrintable(seen), 20000);
    }

    // Every layout places the cells without restarting a stream.
    TQVideoScreenLayoutManager* layouts = TQVideoScreenLayoutManager::instance();
    for (int i = 0; i < layouts->count(); ++i) {
        wall.setLayout(*layouts->getLayout(i));
        int visible = 0;
        for (PreviewVideoFrame* cell : wall.cells())
            visible += cell->isVisibleTo(&wall);
        QCOMPARE(visible, layouts->getLayout(i)->count());
    }
    for (int k = 0; k < Channels; ++k)
        QCOMPARE(wall.cells().at(k)->tile()->previewRecord(), records.at(k));

    // Nine cells a page: the second page shows channels 9 to 15 playing.
    wall.setLayout(*layouts->getLayout(4));
    wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 9);
    QCOMPARE(wall.pageText(), LoadStringFromID(580).arg(2).arg(2));
    for (int k = 9; k < Channels; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(wall.cells().at(k)->tile(), k, &seen), qPrintable(seen), 20000);
    }

    // Cell 5 enlarged fills the wall with channel 5 (on the main stream).
    wall.setLayout(*layouts->getLayout(10));
    wall.setSelectedVideo(wall.cells().at(5));
    wall.maxmizeOrRestoreVideo();
    QVERIFY(wall.isEnlarged());
    QString seen;
    QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(wall.cells().at(5)->tile(), 5, &seen), qPrintable(seen), 20000);
    QVERIFY(wall.cells().at(5)->tile()->surface()->width() > 600);

    wall.stopAllPreview();
    QCOMPARE(wall.getOpenedVideoCount(), 0);
    QVERIFY(PreviewMap::channels().isEmpty());
    dev.device->logout(false);
}

void TestLiveWallGl::sixtyFourTilesAndTheirPages()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 2, LargeChannels, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(1).port()));
    dev.openable();
    for (TQGroupChannel* ch : dev.channels())
        ch->StreamType = 1;

    TQVideoScreenLayoutManager* layouts = TQVideoScreenLayoutManager::instance();
    auto layoutOf = [&](int cells) {
        for (int i = 0; i < layouts->count(); ++i)
            if (layouts->getLayout(i)->count() == cells)
                return layouts->getLayout(i);
        return layouts->getLayout(0);
    };
    TQVideoScreen wall;
    wall.resize(8 * 160 + 2, 8 * 128 + 2);
    wall.setLayout(*layoutOf(64));
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    wall.openChannels(dev.channels());
    QCOMPARE(wall.getOpenedVideoCount(), LargeChannels);
    auto showsOwn = [&](int k, QString* seen) {
        PreviewVideo* tile = wall.cells().at(k)->tile();
        return tile->channel() == dev.channel(k) && showsChannel(tile, k % BoxChannels, seen);
    };
    for (int k = 0; k < LargeChannels; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsOwn(k, &seen), qPrintable(seen), 30000);
    }

    // Sixteen cells a page: every page's tiles come back showing their own
    // channels (their views were hidden while the streams went on).
    wall.setLayout(*layoutOf(16));
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            wall.nextScreenPage();
        QCOMPARE(wall.pageStart(), page * 16);
        for (int k = page * 16; k < page * 16 + 16; ++k) {
            QString seen;
            QTRY_VERIFY2_WITH_TIMEOUT(showsOwn(k, &seen), qPrintable(seen), 30000);
        }
    }
    wall.lastScreenPage();
    QCOMPARE(wall.pageStart(), 32);
    for (int k = 32; k < 48; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsOwn(k, &seen), qPrintable(seen), 30000);
    }

    wall.stopAllPreview();
    QCOMPARE(wall.getOpenedVideoCount(), 0);
    dev.device->logout(false);
}

void TestLiveWallGl::lostDeviceLeavesNoFrozenPicture()
{
    TQGroup group(QStringLiteral("g"), 0, nullptr);
    TestDevice dev(&group, 1, Channels, TQDevice::DEV_OFFLINE);
    QVERIFY(dev.logInAt(m_sim.device(0).port()));
    dev.openable();

    TQVideoScreen wall;
    wall.resize(2 * 352 + 2, 2 * 288 + 2);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    const int playing = 4;
    for (TQGroupChannel* ch : dev.channels())
        ch->StreamType = 1; // the sub stream, as an opening from the tree asks
    wall.openChannels(dev.channels().mid(0, playing), 1);
    QCOMPARE(wall.getOpenedVideoCount(), playing);
    auto tile = [&](int k) { return wall.cells().at(k)->tile(); };
    for (int k = 0; k < playing; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(tile(k), k, &seen), qPrintable(seen), 20000);
    }

    // The device dies: every connection closes and no new one is taken.
    QVERIFY(m_sim.device(0).setReachable(false));
    m_sim.device(0).dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(dev.device->devStatus() != TQDevice::DEV_ONLINE, 20000);
    for (int k = 0; k < playing; ++k) {
        QString seen;
        QVERIFY2(!tile(k)->surface()->videoAttached(), qPrintable(QStringLiteral("tile %1").arg(k)));
        QVERIFY2(!showsChannel(tile(k), k, &seen), qPrintable(seen));
    }

    // It comes back: the channels that played play again in their cells.
    QVERIFY(m_sim.device(0).setReachable(true));
    QTRY_COMPARE_WITH_TIMEOUT(int(dev.device->devStatus()), int(TQDevice::DEV_ONLINE), 30000);
    for (int k = 0; k < playing; ++k) {
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(tile(k), k, &seen), qPrintable(seen), 30000);
        QCOMPARE(tile(k)->channel(), dev.channel(k));
    }

    wall.stopAllPreview();
    dev.device->logout(false);
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveWallGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_wall_gl.moc"
