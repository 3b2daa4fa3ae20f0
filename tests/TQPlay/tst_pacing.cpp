// Pacing: the step rule on a table, then one run through the timer thread
// with a recording renderer, play modes and the cushion of live instances.
#include "Audio/AudioOutputFactory.h"
#include "Audio/FakePcmDevice.h"
#include "LiveTestKit.h"
#include "PlayInstance/PlayPacing.h"

#include <QtTest>

#include <algorithm>
#include <vector>

using namespace livetest;

namespace {
constexpr uint64_t kNow = 5000000000ull; // µs, any clock reading
}

class TestPacing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        FakeRender::hashPictures = true;
        TQSetAudioOutputFactory(&fakepcm::MakeOutput); // sound opens without a server
    }
    void init() { TQPlayClearFlag(1); }

    void step_data();
    void step();
    void firstPictureAndZeroStamp();
    void cushionRange_data();
    void cushionRange();
    void modesOfStoppedInstance();
    void playbackFollowsTimeStampsAndMode();
    void holdRedrawsAtASteadyPace();
    void flushKeepsModeAndDropsQueue();
    void fastModeSkipsPFrames();

private:
    FakeRenderScope fakes;
};

void TestPacing::step_data()
{
    QTest::addColumn<char>("prevType");
    QTest::addColumn<char>("type");
    QTest::addColumn<qint64>("delta");     // time stamp minus the previous one, µs
    QTest::addColumn<qint64>("scheduled"); // next due before the step, relative to now, µs
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("cushion");
    QTest::addColumn<qint64>("buffered"); // last queued stamp minus previous, µs; -1: none queued
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<qint64>("nextDue"); // relative to now, µs

    // Playback: stamps 40 ms apart, scaled by the mode.
    QTest::newRow("normal 40 ms") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 1 << 40000ll << false << 40000ll;
    QTest::newRow("fast x2") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 16 << 20000ll << false << 20000ll;
    QTest::newRow("fast x16 due at once") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 19 << 2500ll << true << 2500ll;
    QTest::newRow("slow x2") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 4 << 80000ll << false << 80000ll;
    QTest::newRow("slow x16") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 7 << 640000ll << false << 640000ll;
    QTest::newRow("fast x4") << 'P' << 'P' << 40000ll << 0ll << false << 0 << -1ll << 17 << 10000ll << false << 10000ll;
    // Gaps and stamps that do not advance sensibly become one 40 ms step.
    QTest::newRow("P 2 s after I") << 'I' << 'P' << 2000000ll << 0ll << false << 0 << -1ll << 1 << 40000ll << false << 40000ll;
    QTest::newRow("I 2 s after I") << 'I' << 'I' << 2000000ll << 0ll << false << 0 << -1ll << 1 << 2000000ll << false << 2000000ll;
    QTest::newRow("I 6 s after I") << 'I' << 'I' << 6000000ll << 0ll << false << 0 << -1ll << 1 << 40000ll << false << 40000ll;
    QTest::newRow("1.2 s is still a step") << 'P' << 'P' << 1200000ll << 0ll << false << 0 << -1ll << 1 << 1200000ll << false << 1200000ll;
    QTest::newRow("stamp goes back") << 'P' << 'P' << -40000ll << 0ll << false << 0 << -1ll << 1 << 40000ll << false << 40000ll;
    // When the step falls due: within 3 ms at once, later by the timer, more
    // than 3 ms late the time line restarts at the present.
    QTest::newRow("due in 2 ms") << 'P' << 'P' << 2000ll << 0ll << false << 0 << -1ll << 1 << 2000ll << true << 2000ll;
    QTest::newRow("due in 3.001 ms") << 'P' << 'P' << 3001ll << 0ll << false << 0 << -1ll << 1 << 3001ll << false << 3001ll;
    QTest::newRow("due in 10 ms") << 'P' << 'P' << 10000ll << 0ll << false << 0 << -1ll << 1 << 10000ll << false << 10000ll;
    QTest::newRow("2.999 ms late keeps the line") << 'P' << 'P' << 40000ll << -42999ll << false << 0 << -1ll << 1 << 40000ll << true << -2999ll;
    QTest::newRow("5 ms late restarts") << 'P' << 'P' << 40000ll << -45000ll << false << 0 << -1ll << 1 << 40000ll << true << 0ll;
    // Live: the cushion plays 5, 15 or 25 % fast; the mode never scales.
    QTest::newRow("live below cushion") << 'P' << 'P' << 40000ll << 0ll << true << 1000 << 900000ll << 1 << 40000ll << false << 40000ll;
    QTest::newRow("live 1200 of 1000 ms") << 'P' << 'P' << 40000ll << 0ll << true << 1000 << 1200000ll << 1 << 38000ll << false << 38000ll;
    QTest::newRow("live 1600 of 1000 ms") << 'P' << 'P' << 40000ll << 0ll << true << 1000 << 1600000ll << 1 << 34000ll << false << 34000ll;
    QTest::newRow("live 2500 of 1000 ms") << 'P' << 'P' << 40000ll << 0ll << true << 1000 << 2500000ll << 1 << 30000ll << false << 30000ll;
    QTest::newRow("live at cushion") << 'P' << 'P' << 40000ll << 0ll << true << 200 << 200000ll << 1 << 38000ll << false << 38000ll;
    QTest::newRow("live nothing queued") << 'P' << 'P' << 40000ll << 0ll << true << 200 << -1ll << 1 << 40000ll << false << 40000ll;
    QTest::newRow("live ignores mode") << 'P' << 'P' << 40000ll << 0ll << true << 1000 << 100000ll << 16 << 40000ll << false << 40000ll;
}

