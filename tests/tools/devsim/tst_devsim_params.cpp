// The simulator's parameter records as a client sees them: writes checked
// against the device's record sizes, lists that shrink, writes without a
// body, scripted answers in turn, factory records of their own, the preset
// records of every kind of device, and the user list that a client writes
// back. What the device did is read from its request log.
#include "DevSim.h"
#include "PresetSeeds.h"
#include "RawClient.h"
#include "SearchLog.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cstring>

using namespace rawclient;

Q_DECLARE_METATYPE(devsim::RecordShape)

namespace {

const char* kUser = "admin";
const char* kPass = "sim-pass";
constexpr uint16_t kArea = 600;
constexpr uint32_t kBlock = 40, kItem = 24;

Bytes Record(uint32_t size, uint8_t fill)
{
    Bytes r(size, fill);
    Put32(r, 0, size);
    return r;
}

// [u32 N][block][u32 L][(u32 S, item) ...], S being each item's own size
// unless `stride` gives one for all; no list part without items.
Bytes WriteBody(const Bytes& block, const std::vector<Bytes>& items, uint32_t stride = 0)
{
    Bytes b(4, 0);
    b.insert(b.end(), block.begin(), block.end());
    if (!items.empty()) {
        Bytes list;
        for (const Bytes& item : items) {
            Bytes s(4, 0);
            Put32(s, 0, stride ? stride : Get32(item.data()));
            list.insert(list.end(), s.begin(), s.end());
            list.insert(list.end(), item.begin(), item.end());
        }
        Bytes l(4, 0);
        Put32(l, 0, uint32_t(list.size()));
        b.insert(b.end(), l.begin(), l.end());
        b.insert(b.end(), list.begin(), list.end());
    }
    Put32(b, 0, uint32_t(b.size() - 4));
    return b;
}

// The block and items of a query reply.
struct Records {
    Bytes block;
    std::vector<Bytes> items;
};

bool ParseReply(const Bytes& body, Records& out)
{
    if (body.size() < 8 || Get32(body.data()) + 4 != body.size())
        return false;
    const uint32_t p = Get32(body.data() + 4);
    out.block.assign(body.begin() + 4, body.begin() + 4 + p);
    size_t at = 4 + p;
    if (at == body.size())
        return true;
    at += 4;
    while (at < body.size()) {
        const uint32_t stride = Get32(body.data() + at);
        out.items.emplace_back(body.begin() + long(at + 4), body.begin() + long(at + 4 + stride));
        at += 4 + stride;
    }
    return at == body.size();
}

devsim::ParamSeed Area()
{
    devsim::ParamSeed s;
    s.paramType = kArea;
    s.block = Record(kBlock, 0x11);
    for (uint8_t i = 0; i < 3; ++i)
        s.items.push_back(Record(kItem, uint8_t(0x20 + i)));
    s.blockSizes = {32};
    return s;
}

class Device {
public:
    explicit Device(devsim::DeviceConfig config)
    {
        m_sim.addDevice(std::move(config));
        std::string error;
        m_started = m_sim.start(&error);
        m_error = error;
    }
    bool started() const { return m_started; }
    const char* error() const { return m_error.c_str(); }
    devsim::DevSim& sim() { return m_sim; }
    devsim::SimDevice& dev() { return m_sim.device(0); }
    uint16_t port() { return dev().port(); }

    // One request on a logged-in connection; its reply, and its log entry
    // once the device has logged it.
    bool ask(RawClient& c, uint16_t type, uint16_t subtype, const Bytes& body, Msg& reply, Json::Value* entry = nullptr)
    {
        const size_t from = m_sim.log().size();
        const uint32_t seq = ++m_seq;
        if (!c.send(type, subtype, seq, body) || !c.recv(reply, 5000) || reply.seq != seq)
            return false;
        Json::Value found;
        if (!m_sim.log().waitFor(devsim::RequestLog::ofType(type, subtype), 5000, from, &found))
            return false;
        if (entry)
            *entry = found;
        return true;
    }

private:
    devsim::DevSim m_sim;
    bool m_started = false;
    std::string m_error;
    uint32_t m_seq = 100;
};

// A log search condition: start and end as (year, month, day, hour, minute,
// second), and the log type.
Bytes LogCondition(std::array<int, 6> start, std::array<int, 6> end, int type)
{
    Bytes c(devsim::searchlog::ConditionSize, 0);
    Put32(c, 0, uint32_t(c.size()));
    start[0] -= 1900;
    end[0] -= 1900;
    for (size_t i = 0; i < 6; ++i) {
        Put32(c, 4 + 4 * i, uint32_t(start[i]));
        Put32(c, 28 + 4 * i, uint32_t(end[i]));
    }
    Put32(c, 52, uint32_t(type));
    return c;
}

std::string AreaText(const Bytes& area, size_t at)
{
    const char* p = reinterpret_cast<const char*>(area.data() + at);
    return std::string(p, strnlen(p, devsim::searchlog::TextSize));
}

// A test device of a preset's kind ("" for none); a preset the simulator
// does not know leaves it of none, which the tests' areas then show.
devsim::DeviceConfig presetDevice(const QString& preset)
{
    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, kPass);
    if (!preset.isEmpty() && !devsim::ApplyPreset(preset.toStdString(), config))
        qWarning() << "no preset" << preset;
    return config;
}

