// Parameter exchange: request bodies byte for byte, the reply layout and
// size adjustment table, and the queries and writes against the simulator.
#include "DevSim.h"
#include "FrameWriter.h"
#include "ParamData.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <thread>

#include <functional>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// A self-sized record: `size` bytes of `fill`, the first four then overwritten with the size
// itself. `size` must be at least 4 to hold that word.
Bytes Record(uint32_t size, uint8_t fill)
{
    Bytes r(size, fill);
    tqtest::PutU32(r, 0, size);
    return r;
}

void Append(Bytes& b, uint32_t v)
{
    // The old end is noted before growing, since the word is written by offset into the four new
    // bytes.
    const size_t at = b.size();
    b.resize(at + 4);
    tqtest::PutU32(b, at, v);
}

void Append(Bytes& b, const Bytes& x)
{
    b.insert(b.end(), x.begin(), x.end());
}

// [N][block][L][(W, item) ...]; listExtra grows L beyond the elements.
Bytes Reply(const Bytes& block, const std::vector<Bytes>& items, uint32_t stride, int listExtra = 0)
{
    Bytes body;
    // Placeholder for N. It can only be filled in at the end, once the list and any extra bytes
    // are in place.
    Append(body, 0);
    Append(body, block);
    if (!items.empty()) {
        Bytes list;
        for (const Bytes& it : items) {
            // A stride of 0 gives each item its own size as W. With a stride of 40, a 36-byte item
            // takes 4 + 40 = 44 bytes, the last four being 0xEE padding. A stride below the item
            // size would be written as is and the item left uncut.
            Append(list, stride ? stride : uint32_t(it.size()));
            Bytes padded = it;
            if (stride > it.size())
                padded.resize(stride, 0xEE);
            Append(list, padded);
        }
        // A positive listExtra raises L and also adds that many zero bytes to the body, so N still
        // matches. Three 36-byte items at stride 40 with listExtra 2 give L = 3 * 44 + 2 = 134.
        Append(body, uint32_t(int(list.size()) + listExtra));
        Append(body, list);
        body.resize(body.size() + size_t(std::max(listExtra, 0)), 0);
    }
    // N leaves out its own four bytes.
    tqtest::PutU32(body, 0, uint32_t(body.size() - 4));
    return body;
}

// Collects what the parser delivers. The callbacks get a bare pointer and no length, so `size` and
// `itemSize` must be set before the call to the same sizes the parser or query is given; they
// decide how many bytes are copied. Records are copied at once, so nothing depends on the parser's
// buffer after the callback returns.
struct Collected {
    uint32_t size = 0;
    std::vector<Bytes> blocks, items;
    static void OnBlock(void* data, void* user)
    {
        auto* c = static_cast<Collected*>(user);
        c->blocks.emplace_back(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + c->size);
    }
    uint32_t itemSize = 0;
    static void OnItem(void* data, void* user)
    {
        auto* c = static_cast<Collected*>(user);
        c->items.emplace_back(static_cast<uint8_t*>(data),
                              static_cast<uint8_t*>(data) + c->itemSize);
    }
};

// A delivered record: its size word, then the device's bytes up to the
// shorter size, then zeros.
bool Adjusted(const Bytes& got, const Bytes& device, uint32_t callerSize, uint32_t sizeWord)
{
    // The size word is compared apart from the length because the two can differ: for type 524, a
    // 20-byte block delivered into 32 bytes still says 20.
    if (got.size() != callerSize || tqtest::GetU32(got.data()) != sizeWord)
        return false;
    for (size_t i = 4; i < callerSize; ++i)
        if (got[i] != (i < device.size() ? device[i] : 0))
            return false;
    return true;
}

// One body and what parsing it must give. `c` and `c2` are the caller's block and item sizes, and
// a `c2` of 0 makes parse() pass no item callback. `blocks` and `items` count callbacks even where
// `ok` is false, because records delivered ahead of a fault are not taken back.
struct ParseCase {
    const char* name;
    Bytes body;
    uint32_t paramType, c, c2;
    bool ok;
    int blocks, items;
    uint32_t blockSizeWord; // 0: not checked
};

