// Start, stop and destroy under load: live instances created, fed, stopped
// and destroyed over and over while another thread works their views,
// texts, zoom, repaints, modes and snapshots. Built with TQ_SANITIZE=thread it
// is the race check of the live path.
#include "Audio/AudioOutputFactory.h"
#include "Audio/FakePcmDevice.h"
#include "LiveTestKit.h"

#include <QtTest>

#include <random>
#include <thread>

using namespace livetest;

namespace {

constexpr int kInstances = 6;
constexpr auto kRunTime = std::chrono::milliseconds(1500);

struct Slot {
    std::mutex m; // held while the handle is made, used by the poker or destroyed
    void* h = nullptr;
    int view = 0, otherView = 0;
};

void pngSink(unsigned char*, unsigned, int, void* user)
{
    ++*static_cast<std::atomic<int>*>(user);
}

} // namespace

class TestLiveStress : public QObject {
    Q_OBJECT

private slots:
    void startStopDestroyUnderLoad();
};

void TestLiveStress::startStopDestroyUnderLoad()
{
    TQPlayClearFlag(1);
    FakeRenderScope fakes;
    TQSetAudioOutputFactory(&fakepcm::MakeOutput); // sound opens without a server
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : src.frames())
        frames.push_back(f.bytes());
    QCOMPARE(frames.size(), size_t(50));

    Slot cells[kInstances];
    std::atomic<bool> stop{false};
    std::atomic<int> cycles{0}, snapshots{0}, fed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i) {
        // Feeder: makes an instance, feeds it a while, stops and destroys it.
        threads.emplace_back([&, i] {
            std::mt19937 rng{unsigned(i)};
            Slot& s = cells[i];
            while (!stop) {
                {
                    std::lock_guard<std::mutex> lock(s.m);
                    s.h = TQPlayCreatePlayInstance(i % 3 == 2 ? TQPLAY_REMOTE_PLAYBACK : TQPLAY_LIVE_STREAM);
                    TQPlaySetPlayWnd(s.h, &s.view);
                    if (i % 2)
                        TQPlaySetCushionRange(s.h, 1, 200);
                    TQPlayStartPlay(s.h);
                }
                const size_t n = 25 + rng() % 75;
                for (size_t k = 0; k < n && !stop; ++k) {
                    {
                        // The poker takes the lock too: the handle lives while it is held.
                        std::lock_guard<std::mutex> lock(s.m);
                        auto& bytes = frames[k % frames.size()];
                        TQPlayInputNetFrame(s.h, reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()),
                                            int(bytes.size()));
                        ++fed;
                    }
                    // A burst, not a flood: the poker gets its turns.
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
                std::lock_guard<std::mutex> lock(s.m);
                if (rng() % 2)
                    TQPlayStopPlay(s.h);
                TQPlayDestroyPlayInstance(s.h); // stops what still plays
                s.h = nullptr;
                ++cycles;
            }
        });
    }
    // Poker: every other operation, from another thread, while frames flow.
    threads.emplace_back([&] {
        std::mt19937 rng(99);
        __osd_info_t item{};
        std::strcpy(item.text, "12:00:00");
        while (!stop) {
            Slot& s = cells[rng() % kInstances];
            std::unique_lock<std::mutex> lock(s.m);
            if (!s.h)
                continue;
            switch (rng() % 9) {
            case 0: TQPlaySetOsdString(s.h, int(rng() % 36), &item); break;
            case 1: TQPlayRemoveOsdstring(s.h, int(rng() % 36)); break;
            case 2: TQPlayAdjustViewArea(s.h, 10, 10, 10, 10); break;
            case 3: TQPlayNSynchroRePaint(s.h); break;
            case 4:
                if (TQPlayCapturePictureToBuf(s.h, &pngSink, &snapshots, 0) != 0)
                    break;
                break;
            case 5: TQPlaySetPlayWnd(s.h, &s.otherView); break;
            case 6: TQPlayDelPlayWnd(s.h, &s.otherView); break;
            case 7: TQPlayStopPlay(s.h); TQPlayStartPlay(s.h); break;
            case 8: TQPlayOpenSound(s.h); TQPlayCloseSound(s.h); break;
            }
        }
    });
    std::this_thread::sleep_for(kRunTime); // the length of the run, not a wait for an event
    stop = true;
    for (auto& t : threads)
        t.join();
    qInfo("%d cycles, %d frames, %d snapshots", cycles.load(), fed.load(), snapshots.load());
    QVERIFY(cycles >= kInstances);
    QCOMPARE(CNetStreamPlay::s_total_player.load(), 0);
    QCOMPARE(CNetStreamPlay::s_lack_resource.load(), int64_t(0));
}

QTEST_GUILESS_MAIN(TestLiveStress)
#include "tst_live_stress.moc"
