// The small exchanges of a device session against the simulator: alarm
// reports through and outside the subscription filter, simple commands,
// remote tests keyed by their sequence number, record searches, PTZ, the
// side requests on their own connections, and push mode.
#include "DevConnection.h"
#include "CommandSession.h"
#include "DevSim.h"
#include "FrameWriter.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <mutex>

namespace {

using Bytes = std::vector<uint8_t>;

// Adds one device, starts the simulator and logs a session in to it; true only once the login
// status has arrived within 5 s. Automatic reconnecting is off by default, so a session that loses
// its connection stays down, which remoteTests_endedSessionAnswersEmpty relies on.
bool StartSim(devsim::DevSim& sim, devsim::DeviceConfig cfg, TestSession& s, bool subscribe = false,
              bool autoReconnect = false)
{
    sim.addDevice(std::move(cfg));
    std::string error;
    // The chain stops at the first failure: the port is read and the session started only when the
    // simulator is running.
    return sim.start(&error)
           && s.Start(sim.device(0).port(), "sim-pass", autoReconnect,
                      [&](TQNetConnectionParamEx& p) { p.alarmSubscribe = subscribe ? 1 : 0; })
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

// Answers of remote tests and searches, by the user pointer they came with.
struct Answers {
    // Guards the fields below, since the callbacks can run on another thread than the test. The
    // tests first wait through Count() or Ends() and then read the fields directly.
    std::mutex mutex;
    std::vector<uint16_t> types;
    std::vector<Bytes> bodies;
    std::vector<RecordDetailRsp> records;
    // Calls of OnRecord with a null record, which mark the end of a search.
    int ends = 0;
    // Type and body are added under one lock, so equal indexes in both vectors belong to the same
    // answer. A length of 0 gives an empty body, also when data is null.
    static void OnAnswer(uint16_t type, void* data, uint32_t length, void* user)
    {
        auto* a = static_cast<Answers*>(user);
        std::lock_guard<std::mutex> lock(a->mutex);
        a->types.push_back(type);
        a->bodies.emplace_back(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
    }
    // A record is copied into the list; a null pointer carries no record and counts as the end of
    // the search. A search without results therefore leaves records empty and ends at 1.
    static void OnRecord(const RecordDetailRsp* r, void* user)
    {
        auto* a = static_cast<Answers*>(user);
        std::lock_guard<std::mutex> lock(a->mutex);
        if (r)
            a->records.push_back(*r);
        else
            ++a->ends;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return types.size();
    }
    int Ends()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ends;
    }
};

// A record list of n items of itemSize bytes, each starting with its size.
Bytes RecordList(int n, uint32_t itemSize)
{
    // With n = 0 the body stays empty, which is the answer for a search that finds nothing.
    Bytes b(size_t(n) * itemSize);
    for (int i = 0; i < n; ++i) {
        uint8_t* item = b.data() + size_t(i) * itemSize;
        memcpy(item, &itemSize, 4);
        // The bytes after the size word depend on item and offset: byte 5 of item 1 is 1 * 16 + 5
        // = 21, and 5 in item 0. An item read from the wrong place thus shows up in the
        // comparison.
        for (uint32_t k = 4; k < itemSize; ++k)
            item[k] = uint8_t(i * 16 + k);
    }
    return b;
}

// The handler holds its own copy of the list, so the caller's may go away. Only the command is
// answered here; splitting the list into records is up to the client.
void AnswerRecordSearch(devsim::DevSim& sim, Bytes body)
{
    sim.device(0).setCommandHandler(111, [body](devsim::CommandSession& cs, const devsim::Message& m) {
        cs.reply(m, 0, body);
    });
}

// Builds the parameters of a search that reports to a. The kind goes in twice, as the field and as
// the first byte of the body. Only the address of a is stored, so a has to outlive the search.
TQNetQueryRecordParam Search(uint32_t kind, Answers& a)
{
    TQNetQueryRecordParam q{};
    q.kind = kind;
    q.body[0] = uint8_t(kind);
    q.detailCallback = &Answers::OnRecord;
    q.userParam = &a;
    return q;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a function of the same name with
// _data exists. Each test sets up its own simulator, so handlers, faults and log entries of one do
// not reach the next.
class TestRequests : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The call takes no connection, so the setting is
    // made anew here rather than per session.
    void init() { TQNetSetEncription(0); }

    void alarmFilter_data();
    void alarmFilter();
    void simpleCommands();
    void remoteTests_keyedBySequence();
    void remoteTests_endedSessionAnswersEmpty();
    void recordItems_data();
    void recordItems();
    void asyncSearch();
    void ptz();
    void ptzStateFollowsTheCommands();
    void capture_data();
    void capture();
    void captureFromSimulator();
    void captureThatStallsEndsAtTheReceiveTimeOut_data();
    void captureThatStallsEndsAtTheReceiveTimeOut();
    void logExportImport();
    void push();
};

// The type is the last argument of each sendReport call. Without a subscription both types have to
// give the same result; with one, all kinds pass.
void TestRequests::alarmFilter_data()
{
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<int>("type");
    QTest::newRow("not subscribed, 890") << false << 890;
    QTest::newRow("not subscribed, 891") << false << 891;
    QTest::newRow("subscribed, 890") << true << 890;
}

// Sends twelve kinds of report and compares what the application got, in order. Nine kinds pass
// regardless of the subscription; 191, 1 and 612 need it. With the closing 190 that makes 10
// alarms without a subscription and 13 with it.
void TestRequests::alarmFilter()
{
    QFETCH(bool, subscribed);
    QFETCH(int, type);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s, subscribed));
    const std::vector<uint16_t> kinds = {191, 190, 203, 205, 206, 610, 611, 705, 706, 707, 1, 612};
    for (uint16_t k : kinds)
        QCOMPARE(sim.device(0).sendReport(k, Bytes(8, uint8_t(k)), uint16_t(type)), 1);
    // The last report is always passed: once it is in, everything is.
    sim.device(0).sendReport(190, Bytes(4, 0), uint16_t(type));
    std::vector<uint16_t> want;
    for (uint16_t k : kinds) {
        const bool always = k == 190 || k == 203 || k == 205 || k == 206 || k == 610 || k == 611
                            || k == 705 || k == 706 || k == 707;
        if (always || subscribed)
            want.push_back(k);
    }
    want.push_back(190);
    // Waiting for the count alone would not do: a wrongly passed 191 would help to reach it. The
    // comparison of the whole list then fails on the kind and on the order.
    QVERIFY(s.rec.WaitForAlarms(want.size(), 3000));
    QCOMPARE(s.rec.Alarms(), want);

