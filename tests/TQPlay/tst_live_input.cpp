// Frames into a live instance: sequence rule, queue bound, pause, pack chains
// and frames whose lengths do not add up.
#include "LiveTestKit.h"

#include <QtTest>

using namespace livetest;

namespace {
constexpr int kWhole = INT_MIN;
}

class TestLiveInput : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TQPlayClearFlag(1);
        h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
        QVERIFY(h);
    }
    void cleanup()
    {
        TQPlayDestroyPlayInstance(h);
        h = nullptr;
    }

    void sequence_data();
    void sequence();
    void fullQueueDropsToHalfThenToKeyFrame_data();
    void fullQueueDropsToHalfThenToKeyFrame();
    void pauseDiscardsInput();
    void packChainBecomesOneFrame_data();
    void packChainBecomesOneFrame();
    void untrustedLengths_data();
    void untrustedLengths();
    void playedTimeFollowsInputWithoutView();

private:
    void* h = nullptr;
};

void TestLiveInput::sequence_data()
{
    QTest::addColumn<QString>("fed");
    QTest::addColumn<QString>("queued");
    QTest::newRow("gap drops P up to the next I") << "I1 P2 P4 P5 I6 P7" << "I1 P2 I6 P7";
    QTest::newRow("audio between P keeps the sequence") << "I1 P2 A0 P3" << "I1 P2 A0 P3";
    QTest::newRow("audio numbers do not count") << "I1 A9 P2 A3 P3" << "I1 A9 P2 A3 P3";
    QTest::newRow("stream starting with P") << "P5 P6 I7 P8" << "I7 P8";
    QTest::newRow("V frame ends the drop") << "I1 P3 P4 V5 P6" << "I1 V5 P6";
    QTest::newRow("I out of order is taken") << "I1 P2 I9 P10" << "I1 P2 I9 P10";
    QTest::newRow("repeated P is dropped alone") << "I1 P2 P2 P3" << "I1 P2 P3";
}

void TestLiveInput::sequence()
{
    QFETCH(QString, fed);
    QFETCH(QString, queued);
    for (const QString& item : fed.split(' ')) {
        auto bytes = frame(item[0].toLatin1(), item.mid(1).toUInt());
        QCOMPARE(input(h, bytes), 0);
    }
    QCOMPARE(QString::fromStdString(queueText(h)), queued);
}

void TestLiveInput::fullQueueDropsToHalfThenToKeyFrame_data()
{
    QTest::addColumn<int>("gop");       // an I frame every gop frames; 0: only the first
    QTest::addColumn<QString>("front"); // the first queued frame afterwards
    QTest::addColumn<int>("left");      // frames queued afterwards
    // 125 oldest dropped: frame 126 is a P, the next I is 131.
    QTest::newRow("I every 10") << 10 << "I131" << 121;
    // Frame 126 is an I: nothing beyond the half goes.
    QTest::newRow("I every 25") << 25 << "I126" << 126;
    // No I frame waits: the queue empties and takes the new frame alone.
    QTest::newRow("no key frame") << 0 << "P251" << 1;
}

void TestLiveInput::fullQueueDropsToHalfThenToKeyFrame()
{
    QFETCH(int, gop);
    QFETCH(QString, front);
    QFETCH(int, left);
    for (uint32_t seq = 1; seq <= 250; ++seq) {
        const bool key = seq == 1 || (gop && (seq - 1) % gop == 0);
        auto bytes = frame(key ? 'I' : 'P', seq);
        QCOMPARE(input(h, bytes), 0);
    }
    QCOMPARE(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().size(), size_t(250));
    auto next = frame('P', 251);
    QCOMPARE(input(h, next), 0);
    const auto queued = static_cast<CNetStreamPlay*>(h)->QueuedHeaders();
    QCOMPARE(int(queued.size()), left);
    const QString first = QChar(queued.front().type) + QString::number(queued.front().seq);
    QCOMPARE(first, front);
    QCOMPARE(queued.back().seq, 251u);
}

