// A page's records against the simulated device, through the dialog's
// exchange and the real adapter: the list and the fixed-slot forms with the
// count that arrived, a failed query that keeps the records, factory
// records, writes that shorten a list or carry no body at all, a write whose
// sizes the device refuses, and the handle of a new login.
#include "PageRoundTrip.h"

#include <PageExchange.h>
#include <ParamRecords.h>
#include <SimulatorDevice.h>
#include <TQDevice.h>

#include <QtTest>

#include <memory>

namespace {

constexpr ParamType kType = ParamType::Motion;
constexpr int kBlock = 12;
constexpr int kItem = 40;

devsim::Bytes record(int size, uint8_t fill)
{
    devsim::Bytes b(size_t(size), fill);
    devsim::PutU32(b.data(), uint32_t(size));
    return b;
}

devsim::ParamSeed seedOf(int items, uint8_t first = 0x10)
{
    devsim::ParamSeed s;
    s.paramType = uint16_t(paramTypeNumber(kType));
    s.block = record(kBlock, 0x33);
    for (int i = 0; i < items; ++i)
        s.items.push_back(record(kItem, uint8_t(first + i)));
    return s;
}

} // namespace

class TestRemoteRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void listForm();
    void fixedSlots_data();
    void fixedSlots();
    void wholeSlotsAreReadBlankAndAllWritten();
    void failedQueryKeepsTheRecords();
    void factoryRecords();
    void writesShortenAList();
    void writeWithoutBody();
    void writeOfWrongSizesIsRefused();
    void newLoginNewHandle();

private:
    // Runs requests on the exchange and waits for their replies.
    QVector<ParamReply> exchange(const QVector<ParamRequest>& requests);
    bool start(std::vector<devsim::ParamSeed> seeds);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<devsim::DevSim> m_sim;
    std::unique_ptr<TQDevice> m_device;
    std::unique_ptr<PageExchange> m_exchange;
};

void TestRemoteRecords::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
}

void TestRemoteRecords::cleanupTestCase()
{
    m_environment.reset();
}

void TestRemoteRecords::cleanup()
{
    m_exchange.reset();
    if (m_device)
        m_device->logout(false);
    m_device.reset();
    m_sim.reset();
}

bool TestRemoteRecords::start(std::vector<devsim::ParamSeed> seeds)
{
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    devsim::ApplyPreset("dvr", config);
    config.params = std::move(seeds);
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(config);
    std::string error;
    if (!m_sim->start(&error))
        return false;
    m_device = std::make_unique<TQDevice>();
    storeSimulatorDevice(*m_device, m_sim->device(0).port(), 4);
    m_device->login();
    if (!QTest::qWaitFor([this] { return m_device->devStatus() == TQDevice::DEV_ONLINE; }, 15000))
        return false;
    m_exchange = std::make_unique<PageExchange>(m_device->callGate(), m_device->adapter());
    return true;
}

QVector<ParamReply> TestRemoteRecords::exchange(const QVector<ParamRequest>& requests)
{
    QObject asker;
    bool done = false;
    QVector<ParamReply> replies;
    m_exchange->run(&asker, requests, [&](const PageExchange::Replies& r) {
        replies = r;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return {};
    return replies;
}

void TestRemoteRecords::listForm()
{
    QVERIFY(start({seedOf(3)}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    QVERIFY(!r.loaded());
    QCOMPARE(r.count(), 0);
    const QVector<ParamReply> replies = exchange({r.query(false)});
    QCOMPARE(replies.size(), 1);
    r.take(replies[0]);
    QVERIFY(r.loaded());
    QCOMPARE(r.count(), 3);
    QCOMPARE(r.received(), 3);
    QCOMPARE(quint8(r.block()[5]), quint8(0x33));
    for (int n = 0; n < 3; ++n)
        QCOMPARE(quint8(r.item(n)->at(kItem - 1)), quint8(0x10 + n));
    QVERIFY(!r.item(3));
    QCOMPARE(RecordBytes::u32(*r.item(0), 0), quint32(kItem));
}

void TestRemoteRecords::fixedSlots_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("filled");
    QTest::newRow("fewer items than slots") << 2 << 4 << 2;
    QTest::newRow("as many as the slots") << 4 << 4 << 4;
    QTest::newRow("more than the slots") << 6 << 4 << 4;
    QTest::newRow("a device of fewer channels than the slots") << 4 << 3 << 3;
    QTest::newRow("a device of none") << 2 << 0 << 0;
}

void TestRemoteRecords::fixedSlots()
{
    QFETCH(int, items);
    QFETCH(int, capacity);
    QFETCH(int, filled);
    QVERIFY(start({seedOf(items)}));
    ParamRecords r(kType, ParamRecords::fixed(kItem, 4));
    r.setCapacity(capacity);
    QCOMPARE(r.count(), 4);
    // A slot the device does not fill keeps what it held.
    (*r.item(3))[kItem - 1] = char(0x7E);
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.loaded());
    QCOMPARE(r.received(), items);
    QCOMPARE(r.count(), 4);
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(quint8(r.item(n)->at(kItem - 1)), quint8(n < filled ? 0x10 + n : n == 3 ? 0x7E : 0));
        QCOMPARE(r.holds(n), n < filled);
    }

    // Only the filled slots go back: the others hold nothing of the device's.
    (*r.item(0))[5] = char(0x44);
    const size_t before = m_sim->device(0).params().writes().size();
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(int(writes.back().items.size()), filled);
    for (int n = 0; n < filled; ++n)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(writes.back().items[size_t(n)].data()), kItem), *r.item(n));
}