    // Switching the subscription reaches the device.
    QVERIFY(TQNetAlarmSubscribe(s.conn, !subscribed));
    // Polled, because the call may return before the device has handled the request.
    QTRY_COMPARE_WITH_TIMEOUT(sim.device(0).alarmSubscribed(), !subscribed, 3000);
}

void TestRequests::simpleCommands()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    // A state request whose answer arrives as a report of the same kind.
    TQNetCmdParam c{};
    c.msgType = 890;
    c.msgSubType = 611;
    QCOMPARE(TQNetSimpleCmd(s.conn, &c), 1);
    QVERIFY(s.rec.WaitForAlarms(1, 3000));
    QCOMPARE(s.rec.Alarms().front(), uint16_t(611));

    // A block goes as [u32 size][block].
    Bytes block(32, 0x3C);
    // The block starts with its own size; no separate length is set in c.
    tqtest::PutU32(block, 0, 32);
    c.msgType = 336;
    c.msgSubType = 0;
    c.data = block.data();
    TQNetSimpleCmd(s.conn, &c);
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(336), 3000, 0, &req));
    // 4 bytes of size in front plus the 32 of the block.
    QCOMPARE(req["size"].asUInt(), 36u);
    QCOMPARE(TQNetSimpleCmd(nullptr, &c), 0);
}