void TestPacing::step()
{
    QFETCH(char, prevType);
    QFETCH(char, type);
    QFETCH(qint64, delta);
    QFETCH(qint64, scheduled);
    QFETCH(bool, live);
    QFETCH(int, cushion);
    QFETCH(qint64, buffered);
    QFETCH(int, mode);
    QFETCH(qint64, step);
    QFETCH(bool, atOnce);
    QFETCH(qint64, nextDue);

    const uint64_t prevTs = 1000000000ull;
    TQPacingState s;
    s.nextDueUs = uint64_t(int64_t(kNow) + scheduled);
    s.prevTs = prevTs;
    s.prevWasI = prevType == 'I';
    TQPacingInput in;
    in.type = type;
    in.ts = uint64_t(int64_t(prevTs) + delta);
    in.nowUs = kNow;
    in.live = live;
    in.cushionMs = cushion;
    in.framesQueued = buffered >= 0;
    in.lastQueuedTs = uint64_t(int64_t(prevTs) + buffered);
    in.mode = mode;
    const TQPacingResult r = TQPaceStep(s, in);
    QCOMPARE(qint64(r.step), step);
    QCOMPARE(r.atOnce, atOnce);
    QCOMPARE(qint64(s.nextDueUs) - qint64(kNow), nextDue);
    if (!atOnce)
        QCOMPARE(r.dueMs, s.nextDueUs / 1000);
    QCOMPARE(s.prevTs, in.ts);
    QCOMPARE(s.prevWasI, type == 'I');
}

void TestPacing::firstPictureAndZeroStamp()
{
    TQPacingState s;
    TQPacingInput in;
    in.type = 'I';
    in.ts = 0; // a picture stamped 0 leaves no previous stamp
    in.nowUs = kNow;
    TQPacingResult r = TQPaceStep(s, in);
    QVERIFY(r.atOnce);
    QCOMPARE(s.nextDueUs, kNow);
    QCOMPARE(s.prevTs, uint64_t(0));

    // ... so the next one starts the time line afresh, shown at once.
    in.ts = 7777777;
    in.nowUs = kNow + 500000;
    r = TQPaceStep(s, in);
    QVERIFY(r.atOnce);
    QCOMPARE(s.nextDueUs, kNow + 500000);
    QCOMPARE(s.prevTs, uint64_t(7777777));
}

void TestPacing::cushionRange_data()
{
    QTest::addColumn<int>("enable");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("cushion");
    QTest::addColumn<bool>("realTime");
    QTest::newRow("below the range") << 1 << 50 << 200 << false;
    QTest::newRow("above the range") << 1 << 9000 << 5000 << false;
    QTest::newRow("inside") << 1 << 700 << 700 << false;
    QTest::newRow("off: real time again") << 0 << 700 << 200 << true;
}

void TestPacing::cushionRange()
{
    QFETCH(int, enable);
    QFETCH(int, ms);
    QFETCH(int, cushion);
    QFETCH(bool, realTime);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    auto* p = static_cast<CNetStreamPlay*>(h);
    QVERIFY(p->IsRealTime());
    QCOMPARE(TQPlaySetCushionRange(h, (signed char)enable, ms), 0);
    QCOMPARE(p->Cushion(), cushion);
    QCOMPARE(p->IsRealTime(), realTime);
    TQPlayDestroyPlayInstance(h);
}

void TestPacing::modesOfStoppedInstance()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    QCOMPARE(TQPlaySetPlayMode(h, 16, 0), 0);
    QCOMPARE(TQPlayGetPlayMode(h), 1); // not stored while stopped
    QCOMPARE(TQPlaySetPlayMode(h, 49, 0), 0);
    QCOMPARE(TQPlayGetPlayMode(h), 49); // pause is
    TQPlayDestroyPlayInstance(h);
}