std::vector<ParseCase> ParseCases()
{
    const Bytes b20 = Record(20, 0x11), b48 = Record(48, 0x22), b32 = Record(32, 0x33);
    const std::vector<Bytes> three36 = {Record(36, 0x41), Record(36, 0x42), Record(36, 0x43)};
    // The body is 36 bytes, so N should be 32; writing 36 counts the N word as well.
    Bytes badN = Reply(b32, {}, 0);
    tqtest::PutU32(badN, 0, uint32_t(badN.size()));
    Bytes outside = Reply(b32, three36, 40);
    // The last element claims 44 bytes where the list has 40 left.
    tqtest::PutU32(outside, 4 + 32 + 4 + 2 * 44, 44);
    // The item's own size word is raised along with its stride. Otherwise only the stride would be
    // off; this way stride and item agree at 44, and the fault lies solely in overrunning the
    // list. The first two items are still delivered.
    tqtest::PutU32(outside, 4 + 32 + 4 + 2 * 44 + 4, 44);
    Bytes bigItem = Reply(b32, three36, 36);
    tqtest::PutU32(bigItem, 4 + 32 + 4, 30); // stride smaller than its item
    // In the row with two extra list bytes, all three items arrive before the leftover, too short
    // for another W, fails the parse. The last row uses the same body without an item callback and
    // succeeds, because the list is then not looked at.
    return {
        {"shorter block zero-extended", Reply(b20, {}, 0), 1, 32, 0, true, 1, 0, 32},
        {"shorter block of type 524 keeps its size", Reply(b20, {}, 0), 524, 32, 0, true, 1, 0, 20},
        {"longer block cut to the caller's size", Reply(b48, {}, 0), 1, 32, 0, true, 1, 0, 32},
        {"items of 36 at stride 40", Reply(b32, three36, 40), 1, 32, 36, true, 1, 3, 32},
        {"items zero-extended to the caller's size", Reply(b32, three36, 36), 1, 32, 52, true, 1, 3, 32},
        {"list ending two bytes early fails", Reply(b32, three36, 40, 2), 1, 32, 36, false, 1, 3, 32},
        {"total not matching the body fails", badN, 1, 32, 0, false, 0, 0, 0},
        {"item reaching outside its list fails", outside, 1, 32, 36, false, 1, 2, 32},
        {"stride smaller than its item fails", bigItem, 1, 32, 36, false, 1, 0, 32},
        {"caller size beyond a message refused", Reply(b32, {}, 0), 1, tqnet::kMaxParamRecord, 0, false, 0, 0, 0},
        {"caller record of 19552 bytes zero-extended", Reply(b32, {}, 0), 1, 19552, 0, true, 1, 0, 19552},
        {"list not read without a list callback", Reply(b32, three36, 40, 2), 1, 32, 0, true, 1, 0, 32},
    };
}

// Brings up the simulator with one device and logs the session in. The order matters: the port is
// read only after start() has succeeded, and returning after the login message lets a test send
// requests straight away. `cfg` is taken by value, so the caller's copy stays usable.
bool StartSim(devsim::DevSim& sim, devsim::DeviceConfig cfg, TestSession& s)
{
    sim.addDevice(std::move(cfg));
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", false)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

} // namespace

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// supply rows for the test of the same name.
class TestParams : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so all of them start from the
    // same setting.
    void init() { TQNetSetEncription(0); }

    void makeReqData();
    void parse_data();
    void parse();
    void parseTemporary();
    void queryAndSet_atSimulator();
    void refusedQuery_callsNothing();
    void requestOutcome_saysWhy_data();
    void requestOutcome_saysWhy();
    void exCapacity_smallerThanItems();
    void temporaryAndControl_atSimulator();
};

