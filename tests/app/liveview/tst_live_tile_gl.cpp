// A live tile's own commands against the device simulator, through the real
// adapter and play SDK: the snapshot holds the channel's picture, a manual
// recording switched once gives two files ffprobe reads (the first with its
// cover picture), the colour settings are read from the device, and a
// status mark lands in its on-screen text slot.
// The play SDK first: its records then stand for the application's copies.
#include <TQPlay.h>

#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <DevSim.h>
#include <LiveOsdMark.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QtTest>

namespace {

constexpr int Channels = 2;

// Video packets ffprobe counts in the file; -1 when it cannot read it.
int probedPackets(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
             "stream=nb_read_packets", "-of", "csv=p=0", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const int n = p.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

class TestLiveTileGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void snapshotRecordingAndMarks();

private:
    devsim::DevSim m_sim;
    FakeLiveRights m_rights;
};

void TestLiveTileGl::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    // The channels' colour settings: 16-byte records, one per channel.
    devsim::ParamSeed colour;
    colour.paramType = PreviewVideo::LiveColorParam;
    for (int k = 0; k < Channels; ++k)
        colour.items.push_back({16, 0, 0, 0, uint8_t(1 << k), 0, 0, 0, 10, 20, 30, 40, 0, 50, 0x07, 0});
    config.params.push_back(colour);
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
    TQAppSettings::instance()->recordType.setValue(1); // MP4, which ffprobe reads
}

void TestLiveTileGl::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveTileGl::snapshotRecordingAndMarks()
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
    wall.openDeviceRequest(dev.groupDevice);
    PreviewVideo* tile = wall.cells().at(1)->tile();
    QCOMPARE(tile->channel(), dev.channel(1));
    QVERIFY(tile->previewRecord());
    QTRY_VERIFY_WITH_TIMEOUT(tile->isPlaying(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) != 0,
                             20000);
    ToastLog toasts;

    // Snapshot: a picture of the channel, its box in the corner.
    tile->capture();
    QCOMPARE(toasts.kinds.value(0), 1);
    const QImage shot = readPicture(toasts.texts.value(0));
    QVERIFY2(!shot.isNull(), qPrintable(toasts.texts.value(0)));
    const QImage cif = shot.scaled(352, 288);
    QVERIFY2(nearColour(cif.pixelColor(40, 40), kBoxes[1]), qPrintable(cif.pixelColor(40, 40).name()));

    // Recording: start, switch, stop, each after the stream played on.
    toasts.texts.clear();
    toasts.kinds.clear();
    const QString videoDir = TQAppSettings::instance()->fileVideo.value();
    auto recordFiles = [&] {
        QStringList files;
        QDirIterator it(videoDir, {"*.mp4"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    };
    auto playOn = [&] {
        const uint64_t from = QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0);
        return QTest::qWaitFor(
            [&] {
                return QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) > from + 1500000;
            },
            20000);
    };
    tile->record();
    QVERIFY(tile->isRecording());
    QCOMPARE(toasts.texts.value(0), LoadStringFromID(420));
    QTRY_COMPARE_WITH_TIMEOUT(recordFiles().size(), 1, 10000);
    const QString firstFile = recordFiles().first();
    QVERIFY(playOn());
    tile->switchRecord();
    QCOMPARE(toasts.texts.value(1), LoadStringFromID(423));
    // The first file is closed at the next key frame.
    QTRY_VERIFY_WITH_TIMEOUT(recordFiles().size() == 2 && QFileInfo(firstFile).size() > 0,
                             20000);
    QVERIFY(playOn());
    tile->record();
    QVERIFY(!tile->isRecording());
    QCOMPARE(toasts.kinds.value(2), 2); // the recording's own toast, with its path
    const QStringList files = recordFiles();
    QCOMPARE(files.size(), 2);
    for (const QString& f : files)
        QVERIFY2(probedPackets(f) > 0, qPrintable(f));
    const QString cover = firstFile.left(firstFile.lastIndexOf('.')) + QStringLiteral(".jpg");
    QVERIFY2(!readPicture(cover).isNull(), qPrintable(cover));

    // The channel's colour settings come from the device.
    uchar colourValue = 0, brightness = 0, contrast = 0, saturation = 0, sharpness = 0, range = 0;
    tile->getRgbInfo(colourValue, brightness, contrast, saturation, sharpness, range);
    QCOMPARE((QList<int>{colourValue, brightness, contrast, saturation, sharpness, range}),
             (QList<int>{10, 20, 30, 40, 50, 3}));

    // A status mark goes into its slot of the instance's on-screen text.
    wall.cells().at(1)->SetOsdStatus(LiveOsdMark::R, 1, 1, 1);
    __osd_info_t items[36] = {}; // every slot the play SDK has
    bool used[36] = {};
    QCOMPARE(TQPlayGetAllOsdstring(reinterpret_cast<void*>(tile->playHandle()), items, used), 0);
    QVERIFY(used[1]);
    QVERIFY(std::strlen(items[1].text) > 0);
    wall.cells().at(1)->SetOsdStatus(LiveOsdMark::R, 0, 1, 1);
    QCOMPARE(TQPlayGetAllOsdstring(reinterpret_cast<void*>(tile->playHandle()), items, used), 0);
    QVERIFY(!used[1]);

    wall.stopAllPreview();
    dev.device->logout(false);
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveTileGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_tile_gl.moc"
