// Synchronised playback: the time line's step rule on a table, then groups of
// remote-playback members with recording renderers: pictures interleaved by
// frame time, modes passed on, stops that return while the line sleeps or
// waits, the end of every member, and who may join.
#include "LiveTestKit.h"
#include "PlayInstance/PlayPacing.h"
#include "PlayInstance/SyncPlay.h"
#include "Threadpool/sl_task.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace livetest;

namespace {

constexpr uint64_t kStart = 1700000000000000ull;
char views[8]; // distinct view handles for the fake renderers

// n pictures of the CIF clip whose frame times begin offset µs after kStart.
std::vector<tqtest::SourceFrame> pictures(int n, uint64_t offset)
{
    tqtest::FrameSource src;
    src.startTime = kStart + offset;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, n);
    return src.frames();
}

struct Group {
    void* sync = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    std::vector<void*> members;
    std::vector<FakeRender*> renders;
    MessageLog log;

    explicit Group(int n)
    {
        TQPlaySetCallbackMessageEx(sync, &MessageLog::callback, &log);
        for (int i = 0; i < n; ++i) {
            void* m = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
            renders.push_back(attachFake(m, &views[i]));
            TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(m));
            members.push_back(m);
        }
    }
    ~Group()
    {
        TQPlayStopPlay(sync);
        for (void* m : members)
            TQPlayDestroyPlayInstance(m);
        TQPlayDestroyPlayInstance(sync);
    }
};

} // namespace

class TestSyncPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FakeRender::hashPictures = false; }
    void init() { TQPlayClearFlag(1); }

    void timeLineStep_data();
    void timeLineStep();
    void membersInterleaveByFrameTime();
    void modeReachesEveryMember();
    void stopReturnsWhileTheLineSleeps();
    void stopReturnsWhileWaitingForAMember();
    void endOfEveryMemberIsReportedCalmly();
    void whoMayJoin();
    void startWithoutMembersOrPool();
    void membersLeaveOnlyWhileStopped();
    void eitherMayBeDestroyedFirst();

private:
    FakeRenderScope fakes;
};

void TestSyncPlay::timeLineStep_data()
{
    QTest::addColumn<qint64>("delta");   // frame time after the previous picture of the group, µs
    QTest::addColumn<bool>("isI");
    QTest::addColumn<bool>("prevWasI");  // the member's previous picture
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("elapsed"); // clock since the previous picture was due, µs
    QTest::addColumn<qint64>("wait");

    QTest::newRow("next picture 20 ms on") << 20000ll << false << false << 1 << 0ll << 20000ll;
    QTest::newRow("part of the step gone") << 20000ll << false << false << 1 << 15000ll << 5000ll;
    QTest::newRow("double speed halves") << 40000ll << false << false << 16 << 0ll << 20000ll;
    QTest::newRow("x16 slow") << 40000ll << false << false << 7 << 0ll << 640000ll;
    QTest::newRow("x16 fast") << 40000ll << false << false << 19 << 0ll << 2500ll;
    QTest::newRow("3 s gap plays as 40 ms") << 3000000ll << false << true << 1 << 0ll << 40000ll;
    QTest::newRow("I 3 s after I keeps its time") << 3000000ll << true << true << 1 << 0ll << 3000000ll;
    QTest::newRow("I 6 s after I plays as 40 ms") << 6000000ll << true << true << 1 << 0ll << 40000ll;
    QTest::newRow("backwards plays as 40 ms") << -40000ll << false << false << 1 << 0ll << 40000ll;
    QTest::newRow("behind: negative, no wrap") << 20000ll << false << false << 1 << 500000ll << -480000ll;
}

void TestSyncPlay::timeLineStep()
{
    QFETCH(qint64, delta);
    QFETCH(bool, isI);
    QFETCH(bool, prevWasI);
    QFETCH(int, mode);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, wait);

    const uint64_t now = 9000000000ull;
    TQSyncLineState s;
    QCOMPARE(TQSyncLineStep(s, kStart, true, false, 1, now), int64_t(0)); // the first, at once
    QCOMPARE(s.baseUs, now);
    const uint64_t t = uint64_t(int64_t(kStart) + delta);
    QCOMPARE(TQSyncLineStep(s, t, isI, prevWasI, mode, uint64_t(int64_t(now) + elapsed)), int64_t(wait));
    QCOMPARE(s.playedTime, t);
}