// Checks the request layout against bodies put together by hand. The list goes in as self-sized
// records back to back plus a count, and comes out with a W word before each record.
void TestParams::makeReqData()
{
    // A 12-byte block and three 8-byte items: 56 bytes.
    Bytes block = Record(12, 0xB0);
    Bytes list;
    for (uint8_t i = 0; i < 3; ++i)
        Append(list, Record(8, uint8_t(0xC0 + i)));
    uint32_t size = 0;
    // The returned array belongs to the caller and is released with delete[], hence the array form
    // of unique_ptr. `size` receives the whole length, N word included.
    std::unique_ptr<uint8_t[]> body(tqnet::MakeReqData(block.data(), list.data(), 3, size));
    QVERIFY(body);
    Bytes want;
    // 12 for the block, 4 for the list length and 36 for the list, which is three times 4 + 8.
    Append(want, 52);
    Append(want, block);
    Append(want, 36);
    for (uint8_t i = 0; i < 3; ++i) {
        Append(want, 8);
        Append(want, Record(8, uint8_t(0xC0 + i)));
    }
    QCOMPARE(Bytes(body.get(), body.get() + size), want);

    // Only a list: a 4-byte block holding 4.
    body.reset(tqnet::MakeReqData(nullptr, list.data(), 1, size));
    Bytes only;
    Append(only, 4 + 4 + 12);
    Append(only, 4);
    Append(only, 12);
    Append(only, 8);
    Append(only, Record(8, 0xC0));
    QCOMPARE(Bytes(body.get(), body.get() + size), only);

    // Neither, and a block too large, give no body.
    QVERIFY(!tqnet::MakeReqData(nullptr, nullptr, 0, size));
    // `size` still held 24 from the body before, so this shows that a failed call resets it.
    QCOMPARE(size, 0u);
    // A block of exactly kMaxParamRecord bytes is already refused, so the limit is not itself a
    // usable size.
    Bytes huge = Record(tqnet::kMaxParamRecord, 0);
    QVERIFY(!tqnet::MakeReqData(huge.data(), nullptr, 0, size));
    // A certificate record well past 4 KiB goes whole.
    Bytes big = Record(19552, 0x5A);
    body.reset(tqnet::MakeReqData(big.data(), nullptr, 0, size));
    QVERIFY(body);
    // With no list there is no list length word either: just N and the block.
    QCOMPARE(size, 4u + 19552u);
    QVERIFY(std::equal(big.begin(), big.end(), body.get() + 4));
}

