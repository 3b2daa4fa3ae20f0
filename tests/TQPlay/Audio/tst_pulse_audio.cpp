// Sound on a real PulseAudio server (the null sink of scripts/test): a tone
// played through a live instance's sound is heard at its pitch at 8 and at
// 16 kHz, and the talk instance's microphone, recording the sink's monitor,
// makes a frame every 120 ms that holds the tone played there.
#include "Audio/G711.h"
#include "FrameSource.h"
#include "FrameWriter.h"
#include "LiveTestKit.h"
#include "PulseMonitor.h"
#include "TQPlay.h"
#include "ToneMeter.h"

#include <QtTest>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

using namespace livetest;

namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<double> kCandidates{500, 1000, 2000};

// Feeds 40 ms A-law frames of a raw file at the pace a device sends them,
// in packets of 20 ms, from a thread of its own.
class ToneFeeder {
public:
    ToneFeeder(void* h, const std::string& raw, uint32_t rate, unsigned ms)
    {
        m_codes = tqtest::ReadFile(raw);
        m_thread = std::thread([this, h, rate, ms] {
            const size_t perFrame = rate / 25;
            const auto start = Clock::now();
            size_t at = 0;
            for (unsigned k = 0; k * 40 < ms && !m_codes.empty(); ++k) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(40 * k));
                if (at + perFrame > m_codes.size())
                    at = 0;
                tqtest::FrameFields f;
                f.type = 'A';
                f.codec = 1;
                f.sampleRate = rate;
                f.packetLength = uint16_t(rate / 50);
                f.time = f.timestamp = 1700000000000000ull + uint64_t(k) * 40000u;
                Bytes frame = tqtest::MakeFrame(f, Bytes(m_codes.begin() + long(at), m_codes.begin() + long(at + perFrame)));
                at += perFrame;
                input(h, frame);
            }
        });
    }
    ~ToneFeeder() { m_thread.join(); }
    bool ok() const { return !m_codes.empty(); }

private:
    Bytes m_codes;
    std::thread m_thread;
};

struct TalkFrames {
    static int OnFrame(int length, const char* frame, void* user)
    {
        auto* self = static_cast<TalkFrames*>(user);
        {
            std::lock_guard<std::mutex> lock(self->m);
            self->frames.emplace_back(reinterpret_cast<const uint8_t*>(frame),
                                      reinterpret_cast<const uint8_t*>(frame) + length);
            self->arrivals.push_back(Clock::now());
        }
        if (self->slow) {
            // A receiver that takes its time: the stop must wait for it.
            self->inCallback = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            self->inCallback = false;
        }
        return 0;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m);
        return frames.size();
    }
    std::mutex m;
    std::vector<Bytes> frames;
    std::vector<Clock::time_point> arrivals;
    std::atomic<bool> slow{false};
    std::atomic<bool> inCallback{false};
};

} // namespace

class TestPulseAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toneThroughOpenSoundAtItsPitch();
    void microphoneFramesEvery120ms();

private:
    std::unique_ptr<tqtest::PulseMonitor> m_monitor;
};

void TestPulseAudio::initTestCase()
{
    m_monitor = std::make_unique<tqtest::PulseMonitor>();
    if (!m_monitor->ok())
        QSKIP(qPrintable("no PulseAudio server with the null sink tq_null: " +
                         QString::fromStdString(m_monitor->error())));
}

