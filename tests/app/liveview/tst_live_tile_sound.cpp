// A live tile's sound against the device simulator, through the real
// adapter and play SDK: the channel's main stream carries a 1 kHz A-law
// tone; switching the tile's sound on plays it (heard by a fake output
// that decodes what it is given, and by the PulseAudio null sink), and
// switching it off stops it.
#include <TQPlay.h>

#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <Audio/AudioOutputFactory.h>
#include <Audio/BaseAudio.h>
#include <Audio/G711.h>
#include <DevSim.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <PulseMonitor.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <ToneMeter.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QtTest>

#include <mutex>

namespace {

constexpr int Channels = 2;
const std::vector<double> kCandidates{500, 1000, 2000};

// An output that keeps the samples of every frame it is given.
struct HeardSamples {
    std::mutex mutex;
    std::vector<int16_t> samples;
    std::atomic<int> starts{0};
    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return samples.size();
    }
    std::vector<int16_t> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int16_t> s;
        s.swap(samples);
        return s;
    }
};
HeardSamples g_heard;

struct DecodingOutput : CBaseAudio {
    int Start() override { return ++g_heard.starts, 0; }
    int Stop() override { return 0; }
    int Update(__TQ_FRAME_S__* frame) override
    {
        if (frame->codec != 1) // A-law only here
            return -1;
        const unsigned char* codes = TQFramePayload(frame);
        std::lock_guard<std::mutex> lock(g_heard.mutex);
        for (uint32_t i = 0; i < frame->length; ++i)
            g_heard.samples.push_back(alaw2linear(codes[i]));
        return 0;
    }
};
CBaseAudio* makeDecodingOutput() { return new DecodingOutput; }

size_t blocksAt(const std::vector<double>& tones, double f) { return size_t(std::count(tones.begin(), tones.end(), f)); }

} // namespace

class TestLiveTileSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void soundPlaysTheChannelsTone();
    void theNullSinkHearsIt();

private:
    // A wall of four showing the device; the tile of channel 1 plays.
    struct Wall {
        Wall(devsim::DevSim& sim)
            : group(QStringLiteral("g"), 0, nullptr), dev(&group, 1, Channels, TQDevice::DEV_OFFLINE)
        {
            dev.storeSimulatorAt(sim.device(0).port());
        }
        ~Wall()
        {
            screen.stopAllPreview();
            dev.device->logout(false);
        }
        PreviewVideo* open()
        {
            dev.device->login();
            if (!QTest::qWaitFor([&] { return dev.device->devStatus() == TQDevice::DEV_ONLINE; }, 15000))
                return nullptr;
            dev.openable();
            screen.resize(2 * 352 + 2, 2 * 288 + 2);
            screen.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
            screen.show();
            if (!QTest::qWaitForWindowExposed(&screen))
                return nullptr;
            screen.openDeviceRequest(dev.groupDevice);
            PreviewVideo* tile = screen.cells().at(1)->tile();
            if (!QTest::qWaitFor([tile] { return tile->isPlaying(); }, 20000))
                return nullptr;
            return tile;
        }
        TQGroup group;
        TestDevice dev;
        TQVideoScreen screen;
    };

    devsim::DevSim m_sim;
    FakeLiveRights m_rights;
};

void TestLiveTileSound::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    for (auto& [channel, streams] : config.channelStreams)
        for (auto& [kind, clip] : streams)
            clip.audio = "sine_alaw.raw";
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveTileSound::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveTileSound::soundPlaysTheChannelsTone()
{
    // The play instances made while the factory is set get the fake output.
    TQSetAudioOutputFactory(&makeDecodingOutput);
    Wall wall(m_sim);
    PreviewVideo* tile = wall.open();
    TQSetAudioOutputFactory(nullptr);
    QVERIFY(tile);
    QCOMPARE(g_heard.starts.load(), 0);

    tile->openOrCloseSound();
    QVERIFY(tile->isSoundOn());
    QTRY_VERIFY_WITH_TIMEOUT(g_heard.count() >= 8000, 20000); // a second of sound
    const auto tones = tqtest::LoudBlockTones(g_heard.take(), 800, 8000, kCandidates, 300);
    QVERIFY2(blocksAt(tones, 1000) >= 8, qPrintable(QString("%1 blocks at 1 kHz").arg(blocksAt(tones, 1000))));
    QCOMPARE(blocksAt(tones, 500) + blocksAt(tones, 2000), size_t(0));

    // Off: nothing more reaches the output once the frames in flight are
    // played. The stream plays on meanwhile.
    tile->openOrCloseSound();
    QVERIFY(!tile->isSoundOn());
    const uint64_t from = QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0);
    QVERIFY(QTest::qWaitFor(
        [&] { return QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) > from + 1000000; },
        20000));
    g_heard.take();
    const uint64_t later = QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0);
    QVERIFY(QTest::qWaitFor(
        [&] { return QTQAdapterGetCurPlayedTime(tile->adapterHandle(), tile->playHandle(), 0, 0) > later + 1000000; },
        20000));
    QCOMPARE(g_heard.count(), size_t(0));
}

void TestLiveTileSound::theNullSinkHearsIt()
{
    tqtest::PulseMonitor monitor;
    if (!monitor.ok())
        QSKIP(qPrintable("no PulseAudio server with the null sink tq_null: " + QString::fromStdString(monitor.error())));
    Wall wall(m_sim);
    PreviewVideo* tile = wall.open();
    QVERIFY(tile);
    monitor.Flush();
    tile->openOrCloseSound();
    QVERIFY(tile->isSoundOn());
    const std::vector<int16_t> heard = monitor.Read(2500);
    tile->openOrCloseSound();
    const auto tones = tqtest::LoudBlockTones(heard, 800, tqtest::PulseMonitor::kRate, kCandidates, 300);
    // Half a second of clean tone: the sound server may start late.
    QVERIFY2(blocksAt(tones, 1000) >= 5, qPrintable(QString("%1 blocks at 1 kHz").arg(blocksAt(tones, 1000))));
    QCOMPARE(blocksAt(tones, 500) + blocksAt(tones, 2000), size_t(0));
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveTileSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_tile_sound.moc"