// Two requests of the same type run at once and differ only in sequence number and user pointer,
// so the type alone could not tell their answers apart. The 309 request then shows that a listener
// stays after an answer until it is stopped.
void TestRequests::remoteTests_keyedBySequence()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    // The 309 test answers three times; 301 once.
    cfg.replies.push_back({309, -1, {{0, {1}, 50}, {0, {2}, 50}, {0, {3}, 50}}});
    cfg.replies.push_back({301, -1, {{0, {'o', 'k'}, 100}}});
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));

    Answers first, second, repeated;
    Bytes data = {9, 8, 7};
    TQNetRemoteTestParam p{};
    p.msgType = 301;
    p.data = data.data();
    p.length = 3;
    p.callback = &Answers::OnAnswer;
    p.userParam = &first;
    // The value returned is the sequence number sent to the device, as the log comparison below
    // checks. It is also the handle for stopping the test, and 0 means failure.
    const uint32_t h1 = TQNetRemoteTestEx(s.conn, &p);
    p.userParam = &second;
    const uint32_t h2 = TQNetRemoteTestEx(s.conn, &p);
    QVERIFY(h1 && h2 && h1 != h2);
    // Each answer goes to the request with its sequence number.
    const auto reqs = [&] { return sim.log().find(devsim::RequestLog::ofType(301)); };
    QTRY_COMPARE_WITH_TIMEOUT(reqs().size(), size_t(2), 3000);
    QCOMPARE(reqs()[0]["seq"].asUInt(), h1);
    QCOMPARE(reqs()[1]["seq"].asUInt(), h2);
    // Waits for the sum, then checks one side: if both answers had gone to the first request, the
    // sum would be 2 as well, but its own count would not be 1.
    QTRY_COMPARE_WITH_TIMEOUT(first.Count() + second.Count(), size_t(2), 3000);
    QCOMPARE(first.Count(), size_t(1));
    QCOMPARE(first.bodies[0], (Bytes{'o', 'k'}));
    QCOMPARE(first.types[0], uint16_t(301));

    p.msgType = 309;
    p.userParam = &repeated;
    const uint32_t h3 = TQNetRemoteTestEx(s.conn, &p);
    QVERIFY(h3);
    QTRY_COMPARE_WITH_TIMEOUT(repeated.Count(), size_t(3), 3000);
    // The two 301 requests got their one answer and are no longer pending; only the 309 request is
    // left.
    QCOMPARE(s.conn->PendingAnswers(), size_t(1)); // still listening
    // Taken before the stop, so that the search in the log skips the 309 request that started the
    // test and finds only the stop request.
    const size_t from = sim.log().size();
    QVERIFY(TQNetRemoteTestStopEx(s.conn, &p, h3));
    QCOMPARE(s.conn->PendingAnswers(), size_t(0));
    // The stop request goes out; its answers find no listener.
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(309), 3000, from));
    QVERIFY(!TQNetRemoteTestStopEx(s.conn, &p, 0));
    QVERIFY(!TQNetRemoteTestStopEx(nullptr, &p, h3));
    QCOMPARE(repeated.Count(), size_t(3));
}

// A remote test and an asynchronous search are both waiting when the device drops the connection.
// Neither may be left hanging: the remote test gets one answer of its own type with an empty body,
// the search its end call without records.
void TestRequests::remoteTests_endedSessionAnswersEmpty()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.replies.push_back({403, -1, {{0, {1}, 60000}}});
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));
    Answers a, list;
    TQNetRemoteTestParam p{};
    p.msgType = 403;
    p.callback = &Answers::OnAnswer;
    p.userParam = &a;
    QVERIFY(TQNetRemoteTest(s.conn, &p));
    // An asynchronous search the device never answers.
    sim.device(0).setCommandHandler(111, [](devsim::CommandSession&, const devsim::Message&) {});
    TQNetQueryRecordParam q = Search(101, list);
    QVERIFY(TQNetAsyncQueryRecord(s.conn, &q));
    // Makes sure the search has reached the device before the connection is dropped, so that it is
    // really waiting for an answer at that moment.
    QTRY_COMPARE_WITH_TIMEOUT(sim.log().count(devsim::RequestLog::ofType(111)), size_t(1), 3000);

    sim.device(0).dropConnections();
    QTRY_COMPARE_WITH_TIMEOUT(a.Count(), size_t(1), 5000);
    QVERIFY(a.bodies[0].empty());
    QCOMPARE(a.types[0], uint16_t(403));
    // The search's end is told after the remote test's answer, possibly on
    // another thread: wait for it rather than expect it already there.
    QTRY_COMPARE_WITH_TIMEOUT(list.Ends(), 1, 5000);
    QVERIFY(list.records.empty());
    // Nothing is sent while the session is down.
    QVERIFY(!TQNetRemoteTest(s.conn, &p));
}

// The application always gets records of 28 bytes, so the rows cover items that are longer,
// shorter and of just that size, and a list without items.
void TestRequests::recordItems_data()
{
    QTest::addColumn<int>("itemSize");
    QTest::addColumn<int>("count");
    QTest::newRow("items of 32 bytes") << 32 << 3;
    QTest::newRow("items of 20 bytes") << 20 << 2;
    QTest::newRow("items of 28 bytes") << 28 << 1;
    QTest::newRow("empty list") << 28 << 0;
}