void TestRemoteRecords::wholeSlotsAreReadBlankAndAllWritten()
{
    QVERIFY(start({seedOf(2)}));
    ParamRecords r(kType, ParamRecords::fixed(kItem, 4));
    r.setWholeSlots(true);
    QVERIFY(!r.holds(0));
    // What a slot held before the read does not survive it: the device's
    // table is what it sent, the rest blank slots of the full size.
    (*r.item(3))[kItem - 1] = char(0x7E);
    r.take(exchange({r.query(false)}).value(0));
    QCOMPARE(r.received(), 2);
    for (int n = 0; n < 4; ++n) {
        QVERIFY(r.holds(n));
        QCOMPARE(RecordBytes::u32(*r.item(n), 0), quint32(kItem));
        QCOMPARE(quint8(r.item(n)->at(kItem - 1)), quint8(n < 2 ? 0x10 + n : 0));
    }
    (*r.item(3))[5] = char(0x44);
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.back().items.size(), size_t(4));
    for (int n = 0; n < 4; ++n)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(writes.back().items[size_t(n)].data()), kItem), *r.item(n));
}

void TestRemoteRecords::failedQueryKeepsTheRecords()
{
    QVERIFY(start({seedOf(2)}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.loaded());
    const QByteArray block = r.block();
    const QVector<QByteArray> items = r.items();

    m_sim->device(0).params().set(seedOf(3, 0x50));
    m_sim->device(0).faults().setRefusal(211, 1);
    const QVector<ParamReply> replies = exchange({r.query(false)});
    QCOMPARE(replies.value(0).result, 1);
    r.take(replies.value(0));
    QVERIFY(r.loaded());
    QCOMPARE(r.block(), block);
    QCOMPARE(r.items(), items);

    // A run stops at its first failure: the write behind the refused query
    // does not go out.
    const size_t writes = m_sim->device(0).params().writes().size();
    const QVector<ParamReply> both = exchange({r.query(false), r.write()});
    QCOMPARE(both.value(0).result, 1);
    QCOMPARE(both.value(1).result, 1);
    QCOMPARE(m_sim->device(0).params().writes().size(), writes);
}

void TestRemoteRecords::factoryRecords()
{
    QVERIFY(start({seedOf(2, 0x20)}));
    m_sim->device(0).params().set(seedOf(2, 0x60)); // the current ones change, the factory ones stay
    ParamRecords r(kType, ParamRecords::fixed(kItem, 2, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QCOMPARE(quint8(r.item(1)->at(kItem - 1)), quint8(0x61));
    r.take(exchange({r.query(true)}).value(0));
    QCOMPARE(quint8(r.item(1)->at(kItem - 1)), quint8(0x21));
}

void TestRemoteRecords::writesShortenAList()
{
    QVERIFY(start({seedOf(3)}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.remove(1));
    QVERIFY(r.append());
    QVERIFY(r.append());
    QVERIFY(r.remove(0));
    QCOMPARE(r.count(), 3);
    QVERIFY(r.remove(2));
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.size(), size_t(1));
    QCOMPARE(writes[0].items.size(), size_t(2));
    QCOMPARE(writes[0].items[0].back(), uint8_t(0x12));

    // The device keeps the shorter list.
    ParamRecords again(kType, ParamRecords::list(kItem, kBlock));
    again.take(exchange({again.query(false)}).value(0));
    QCOMPARE(again.count(), 2);
}


void TestRemoteRecords::writeWithoutBody()
{
    // A type of items only, every item taken out: neither a block nor a list
    // goes, so the write has no body.
    QVERIFY(start({seedOf(2)}));
    ParamRecords r(kType, ParamRecords::list(kItem));
    r.take(exchange({r.query(false)}).value(0));
    r.clearItems();
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.size(), size_t(1));
    QVERIFY(writes[0].block.empty());
    QVERIFY(writes[0].items.empty());
}


void TestRemoteRecords::writeOfWrongSizesIsRefused()
{
    // Records of another firmware's size read fine (the adapter fits them to
    // the size asked for) but the device refuses them back.
    QVERIFY(start({seedOf(2)}));
    ParamRecords r(kType, ParamRecords::list(kItem - 8, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.loaded());
    QCOMPARE(r.item(0)->size(), kItem - 8);
    QCOMPARE(exchange({r.write()}).value(0).result, 1);
    QVERIFY(m_sim->device(0).params().writes().empty());
}


void TestRemoteRecords::newLoginNewHandle()
{
    QVERIFY(start({seedOf(2)}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    QCOMPARE(exchange({r.query(false)}).value(0).result, 0);

    // Logged out: the exchange finds no handle and asks nobody.
    m_device->logout(false);
    QCOMPARE(exchange({r.query(false)}).value(0).result, 1);

    // A new login brings a new handle; the same exchange reads it.
    m_device->login();
    QVERIFY(QTest::qWaitFor([this] { return m_device->devStatus() == TQDevice::DEV_ONLINE; }, 15000));
    m_sim->device(0).params().set(seedOf(3, 0x40));
    r.take(exchange({r.query(false)}).value(0));
    QCOMPARE(r.count(), 3);
    QCOMPARE(quint8(r.item(2)->at(kItem - 1)), quint8(0x42));
}

QTEST_MAIN(TestRemoteRecords)
#include "tst_remote_records.moc"