devsim::DeviceConfig Config()
{
    devsim::DeviceConfig c = devsim::MakeTestDevice(kUser, kPass, 4);
    c.params.push_back(Area());
    return c;
}

} // namespace

class TestDevSimParams : public QObject {
    Q_OBJECT

private slots:
    void writesAreCheckedAgainstTheRecords_data();
    void writesAreCheckedAgainstTheRecords();
    void scriptAnswersInTurn();
    void factoryRecordsOfTheirOwn();
    void everyPresetTakesItsRecordsBack_data();
    void everyPresetTakesItsRecordsBack();
    void recordsOfAnotherFirmware_data();
    void recordsOfAnotherFirmware();
    void configRecordsReplaceThePresets();
    void ipChannelWritesReplaceByChannelWord();
    void userListWrittenBackKeepsThePassword_data();
    void userListWrittenBackKeepsThePassword();
    void userListRecordsHoldTheirFields();
    void logSearchFindsItsSpanAndType_data();
    void logSearchFindsItsSpanAndType();
    void logSearchResultFollowsTheCondition();
    void freeSlotsAndRestartUsers();
};

void TestDevSimParams::writesAreCheckedAgainstTheRecords_data()
{
    QTest::addColumn<uint16_t>("type");
    QTest::addColumn<Bytes>("body");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<uint32_t>("storedBlock"); // size of the block stored after the write
    QTest::addColumn<int>("storedItems");
    QTest::addColumn<int>("loggedItems");
    QTest::addColumn<uint32_t>("loggedItemSize");

    const Bytes block = Record(kBlock, 0x55);
    const Bytes item = Record(kItem, 0x66);
    const Bytes noBlock = Record(4, 0);
    QTest::newRow("the device's sizes") << kArea << WriteBody(block, {item, item, item}) << true << kBlock << 3 << 3 << kItem;
    QTest::newRow("a list may shrink") << kArea << WriteBody(block, {item}) << true << kBlock << 1 << 1 << kItem;
    QTest::newRow("a list may grow") << kArea << WriteBody(block, {item, item, item, item}) << true << kBlock << 4 << 4 << kItem;
    QTest::newRow("block only keeps the list") << kArea << WriteBody(block, {}) << true << kBlock << 3 << 0 << 0u;
    QTest::newRow("list only keeps the block") << kArea << WriteBody(noBlock, {item, item}) << true << kBlock << 2 << 2 << kItem;
    QTest::newRow("no body changes nothing") << kArea << Bytes() << true << kBlock << 3 << 0 << 0u;
    QTest::newRow("an older block layout") << kArea << WriteBody(Record(32, 0x55), {}) << true << 32u << 3 << 0 << 0u;
    QTest::newRow("block too long") << kArea << WriteBody(Record(kBlock + 4, 0x55), {}) << false << kBlock << 3 << 0 << 0u;
    QTest::newRow("block too short") << kArea << WriteBody(Record(kBlock - 4, 0x55), {item}) << false << kBlock << 3 << 1 << kItem;
    QTest::newRow("items too short") << kArea << WriteBody(block, {Record(kItem - 4, 0x66)}) << false << kBlock << 3 << 1 << kItem - 4;
    QTest::newRow("items too long") << kArea << WriteBody(block, {Record(kItem + 8, 0x66)}) << false << kBlock << 3 << 1 << kItem + 8;
    // The element's size word and the item's own disagree.
    Bytes lying = item;
    Put32(lying, 0, kItem + 4);
    QTest::newRow("item's own size differs") << kArea << WriteBody(block, {item, lying}, kItem) << false << kBlock << 3 << 2 << kItem;
    Bytes cut = WriteBody(block, {item});
    Put32(cut, 0, uint32_t(cut.size()));
    QTest::newRow("total beyond the body") << kArea << cut << false << kBlock << 3 << -1 << 0u;
    QTest::newRow("an area the device lacks") << uint16_t(kArea + 1) << WriteBody(block, {}) << false << 0u << 0 << 0 << 0u;
}