// The synchronous search makes its callbacks before it returns, so the results are compared at
// once, without waiting.
void TestRequests::recordItems()
{
    QFETCH(int, itemSize);
    QFETCH(int, count);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    const Bytes list = RecordList(count, uint32_t(itemSize));
    AnswerRecordSearch(sim, list);

    Answers a;
    TQNetQueryRecordParamEx q{};
    q.kind = 101;
    q.detailCallback = &Answers::OnRecord;
    q.userParam = &a;
    // Wider than one byte on purpose: the request is expected to carry only the low eight bits,
    // 0xF7.
    q.option = 0x1F7;
    QVERIFY(TQNetQueryRecordEx(s.conn, &q));
    QCOMPARE(a.Ends(), 1);
    QCOMPARE(int(a.records.size()), count);
    for (int i = 0; i < count; ++i) {
        const auto* r = reinterpret_cast<const uint8_t*>(&a.records[size_t(i)]);
        // The size is that of the record handed over, not the 20 or 32 the device wrote into its
        // item.
        QCOMPARE(a.records[size_t(i)].size, 28u);
        // Starts behind the size word. For items of 20 bytes, bytes 4 to 19 come from the device
        // and 20 to 27 must be zero; for items of 32 bytes, the last four are cut off.
        for (int k = 4; k < 28; ++k)
            QCOMPARE(int(r[k]), k < itemSize ? int(uint8_t(i * 16 + k)) : 0);
    }
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(111, 101), 1000, 0, &req));
    QCOMPARE(req["fields"]["option"].asUInt(), 0xF7u);
}

// Whatever the device answers, a running search ends with exactly one end call; a stopped one has
// no listener left. The answer handler is set before each search, so the device has the right list
// when the request comes.
void TestRequests::asyncSearch()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));

    // An empty answer: only the end call.
    AnswerRecordSearch(sim, {});
    Answers empty;
    TQNetQueryRecordParam q = Search(101, empty);
    QVERIFY(TQNetAsyncQueryRecord(s.conn, &q));
    QTRY_COMPARE_WITH_TIMEOUT(empty.Ends(), 1, 3000);
    QVERIFY(empty.records.empty());

    // A malformed list (length not a multiple of the item size): no items.
    Bytes bad = RecordList(2, 28);
    // Two items of 28 bytes plus one byte make 57. The two complete items are not delivered
    // either, but the search still gets its end call.
    bad.push_back(0);
    AnswerRecordSearch(sim, bad);
    Answers malformed;
    q = Search(101, malformed);
    QVERIFY(TQNetAsyncQueryRecord(s.conn, &q));
    QTRY_COMPARE_WITH_TIMEOUT(malformed.Ends(), 1, 3000);
    QVERIFY(malformed.records.empty());

    // A stopped search is answered to nobody.
    AnswerRecordSearch(sim, RecordList(2, 28));
    Answers stopped;
    q = Search(101, stopped);
    // Holds the answer back so that the stop below comes first; without the delay the search could
    // be over before it is stopped.
    sim.device(0).faults().setReplyDelay(111, 300);
    const uint32_t h = TQNetAsyncQueryRecord(s.conn, &q);
    QVERIFY(h);
    TQNetAsyncQueryRecordStop(s.conn, h);
    // The listener is gone as soon as the stop returns, without waiting for the device.
    QCOMPARE(s.conn->PendingAnswers(), size_t(0));

    // A synchronous search of another kind fails although the device answers.
    Answers other;
    TQNetQueryRecordParam k103 = Search(103, other);
    QVERIFY(!TQNetQueryRecord(s.conn, &k103));
    // The failure is told by the return value alone; no end call comes.
    QCOMPARE(other.Ends(), 0);
}

