// Play messages of the live and remote-playback instances: the once-only
// shortage report, the repeated end-of-stream report, the drained-queue report
// delivered without the instance's locks, and a refused work item that must
// neither freeze the stream, hold a playback device back, nor hang StopPlay.
#include "LiveTestKit.h"
#include "Threadpool/sl_task.h"

#include <QtTest>

using namespace livetest;

class TestLiveMessages : public QObject {
    Q_OBJECT

private slots:
    void init() { TQPlayClearFlag(1); }
    void cleanup() { TQPlayClearFlag(1); }

    void shortageReportedOnceUntilReArmed();
    void shortageStopsEveryInstance();
    void endOfStreamRepeats();
    void drainedQueueAsksForDataWithoutLocks();
    void refusedDecodeTaskLeavesNothingBehind();
    void refusedDecodeTaskHoldsNoPlaybackBack();

private:
    FakeRenderScope fakes;
};

void TestLiveMessages::shortageReportedOnceUntilReArmed()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog log;
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    attachFake(h, this);
    QCOMPARE(TQPlayStartPlay(h), 0);

    // The pool refuses the decode task: a shortage is counted and told at
    // once; the frame itself was taken.
    tq::sl_inject_create_failures(1);
    auto i1 = frame('I', 1);
    QCOMPARE(input(h, i1), 0);
    QCOMPARE(log.count(21), 1);

    for (uint32_t seq = 2; seq <= 6; ++seq) {
        auto p = frame('P', seq);
        QCOMPARE(input(h, p), 0); // discarded while the shortage lasts
    }
    QCOMPARE(log.count(21), 1);
    QCOMPARE(queueText(h).find("P"), std::string::npos);

    // Re-armed report, shortage still counted: reported again, input still discarded.
    TQPlayClearFlag(0);
    auto p7 = frame('P', 7);
    QCOMPARE(input(h, p7), 0);
    auto p8 = frame('P', 8);
    QCOMPARE(input(h, p8), 0);
    QCOMPARE(log.count(21), 2);

    TQPlayClearFlag(1);
    TQPlayStopPlay(h); // the stream starts over
    auto i9 = frame('I', 9);
    QCOMPARE(input(h, i9), 0);
    QCOMPARE(queueText(h), std::string("I9"));
    QCOMPARE(log.count(21), 2);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveMessages::shortageStopsEveryInstance()
{
    void* a = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    void* b = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog logA, logB;
    TQPlaySetCallbackMessageEx(a, &MessageLog::callback, &logA);
    TQPlaySetCallbackMessageEx(b, &MessageLog::callback, &logB);
    attachFake(a, &logA);
    attachFake(b, &logB);
    TQPlayStartPlay(a);
    TQPlayStartPlay(b);
    tq::sl_inject_create_failures(1);
    auto i1 = frame('I', 1);
    QCOMPARE(input(a, i1), 0);
    auto bi = frame('I', 1);
    QCOMPARE(input(b, bi), 0);
    auto ai = frame('I', 2);
    QCOMPARE(input(a, ai), 0);
    // Told once for the whole process, by the instance that met it.
    QCOMPARE(logA.count(21), 1);
    QCOMPARE(logB.count(21), 0);
    QCOMPARE(queueText(b), std::string());

    // The last playing instance to stop clears the shortage.
    TQPlayStopPlay(a);
    TQPlayStopPlay(b);
    QCOMPARE(CNetStreamPlay::s_lack_resource.load(), int64_t(0));
    auto again = frame('I', 3);
    QCOMPARE(input(b, again), 0);
    QCOMPARE(queueText(b), std::string("I3"));
    TQPlayDestroyPlayInstance(a);
    TQPlayDestroyPlayInstance(b);
}

void TestLiveMessages::endOfStreamRepeats()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog log;
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    attachFake(h, this);
    TQPlayStartPlay(h);
    QCOMPARE(TQPlayInputNetFrame(h, nullptr, 0), 0);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(11), 1, 5000);
    // Every later look at the queue reports the end again.
    auto f = frame('A', 0);
    input(h, f);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(11), 2, 5000);
    input(h, f);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(11), 3, 5000);

    // A message window silences every message.
    TQPlaySetCallbackMessage(h, this, 1234, &log);
    input(h, f);
    QTRY_VERIFY_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().empty(), 5000);
    TQPlayStopPlay(h);
    QCOMPARE(log.count(11), 3);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveMessages::drainedQueueAsksForDataWithoutLocks()
{
    tqtest::FrameSource src;
    for (int i = 0; i < 6; ++i)
        src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    QCOMPARE(src.frames().size(), size_t(300));

    void* h = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    MessageLog log;
    log.reenter = h; // the reply to message 1 calls into the instance at once
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    FakeRender* r = attachFake(h, this);
    TQPlaySetCushionRange(h, 0, 0); // real time: no pacing in this test

    int refused = 0, firstRefused = 0;
    for (size_t i = 0; i < src.frames().size(); ++i) {
        if (input(h, src.frames()[i]) == -1) {
            if (!refused)
                firstRefused = int(i) + 1;
            ++refused;
        }
    }
    // More than 250 waiting: every further frame is reported (and queued).
    QCOMPARE(firstRefused, 252);
    QCOMPARE(refused, 300 - 251);
    QCOMPARE(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().size(), size_t(300));

    TQPlayStartPlay(h);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(1), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(300), 20000);
    QCOMPARE(log.count(1), 1);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveMessages::refusedDecodeTaskLeavesNothingBehind()
{
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    TQPlayStartPlay(h);

    tq::sl_inject_create_failures(1);
    QCOMPARE(input(h, src.frames()[0]), 0);
    // StopPlay would spin for ever on a decode flag left set.
    QCOMPARE(TQPlayStopPlay(h), 0);
    QCOMPARE(CNetStreamPlay::s_lack_resource.load(), int64_t(0));

    // Started again, the stream is decoded and shown.
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        QCOMPARE(input(h, f), 0);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), src.frames().size(), 10000);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveMessages::refusedDecodeTaskHoldsNoPlaybackBack()
{
    // A playback device is held back by a refusal until message 1 asks it
    // for more, and only a decode that drains an overflowed queue sends that.
    // A refused decode task must therefore not refuse the frame: the device
    // goes on, and once the shortage is cleared the next frame starts the
    // decoding again, the one kept from before first.
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    void* h = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    MessageLog log;
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    FakeRender* r = attachFake(h, this);
    TQPlaySetCushionRange(h, 0, 0);
    TQPlayStartPlay(h);

    tq::sl_inject_create_failures(1);
    QCOMPARE(input(h, src.frames()[0]), 0);
    QCOMPARE(log.count(21), 1);
    TQPlayClearFlag(1); // the application's answer to the shortage
    for (size_t i = 1; i < src.frames().size(); ++i)
        QCOMPARE(input(h, src.frames()[i]), 0);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), src.frames().size(), 10000);
    QCOMPARE(log.count(1), 0);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

QTEST_GUILESS_MAIN(TestLiveMessages)
#include "tst_live_messages.moc"