void TestParams::parse_data()
{
    // Rows carry only an index into ParseCases(), so ParseCase need not be a type Qt Test can
    // store. parse() builds the table again and picks its row, which relies on the order being the
    // same each time.
    QTest::addColumn<int>("row");
    const auto cases = ParseCases();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void TestParams::parse()
{
    QFETCH(int, row);
    ParseCase pc = ParseCases()[size_t(row)];
    // Expected values are read from this copy, so they hold even if parsing alters the body it was
    // handed.
    const Bytes original = pc.body;
    Collected c;
    c.size = pc.c;
    c.itemSize = pc.c2;
    const bool ok = tqnet::ParseRspData(pc.body.data(), uint32_t(pc.body.size()), nullptr, pc.c,
                                        &Collected::OnBlock, pc.c2,
                                        pc.c2 ? &Collected::OnItem : nullptr, &c, pc.paramType);
    // The counts are compared before any record is indexed, because a failing QCOMPARE returns
    // from the function.
    QCOMPARE(ok, pc.ok);
    QCOMPARE(int(c.blocks.size()), pc.blocks);
    QCOMPARE(int(c.items.size()), pc.items);
    if (pc.blocks) {
        // The block starts right after N and its first word is the device's own size for it, which
        // may be below or above the caller's.
        const uint32_t d = tqtest::GetU32(original.data() + 4);
        const Bytes device(original.begin() + 4, original.begin() + 4 + d);
        QVERIFY(Adjusted(c.blocks[0], device, pc.c, pc.blockSizeWord));
    }
    // Each item as the device sent it, at the caller's size.
    size_t at = 4 + tqtest::GetU32(original.data() + 4) + 4;
    for (const Bytes& item : c.items) {
        // `at` stands on the W word of the current element. For a 32-byte block it starts at 4 +
        // 32 + 4 = 40 and, at stride 40, moves on to 84 and 128. Stepping by W and not by the item
        // size skips the padding.
        const uint32_t w = tqtest::GetU32(original.data() + at);
        const uint32_t i = tqtest::GetU32(original.data() + at + 4);
        const Bytes device(original.begin() + long(at + 4), original.begin() + long(at + 4 + i));
        QVERIFY(Adjusted(item, device, pc.c2, pc.c2));
        at += 4 + w;
    }
}

void TestParams::parseTemporary()
{
    // Raw form: the first min(C, size) bytes.
    Bytes raw(60);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(i + 1);
    // Filled with 0xFF, which the values 1 to 60 in `raw` never reach, so an untouched byte can be
    // told from a copied one.
    Bytes out(100, 0xFF);
    QVERIFY(tqnet::ParseRspDataEx(raw.data(), uint32_t(raw.size()), out.data(), 100, nullptr, nullptr));
    QCOMPARE(Bytes(out.begin(), out.begin() + 60), raw);
    // Bytes past the end of the reply are left alone here, not zeroed as they are for sized
    // records.
    QCOMPARE(out[60], uint8_t(0xFF));
    QVERIFY(tqnet::ParseRspDataEx(nullptr, 0, nullptr, 0, nullptr, nullptr));
    // A caller buffer of size 0 takes nothing, however long the reply.
    Bytes none(8, 0xFF);
    QVERIFY(!tqnet::ParseRspDataEx(raw.data(), uint32_t(raw.size()), none.data(), 0, nullptr, nullptr));
    QCOMPARE(none, Bytes(8, 0xFF));

    // Structured form without an output: self-sized records from the start.
    Bytes recs;
    Append(recs, Record(16, 0x61));
    Append(recs, Record(16, 0x62));
    Collected c;
    c.itemSize = 24;
    // With no output buffer the body is read as records with no N, L or W words. Each 16-byte
    // record is delivered at 24 bytes, the last eight zero and its size word raised to 24.
    QVERIFY(tqnet::ParseRspDataEx(recs.data(), uint32_t(recs.size()), nullptr, 0, nullptr, 24,
                                  &Collected::OnItem, &c));
    QCOMPARE(int(c.items.size()), 2);
    QVERIFY(Adjusted(c.items[1], Record(16, 0x62), 24, 24));
    // Records whose size does not divide the body fail.
    recs.push_back(0);
    QVERIFY(!tqnet::ParseRspDataEx(recs.data(), uint32_t(recs.size()), nullptr, 0, nullptr, 24,
                                   &Collected::OnItem, &c));
}

void TestParams::queryAndSet_atSimulator()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    devsim::ParamSeed seed;
    seed.paramType = 300;
    seed.block = Record(20, 0x5A);
    seed.items = {Record(36, 1), Record(36, 2), Record(36, 3)};
    cfg.params.push_back(seed);
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));
    // The device now sends its 36-byte items at stride 40, so the query has to skip padding
    // between them.
    sim.device(0).params().setStridePadding(4);

    Collected c;
    c.size = 32;
    c.itemSize = 36;
    Bytes request = Record(8, 0);
    TQNetQueryParamParam q{};
    q.paramType = 300;
    q.request = request.data();
    q.paramSize = 32;
    q.paramCallback = &Collected::OnBlock;
    q.itemSize = 36;
    q.itemCallback = &Collected::OnItem;
    q.userParam = &c;
    // The callbacks run before the call returns, so `c` can be checked straight after it.
    QVERIFY(TQNetQueryParam(s.conn, &q));
    QCOMPARE(int(c.blocks.size()), 1);
    QVERIFY(Adjusted(c.blocks[0], seed.block, 32, 32));
    QCOMPARE(int(c.items.size()), 3);
    QVERIFY(Adjusted(c.items[2], seed.items[2], 36, 36));
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(211, 300), 1000, 0, &req));
    // The 8-byte request record goes out behind its N word: 4 + 8 = 12.
    QCOMPARE(req["size"].asUInt(), 12u);

    // A write of block and list; the device stores what it received.
    Bytes block = Record(20, 0x77); // the device's block size: it refuses others
    Bytes list;
    Append(list, Record(36, 9));
    Append(list, Record(36, 8));
    TQNetSetParamParam w{};
    w.paramType = 300;
    w.param = block.data();
    w.list = list.data();
    w.listCount = 2;
    QVERIFY(TQNetSetParam(s.conn, &w));
    const auto writes = sim.device(0).params().writes();
    QCOMPARE(int(writes.size()), 1);
    QCOMPARE(writes[0].block, block);
    QCOMPARE(int(writes[0].items.size()), 2);
    QCOMPARE(writes[0].items[1], Record(36, 8));

    // The default records are the device's factory ones.
    Collected d;
    // The collector's size has to follow paramSize down to 20, or OnBlock would copy more than was
    // asked for. Without an item callback the list is ignored.
    d.size = 20;
    q.paramSize = 20;
    q.itemCallback = nullptr;
    q.userParam = &d;
    QVERIFY(TQNetQueryDefaultParam(s.conn, &q, 217));
    // The write above sent 0x77 bytes, yet the default query must still give the seeded 0x5A
    // block.
    QCOMPARE(d.blocks[0], seed.block);
}