void TestRequests::ptz()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    // 32 distinct bytes, 0x80 to 0x9F, so that a shifted copy is noticed.
    for (uint8_t i = 0; i < 32; ++i)
        cfg.ptzQueryReply.push_back(uint8_t(0x80 + i));
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));

    PTZControlReq req{};
    req.channel = 2;
    req.flag = 77;
    QVERIFY(TQNetPTZControl(s.conn, 52, &req));
    QCOMPARE(req.channel, 2u);
    const auto* b = reinterpret_cast<const uint8_t*>(&req);
    // The answer is written over the request from byte 4 on, behind the channel, and so replaces
    // the flag of 77 too. It fills bytes 4 to 35; byte 36 is the first one that must stay as it
    // was.
    for (int i = 0; i < 32; ++i)
        QCOMPARE(int(b[4 + i]), 0x80 + i);
    QCOMPARE(int(b[36]), 0);

    // A command without an answer reports true at once.
    QVERIFY(TQNetPTZControl(s.conn, 21, &req));
    Json::Value move;
    // The command returned without waiting for the device, so its arrival is awaited in the log.
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(101, 21), 3000, 0, &move));
    QCOMPARE(move["size"].asUInt(), 44u);

    // A refused query leaves the request as it was.
    sim.device(0).faults().setRefusal(101, 5);
    // Channel and flag are set to values other than zero, so that a request cleared on failure
    // would differ from the copy taken before.
    PTZControlReq untouched{};
    untouched.channel = 1;
    untouched.flag = 3;
    const PTZControlReq before = untouched;
    QVERIFY(!TQNetPTZControl(s.conn, 52, &untouched));
    QCOMPARE(memcmp(&before, &untouched, sizeof before), 0);
    QVERIFY(!TQNetPTZControl(s.conn, 52, nullptr));
}

void TestRequests::ptzStateFollowsTheCommands()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    // Each command waits for its log entry, which the device writes once
    // the command took effect.
    auto send = [&](uint32_t command, uint32_t channel, uint32_t second, uint32_t third) {
        // The flag and the first value carry a different meaning from command to command, hence
        // the neutral names second and third.
        PTZControlReq req{};
        req.channel = channel;
        req.flag = second;
        std::memcpy(req.values, &third, sizeof third);
        // Commands 14, 51 and 91 are sent more than once; searching from here finds the entry of
        // this call and not that of an earlier one.
        const size_t from = sim.log().size();
        QVERIFY(TQNetPTZControl(s.conn, command, &req));
        Json::Value entry;
        QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(101, uint16_t(command)), 3000, from, &entry));
        QCOMPARE(entry["fields"]["channel"].asUInt(), channel);
        QCOMPARE(entry["fields"]["flag"].asUInt(), second);
        QCOMPARE(entry["fields"]["third"].asUInt(), third);
    };
    // A reference, so each check below sees the state after the latest command.
    const devsim::PtzState& ptz = sim.device(0).ptz();
    send(1, 2, 0, 30);
    QCOMPARE(ptz.channel(2).action, 1u);
    QCOMPARE(ptz.channel(2).speed, 30u);
    send(14, 2, 0, 60); // focus while moving: the latest action runs
    QCOMPARE(ptz.channel(2).action, 14u);
    // A flag of 1 stops the action. It goes to 0, not back to the movement that action 14 had
    // replaced.
    send(14, 2, 1, 60);
    QCOMPARE(ptz.channel(2).action, 0u);
    send(21, 2, 0, 50);
    QVERIFY(ptz.channel(2).autoScan);
    send(51, 2, 0, 1);
    QVERIFY(ptz.channel(2).cruise);
    QCOMPARE(ptz.channel(2).cruiseWord, 1u);
    // Ends the cruise, while the auto scan started before goes on; the description at the end
    // still names it.
    send(51, 2, 1, 1);
    QVERIFY(!ptz.channel(2).cruise);
    // For 91 to 93 the flag is the number of the preset. 5 and 255 are stored, 0 is not taken, 92
    // removes 5 and 93 goes to 255, which leaves 255 as the only preset and the last one called.
    send(91, 2, 5, 0);
    send(91, 2, 255, 0);
    send(91, 2, 0, 0); // no such preset
    send(92, 2, 5, 0);
    send(93, 2, 255, 0);
    QCOMPARE(ptz.channel(2).presets, (std::set<uint32_t>{255}));
    QCOMPARE(ptz.channel(2).lastCalled, 255u);
    // The state is kept per channel: commands for channel 2 leave channel 1 alone.
    QVERIFY(ptz.channel(1).presets.empty());
    QVERIFY(sim.device(0).ptz().describe().find("ptz channel 2: auto scan presets 255, at 255") != std::string::npos);
}

// The device announces one length and sends another number of bytes. Only a picture that arrives
// in full, with a length above zero and within the cap, counts as taken; the last row announces 64
// MiB.
void TestRequests::capture_data()
{
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("ok");
    QTest::newRow("picture over several chunks") << 200000 << 200000 << true;
    QTest::newRow("device closes early") << 200000 << 150000 << false;
    QTest::newRow("length of 0") << 0 << 0 << false;
    QTest::newRow("length beyond the cap") << (64 << 20) << 1000 << false;
}