void TestSyncPlay::membersInterleaveByFrameTime()
{
    Group g(2);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    QCOMPARE(TQPlayStartPlay(g.sync), 0); // running already
    const auto a = pictures(10, 0);      // 0, 40, 80 ... ms
    const auto b = pictures(10, 20000);  // 20, 60, 100 ... ms
    const Clock::time_point fed = Clock::now(); // no picture is scheduled before this
    for (size_t i = 0; i < a.size(); ++i) {
        input(g.members[0], a[i]);
        input(g.members[1], b[i]);
    }
    // Until a member announces its next picture or its end, the line cannot
    // know whether the other's last picture is the earliest.
    TQPlayInputNetFrame(g.members[0], nullptr, 0);
    TQPlayInputNetFrame(g.members[1], nullptr, 0);
    QTRY_COMPARE_WITH_TIMEOUT(g.renders[0]->count() + g.renders[1]->count(), size_t(20), 10000);

    // Merged by the moment each was shown: a, b, a, b ...
    std::vector<std::pair<Clock::time_point, int>> shown;
    for (int m = 0; m < 2; ++m) {
        std::lock_guard<std::mutex> lock(g.renders[m]->m);
        for (const auto& t : g.renders[m]->times)
            shown.emplace_back(t, m);
    }
    std::sort(shown.begin(), shown.end());
    std::string order;
    for (const auto& s : shown)
        order += char('a' + s.second);
    QCOMPARE(order, std::string("abababababababababab"));
    // 19 steps of 20 ms from the first picture, which is shown at once; a
    // picture is never shown more than 3 ms early, and a loaded machine only
    // makes the line later.
    const double span =
        std::chrono::duration<double, std::milli>(shown.back().first - fed).count();
    QVERIFY2(span >= 19 * 20 - 4, qPrintable(QString::number(span)));
    QCOMPARE(TQPlayGetCurPlayedTime(g.sync), b.back().fields.time);
}

void TestSyncPlay::modeReachesEveryMember()
{
    Group g(2);
    QCOMPARE(TQPlaySetPlayMode(g.sync, 16, 0), 0); // not running: nothing
    QCOMPARE(TQPlayGetPlayMode(g.sync), 1);
    QCOMPARE(TQPlayGetPlayMode(g.members[0]), 1);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    QCOMPARE(TQPlaySetPlayMode(g.sync, 16, 0), 0);
    QCOMPARE(TQPlayGetPlayMode(g.sync), 16);
    for (void* m : g.members)
        QCOMPARE(TQPlayGetPlayMode(m), 16);
    QCOMPARE(TQPlayStopPlay(g.sync), 0);
    QCOMPARE(TQPlayGetPlayMode(g.sync), 1);
    QCOMPARE(TQPlayGetCurPlayedTime(g.sync), uint64_t(0));
}

void TestSyncPlay::stopReturnsWhileTheLineSleeps()
{
    Group g(1);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    QCOMPARE(TQPlaySetPlayMode(g.sync, 7, 0), 0); // sixteen times slower
    // Two key pictures 4 s apart: the second is due 64 s after the first.
    auto frames = pictures(26, 0);
    auto second = frames[25];
    second.fields.time = kStart + 4000000;
    input(g.members[0], frames[0]);
    input(g.members[0], second);
    QTRY_COMPARE_WITH_TIMEOUT(g.renders[0]->count(), size_t(1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(TQPlayGetCurPlayedTime(g.sync), second.fields.time, 10000);
    QElapsedTimer t;
    t.start();
    QCOMPARE(TQPlayStopPlay(g.sync), 0);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(g.renders[0]->count(), size_t(1));
}

void TestSyncPlay::stopReturnsWhileWaitingForAMember()
{
    Group g(2);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    for (const auto& f : pictures(3, 0))
        input(g.members[0], f);
    // The first member has a picture; the line waits for the other, which
    // never announces one.
    auto* first = static_cast<CNetStreamPlay*>(g.members[0]);
    QTRY_VERIFY_WITH_TIMEOUT(first->PictureReadyEvent().Wait(0) == 1, 10000);
    QCOMPARE(TQPlayStopPlay(g.sync), 0);
    QCOMPARE(g.renders[0]->count(), size_t(0));
}

void TestSyncPlay::endOfEveryMemberIsReportedCalmly()
{
    Group g(2);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    // The first member ends early; the other plays on.
    for (const auto& f : pictures(3, 0))
        input(g.members[0], f);
    QCOMPARE(TQPlayInputNetFrame(g.members[0], nullptr, 0), 0);
    for (const auto& f : pictures(8, 20000))
        input(g.members[1], f);
    QTRY_COMPARE_WITH_TIMEOUT(g.renders[1]->count(), size_t(8), 10000);
    QCOMPARE(g.renders[0]->count(), size_t(3)); // its last pictures too
    QCOMPARE(g.log.count(11), 0);
    QCOMPARE(TQPlayInputNetFrame(g.members[1], nullptr, 0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(g.log.count(11) >= 1, 10000);
    // Repeated until the owner stops the group ...
    QTRY_VERIFY_WITH_TIMEOUT(g.log.count(11) >= 2, 10000);
    // ... but not in a busy loop: a few in the window, not thousands.
    const int before = g.log.count(11);
    QTest::qWait(500);
    const int later = g.log.count(11) - before;
    QVERIFY2(later <= 20, qPrintable(QString::number(later)));
}

void TestSyncPlay::whoMayJoin()
{
    void* sync = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    QCOMPARE(TQPlayAddSyncPlayInstance(sync, 0), -1);
    for (unsigned kind : {TQPLAY_LIVE_STREAM, TQPLAY_DUAL_TALK, TQPLAY_SYNC_PLAYBACK}) {
        void* h = TQPlayCreatePlayInstance(kind);
        QCOMPARE(TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(h)), -1);
        TQPlayDestroyPlayInstance(h);
    }
    void* local = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    void* remote = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    QCOMPARE(TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(local)), 0);
    QCOMPARE(TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(remote)), 0);
    QCOMPARE(TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(remote)), 0);
    QCOMPARE(static_cast<CSyncPlay*>(sync)->MemberCount(), size_t(2));
    // A member belongs to one group.
    void* other = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    QCOMPARE(TQPlayAddSyncPlayInstance(other, reinterpret_cast<unsigned long>(remote)), -1);
    // A member not started by its group refuses frames: nothing piles up.
    auto frames = pictures(1, 0);
    QCOMPARE(input(remote, frames[0]), -2);
    QCOMPARE(TQPlayInputNetFrame(remote, nullptr, 0), -2);
    QCOMPARE(queueText(remote), std::string("E0")); // the end is kept
    TQPlayDestroyPlayInstance(other);
    TQPlayDestroyPlayInstance(local);
    TQPlayDestroyPlayInstance(remote);
    TQPlayDestroyPlayInstance(sync);
}