namespace {
// A playback instance fed n pictures of the CIF clip, playing.
void* startedPlayback(int n, FakeRender*& r, void* view, int mode = 1)
{
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, n);
    void* h = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    r = attachFake(h, view);
    TQPlayStartPlay(h);
    if (mode != 1)
        TQPlaySetPlayMode(h, mode, 0);
    for (const auto& f : src.frames())
        input(h, f);
    return h;
}

double spanMs(FakeRender* r, size_t from, size_t to)
{
    std::lock_guard<std::mutex> lock(r->m);
    return std::chrono::duration<double, std::milli>(r->times[to] - r->times[from]).count();
}

// The middle one of the steps between pictures from..to.
double medianStepMs(FakeRender* r, size_t from, size_t to)
{
    std::vector<double> steps;
    {
        std::lock_guard<std::mutex> lock(r->m);
        for (size_t i = from + 1; i <= to; ++i)
            steps.push_back(std::chrono::duration<double, std::milli>(r->times[i] - r->times[i - 1]).count());
    }
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}
} // namespace

void TestPacing::playbackFollowsTimeStampsAndMode()
{
    FakeRender* normal = nullptr;
    FakeRender* fast = nullptr;
    void* a = startedPlayback(16, normal, &normal);
    void* b = startedPlayback(16, fast, &fast, 16);
    QTRY_COMPARE_WITH_TIMEOUT(normal->count(), size_t(16), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(fast->count(), size_t(16), 10000);
    // 15 steps of 40 ms, and of 20 ms at double speed. A loaded machine only
    // delays pictures: the spans have lower bounds, and since a late picture
    // makes one long step (the time line then restarts), the speeds are told
    // apart by the middle step of each.
    const double n = spanMs(normal, 0, 15);
    const double f = spanMs(fast, 0, 15);
    const double stepN = medianStepMs(normal, 0, 15);
    const double stepF = medianStepMs(fast, 0, 15);
    qInfo("normal %.0f ms (step %.1f), fast %.0f ms (step %.1f)", n, stepN, f, stepF);
    QVERIFY2(n >= 540, qPrintable(QString::number(n)));
    QVERIFY2(f >= 250, qPrintable(QString::number(f)));
    QVERIFY2(stepN >= 36 && stepF < 0.8 * stepN, qPrintable(QStringLiteral("%1 / %2").arg(stepF).arg(stepN)));
    TQPlayDestroyPlayInstance(a);
    TQPlayDestroyPlayInstance(b);
}

void TestPacing::holdRedrawsAtASteadyPace()
{
    FakeRender* r = nullptr;
    void* h = startedPlayback(50, r, this);
    QTRY_VERIFY_WITH_TIMEOUT(r->count() >= 3, 10000);
    QCOMPARE(TQPlaySetPlayMode(h, 3, 0), 0);
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(h)->QueuedPictures(), size_t(4), 5000);
    const size_t before = r->count();
    QTest::qWait(400); // the window in which redraws are counted
    const size_t redraws = r->count() - before;
    // About one redraw per 40 ms, not as many as the machine can make.
    QVERIFY2(redraws >= 3 && redraws <= 20, qPrintable(QString::number(redraws)));
    std::string held;
    {
        std::lock_guard<std::mutex> lock(r->m);
        held = r->hashes[before - 1];
        QCOMPARE(r->hashes.back(), held); // the same picture
    }
    // Single step: one more picture, then held again. The mode goes back to
    // hold as the step's picture is taken, before it reaches the view.
    QCOMPARE(TQPlaySetPlayMode(h, 48, 0), 0);
    QTRY_COMPARE_WITH_TIMEOUT(TQPlayGetPlayMode(h), 3, 5000);
    const auto shown = [&] {
        std::lock_guard<std::mutex> lock(r->m);
        return r->hashes.back();
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown() != held, 5000);
    TQPlayDestroyPlayInstance(h);
}

void TestPacing::flushKeepsModeAndDropsQueue()
{
    FakeRender* r = nullptr;
    void* h = startedPlayback(50, r, this, 4);
    QCOMPARE(TQPlayGetPlayMode(h), 4);
    QCOMPARE(TQPlayOpenSound(h), 0);
    QCOMPARE(TQPlaySetPlayMode(h, 2, 0), 0);
    QCOMPARE(TQPlayGetPlayMode(h), 4);
    QVERIFY(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().empty());
    QCOMPARE(static_cast<CNetStreamPlay*>(h)->QueuedPictures(), size_t(0));
    QCOMPARE(TQPlaySetMute_s(h, true), 0); // the sound is open again
    TQPlayDestroyPlayInstance(h);
}

void TestPacing::fastModeSkipsPFrames()
{
    FakeRender* r = nullptr;
    void* h = startedPlayback(50, r, this, 18);
    // Only the two key frames of the clip are decoded.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().size(), size_t(0), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(2), 10000);
    TQPlayDestroyPlayInstance(h);
}

QTEST_GUILESS_MAIN(TestPacing)
#include "tst_pacing.moc"