void TestRequests::capture()
{
    QFETCH(int, announced);
    QFETCH(int, sent);
    QFETCH(bool, ok);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    Bytes picture(static_cast<size_t>(sent), 0);
    // The product repeats every 256 bytes; the quotient breaks that. Byte 0 is 0, byte 256 would
    // be 0 again but becomes 1, so a lost or doubled chunk does not go unnoticed.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(i * 7 + i / 251);
    sim.device(0).setConnectionHandler(
        306, [=](devsim::SimDevice&, devsim::Connection& c, const devsim::Message& m) {
            Bytes body(20, 0);
            // The first word of the reply is the length the client has to expect, whether or not
            // that many bytes follow.
            tqtest::PutU32(body, 0, uint32_t(announced));
            c.send(devsim::MakeReply(m, 0, body, m.head.scrambled()));
            c.sendBytes(picture);
        });

    // A path that fills its whole field, with no terminating NUL.
    QTemporaryDir dir;
    std::string path;
    path = dir.path().toStdString();
    // Each "/." names the same directory again, so the path grows without leading elsewhere. A
    // directory of 21 characters grows to 251, one "/" makes it 252, and the 8 of "/pic.jpg" bring
    // it to exactly 260.
    while (path.size() + 2 <= 260 - 8)
        path += "/.";
    while (path.size() < 260 - 8)
        path += "/";
    path += "/pic.jpg";
    QCOMPARE(path.size(), size_t(260));
    TQNetDevCaptureParam p{};
    p.channel = 3;
    // Copies all 260 characters and no terminator, so the end of the field has to serve as the end
    // of the path.
    memcpy(p.path, path.data(), 260);
    memset(p.request, 0x42, sizeof p.request);
    QCOMPARE(TQNetCapture(s.conn, &p), ok);

    Json::Value req;
    // Checked in the failing rows too: the request goes out in each of them, and only the device's
    // answer makes the difference.
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(306), 3000, 0, &req));
    QCOMPARE(req["size"].asUInt(), 20u);
    const std::string file = dir.path().toStdString() + "/pic.jpg";
    FILE* f = fopen(file.c_str(), "rb");
    if (!ok) {
        // A failed snapshot leaves no file behind, not even the 150000 bytes that did arrive.
        QVERIFY(!f);
        return;
    }
    QVERIFY(f);
    // One byte more than the picture, so that a file that is too long gives a different size
    // instead of being cut to fit.
    Bytes got(picture.size() + 1);
    const size_t n = fread(got.data(), 1, got.size(), f);
    fclose(f);
    got.resize(n);
    QCOMPARE(got, picture);
}

// No handler is set for 306 here, so the simulator makes the picture itself and logs the fields of
// the request.
void TestRequests::captureFromSimulator()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("ch2.png").toLocal8Bit();
    TQNetDevCaptureParam p{};
    p.channel = 2;
    memcpy(p.path, path.constData(), size_t(path.size()));
    QVERIFY(TQNetCapture(s.conn, &p));
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(306), 3000, 0, &req));
    // The snapshot runs on its own connection and shows by the key from the login which session it
    // belongs to.
    QCOMPARE(req["fields"]["userKey"].asUInt(), sim.device(0).lastUserKey());
    QCOMPARE(req["fields"]["channel"].asUInt(), 2u);
    const QImage picture(dir.filePath("ch2.png"), "PNG");
    QCOMPARE(picture.size(), QSize(352, 288));

    // A channel the device does not have gets no picture.
    p.channel = 9;
    QVERIFY(!TQNetCapture(s.conn, &p));
}

void TestRequests::captureThatStallsEndsAtTheReceiveTimeOut_data()
{
    QTest::addColumn<int>("answerMs");    // when the answer comes; -1: only late
    QTest::addColumn<int>("firstPartMs"); // when the picture's first bytes come; -1: only late
    QTest::newRow("never answered") << -1 << -1;
    QTest::newRow("answered, the picture never comes") << 0 << -1;
    // This row tells one time-out for the whole snapshot from one that starts over with each
    // receive. Starting over at 5 s, it would last until 20 s, and the rest sent at 18 s would
    // complete the picture.
    QTest::newRow("the picture's first bytes come late, the rest never") << 0 << 5000;
}