void TestDevSimParams::writesAreCheckedAgainstTheRecords()
{
    QFETCH(uint16_t, type);
    QFETCH(Bytes, body);
    QFETCH(bool, taken);
    QFETCH(uint32_t, storedBlock);
    QFETCH(int, storedItems);
    QFETCH(int, loggedItems);
    QFETCH(uint32_t, loggedItemSize);

    Device d(Config());
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    Json::Value entry;
    QVERIFY(d.ask(c, 216, type, body, r, &entry));
    QCOMPARE(r.ack == 0, taken);
    QCOMPARE(d.dev().params().writes().size(), size_t(taken ? 1 : 0));

    // The log names the write and, for a refusal, why.
    const Json::Value& f = entry["fields"];
    QCOMPARE(f["paramType"].asInt(), int(type));
    if (loggedItems >= 0) {
        QCOMPARE(f["items"].asInt(), loggedItems);
        QCOMPARE(f["itemSize"].asUInt(), loggedItemSize);
    } else {
        QVERIFY(f.isMember("malformed"));
    }
    QCOMPARE(f.isMember("empty"), body.empty());
    QCOMPARE(entry.isMember("refused"), !taken);
    QCOMPARE(entry.isMember("error"), !taken);

    // What a query now answers.
    if (type != kArea)
        return;
    QVERIFY(d.ask(c, 211, type, {}, r));
    Records now;
    QVERIFY(ParseReply(r.body, now));
    QCOMPARE(uint32_t(now.block.size()), storedBlock);
    QCOMPARE(int(now.items.size()), storedItems);
    if (!taken)
        QCOMPARE(now.block, Area().block);
}

void TestDevSimParams::scriptAnswersInTurn()
{
    // A two-stage exchange: the first query is refused, the second gets
    // records of its own, a write is answered without being stored, one
    // request hears nothing, then the store answers again.
    devsim::DeviceConfig config = Config();
    devsim::ParamSeed staged = Area();
    staged.items.resize(1);
    staged.items[0] = Record(kItem, 0x77);
    devsim::ParamScript script;
    script.paramType = kArea;
    script.answers.push_back({5, false, false, {}, 0});
    script.answers.push_back({0, false, true, devsim::ParamStore::replyBody(staged), 0});
    script.answers.push_back({0, false, true, {}, 0});
    script.answers.push_back({0, true, false, {}, 0});
    config.paramScripts.push_back(script);
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));

    Json::Value entry;
    QVERIFY(d.ask(c, 211, kArea, {}, r, &entry));
    QCOMPARE(int(r.ack), 5);
    QCOMPARE(entry["scriptTurn"].asInt(), 1);
    QVERIFY(d.ask(c, 211, kArea, {}, r, &entry));
    QCOMPARE(int(r.ack), 0);
    Records records;
    QVERIFY(ParseReply(r.body, records));
    QCOMPARE(records.items, staged.items);
    QVERIFY(d.ask(c, 216, kArea, WriteBody(Record(kBlock, 0x99), {}), r, &entry));
    QCOMPARE(int(r.ack), 0);
    QVERIFY(r.body.empty());
    QVERIFY(d.dev().params().writes().empty());

    const size_t from = d.sim().log().size();
    QVERIFY(c.send(211, kArea, 7));
    QVERIFY(d.sim().log().waitFor(devsim::RequestLog::ofType(211, kArea), 5000, from, &entry));
    QCOMPARE(entry["scriptTurn"].asInt(), 4);
    QVERIFY(entry["silent"].asBool());
    QVERIFY(c.send(211, kArea, 8));
    QVERIFY(c.recv(r, 5000));
    QCOMPARE(r.seq, 8u); // nothing came for 7
    QVERIFY(ParseReply(r.body, records = {}));
    QCOMPARE(records.block, Area().block);

    // Scripts can also be given to a running device.
    d.dev().params().script(kArea, {{9, false, false, {}, 0}});
    QVERIFY(d.ask(c, 217, kArea, {}, r));
    QCOMPARE(int(r.ack), 9);
    QVERIFY(d.ask(c, 217, kArea, {}, r));
    QCOMPARE(int(r.ack), 0);
}

void TestDevSimParams::factoryRecordsOfTheirOwn()
{
    const char* text = R"({"devices": [{
        "accounts": [{"user": "admin", "password": "sim-pass"}],
        "params": [{"type": 600, "block": {"size": 12, "u8": {"4": 1}},
                    "factory": {"block": {"size": 12, "u8": {"4": 2}}},
                    "answers": [{"records": {"block": {"size": 12, "u8": {"4": 3}}}}]}]}]})";
    devsim::SimFile f;
    std::string error;
    QVERIFY2(devsim::ConfigLoader::loadText(text, "", f, &error), error.c_str());
    Device d(f.devices[0]);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    // Scripted first, then the current and the factory record.
    for (const auto& [type, value] : {std::pair<uint16_t, int>{211, 3}, {211, 1}, {217, 2}}) {
        QVERIFY(d.ask(c, type, kArea, {}, r));
        QCOMPARE(int(r.ack), 0);
        QCOMPARE(int(r.body.at(8)), value);
    }
}

