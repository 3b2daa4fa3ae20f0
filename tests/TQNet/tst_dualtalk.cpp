// Two-way talk: frames cut into 1400-byte packs byte for byte, joined again
// at the simulator, the device's audio arriving as frames, and the one
// end-of-talk notice when the device closes (none on a local stop).
#include "DevDualtalk.h"
#include "DevSim.h"
#include "FrameWriter.h"
#include "LoopbackPair.h"
#include "ScriptedDevice.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <utility>

// Checks talk at two depths: the pack splitter alone against a loopback socket, and whole talks
// through the public calls against a simulated or scripted device. Outgoing frames are confirmed
// from the simulator's log, incoming ones through a callback that counts them in a recorder the
// test thread polls. A talk needs a logged-in session first, and its recorder has to outlive it,
// because the callback gets a bare pointer to it. The struct gives the handle type a body, so that
// a test can hold one on the stack and look inside.
struct _TQ_DUALTALk_ {
    void* handle;
};

namespace {

std::vector<uint8_t> AudioFrame(uint32_t seq, size_t payload)
{
    tqtest::FrameFields f;
    f.type = 'A';
    f.seq = seq;
    std::vector<uint8_t> p(payload);
    // The step of 13 is odd, so the bytes repeat only after 256; a 1400-byte pack moves the
    // pattern on by 120, and swapped neighbouring packs show in a comparison.
    for (size_t i = 0; i < payload; ++i)
        p[i] = uint8_t(i * 13 + seq);
    return tqtest::MakeFrame(f, p);
}

struct TalkRecorder {
    // Static so that it fits a plain function pointer; the recorder comes back through user. Null
    // data is the end-of-talk notice, otherwise byte 4 of the frame header is the type.
    static bool OnData(void* data, uint32_t length, void* user)
    {
        auto* self = static_cast<TalkRecorder*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        if (!data) {
            ++self->ends;
        } else {
            ++self->frames;
            self->lastType = char(static_cast<uint8_t*>(data)[4]);
            self->lastLength = length;
        }
        return true;
    }
    int Ends()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ends;
    }
    int Frames()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
    // Both values are read under one lock, so type and length belong to the same frame.
    std::pair<char, uint32_t> Last()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return {lastType, lastLength};
    }
    std::mutex mutex;
    int ends = 0;
    int frames = 0;
    char lastType = 0;
    uint32_t lastLength = 0;
};

devsim::RequestLog::Predicate TalkFrame(uint32_t seq)
{
    // Captures seq by value, since the predicate is used after this call has returned.
    return [seq](const Json::Value& e) {
        return e["conn"].asString() == "talk" && e["event"].asString() == "frame"
               && e["seq"].asUInt() == seq;
    };
}

// A simulated device with a logged-in session.
bool LoggedIn(devsim::DevSim& sim, TestSession& s, bool autoReconnect)
{
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    // The order matters: the port is read once the simulator has started, and a failed step skips
    // the rest.
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", autoReconnect)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

// A talk whose audio goes to rec.
void* StartTalk(DevConnection* conn, TalkRecorder& rec)
{
    TQNetDualtalkParam p{};
    p.dataCallback = &TalkRecorder::OnData;
    p.userParam = &rec;
    return TQNetStartDualtalk(conn, &p);
}

} // namespace

class TestDualtalk : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and data row, so each begins with the same
    // setting.
    void init() { TQNetSetEncription(0); }

    void split_data();
    void split();
    void atSimulator_bothWays();
    void deviceCloses_oneEndNotice();
    void localStop_noEndNotice();
    void noUserKey_failsWithoutContact();
};

void TestDualtalk::split_data()
{
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("packs");
    QTest::addColumn<int>("lastSize");
    // Sizes include the 40-byte frame header: 1360 + 40 fills one pack, 1361 + 40 leaves 1 byte
    // for a second, and 100040 is 71 full packs and 640 bytes.
    QTest::newRow("1360: one pack of 1400") << 1360 << 1 << 1400;
    QTest::newRow("1361: a second pack of 1 byte") << 1361 << 2 << 1;
    QTest::newRow("100000: 72 packs") << 100000 << 72 << (100040 - 71 * 1400);
    QTest::newRow("1 byte") << 1 << 1 << 41;
    QTest::newRow("empty payload: nothing sent") << 0 << 0 << 0;
}

void TestDualtalk::split()
{
    QFETCH(int, payload);
    QFETCH(int, packs);
    QFETCH(int, lastSize);
    LoopbackPair pair;
    QVERIFY(pair.ok);
    const auto frame = AudioFrame(0xA1B2C3, size_t(payload));
    std::vector<uint8_t> wire;
    // An empty payload still has to count as success; only the empty wire buffer tells that
    // nothing was sent.
    QVERIFY(DevDualtalk::SendFrame(pair.sock, frame.data(), wire));
    if (packs == 0) {
        QVERIFY(wire.empty());
        return;
    }
    // Each pack adds a 12-byte head, so 1361 payload bytes make 1401 + 24 = 1425 on the wire.
    const size_t total = frame.size() + size_t(packs) * 12;
    const auto got = pair.Read(total);
    QCOMPARE(got.size(), total);
    size_t at = 0;
    std::vector<uint8_t> joined;
    for (int n = 0; n < packs; ++n) {
        const uint8_t* h = got.data() + at;
        QCOMPARE(int(h[0]), 0);          // 1400-byte units, no extension
        QCOMPARE(int(h[1]), 0);          // media
        QCOMPARE(int(tqtest::GetU16(h + 2)), packs);
        QCOMPARE(tqtest::GetU32(h + 4), 0xA1B2C3u);
        QCOMPARE(int(tqtest::GetU16(h + 8)), n);
        const int size = tqtest::GetU16(h + 10);
        QCOMPARE(size, n + 1 == packs ? lastSize : 1400);
        joined.insert(joined.end(), h + 12, h + 12 + size);
        at += 12 + size_t(size);
    }
    QCOMPARE(joined, frame);
}

