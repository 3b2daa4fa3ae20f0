// A page's records against the simulated device, through the dialog's
// exchange and the real adapter: the list and the fixed-slot forms with the
// count that arrived, a failed query that keeps the records, factory
// records, writes that shorten a list or carry no body at all, records the
// device sends shorter or longer than the layout (kept and written back as
// they came), an answer with nothing in it, and the handle of a new login.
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
    void recordsOfAnotherSize_data();
    void recordsOfAnotherSize();
    void nothingCameNothingWritten();
    void unlikeItemSizesAreNotSent();
    void recordsThePageAddsTakeTheDevicesSize();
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

    // Only the filled slots go back (the others hold nothing of the
    // device's), and the records past the slots as they came: the device
    // gets as many as it sent.
    (*r.item(0))[5] = char(0x44);
    const size_t before = m_sim->device(0).params().writes().size();
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(int(writes.back().items.size()), items);
    for (int n = 0; n < filled; ++n)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(writes.back().items[size_t(n)].data()), kItem), *r.item(n));
    for (int n = filled; n < items; ++n)
        QVERIFY(writes.back().items[size_t(n)] == record(kItem, uint8_t(0x10 + n)));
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


void TestRemoteRecords::recordsOfAnotherSize_data()
{
    // Records the device sends at another size than the page's layout (12
    // bytes of block, 40 of item), as another firmware or a fault sends them:
    // each is kept as it came and goes back at that size, untouched or with
    // an edit inside it.
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("notes");
    QTest::newRow("as the layout") << kBlock << kItem << 2 << 0;
    QTest::newRow("long items, their tails kept") << kBlock << kItem + 64 << 2 << 2;
    QTest::newRow("half items") << kBlock << kItem / 2 << 2 << 2;
    QTest::newRow("items of their size word only") << kBlock << 4 << 1 << 1;
    QTest::newRow("a short block") << 6 << kItem << 1 << 1;
    QTest::newRow("a long block") << kBlock + 64 << kItem << 1 << 1;
}

void TestRemoteRecords::recordsOfAnotherSize()
{
    QFETCH(int, block);
    QFETCH(int, item);
    QFETCH(int, items);
    QFETCH(int, notes);
    devsim::ParamSeed seed;
    seed.paramType = uint16_t(paramTypeNumber(kType));
    seed.block = record(block, 0x33);
    for (int i = 0; i < items; ++i)
        seed.items.push_back(record(item, uint8_t(0x10 + i)));
    QVERIFY(start({seed}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.loaded());
    QCOMPARE(r.blockCame(), block);
    QCOMPARE(r.block().size(), std::max(block, kBlock));
    QCOMPARE(RecordBytes::u32(r.block(), 0), quint32(block));
    for (int i = 0; i < items; ++i) {
        QCOMPARE(r.itemCame(i), item);
        QCOMPARE(r.item(i)->size(), std::max(item, kItem));
        // What the device did not send reads as zeros.
        if (item < kItem)
            QCOMPARE(r.item(i)->mid(item), QByteArray(kItem - item, '\0'));
    }
    QCOMPARE(r.sizeNotes().size(), notes);

    // An edit inside what came; bytes past it the page may hold go nowhere.
    if (item > 8)
        (*r.item(0))[8] = char(0x5A);
    (*r.item(0))[kItem - 1] = char(0x6B);
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    const auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.size(), size_t(1));
    QCOMPARE(int(writes[0].block.size()), block);
    QCOMPARE(int(writes[0].items.size()), items);
    devsim::Bytes expected = record(item, 0x10);
    if (item > 8)
        expected[8] = 0x5A;
    if (item >= kItem)
        expected[size_t(kItem - 1)] = 0x6B;
    QVERIFY(writes[0].items[0] == expected);
    QVERIFY(writes[0].block == record(block, 0x33));
}

void TestRemoteRecords::nothingCameNothingWritten()
{
    // A list answered with no items and a block of its size word only: a
    // write has nothing of the device's to send and sends nothing, until
    // the page adds an item.
    devsim::ParamSeed seed;
    seed.paramType = uint16_t(paramTypeNumber(kType));
    seed.block = record(4, 0);
    QVERIFY(start({seed}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QVERIFY(r.loaded());
    QCOMPARE(r.count(), 0);
    const ParamReply none = exchange({r.write()}).value(0);
    QCOMPARE(none.result, 0);
    QVERIFY(none.skipped);
    QVERIFY(m_sim->device(0).params().writes().empty());
    QVERIFY(r.append());
    QCOMPARE(exchange({r.write()}).value(0).result, 0);
    QCOMPARE(m_sim->device(0).params().writes().size(), size_t(1));
    QCOMPARE(m_sim->device(0).params().writes()[0].items.size(), size_t(1));
}

void TestRemoteRecords::unlikeItemSizesAreNotSent()
{
    // One list carries items of one size: items the device sent at unlike
    // sizes cannot go back as they came, and nothing is cut to make them
    // alike.
    devsim::ParamSeed seed = seedOf(1);
    seed.items.push_back(record(kItem + 8, 0x11));
    QVERIFY(start({seed}));
    ParamRecords r(kType, ParamRecords::list(kItem, kBlock));
    r.take(exchange({r.query(false)}).value(0));
    QCOMPARE(r.itemCame(0), kItem);
    QCOMPARE(r.itemCame(1), kItem + 8);
    QCOMPARE(exchange({r.write()}).value(0).result, 1);
    QVERIFY(m_sim->device(0).params().writes().empty());
}

void TestRemoteRecords::recordsThePageAddsTakeTheDevicesSize()
{
    // A device whose items are half the layout: an item the page adds to its
    // list, and a blank slot of its whole table, are of the device's size,
    // so that the list goes back as one list and the device takes it.
    QVERIFY(start({seedOf(2)}));
    m_sim->device(0).faults().setRecordShape(devsim::RecordShape::Half);
    ParamRecords list(kType, ParamRecords::list(kItem, kBlock));
    list.take(exchange({list.query(false)}).value(0));
    QVERIFY(list.append());
    QCOMPARE(list.itemCame(2), kItem / 2);
    QCOMPARE(list.item(2)->size(), kItem);
    QCOMPARE(RecordBytes::u32(*list.item(2), 0), quint32(kItem / 2));
    QCOMPARE(exchange({list.write()}).value(0).result, 0);
    auto writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.back().items.size(), size_t(3));
    for (const devsim::Bytes& item : writes.back().items)
        QCOMPARE(int(item.size()), kItem / 2);

    ParamRecords table(kType, ParamRecords::fixed(kItem, 4));
    table.setWholeSlots(true);
    table.take(exchange({table.query(false)}).value(0));
    for (int n = 0; n < 4; ++n)
        QCOMPARE(table.itemCame(n), kItem / 2);
    QCOMPARE(exchange({table.write()}).value(0).result, 0);
    writes = m_sim->device(0).params().writes();
    QCOMPARE(writes.back().items.size(), size_t(4));
    for (const devsim::Bytes& item : writes.back().items)
        QCOMPARE(int(item.size()), kItem / 2);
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