void TestDevSimParams::everyPresetTakesItsRecordsBack_data()
{
    QTest::addColumn<QString>("preset");
    for (const char* p : {"", "dvr", "hybrid", "class1", "nvr", "ipc", "camera", "class6"})
        QTest::newRow(*p ? p : "no preset") << QString(p);
}

void TestDevSimParams::everyPresetTakesItsRecordsBack()
{
    // Every area a kind of device is seeded with answers a query with the
    // table's sizes, with factory records too, and takes its own records
    // back unchanged: a row whose filler breaks a size word shows here.
    QFETCH(QString, preset);
    Device d(presetDevice(preset));
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    const unsigned kind = devsim::PresetSeeds::kindOf(preset.toStdString());
    int areas = 0;
    for (const devsim::SeedRow& row : devsim::PresetSeeds::rows()) {
        if (!(row.kinds & kind))
            continue;
        ++areas;
        const QByteArray where = QByteArray::number(row.paramType);
        Records current, factory;
        QVERIFY2(d.ask(c, 211, row.paramType, {}, r) && r.ack == 0, where);
        QVERIFY2(ParseReply(r.body, current), where);
        QVERIFY2(d.ask(c, 217, row.paramType, {}, r) && r.ack == 0, where);
        QVERIFY2(ParseReply(r.body, factory), where);
        QCOMPARE(factory.items.size(), current.items.size());
        QCOMPARE(uint32_t(current.block.size()), row.blockSize ? row.blockSize : 4u);
        QCOMPARE(Get32(current.block.data()), uint32_t(current.block.size()));
        for (const Bytes& item : current.items) {
            QCOMPARE(uint32_t(item.size()), row.itemSize);
            QCOMPARE(Get32(item.data()), row.itemSize);
        }
        QVERIFY2(d.ask(c, 216, row.paramType, WriteBody(current.block, current.items), r) && r.ack == 0, where);
        QVERIFY2(d.ask(c, 211, row.paramType, {}, r), where);
        Records after;
        QVERIFY(ParseReply(r.body, after));
        QCOMPARE(after.block, current.block);
        QCOMPARE(after.items, current.items);
        // A record per channel: a write of more is refused.
        if (row.count == devsim::PerChannel && !current.items.empty()) {
            std::vector<Bytes> more = current.items;
            more.push_back(current.items.back());
            QVERIFY2(d.ask(c, 216, row.paramType, WriteBody(current.block, more), r) && r.ack != 0, where);
        }
    }
    // The user list and the network record are every device's.
    QVERIFY(areas >= 2);
}

void TestDevSimParams::recordsOfAnotherFirmware_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<devsim::RecordShape>("shape");
    for (const char* preset : {"dvr", "nvr", "ipc"})
        for (devsim::RecordShape shape : {devsim::RecordShape::Half, devsim::RecordShape::SizeWordOnly,
                                          devsim::RecordShape::Grown, devsim::RecordShape::Unlike})
            QTest::addRow("%s, %s", preset, devsim::recordshape::name(shape)) << QString(preset) << shape;
}