void TestDualtalk::atSimulator_bothWays()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, true));

    TalkRecorder rec;
    _TQ_DUALTALk_ talk{StartTalk(s.conn, rec)};
    QVERIFY(talk.handle);
    Json::Value open;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(141), 2000, 0, &open));
    QCOMPARE(open["fields"]["userKey"].asUInt(), sim.device(0).lastUserKey());

    const int sizes[] = {1360, 1361, 100000};
    uint32_t seq = 10;
    for (int size : sizes) {
        const auto f = AudioFrame(seq, size_t(size));
        TQNetSendDualtalkData(talk.handle, f.data(), uint32_t(f.size()));
        Json::Value got;
        QVERIFY2(sim.log().waitFor(TalkFrame(seq), 3000, 0, &got), qPrintable(QString::number(size)));
        QCOMPARE(got["length"].asUInt(), unsigned(size + 40));
        QCOMPARE(got["payload"].asUInt(), unsigned(size));
        ++seq;
    }
    // A frame whose header promises more than was handed over is not sent.
    auto shortFrame = AudioFrame(99, 500);
    TQNetSendDualtalkData(talk.handle, shortFrame.data(), 100);

    // The device speaks too: 40 ms A-law frames.
    QTRY_VERIFY_WITH_TIMEOUT(rec.Frames() >= 5, 3000);
    const auto last = rec.Last();
    QCOMPARE(last.first, 'A');
    // 360 is the 40-byte header and 320 bytes of sound, 8 for each of the 40 ms.
    QCOMPARE(last.second, 360u);

    // The stop gets the struct's address because it also clears the handle inside.
    TQNetStopDualtalk(&talk);
    QVERIFY(!talk.handle);
    QCOMPARE(sim.log().count(TalkFrame(99)), size_t(0));
    QCOMPARE(rec.Ends(), 0);
}

void TestDualtalk::deviceCloses_oneEndNotice()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, false));

    TalkRecorder rec;
    _TQ_DUALTALk_ talk{StartTalk(s.conn, rec)};
    QVERIFY(talk.handle);
    // A first frame proves the talk is running, so the drop below hits an open talk and not one
    // still being set up.
    QTRY_VERIFY_WITH_TIMEOUT(rec.Frames() >= 1, 3000);

    sim.device(0).dropConnections();
    QTRY_COMPARE_WITH_TIMEOUT(rec.Ends(), 1, 5000);
    // Frames handed over once nothing can send them any more are refused.
    auto* session = static_cast<DevDualtalk*>(talk.handle);
    const auto f = AudioFrame(1, 320);
    // The comma expression sends a frame on every poll and then asks whether sending has ended, as
    // a closed TCP peer may be noticed only by a later write. The outer parentheses keep the comma
    // from splitting the macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT(
        (TQNetSendDualtalkData(talk.handle, f.data(), uint32_t(f.size())), session->SendEnded()),
        5000);
    TQNetSendDualtalkData(talk.handle, f.data(), uint32_t(f.size()));
    QCOMPARE(session->Queued(), size_t(0));
    TQNetStopDualtalk(&talk);
    // Stopping a talk that the device already ended must not add a second notice.
    QCOMPARE(rec.Ends(), 1);
}

void TestDualtalk::localStop_noEndNotice()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, true));
    for (int i = 0; i < 3; ++i) {
        // A new recorder for each round, so a late or extra notice is counted against the talk
        // that caused it.
        TalkRecorder rec;
        _TQ_DUALTALk_ talk{StartTalk(s.conn, rec)};
        QVERIFY(talk.handle);
        const auto f = AudioFrame(uint32_t(i + 1), 320);
        TQNetSendDualtalkData(talk.handle, f.data(), uint32_t(f.size()));
        QTRY_VERIFY_WITH_TIMEOUT(rec.Frames() >= 1, 3000);
        TQNetStopDualtalk(&talk);
        // The log keeps earlier rounds, so round i waits for i + 1 closed events in total.
        QVERIFY(sim.log().waitForCount(
            [](const Json::Value& e) {
                return e["conn"].asString() == "talk" && e["event"].asString() == "closed";
            },
            size_t(i + 1), 3000));
        QCOMPARE(rec.Ends(), 0);
    }
    // A cleared handle, a null struct and null data must all be harmless to pass.
    _TQ_DUALTALk_ none{nullptr};
    TQNetStopDualtalk(&none);
    TQNetStopDualtalk(nullptr);
    TQNetSendDualtalkData(nullptr, nullptr, 0);
}

void TestDualtalk::noUserKey_failsWithoutContact()
{
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.userKey = 0;
    dev.SetBehaviour(b);
    TestSession s;
    QVERIFY(s.Start(dev.Port(), "pw", false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    TQNetDualtalkParam p{};
    const uint64_t t0 = tq::monotonic_ms();
    QVERIFY(!TQNetStartDualtalk(s.conn, &p));
    // A device that was contacted would have kept the start waiting for
    // its answer; this one was never asked.
    QVERIFY(tq::monotonic_ms() - t0 < 1000);
    // The single connection is the login; a talk attempt would have made it two.
    QCOMPARE(dev.Connections(), 1);
    QVERIFY(!TQNetStartDualtalk(nullptr, &p));
    QVERIFY(!TQNetStartDualtalk(s.conn, nullptr));
}

// The QTRY macros process events while they wait, so a core application without a GUI is set up.
QTEST_GUILESS_MAIN(TestDualtalk)
#include "tst_dualtalk.moc"
