// Play modes of a stream play instance: how a request for a mode is carried
// out, and what becomes of each frame taken from the queue in a mode.
#include "PlayInstance/PlayModeRules.h"
#include "TQPlay.h"

#include <QtTest>

// Checks two pure choices by table, with no play instance made: TQChooseModeChange turns a request
// into an action, and TQUseOfFrame settles what happens to a queued frame. Each _data function
// fills the rows, and Qt Test runs the function of the same name once per row, fetching the
// columns by name. The two result enums are registered as metatypes because they travel as column
// values.
Q_DECLARE_METATYPE(TQModeChange)
Q_DECLARE_METATYPE(TQFrameUse)

class TestPlayModes : public QObject {
    Q_OBJECT

private slots:
    void modeChange_data();
    void modeChange();
    void frameUse_data();
    void frameUse();
};

void TestPlayModes::modeChange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<bool>("localFile");
    QTest::addColumn<bool>("fromSkip");
    QTest::addColumn<TQModeChange>("change");

    using C = TQModeChange;
    // A pause is taken by every instance, live or not, stopped or playing.
    QTest::newRow("pause while playing") << 49 << 1 << true << false << false << false << C::RestartPaused;
    QTest::newRow("pause a live stream") << 49 << 1 << true << true << false << false << C::RestartPaused;
    QTest::newRow("pause while stopped") << 49 << 1 << false << true << false << false << C::Pause;
    // The equal-mode test has to win over the pause rule here: 49 asked for at 49 while playing is
    // Keep, not another RestartPaused.
    QTest::newRow("pause again") << 49 << 49 << true << false << false << false << C::Keep;
    // A live instance has no speed.
    QTest::newRow("live fast") << 16 << 1 << true << true << false << false << C::Refuse;
    QTest::newRow("live normal") << 1 << 1 << true << true << false << false << C::Refuse;
    // Being live decides even when the request would end a pause, so 1 at 49 is refused here,
    // while the playback row below gets Set.
    QTest::newRow("live resumes from pause") << 1 << 49 << true << true << false << false << C::Refuse;
    // A stopped instance keeps its mode; so does one asked for the mode it has.
    QTest::newRow("fast while stopped") << 16 << 1 << false << false << false << false << C::Keep;
    // A flush needs a playing instance; without the stopped check first, mode 2 would give Flush.
    QTest::newRow("flush while stopped") << 2 << 1 << false << false << false << false << C::Keep;
    QTest::newRow("same mode") << 17 << 17 << true << false << false << false << C::Keep;
    // Playback.
    QTest::newRow("fast") << 16 << 1 << true << false << false << false << C::Set;
    QTest::newRow("slow") << 7 << 1 << true << false << false << false << C::Set;
    QTest::newRow("resume from pause") << 1 << 49 << true << false << false << false << C::Set;
    QTest::newRow("step") << 48 << 3 << true << false << false << false << C::Set;
    QTest::newRow("flush") << 2 << 16 << true << false << false << false << C::Flush;
    // Has the local file and skip flags of the special hold case, to show that they do not alter a
    // flush.
    QTest::newRow("flush a local file") << 2 << 1 << true << false << true << true << C::Flush;
    QTest::newRow("hold") << 3 << 1 << true << false << false << false << C::Set;
    QTest::newRow("hold a local file") << 3 << 1 << true << false << true << false << C::Set;
    QTest::newRow("hold a remote playback that skipped") << 3 << 17 << true << false << false << true << C::Set;
    // Needs mode 3, a local file and a skip together; the rows around it each change one condition
    // and fall back to Set or Keep.
    QTest::newRow("hold a local file that skipped") << 3 << 17 << true << false << true << true << C::HoldAtPlayedTime;
    QTest::newRow("held local file holds again") << 3 << 3 << true << false << true << true << C::Keep;
}

void TestPlayModes::modeChange()
{
    TQModeRequest r;
    QFETCH(int, mode);
    QFETCH(int, current);
    QFETCH(bool, playing);
    QFETCH(bool, realTime);
    QFETCH(bool, localFile);
    QFETCH(bool, fromSkip);
    QFETCH(TQModeChange, change);
    r.mode = mode;
    r.current = current;
    r.playing = playing;
    r.realTime = realTime;
    r.localFile = localFile;
    r.fromSkip = fromSkip;
    QCOMPARE(TQChooseModeChange(r), change);
}

void TestPlayModes::frameUse_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<TQFrameUse>("use");

    using U = TQFrameUse;
    // Key and refresh frames are decoded in every mode; P frames unless the
    // mode skips them.
    const struct {
        int mode;
        const char* name;
        bool skipsP;
        bool sound;
    } modes[] = {
        {1, "normal", false, true},  {2, "flush", false, true},   {3, "hold", false, false},
        {4, "slow x2", false, false}, {7, "slow x16", false, false}, {16, "fast x2", false, false},
        {17, "fast x4", true, false}, {18, "fast x8", true, false},  {19, "fast x16", true, false},
        {48, "step", false, false},   {49, "pause", false, false},
    };
    // Eleven modes times four frame types give 44 rows; the unknown type below is the 45th.
    for (const auto& m : modes) {
        QTest::addRow("I, %s", m.name) << 'I' << m.mode << U::Decode;
        QTest::addRow("V, %s", m.name) << 'V' << m.mode << U::Decode;
        // For example, P in mode 16 is still decoded, while in mode 17 it is dropped.
        QTest::addRow("P, %s", m.name) << 'P' << m.mode << (m.skipsP ? U::Drop : U::Decode);
        QTest::addRow("A, %s", m.name) << 'A' << m.mode << (m.sound ? U::Play : U::Drop);
    }
    // Mode 1 decodes pictures and plays sound, so the drop can come from the type alone.
    QTest::newRow("unknown type") << 'X' << 1 << U::Drop;
}

void TestPlayModes::frameUse()
{
    QFETCH(char, type);
    QFETCH(int, mode);
    QFETCH(TQFrameUse, use);
    // The skip flag comes from TQModeSkipsP, so the P rows check both functions together: a wrong
    // flag for mode 17 would show up as Decode.
    QCOMPARE(TQUseOfFrame(uint8_t(type), mode, TQModeSkipsP(mode)), use);
}

QTEST_GUILESS_MAIN(TestPlayModes)
#include "tst_play_modes.moc"