void TestDevSimParams::recordsOfAnotherFirmware()
{
    // With the switch on, every area answers its records in the shape, each
    // size word saying the size it came at, its factory records too; the
    // records written back as they came are taken, and answered again as
    // before; a record back at the size the device keeps (not the one it
    // sent) is refused. With the switch off the device's records are as
    // they were.
    QFETCH(QString, preset);
    QFETCH(devsim::RecordShape, shape);
    Device d(presetDevice(preset));
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    // Every area of the kind of device, as the device keeps it.
    std::vector<std::pair<uint16_t, Records>> kept;
    for (const devsim::SeedRow& row : devsim::PresetSeeds::rows()) {
        Records own;
        if (!(row.kinds & devsim::PresetSeeds::kindOf(preset.toStdString())))
            continue;
        QVERIFY(d.ask(c, 211, row.paramType, {}, r) && r.ack == 0);
        QVERIFY(ParseReply(r.body, own));
        kept.emplace_back(row.paramType, own);
    }
    d.dev().faults().setRecordShape(shape);
    bool refusedOne = false;
    for (const auto& [type, own] : kept) {
        const QByteArray where = QByteArray::number(type);
        // The block of an area of items only is none, whatever the shape.
        const bool blockOnlyWord = own.block.size() == 4;
        Records came, factory;
        QVERIFY2(d.ask(c, 211, type, {}, r) && r.ack == 0, where);
        QVERIFY2(ParseReply(r.body, came), where);
        QVERIFY2(d.ask(c, 217, type, {}, r) && r.ack == 0, where);
        QVERIFY2(ParseReply(r.body, factory), where);
        QCOMPARE(came.block, blockOnlyWord ? own.block : devsim::recordshape::shaped(own.block, shape, type, -1));
        QCOMPARE(came.items.size(), own.items.size());
        QCOMPARE(factory.items.size(), own.items.size());
        QCOMPARE(factory.block.size(), came.block.size());
        for (size_t n = 0; n < own.items.size(); ++n) {
            QCOMPARE(came.items[n], devsim::recordshape::shaped(own.items[n], shape, type, long(n)));
            QCOMPARE(Get32(came.items[n].data()), uint32_t(came.items[n].size()));
            QCOMPARE(factory.items[n].size(), came.items[n].size());
        }
        QVERIFY2(d.ask(c, 216, type, WriteBody(came.block, came.items), r) && r.ack == 0, where);
        Records again;
        QVERIFY2(d.ask(c, 211, type, {}, r) && r.ack == 0, where);
        QVERIFY(ParseReply(r.body, again));
        QCOMPARE(again.block, came.block);
        QCOMPARE(again.items, came.items);
        if (!own.items.empty() && came.items.front().size() != own.items.front().size()) {
            QVERIFY2(d.ask(c, 216, type, WriteBody(Record(4, 0), {own.items.front()}), r) && r.ack != 0, where);
            refusedOne = true;
        }
    }
    QVERIFY(kept.size() >= 2);
    QCOMPARE(refusedOne, shape != devsim::RecordShape::Unlike);
    d.dev().faults().setRecordShape(devsim::RecordShape::AsStored);
    for (const auto& [type, own] : kept) {
        Records now;
        QVERIFY(d.ask(c, 211, type, {}, r) && r.ack == 0);
        QVERIFY(ParseReply(r.body, now));
        QCOMPARE(now.block, own.block);
        QCOMPARE(now.items, own.items);
    }
}

void TestDevSimParams::ipChannelWritesReplaceByChannelWord()
{
    // A recorder's IP channel records (530) are read with the 36-byte mask
    // and written one or a few at a time: each written record replaces the
    // stored one of its channel word; a word naming no channel refuses the
    // write. The log names words, in-use bytes and addresses, never the
    // camera's user or password.
    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, kPass);
    QVERIFY(devsim::ApplyPreset("nvr", config));
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    Bytes mask(36, 0xFF);
    Put32(mask, 0, 36);
    QVERIFY(d.ask(c, 211, 530, mask, r) && r.ack == 0);
    Records before;
    QVERIFY(ParseReply(r.body, before));
    QCOMPARE(before.items.size(), size_t(8));
    for (size_t n = 0; n < before.items.size(); ++n)
        QCOMPARE(Get32(before.items[n].data() + 4), 1u << n);

    Bytes five = before.items[5];
    five[90] = 0;
    const char address[] = "10.9.8.7";
    std::fill(five.begin() + 328, five.begin() + 392, 0);
    std::copy(address, address + sizeof address - 1, five.begin() + 328);
    const char secret[] = "not-in-the-log";
    std::copy(secret, secret + sizeof secret, five.begin() + 52);
    Bytes two = before.items[2];
    two[90] = 1;
    Json::Value entry;
    QVERIFY(d.ask(c, 216, 530, WriteBody(Record(4, 0), {five, two}), r, &entry) && r.ack == 0);
    QCOMPARE(entry["fields"]["ipChannels"].size(), 2u);
    QCOMPARE(entry["fields"]["ipChannels"][0]["channelWord"].asUInt(), 32u);
    QCOMPARE(entry["fields"]["ipChannels"][0]["inUse"].asUInt(), 0u);
    QCOMPARE(QString::fromStdString(entry["fields"]["ipChannels"][0]["address"].asString()), QStringLiteral("10.9.8.7"));
    QCOMPARE(entry["fields"]["ipChannels"][1]["channelWord"].asUInt(), 4u);
    QVERIFY(!QString::fromStdString(entry.toStyledString()).contains(QLatin1String(secret)));
    QVERIFY(d.ask(c, 211, 530, mask, r) && r.ack == 0);
    Records after;
    QVERIFY(ParseReply(r.body, after));
    QCOMPARE(after.items.size(), before.items.size());
    for (size_t n = 0; n < after.items.size(); ++n)
        QCOMPARE(after.items[n], n == 5 ? five : n == 2 ? two : before.items[n]);

    for (uint32_t word : {0u, 0xFFFF0021u, 0x3u}) {
        Bytes stray = before.items[1];
        Put32(stray, 4, word);
        QVERIFY(d.ask(c, 216, 530, WriteBody(Record(4, 0), {stray}), r) && r.ack != 0);
    }
    QVERIFY(d.ask(c, 211, 530, mask, r) && r.ack == 0);
    Records unchanged;
    QVERIFY(ParseReply(r.body, unchanged));
    QCOMPARE(unchanged.items, after.items);
}