void TestParams::refusedQuery_callsNothing()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    // Both the query and the write are refused, so the two failing calls below each get an answer
    // from the device.
    cfg.faults.refuse[211] = 1;
    cfg.faults.refuse[216] = 1;
    devsim::ParamSeed seed;
    seed.paramType = 300;
    cfg.params.push_back(seed);
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));
    Collected c;
    c.size = 32;
    TQNetQueryParamParam q{};
    q.paramType = 300;
    q.paramSize = 32;
    q.paramCallback = &Collected::OnBlock;
    q.userParam = &c;
    QVERIFY(!TQNetQueryParam(s.conn, &q));
    QVERIFY(c.blocks.empty());
    Bytes block = Record(8, 1);
    TQNetSetParamParam w{};
    w.paramType = 300;
    w.param = block.data();
    QVERIFY(!TQNetSetParam(s.conn, &w));
    QVERIFY(!TQNetQueryParam(nullptr, &q));
    QVERIFY(!TQNetQueryParam(s.conn, nullptr));
}

// `device` names the behaviour the test sets up, `write` picks the set call over the query. A
// refusal counts as answered and carries the device's flag; the other failures have no answer, so
// their flag is 0.
void TestParams::requestOutcome_saysWhy_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("write");
    QTest::addColumn<uint32_t>("outcome");
    QTest::addColumn<uint32_t>("ack");
    QTest::newRow("read answered") << "answers" << false << uint32_t(TQNetRequestAnswered) << 0u;
    QTest::newRow("read refused") << "refuses 7" << false << uint32_t(TQNetRequestAnswered) << 7u;
    QTest::newRow("write refused") << "refuses 7" << true << uint32_t(TQNetRequestAnswered) << 7u;
    QTest::newRow("read unanswered") << "silent" << false << uint32_t(TQNetRequestTimedOut) << 0u;
    QTest::newRow("write unanswered") << "silent" << true << uint32_t(TQNetRequestTimedOut) << 0u;
    QTest::newRow("session ends while waiting") << "drops while waiting" << false << uint32_t(TQNetRequestLost)
                                                << 0u;
    QTest::newRow("session already ended") << "dropped" << true << uint32_t(TQNetRequestNotSent) << 0u;
}

// A caller whose request failed learns why on its own thread, once.
void TestParams::requestOutcome_saysWhy()
{
    QFETCH(QString, device);
    QFETCH(bool, write);
    QFETCH(uint32_t, outcome);
    QFETCH(uint32_t, ack);
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    if (device == "refuses 7") {
        cfg.faults.refuse[211] = 7;
        cfg.faults.refuse[216] = 7;
    }
    devsim::ParamSeed seed;
    seed.paramType = 300;
    seed.block = Record(20, 0x5A);
    cfg.params.push_back(seed);
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));
    // Silence is switched on only after StartSim, since the login itself needs answers.
    if (device == "silent" || device == "drops while waiting")
        sim.device(0).faults().setSilent(true);
    if (device == "dropped") {
        sim.device(0).dropConnections();
        // Waiting for the close message makes sure the client already knows the session is gone.
        // Without it the request might still be sent, and the outcome would not be the expected
        // NotSent.
        QVERIFY(s.rec.WaitFor(TQNetMsgConnectClosed, 5000));
    }
    // What an earlier request of this thread left goes first.
    TQNetTakeLastRequest();

    Collected c;
    c.size = 20;
    Bytes block = Record(20, 0x77);
    TQNetQueryParamParam q{};
    q.paramType = 300;
    q.paramSize = 20;
    q.paramCallback = &Collected::OnBlock;
    q.userParam = &c;
    q.timeoutMs = 1500;
    TQNetSetParamParam w{};
    w.paramType = 300;
    w.param = block.data();
    w.timeoutMs = 1500;
    if (device == "drops while waiting") {
        // The timeout is set far above the 15 s limit checked below, so a return within that limit
        // must come from the dropped connection and not from the timeout.
        q.timeoutMs = 20000;
        // The query blocks this thread, so the connection has to be dropped from another one, 300
        // ms later to let the wait begin.
        std::thread dropper([&] {
            QThread::msleep(300);
            sim.device(0).dropConnections();
        });
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!TQNetQueryParam(s.conn, &q));
        dropper.join();
        QVERIFY2(waited.elapsed() < 15000, "the ended session did not end the wait");
    } else {
        const bool ok = write ? TQNetSetParam(s.conn, &w) : TQNetQueryParam(s.conn, &q);
        // Success needs both an answer and a flag of 0; a refusal with 7 is answered but still
        // returns false.
        QCOMPARE(ok, outcome == TQNetRequestAnswered && ack == 0);
    }
    const TQNetRequestResult r = TQNetTakeLastRequest();
    QCOMPARE(r.outcome, outcome);
    QCOMPARE(r.ackFlag, ack);
    // Read once: a second reading finds nothing.
    QCOMPARE(TQNetTakeLastRequest().outcome, uint32_t(TQNetRequestNone));
    // Another thread's requests are not this thread's.
    uint32_t other = 99;
    // `other` starts at 99, so the check passes only if the new thread really stored a result. The
    // join comes before `other` is read.
    std::thread([&] { other = TQNetTakeLastRequest().outcome; }).join();
    QCOMPARE(other, uint32_t(TQNetRequestNone));
}