void TestPulseAudio::toneThroughOpenSoundAtItsPitch()
{
    FakeRenderScope fakes;
    int view = 0;
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    attachFake(h, &view);
    QCOMPARE(TQPlayStartPlay(h), 0);
    QCOMPARE(TQPlayOpenSound(h), 0);

    // The same 1 kHz tone sampled at 8 kHz, then at 16 kHz: a stream left at
    // 8 kHz would play the second an octave low.
    const struct {
        const char* raw;
        uint32_t rate;
    } phases[] = {{"sine_alaw.raw", 8000}, {"sine_alaw_16k.raw", 16000}};
    for (const auto& phase : phases) {
        m_monitor->Flush();
        std::vector<int16_t> heard;
        {
            // The monitor hears what the sink mixes, which may run ahead of
            // the clock: it listens a while longer than the tone lasts.
            ToneFeeder feeder(h, tqtest::FixturePath(phase.raw), phase.rate, 1600);
            QVERIFY(feeder.ok());
            heard = m_monitor->Read(2200);
        }
        const auto tones = tqtest::LoudBlockTones(heard, 800, tqtest::PulseMonitor::kRate, kCandidates, 300);
        const auto at = [&tones](double f) { return std::count(tones.begin(), tones.end(), f); };
        // Half a second of clean tone is enough: a sound server short of CPU
        // falls behind the clock, and what it has not played when the next
        // phase makes the stream again is dropped with it.
        QVERIFY2(at(1000) >= 5, qPrintable(QString("%1 Hz frames: %2 blocks at 1 kHz").arg(phase.rate).arg(at(1000))));
        QVERIFY2(at(500) + at(2000) == 0, qPrintable(QString("%1 Hz frames: %2 blocks an octave off").arg(phase.rate).arg(at(500) + at(2000))));
    }
    QCOMPARE(TQPlayCloseSound(h), 0);
    TQPlayDestroyPlayInstance(h);
}

void TestPulseAudio::microphoneFramesEvery120ms()
{
    // The talk records the default source, which is the sink's monitor here
    // (PULSE_SOURCE), while a player outside our code plays a tone into it.
    tqtest::PulseTonePlayer tone(
        [] {
            const Bytes raw = tqtest::ReadFile(tqtest::FixturePath("sine_s16.raw"));
            std::vector<int16_t> s(raw.size() / 2);
            std::memcpy(s.data(), raw.data(), s.size() * 2);
            return s;
        }());
    QVERIFY(tone.ok());

    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    TalkFrames got;
    AudioTalkConfig_t config{8000, 16, 3};
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    QCOMPARE(TQPlayRegisterSetDualCallback(h, &TalkFrames::OnFrame, &got), 0);
    QTRY_VERIFY_WITH_TIMEOUT(got.Count() >= 26, 10000);
    {
        std::lock_guard<std::mutex> lock(got.m);
        const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(got.arrivals[25] - got.arrivals[0]);
        QVERIFY2(span.count() >= 2550 && span.count() <= 3450, qPrintable(QString("25 frames in %1 ms").arg(span.count())));
        std::vector<int16_t> pcm;
        for (size_t k = 5; k < 26; ++k) {
            const Bytes& f = got.frames[k];
            QCOMPARE(f.size(), size_t(1008));
            QCOMPARE(tqtest::GetU32(f.data() + 8), uint32_t(k));
            for (int p = 0; p < 2; ++p)
                for (int i = 0; i < 480; ++i)
                    pcm.push_back(alaw2linear(f[40 + size_t(p) * 484 + 4 + size_t(i)]));
        }
        // Most blocks: the tone player may stall now and then on a busy machine.
        const auto tones = tqtest::LoudBlockTones(pcm, 960, 8000, kCandidates, 300);
        QVERIFY(std::count(tones.begin(), tones.end(), 1000.0) >= 15);
        QCOMPARE(std::count(tones.begin(), tones.end(), 500.0) + std::count(tones.begin(), tones.end(), 2000.0), 0L);
    }

    // A stop returns only after a frame callback that is running has ended.
    got.slow = true;
    const size_t before = got.Count();
    QTRY_VERIFY_WITH_TIMEOUT(got.Count() > before, 2000);
    QCOMPARE(TQPlayStopDualTalk(h), 0);
    QVERIFY(!got.inCallback);
    const size_t atStop = got.Count();
    TQPlayDestroyPlayInstance(h);
    QCOMPARE(got.Count(), atStop);
}

QTEST_GUILESS_MAIN(TestPulseAudio)
#include "tst_pulse_audio.moc"