void TestDevSimParams::configRecordsReplaceThePresets()
{
    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, kPass);
    QVERIFY(devsim::ApplyPreset("nvr", config));
    devsim::ParamSeed users;
    users.paramType = 505;
    users.block = Record(48, 0x42);
    config.params.push_back(users);
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    QVERIFY(d.ask(c, 211, 505, {}, r));
    Records records;
    QVERIFY(ParseReply(r.body, records));
    QCOMPARE(records.block, users.block);
    QVERIFY(records.items.empty());
}

void TestDevSimParams::userListWrittenBackKeepsThePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<uint32_t>("capability");
    QTest::addColumn<int>("account");          // the record whose password is changed, -1 none
    QTest::addColumn<bool>("longField");       // changed in the long password field
    QTest::addColumn<QString>("newPassword");

    // Written back unchanged, every account keeps its password, even one
    // its record cannot hold whole.
    QTest::newRow("8 characters, unchanged") << "demo1234" << 0u << -1 << false << "";
    QTest::newRow("short, unchanged") << "pw" << 0u << -1 << false << "";
    QTest::newRow("longer than the field, unchanged") << "a-long-password" << 0u << -1 << false << "";
    QTest::newRow("long passwords, unchanged") << "a-long-password" << 0x8u << -1 << true << "";
    QTest::newRow("administrator's changed") << "demo1234" << 0u << 0 << false << "newpass1";
    QTest::newRow("second account's changed") << "demo1234" << 0u << 1 << false << "other";
    QTest::newRow("long password changed") << "demo1234" << 0x8u << 0 << true << "a-longer-new-one";
}

void TestDevSimParams::userListWrittenBackKeepsThePassword()
{
    QFETCH(QString, password);
    QFETCH(uint32_t, capability);
    QFETCH(int, account);
    QFETCH(bool, longField);
    QFETCH(QString, newPassword);

    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, password.toStdString());
    QVERIFY(devsim::ApplyPreset("dvr", config));
    config.profile.capability |= capability;
    devsim::Account guest;
    guest.user = "guest";
    guest.password = "guest-pw";
    config.accounts.push_back(guest);
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, password.toStdString(), r));
    QVERIFY(d.ask(c, 211, 505, {}, r));
    Records users;
    QVERIFY(ParseReply(r.body, users));
    QCOMPARE(users.items.size(), size_t(7)); // the two accounts, then free slots
    if (account >= 0) {
        Bytes& rec = users.items[size_t(account)];
        const size_t at = longField ? 80 : 8, field = longField ? 32 : 8;
        for (size_t confirm : {at, at + (longField ? 32 : 8)}) {
            std::fill(rec.begin() + long(confirm), rec.begin() + long(confirm + field), 0);
            const std::string text = newPassword.toStdString();
            std::copy(text.begin(), text.end(), rec.begin() + long(confirm));
        }
    }
    // A users page writes the list without its block.
    QVERIFY(d.ask(c, 216, 505, WriteBody(Record(4, 0), users.items), r));
    QCOMPARE(int(r.ack), 0);

    const std::string admin = account == 0 ? newPassword.toStdString() : password.toStdString();
    const std::string second = account == 1 ? newPassword.toStdString() : std::string("guest-pw");
    RawClient again;
    QVERIFY(again.login(d.port(), kUser, admin, r));
    RawClient other;
    QVERIFY(other.login(d.port(), "guest", second, r));
    if (account >= 0) {
        RawClient old;
        QVERIFY(!old.login(d.port(), account == 0 ? kUser : "guest", account == 0 ? password.toStdString() : "guest-pw", r));
        QCOMPARE(int(r.ack), 12);
    }
}