// The device stalls somewhere in a snapshot and sends what is missing only
// well after the receive time-out. A snapshot that ended at its time-out
// has hung up by then and has no picture; one that waited longer gets the
// whole picture.
void TestRequests::captureThatStallsEndsAtTheReceiveTimeOut()
{
    QFETCH(int, answerMs);
    QFETCH(int, firstPartMs);
    // The time-out of 15 s and a margin of 3 s, counted from the request.
    constexpr int LateMs = 15000 + 3000;
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    const Bytes picture(1000, 0x5a);
    sim.device(0).setConnectionHandler(
        306, [=](devsim::SimDevice& d, devsim::Connection& c, const devsim::Message& m) {
            using Clock = std::chrono::steady_clock;
            // Taken once: all waits below count from the request, not from the step before.
            const Clock::time_point start = Clock::now();
            // Waits until ms after the request; false when the client hung up
            // (or the device stops) before.
            auto until = [&](int ms) {
                // Reading takes the place of sleeping, because it notices when the client hangs up
                // or the device is told to stop. A message that comes in is dropped and the
                // remaining time worked out again, so it does not shorten the wait.
                for (;;) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          start + std::chrono::milliseconds(ms) - Clock::now())
                                          .count();
                    // A wait of 0 ms ends here at once, without a read.
                    if (left <= 0)
                        return true;
                    devsim::Message ignored;
                    const auto r = c.read(ignored, int(left), d.wakeFd());
                    if (r != devsim::Connection::ReadResult::Timeout && r != devsim::Connection::ReadResult::Message)
                        return false;
                }
            };
            Bytes answer(20, 0);
            tqtest::PutU32(answer, 0, uint32_t(picture.size()));
            const devsim::Message reply = devsim::MakeReply(m, 0, answer, m.head.scrambled());
            size_t sent = 0;
            if (answerMs >= 0 && until(answerMs))
                c.send(reply);
            if (firstPartMs >= 0 && until(firstPartMs)) {
                c.sendBytes(Bytes(picture.begin(), picture.begin() + 100));
                sent = 100;
            }
            // The way a snapshot that kept to its time-out goes: the client has hung up, and
            // nothing more is sent.
            if (!until(LateMs))
                return;
            if (answerMs < 0)
                c.send(reply);
            // Sends all 1000 bytes, or the 900 still missing after the first part. A client still
            // waiting gets a complete picture, so its call succeeds and the test fails.
            c.sendBytes(Bytes(picture.begin() + long(sent), picture.end()));
        });
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("late.png").toLocal8Bit();
    TQNetDevCaptureParam p{};
    p.channel = 2;
    memcpy(p.path, path.constData(), size_t(path.size()));
    QVERIFY2(!TQNetCapture(s.conn, &p), "the snapshot waited past the receive time-out");
    // The 100 bytes of the last row must not be left as a file either.
    QVERIFY(!QFile::exists(dir.filePath("late.png")));
}