void TestParams::exCapacity_smallerThanItems()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    devsim::ParamSeed seed;
    seed.paramType = 301;
    seed.block = Record(16, 0x10);
    for (uint8_t i = 0; i < 6; ++i)
        seed.items.push_back(Record(12, uint8_t(0x20 + i)));
    cfg.params.push_back(seed);
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));

    Bytes param(16, 0);
    // Four slots of 12 bytes plus one more make 60. The query is told of four only, so bytes 48 to
    // 59 must keep their 0xAA.
    std::vector<uint8_t> items(4 * 12 + 12, 0xAA); // one slot of guard behind the capacity
    TQNetQueryParamParamEx q{};
    q.paramType = 301;
    q.param = param.data();
    q.paramSize = 16;
    q.items = items.data();
    q.itemSize = 12;
    q.itemCapacity = 4;
    // The device holds six items for a capacity of four. That is no failure: the first four are
    // delivered and the rest dropped.
    QVERIFY(TQNetQueryParamEx(s.conn, &q));
    QCOMPARE(param, seed.block);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Bytes(items.begin() + i * 12, items.begin() + i * 12 + 12), seed.items[size_t(i)]);
    QCOMPARE(Bytes(items.begin() + 48, items.end()), Bytes(12, 0xAA));
}

void TestParams::temporaryAndControl_atSimulator()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    Bytes sixty(60);
    for (size_t i = 0; i < 60; ++i)
        sixty[i] = uint8_t(200 - i);
    // Canned replies by message type. 5100 is asked for with subtype 3, while 5101 serves both the
    // control request and the later raw write with subtype 9. The entry with 7 is the one whose
    // call must fail.
    cfg.replies.push_back({5100, 3, {{0, sixty, 0}}});
    cfg.replies.push_back({5101, -1, {{0, sixty, 0}}});
    cfg.replies.push_back({5102, -1, {{7, sixty, 0}}});
    TestSession s;
    QVERIFY(StartSim(sim, cfg, s));

    Bytes out(100, 0);
    TQNetQueryTemporaryParamParam t{};
    t.msgType = 5100;
    t.msgSubType = 3;
    t.output = out.data();
    t.paramSize = 100;
    QVERIFY(TQNetQueryTemporaryParam(s.conn, &t));
    QCOMPARE(Bytes(out.begin(), out.begin() + 60), sixty);
    QCOMPARE(out[60], uint8_t(0));

    Bytes reply(16, 0);
    Bytes request = {1, 2, 3};
    TQNetReqParam r{};
    r.msgType = 5101;
    r.request = request.data();
    r.requestSize = 3;
    r.reply = reply.data();
    r.replyCapacity = 16;
    QVERIFY(TQNetReqControl(s.conn, &r));
    // A 60-byte reply is cut to the 16 bytes of capacity and the call still succeeds.
    QCOMPARE(reply, Bytes(sixty.begin(), sixty.begin() + 16));
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(5101), 1000, 0, &req));
    // The three request bytes travel alone, without the N word that parameter queries put in
    // front.
    QCOMPARE(req["size"].asUInt(), 3u);
    r.msgType = 5102;
    QVERIFY(!TQNetReqControl(s.conn, &r));

    // A raw write goes as given.
    TQNetSetParamParamEx w{};
    w.msgType = 5101;
    w.msgSubType = 9;
    w.data = request.data();
    w.dataSize = 3;
    QVERIFY(TQNetSetParamEx(s.conn, &w));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParams)
#include "tst_params.moc"