void TestDevSimParams::userListRecordsHoldTheirFields()
{
    // Each field in its own bytes: the name in its 10, the password in its
    // 8 without a NUL when 8 long, rights behind them untouched by either.
    devsim::DeviceConfig config = devsim::MakeTestDevice("operator", "demo1234", 36);
    config.accounts[0].playbackMask = {0x5, 0, 0x80000000u};
    config.accounts[0].rightFlags[3] = 0;
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), "operator", "demo1234", r));
    QVERIFY(d.ask(c, 211, 505, {}, r));
    Records users;
    QVERIFY(ParseReply(r.body, users));
    QCOMPARE(users.block.size(), size_t(48));
    QCOMPARE(users.items.size(), size_t(1));
    const Bytes& u = users.items[0];
    QCOMPARE(Get32(u.data()), 272u);
    QCOMPARE(std::string(u.begin() + 8, u.begin() + 16), std::string("demo1234"));
    QCOMPARE(std::string(u.begin() + 16, u.begin() + 24), std::string("demo1234"));
    QCOMPARE(std::string(u.begin() + 24, u.begin() + 34), std::string("operator\0\0", 10));
    QCOMPARE(int(u[34]), 1); // password on
    QCOMPARE(int(u[35]), 1); // user on
    QCOMPARE(Get32(u.data() + 44), 0xFFFFFFFFu);          // preview, channels 1-32
    QCOMPARE(Get32(u.data() + 144), 0xFu);                // and 33-36
    QCOMPARE(Get32(u.data() + 48), 0x5u);                 // playback as the account's
    QCOMPARE(Get32(u.data() + 176 + 4), 0x80000000u);     // its third word: channel 96
    QCOMPARE(int(u[60]), 1);
    QCOMPARE(int(u[63]), 0);                              // no PTZ right
    QCOMPARE(std::string(reinterpret_cast<const char*>(u.data()) + 80), std::string("demo1234"));
}

void TestDevSimParams::logSearchFindsItsSpanAndType_data()
{
    using Found = std::vector<std::pair<std::string, std::string>>;
    QTest::addColumn<Bytes>("condition");
    QTest::addColumn<Found>("found");
    QTest::newRow("a whole day, system") << LogCondition({2024, 5, 1, 0, 0, 0}, {2024, 5, 1, 23, 59, 59}, 0)
                                         << Found{{"Power on", "2024-05-01 08:00:00"}, {"Clock synchronised", "2024-05-01 12:00:00"}};
    QTest::newRow("start and end on an entry's second take it")
        << LogCondition({2024, 5, 1, 8, 5, 12}, {2024, 5, 1, 8, 5, 12}, 1) << Found{{"Login admin", "2024-05-01 08:05:12"}};
    QTest::newRow("a second before and after leave it out")
        << LogCondition({2024, 5, 1, 8, 5, 13}, {2024, 5, 1, 9, 29, 59}, 1) << Found{};
    QTest::newRow("over midnight") << LogCondition({2024, 5, 1, 12, 0, 1}, {2024, 5, 2, 8, 0, 0}, 0)
                                   << Found{{"Power on", "2024-05-02 07:59:58"}};
    QTest::newRow("another year") << LogCondition({2025, 5, 1, 0, 0, 0}, {2025, 5, 1, 23, 59, 59}, 0) << Found{};
    QTest::newRow("a start after the end finds nothing")
        << LogCondition({2024, 5, 2, 0, 0, 0}, {2024, 5, 1, 0, 0, 0}, 0) << Found{};
    QTest::newRow("a type without entries") << LogCondition({2024, 1, 1, 0, 0, 0}, {2024, 12, 31, 23, 59, 59}, 4)
                                            << Found{};
}

void TestDevSimParams::logSearchFindsItsSpanAndType()
{
    using Found = std::vector<std::pair<std::string, std::string>>;
    QFETCH(Bytes, condition);
    QFETCH(Found, found);
    QCOMPARE(devsim::searchlog::Found(devsim::searchlog::DemoEntries(), condition), found);
    // A log longer than the area keeps its first 300 entries.
    std::vector<devsim::searchlog::Entry> many(400, devsim::searchlog::Entry{2024, 5, 1, 10, 0, 0, 2, "Motion"});
    const Bytes area = devsim::searchlog::ResultArea(
        devsim::searchlog::Found(many, LogCondition({2024, 5, 1, 0, 0, 0}, {2024, 5, 1, 23, 59, 59}, 2)));
    QCOMPARE(area.size(), devsim::searchlog::ResultSize);
    QCOMPARE(AreaText(area, 8 + 64 * 299), std::string("Motion"));
    QCOMPARE(AreaText(area, 40 + 64 * 299), std::string("2024-05-01 10:00:00"));
}