void TestLiveInput::pauseDiscardsInput()
{
    QCOMPARE(TQPlaySetPlayMode(h, 49, 0), 0);
    QCOMPARE(TQPlayGetPlayMode(h), 49);
    for (uint32_t seq = 1; seq <= 5; ++seq) {
        auto bytes = frame(seq == 1 ? 'I' : 'P', seq);
        QCOMPARE(input(h, bytes), 0);
    }
    QCOMPARE(queueText(h), std::string());
}

void TestLiveInput::packChainBecomesOneFrame_data()
{
    QTest::addColumn<int>("lastPackClaims"); // size written in the last pack head; -1: true size
    QTest::newRow("packs of 100 and 60") << -1;
    // A pack head that claims more than the buffer holds is cut at its end.
    QTest::newRow("last pack claims too much") << 5000;
}

void TestLiveInput::packChainBecomesOneFrame()
{
    QFETCH(int, lastPackClaims);
    auto whole = frame('I', 1, 120);
    QCOMPARE(whole.size(), size_t(160));
    auto chain = tqtest::MakePackChain(whole, {100, 60});
    QCOMPARE(chain.size(), size_t(12 + 100 + 12 + 60));
    if (lastPackClaims >= 0)
        tqtest::PutU16(chain, 12 + 100 + 10, uint16_t(lastPackClaims));
    QCOMPARE(input(h, chain), 0);
    const auto frames = static_cast<CNetStreamPlay*>(h)->QueuedFrames();
    QCOMPARE(frames.size(), size_t(1));
    QCOMPARE(frames[0], std::vector<unsigned char>(whole.begin(), whole.end()));
}

void TestLiveInput::untrustedLengths_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length"); // handed with the buffer; kWhole: its size
    const auto good = frame('I', 1, 100);
    auto longer = good;
    tqtest::PutU32(longer, 12, 101); // payload one byte beyond the buffer
    auto chainShort = tqtest::MakePackChain(good, {100, 40});
    chainShort.resize(chainShort.size() - 1); // the joined frame misses a byte
    auto chainNoMagic = tqtest::MakePackChain(good, {70, 70});
    chainNoMagic[12] = 'X';
    auto headOnlyPacks = std::vector<uint8_t>(36, 0); // pack heads of size 0
    auto asBytes = [](const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    QTest::newRow("zero length") << asBytes(good) << 0;
    QTest::newRow("negative length") << asBytes(good) << -5;
    QTest::newRow("payload beyond the buffer") << asBytes(longer) << kWhole;
    QTest::newRow("shorter than a header") << asBytes(good).left(39) << kWhole;
    QTest::newRow("chain shorter than its frame") << asBytes(chainShort) << kWhole;
    QTest::newRow("chain without a frame") << asBytes(chainNoMagic) << kWhole;
    QTest::newRow("chain of empty packs") << asBytes(headOnlyPacks) << kWhole;
}

void TestLiveInput::untrustedLengths()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    if (length == kWhole)
        length = int(bytes.size());
    QCOMPARE(TQPlayInputNetFrame(h, reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()), length), -1);
    QCOMPARE(queueText(h), std::string());
    // A refused frame is not a resource shortage: the next good frame is taken.
    auto good = frame('I', 1);
    QCOMPARE(input(h, good), 0);
    QCOMPARE(queueText(h), std::string("I1"));
}

void TestLiveInput::playedTimeFollowsInputWithoutView()
{
    auto a = frame('I', 1, 16, 0);
    auto b = frame('P', 2, 16, 40000);
    input(h, a);
    QCOMPARE(TQPlayGetCurPlayedTime(h), 1700000000000000ull);
    input(h, b);
    QCOMPARE(TQPlayGetCurPlayedTime(h), 1700000000040000ull);
}

QTEST_GUILESS_MAIN(TestLiveInput)
#include "tst_live_input.moc"