void TestSyncPlay::startWithoutMembersOrPool()
{
    void* sync = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    QCOMPARE(TQPlayStartPlay(sync), -1);
    QCOMPARE(TQPlayStopPlay(sync), 0);
    TQPlayDestroyPlayInstance(sync);

    // The pool refuses the time line: the members are stopped again and a
    // stop does not wait for a line that never ran.
    Group g(1);
    tq::sl_inject_create_failures(1);
    QCOMPARE(TQPlayStartPlay(g.sync), -1);
    auto frames = pictures(1, 0);
    QCOMPARE(input(g.members[0], frames[0]), -2);
    QCOMPARE(TQPlayStopPlay(g.sync), 0);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
}

void TestSyncPlay::membersLeaveOnlyWhileStopped()
{
    Group g(2);
    const auto m0 = reinterpret_cast<unsigned long>(g.members[0]);
    QCOMPARE(TQPlayStartPlay(g.sync), 0);
    QCOMPARE(TQPlayDelSyncPlayInstance(g.sync, m0), -1);
    void* late = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    QCOMPARE(TQPlayAddSyncPlayInstance(g.sync, reinterpret_cast<unsigned long>(late)), -1);
    TQPlayDestroyPlayInstance(late);
    QCOMPARE(TQPlayStopPlay(g.sync), 0);
    QCOMPARE(TQPlayDelSyncPlayInstance(g.sync, m0), 0);
    QCOMPARE(g.renders[0]->count(), size_t(1)); // left with the black picture
    QCOMPARE(TQPlayDelSyncPlayInstance(g.sync, m0), 0);
    QCOMPARE(static_cast<CSyncPlay*>(g.sync)->MemberCount(), size_t(1));
}

void TestSyncPlay::eitherMayBeDestroyedFirst()
{
    // The member first: the group forgets it.
    void* sync = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    void* m = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    attachFake(m, this);
    TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(m));
    TQPlayDestroyPlayInstance(m);
    QCOMPARE(TQPlayStartPlay(sync), -1);
    TQPlayDestroyPlayInstance(sync);

    // The group first: the member paces itself again.
    sync = TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    m = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    FakeRender* r = attachFake(m, this);
    TQPlayAddSyncPlayInstance(sync, reinterpret_cast<unsigned long>(m));
    TQPlayDestroyPlayInstance(sync);
    TQPlayStartPlay(m);
    for (const auto& f : pictures(3, 0))
        QCOMPARE(input(m, f), 0);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(3), 10000);
    TQPlayDestroyPlayInstance(m);
}

QTEST_GUILESS_MAIN(TestSyncPlay)
#include "tst_sync_play.moc"