// The result area holds what the last condition found: the device searches
// when the condition is written, never by what reads the area.
void TestDevSimParams::logSearchResultFollowsTheCondition()
{
    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, kPass);
    QVERIFY(devsim::ApplyPreset("camera", config));
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    Records result;
    QVERIFY(d.ask(c, 211, 324, {}, r));
    QVERIFY(ParseReply(r.body, result));
    QCOMPARE(result.block.size(), devsim::searchlog::ResultSize);
    QCOMPARE(AreaText(result.block, 8), std::string("Power on"));
    QCOMPARE(AreaText(result.block, 40), std::string("2024-05-01 08:00:00"));

    QVERIFY(d.ask(c, 216, 580, WriteBody(LogCondition({2024, 5, 1, 9, 0, 0}, {2024, 5, 1, 23, 59, 59}, 2), {}), r));
    QCOMPARE(int(r.ack), 0);
    QVERIFY(d.ask(c, 211, 324, {}, r));
    QVERIFY(ParseReply(r.body, result));
    QCOMPARE(AreaText(result.block, 8), std::string("Motion"));
    QCOMPARE(AreaText(result.block, 40), std::string("2024-05-01 09:30:00"));
    QCOMPARE(AreaText(result.block, 8 + 64), std::string());

    QVERIFY(d.ask(c, 216, 580, WriteBody(LogCondition({2026, 12, 16, 0, 0, 0}, {2026, 12, 16, 23, 59, 59}, 0), {}), r));
    QVERIFY(d.ask(c, 211, 324, {}, r));
    QVERIFY(ParseReply(r.body, result));
    QCOMPARE(result.block, devsim::searchlog::ResultArea({}));
}

// A recorder sends all seven account records, the unused ones named and
// disabled; its reboot schedule offers the accounts in use as restart users
// and follows the user list when it is written: a slot taken is offered, an
// account switched off is not, nor chosen any longer.
void TestDevSimParams::freeSlotsAndRestartUsers()
{
    devsim::DeviceConfig config = devsim::MakeTestDevice(kUser, kPass);
    QVERIFY(devsim::ApplyPreset("nvr", config));
    devsim::Account guest;
    guest.user = "guest";
    guest.password = "guest-pw";
    config.accounts.push_back(guest);
    Device d(config);
    QVERIFY2(d.started(), d.error());
    RawClient c;
    Msg r;
    QVERIFY(c.login(d.port(), kUser, kPass, r));
    QVERIFY(d.ask(c, 211, 505, {}, r));
    Records users;
    QVERIFY(ParseReply(r.body, users));
    QCOMPARE(users.items.size(), size_t(7));
    const auto name = [](const Bytes& rec, size_t at, size_t field) {
        return std::string(reinterpret_cast<const char*>(rec.data()) + at, strnlen(reinterpret_cast<const char*>(rec.data()) + at, field));
    };
    QCOMPARE(name(users.items[1], 24, 10), std::string("guest"));
    for (size_t i = 2; i < 7; ++i) {
        const Bytes& slot = users.items[i];
        QCOMPARE(Get32(slot.data()), 272u);
        QCOMPARE(name(slot, 24, 10), "user" + std::to_string(i));
        QCOMPARE(int(slot[34]), 0); // no password
        QCOMPARE(int(slot[35]), 0); // disabled
        QCOMPARE(name(slot, 8, 8), std::string());
        QCOMPARE(Get32(slot.data() + 40), 0u);
    }

    QVERIFY(d.ask(c, 211, 525, {}, r));
    Records maintain;
    QVERIFY(ParseReply(r.body, maintain));
    Bytes schedule = maintain.block;
    QCOMPARE(int(schedule[12]), 0x03);
    QCOMPARE(int(schedule[11]), 1); // the administrator
    QCOMPARE(name(schedule, 16, 32), std::string("admin"));
    QCOMPARE(name(schedule, 48, 32), std::string("guest"));
    for (size_t i = 2; i < 8; ++i)
        QCOMPARE(name(schedule, 16 + 32 * i, 32), std::string());
    // The guest chosen to restart.
    schedule[11] = 2;
    QVERIFY(d.ask(c, 216, 525, WriteBody(schedule, {}), r));
    QCOMPARE(int(r.ack), 0);

    // Slot 3 taken by "carol", the guest switched off.
    Bytes& carol = users.items[3];
    std::fill(carol.begin() + 24, carol.begin() + 34, 0);
    std::copy_n("carol", 5, carol.begin() + 24);
    carol[35] = 1;
    users.items[1][35] = 0;
    QVERIFY(d.ask(c, 216, 505, WriteBody(Record(4, 0), users.items), r));
    QCOMPARE(int(r.ack), 0);
    QVERIFY(d.ask(c, 211, 525, {}, r));
    QVERIFY(ParseReply(r.body, maintain));
    QCOMPARE(int(maintain.block[12]), 0x09);
    QCOMPARE(name(maintain.block, 16, 32), std::string("admin"));
    QCOMPARE(name(maintain.block, 48, 32), std::string());
    QCOMPARE(name(maintain.block, 16 + 96, 32), std::string("carol"));
    QCOMPARE(int(maintain.block[11]), 0);
    QCOMPARE(maintain.block.size(), size_t(272));
}

QTEST_MAIN(TestDevSimParams)
#include "tst_devsim_params.moc"