// Three side requests, each with a handler of its own in the device: a log query, an export whose
// answer is empty, and an import that takes two messages on one connection.
void TestRequests::logExportImport()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(StartSim(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    const uint32_t key = sim.device(0).lastUserKey();
    Bytes logBody, importFirst;
    devsim::MessageHeader importHead{}, secondHead{};
    size_t secondSize = 0;
    // Guards what the handlers store for the test to compare.
    std::mutex m;
    sim.device(0).setConnectionHandler(328, [&](devsim::SimDevice&, devsim::Connection& c, const devsim::Message& r) {
        {
            std::lock_guard<std::mutex> lock(m);
            logBody = r.body;
        }
        // Sent only after the body is stored, so the body is there once the query has returned.
        c.send(devsim::MakeReply(r, 0, {'l', 'o', 'g'}, false));
    });
    sim.device(0).setConnectionHandler(348, [&](devsim::SimDevice&, devsim::Connection& c, const devsim::Message& r) {
        c.send(devsim::MakeReply(r, 0, {}, false));
    });
    sim.device(0).setConnectionHandler(353, [&](devsim::SimDevice& d, devsim::Connection& c, const devsim::Message& r) {
        c.send(devsim::MakeReply(r, 0, {}, false));
        devsim::Message second;
        // The import sends its data only after the first reply. If no second message comes within
        // 5 s, nothing is stored and the size compared below stays 0.
        if (c.read(second, 5000, d.wakeFd()) != devsim::Connection::ReadResult::Message)
            return;
        {
            std::lock_guard<std::mutex> lock(m);
            importHead = r.head;
            secondHead = second.head;
            secondSize = second.body.size();
        }
        c.send(devsim::MakeReply(second, 0, {}, false));
    });

    struct Got {
        static bool OnData(void* data, uint32_t len, void* user)
        {
            auto* g = static_cast<Bytes*>(user);
            g->assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + len);
            // Adds a mark for whether data was null: "log" arrives as l, o, g, 1, and a null
            // pointer with length 0 as a single 0.
            g->push_back(data ? 1 : 0);
            return true;
        }
    };
    Bytes logGot;
    Bytes query(24, 0x24);
    TQNetQueryLogParam lq{query.data(), &logGot, &Got::OnData};
    QVERIFY(TQNetQueryLog(s.conn, &lq));
    QCOMPARE(logGot, (Bytes{'l', 'o', 'g', 1}));
    {
        std::lock_guard<std::mutex> lock(m);
        // 8 bytes in front, which begin with the user key, and then the 24 of the query unchanged.
        QCOMPARE(logBody.size(), size_t(32));
        QCOMPARE(tqtest::GetU32(logBody.data()), key);
        QCOMPARE(Bytes(logBody.begin() + 8, logBody.end()), query);
    }

    // Filled beforehand, so that a callback that was never called cannot pass for an empty answer.
    Bytes exportGot = {9};
    TQNetExportBackupParam ep{&exportGot, &Got::OnData};
    QVERIFY(TQNetExportBackup(s.conn, &ep));
    QCOMPARE(exportGot, Bytes{0}); // an empty body comes as null
    TQNetExportBackupParam noCallback{&exportGot, nullptr};
    QVERIFY(!TQNetExportBackup(s.conn, &noCallback));

    auto backup = std::make_unique<RemoteBackupResp_t>();
    memset(backup.get(), 0x5B, sizeof *backup);
    QVERIFY(TQNetRemoteParamImport(s.conn, backup.get()));
    std::lock_guard<std::mutex> lock(m);
    // Both messages of the import carry the same sequence number and type.
    QCOMPARE(secondHead.seq, importHead.seq);
    QCOMPARE(secondHead.type, uint16_t(353));
    QCOMPARE(secondSize, size_t(40980));
}

// Push mode needs no login: the call opens a connection of its own, delivers one block and reports
// the outcome as a status.
void TestRequests::push()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    // Accepts only a body of 5 bytes and refuses others with status 1, so the length alone decides
    // which outcome the test gets.
    sim.device(0).setConnectionHandler(335, [](devsim::SimDevice&, devsim::Connection& c, const devsim::Message& r) {
        c.send(devsim::MakeReply(r, r.body.size() == 5 ? 0 : 1, {}, false));
    });
    StatusRecorder rec;
    char host[] = "127.0.0.1";
    Bytes data = {1, 2, 3, 4, 5};
    TQNetPushParam p{};
    p.host = host;
    p.port = sim.device(0).port();
    p.userParam = &rec;
    p.statusCallback = &StatusRecorder::OnStatus;
    p.data = data.data();
    p.length = uint32_t(data.size());
    DevConnection* conn = TQNetStartSendPushParam(&p);
    QVERIFY(conn);
    QVERIFY(rec.WaitFor(TQNetMsgPushAccepted, 5000));
    // Delivered once: no reconnect follows.
    QVERIFY(!rec.WaitFor(TQNetMsgConnectStart, 1500, 2));
    // Takes the address of the pointer and sets it to null.
    TQNetStopSendPushParam(&conn);
    QVERIFY(!conn);
    // Counted after the stop: the block went out once, during the 1.5 s of waiting as well.
    QCOMPARE(sim.log().count(devsim::RequestLog::ofType(335)), size_t(1));

    // A refusal reports 124.
    StatusRecorder refused;
    p.userParam = &refused;
    // The same data with a length of 3, which the handler above refuses.
    p.length = 3;
    conn = TQNetStartSendPushParam(&p);
    QVERIFY(refused.WaitFor(TQNetMsgSendP2PInfoFailed, 5000));
    TQNetStopSendPushParam(&conn);
    // Without data nothing is started, and the call returns null instead of reporting a status
    // later.
    p.length = 0;
    QVERIFY(!TQNetStartSendPushParam(&p));
}

QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
