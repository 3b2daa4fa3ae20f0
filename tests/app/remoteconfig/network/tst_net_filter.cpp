// The IP filter and SNMP pages of a simulated camera: which entries the
// filter's table shows and writes, the addresses a Save refuses, edits by
// Add, Delete and the cells, the rows' bits, and the SNMP rows that follow
// its switches and the trap address it refuses.
#include "NetPageFixture.h"

#include <TypedInput.h>

#include <IPFilter.h>
#include <RemoteNetworkPages.h>
#include <SnmpBase.h>

#include <ChangeControls.h>
#include <ParamType.h>

#include <QPushButton>
#include <QTableWidget>

using namespace nettest;

namespace {

// Drives two settings pages against a simulated camera: an entry table with its mode box, and a
// page of version and trap switches. A table test seeds the device through filterOf, opens the
// page with openFilter, edits widgets or cells, saves, and then reads back the last block the
// simulator took for parameter 547. The fixture m_f holds the device and dialog between those
// steps. cleanup drops them, so tests share no device state. The seed has to be in place before
// the page opens, because the page fills its table from the device.
constexpr int kIpFilter = 38, kSnmp = 40;

// A filter of the given first address bytes (0 ends the list), each entry
// with its row's bit and switched on; an entry of sizes[n] bytes comes cut
// to them, its size word saying so (an older firmware's shorter entries).
devsim::ParamSeed filterOf(const QVector<int>& firstBytes, uint8_t mode = 1, const QVector<int>& sizes = {})
{
    // The block is 8 bytes: its size word, the mode in byte 4, and bytes 5 to 7, of which 5 and 7
    // carry marks the tests look for after a save.
    devsim::ParamSeed s;
    s.paramType = 547;
    s.block.assign(8, 0);
    devsim::PutU32(s.block.data(), 8);
    s.block[4] = mode;
    s.block[5] = 0xA5; // reserved bytes a save keeps
    s.block[7] = 0x5A;
    for (int i = 0; i < firstBytes.size(); ++i) {
        // An entry is 16 bytes: size word, row bit at 4, the four address bytes from 8, the switch
        // at 12. The index goes into the last two address bytes, so entries with equal first bytes
        // can be told apart: entry 33 starting with 10 is 10.1.0.33.
        devsim::Bytes e(16, 0);
        devsim::PutU32(e.data(), 16);
        // The modulo keeps the shift below the word's 32 bits: entry 31 has the top bit and entry
        // 32 starts again at bit 0.
        devsim::PutU32(e.data() + 4, 1u << (i % 32));
        e[8] = uint8_t(firstBytes[i]);
        e[9] = 1;
        e[10] = uint8_t(i / 256);
        e[11] = uint8_t(i % 256);
        e[12] = 1;
        // A sizes list shorter than firstBytes leaves the remaining entries at 16 bytes. A size
        // must be at least 4, since the size word is rewritten after the cut.
        if (i < sizes.size()) {
            e.resize(size_t(sizes[i]));
            devsim::PutU32(e.data(), uint32_t(sizes[i]));
        }
        s.items.push_back(e);
    }
    return s;
}

// Reads column 1 from top to bottom. The page must have put an item in each row there, as the
// pointer is used unchecked.
QStringList addresses(const QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 1)->text();
    return out;
}

// Turns the simulator's byte vectors into QByteArrays, so that QCOMPARE can compare whole lists at
// once, sizes included.
QVector<QByteArray> itemsOf(const std::vector<devsim::Bytes>& items)
{
    QVector<QByteArray> out;
    for (const devsim::Bytes& e : items)
        out << toBytes(e);
    return out;
}

} // namespace

class TestNetFilter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots by name: initTestCase once at the start, cleanup after each
    // test and each data row, and a _data slot to supply rows to the test it is named after.
    void initTestCase();
    void cleanup();

    void filterShowsTheListUpToItsEnd_data();
    void filterShowsTheListUpToItsEnd();
    void filterRowBitsWrapAt32();
    void filterKeepsShortEntriesAsTheyCame_data();
    void filterKeepsShortEntriesAsTheyCame();
    void filterRefusesAddresses_data();
    void filterRefusesAddresses();
    void filterEditsOfferSave_data();
    void filterEditsOfferSave();
    void filterDeletingEveryEntryEmptiesTheDevice();
    void filterModeOutsideItsList();
    void snmpRowsFollowTheSwitches();
    void snmpRefusesAnIncompleteTrapAddress();

private:
    IPFilter* openFilter(const devsim::ParamSeed& seed);

    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestNetFilter::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
}

void TestNetFilter::cleanup()
{
    // Ending the trip here also covers tests that left early through a failed check, so the next
    // begin starts from nothing.
    m_f.trip.reset();
}

// Returns null when the device does not start or the opened page is of another class, so callers
// check the result before using it.
IPFilter* TestNetFilter::openFilter(const devsim::ParamSeed& seed)
{
    if (!m_f.begin("camera"))
        return nullptr;
    // Set after begin, which creates the simulator, and before open, which makes the page read the
    // list.
    m_f.trip->sim().params().set(seed);
    return qobject_cast<IPFilter*>(m_f.open(kIpFilter));
}

void TestNetFilter::filterShowsTheListUpToItsEnd_data()
{
    QTest::addColumn<QVector<int>>("firstBytes");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no entries") << QVector<int>{} << QStringList{};
    QTest::newRow("a first entry of 0 shows none") << QVector<int>{0, 10} << QStringList{};
    QTest::newRow("five, the third ending the list") << QVector<int>{10, 192, 0, 172, 11}
                                                     << QStringList{"010.001.000.000", "192.001.000.001"};
}

void TestNetFilter::filterShowsTheListUpToItsEnd()
{
    QFETCH(QVector<int>, firstBytes);
    QFETCH(QStringList, shown);
    IPFilter* page = openFilter(filterOf(firstBytes));
    QVERIFY(page);
    QCOMPARE(addresses(page->table), shown);
    // Changing the mode gives Save something to write while the table stays untouched.
    nettest::next(page->mode);
    QVERIFY(m_f.save());
    const auto write = lastWrite(m_f.trip->sim(), 547);
    QVERIFY(write);
    // Entries behind the end are dropped from the write as well: of the five seeded in the last
    // row, two go back.
    QCOMPARE(int(write->items.size()), shown.size());
    // The header's reserved bytes go back as read.
    QCOMPARE(int(write->block[5]), 0xA5);
    QCOMPARE(int(write->block[7]), 0x5A);
}

void TestNetFilter::filterRowBitsWrapAt32()
{
    // 34 entries leave 33 after one deletion, one more than a 32-bit word has bits.
    QVector<int> many(34, 10);
    IPFilter* page = openFilter(filterOf(many));
    QVERIFY(page);
    QCOMPARE(page->table->rowCount(), 34);
    page->table->setCurrentCell(0, 0);
    page->OnBtnDelClicked();
    QVERIFY(m_f.save());
    const auto write = lastWrite(m_f.trip->sim(), 547);
    QCOMPARE(int(write->items.size()), 33);
    // Rows move up after the deletion and take their new row's bit; the
    // 33rd row carries bit 0 again.
    for (int n = 0; n < 33; ++n) {
        const QByteArray e = toBytes(write->items[size_t(n)]);
        // Item 32 was entry 33 with bit 1 and must now carry bit 0, the value 1. Its last address
        // byte is still 33, which shows that the entries kept their order and only the bit was
        // renewed.
        QCOMPARE(RecordBytes::u32(e, 4), 1u << (n % 32));
        QCOMPARE(RecordBytes::u8(e, 11), quint8(n + 1));
    }
}

void TestNetFilter::filterKeepsShortEntriesAsTheyCame_data()
{
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<bool>("written"); // else the Save is refused, nothing written
    // 8 bytes hold the size word and row bit but no address, 4 bytes the size word alone, and 12
    // bytes the whole address without the switch at byte 12.
    QTest::newRow("every entry half its size") << QVector<int>{8, 8, 8, 8, 8} << true;
    QTest::newRow("every entry its size word only") << QVector<int>{4, 4, 4, 4, 4} << true;
    QTest::newRow("every entry short of its switch") << QVector<int>{12, 12, 12, 12, 12} << true;
    // One list carries items of one size.
    QTest::newRow("the second entry half its size") << QVector<int>{16, 8, 16, 16, 16} << false;
}

// Entries cut before their address or switch cannot be judged or shown
// whole: the list is not ended at them, and an untouched table goes back
// as it came, the mode changed.
void TestNetFilter::filterKeepsShortEntriesAsTheyCame()
{
    QFETCH(QVector<int>, sizes);
    QFETCH(bool, written);
    const devsim::ParamSeed seed = filterOf({10, 11, 12, 13, 14}, 1, sizes);
    IPFilter* page = openFilter(seed);
    QVERIFY(page);
    QCOMPARE(page->table->rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        // The address fills bytes 8 to 11, so 12 bytes are enough to show it. In a shorter entry
        // the cell is empty and disabled, which keeps an address from being typed into it.
        const bool whole = sizes[r] >= 12;
        QCOMPARE(bool(page->table->item(r, 1)->flags() & Qt::ItemIsEnabled), whole);
        QCOMPARE(page->table->item(r, 1)->text().isEmpty(), !whole);
    }
    nettest::next(page->mode);
    if (!written) {
        BoxAnswer box;
        const size_t before = m_f.writes();
        QVERIFY(!m_f.save());
        QCOMPARE(m_f.writes(), before);
        // The device must still hold the seeded list, so a refused Save has not replaced it in
        // part.
        QCOMPARE(itemsOf(m_f.trip->sim().params().current(547).items), itemsOf(seed.items));
        return;
    }
    QVERIFY(m_f.save());
    const auto write = lastWrite(m_f.trip->sim(), 547);
    QVERIFY(write);
    // The seeded mode is 1 and one step on gives 2, which proves that the write carries the edit
    // and not just the old record.
    QCOMPARE(int(write->block[4]), 2);
    // Compared byte for byte: padding a short entry to 16 bytes or renewing its size word would
    // fail here.
    QCOMPARE(itemsOf(write->items), itemsOf(seed.items));
}

void TestNetFilter::filterRefusesAddresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Two different refusals: text that is no address at all, and a valid address that the device
    // would read as the end of its list.
    const QString notAnAddress = TypedInput::notAnAddress(QStringLiteral("t355 2"));
    const QString endsTheList = QStringLiteral("t4930");
    QTest::newRow("empty") << "" << notAnAddress;
    QTest::newRow("three parts") << "10.0.1" << notAnAddress;
    QTest::newRow("above 255") << "192.168.1.300" << notAnAddress;
    QTest::newRow("five parts") << "1.2.3.4.5" << notAnAddress;
    // The device's list ends at an address starting with 0.
    QTest::newRow("0.0.0.0") << "0.0.0.0" << endsTheList;
    QTest::newRow("0.1.2.3") << "0.1.2.3" << endsTheList;
    QTest::newRow("000.1.2.3") << "000.1.2.3" << endsTheList;
}

void TestNetFilter::filterRefusesAddresses()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    IPFilter* page = openFilter(filterOf({10, 11}));
    QVERIFY(page);
    // Setting the item's text goes past any cell editor, so the refusal has to come from Save
    // itself.
    page->table->item(1, 1)->setText(typed);
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QStringLiteral("t1632"));
    // Nothing here selected row 1. The refusal has to move the table to the entry it complains
    // about.
    QCOMPARE(page->table->currentRow(), 1);
}

void TestNetFilter::filterEditsOfferSave_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QVector<int>>("written"); // first address bytes
    QTest::addColumn<QVector<int>>("on");
    // An added entry starts switched off, hence the last 0 in the third column.
    QTest::newRow("Add, then its address") << "add" << QVector<int>{10, 11, 172} << QVector<int>{1, 1, 0};
    QTest::newRow("Delete the first") << "delete" << QVector<int>{11} << QVector<int>{1};
    QTest::newRow("a switch") << "check" << QVector<int>{10, 11} << QVector<int>{1, 0};
    QTest::newRow("an address") << "address" << QVector<int>{10, 9} << QVector<int>{1, 1};
}

void TestNetFilter::filterEditsOfferSave()
{
    QFETCH(QString, edit);
    QFETCH(QVector<int>, written);
    QFETCH(QVector<int>, on);
    IPFilter* page = openFilter(filterOf({10, 11}));
    QVERIFY(page);
    RemoteSetWidget* body = m_f.trip->body();
    // Save must be off before the edit, or the check after it would prove nothing.
    QVERIFY(!body->saveButton()->isEnabled());
    if (edit == "add") {
        page->addButton->click();
        page->table->item(2, 1)->setText(QStringLiteral("172.16.0.1"));
    } else if (edit == "delete") {
        // The delete button works on the current row, so a cell is made current first.
        page->table->setCurrentCell(0, 1);
        page->deleteButton->click();
    } else if (edit == "check") {
        page->table->item(1, 2)->setCheckState(Qt::Unchecked);
    } else {
        page->table->item(1, 1)->setText(QStringLiteral("9.9.9.9"));
    }
    // The button may be enabled from the event loop after the edit, so this waits instead of
    // checking once.
    QTRY_VERIFY(body->saveButton()->isEnabled());
    QVERIFY(m_f.save());
    const auto write = lastWrite(m_f.trip->sim(), 547);
    QCOMPARE(int(write->items.size()), written.size());
    for (int n = 0; n < written.size(); ++n) {
        QCOMPARE(int(write->items[size_t(n)][8]), written[n]);
        QCOMPARE(int(write->items[size_t(n)][12]), on[n]);
    }
}

void TestNetFilter::filterDeletingEveryEntryEmptiesTheDevice()
{
    IPFilter* page = openFilter(filterOf({10, 11, 12}));
    QVERIFY(page);
    for (int n = 0; n < 3; ++n) {
        // Rows move up after a deletion, so deleting row 0 three times empties the table.
        page->table->setCurrentCell(0, 1);
        page->deleteButton->click();
    }
    QCOMPARE(page->table->rowCount(), 0);
    QVERIFY(m_f.save());
    // Reading again from the device shows that the empty list was stored there and is not just
    // what the page still displays.
    m_f.trip->body()->refreshButton()->click();
    QVERIFY(m_f.trip->settled());
    QCOMPARE(page->table->rowCount(), 0);
}

void TestNetFilter::filterModeOutsideItsList()
{
    IPFilter* page = openFilter(filterOf({10}, 7));
    QVERIFY(page);
    // Mode 7 has no entry in the box, so nothing is selected. The index -1 must not reach the
    // device when another control is edited and saved: byte 4 stays 7.
    QCOMPARE(page->mode->currentIndex(), -1);
    page->table->item(0, 2)->setCheckState(Qt::Unchecked);
    QVERIFY(m_f.save());
    QCOMPARE(int(lastWrite(m_f.trip->sim(), 547)->block[4]), 7);
}

void TestNetFilter::snmpRowsFollowTheSwitches()
{
    QVERIFY(m_f.begin("camera"));
    auto* page = qobject_cast<SnmpBase*>(m_f.open(kSnmp));
    QVERIFY(page);
    // As seeded: v2c on, traps on.
    QVERIFY(!page->v1->isChecked());
    QVERIFY(page->v2c->isChecked());
    QVERIFY(page->agent1->isVisibleTo(page));
    QVERIFY(page->trapAddress->isVisibleTo(page));
    QCOMPARE(page->trapAddress->text(), QStringLiteral("192.168.001.050"));
    // v1 goes on before v2c goes off, so one version stays on throughout and the agent rows and
    // traps must remain.
    pagetest::click(page->v1);
    pagetest::click(page->v2c);
    QVERIFY(page->agent1->isVisibleTo(page));
    QVERIFY(page->trap->isChecked());
    // The last version off: the agent rows go, and the traps with them.
    pagetest::click(page->v1);
    QVERIFY(!page->agent1->isVisibleTo(page));
    QVERIFY(!page->trap->isVisibleTo(page));
    QVERIFY(!page->trap->isChecked());
    QVERIFY(!page->trapText->isVisibleTo(page));
    QVERIFY(m_f.save());
    const QByteArray block = toBytes(lastWrite(m_f.trip->sim(), 1001)->block);
    // Byte 4 is 0 with both versions off, and byte 37 is 0 with the traps off.
    QCOMPARE(int(block[4]), 0);
    QCOMPARE(int(block[37]), 0);
    // Hidden rows still go back as they were.
    QCOMPARE(block.mid(5, 7), QByteArray("public\0", 7));
}

void TestNetFilter::snmpRefusesAnIncompleteTrapAddress()
{
    QVERIFY(m_f.begin("camera"));
    auto* page = qobject_cast<SnmpBase*>(m_f.open(kSnmp));
    QVERIFY(page);
    pagetest::type(page->trapAddress, "10.0.1");
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    // The box names the trap address; the focus goes there.
    QCOMPARE(box.text, TypedInput::notAnAddress(QStringLiteral("t1951")));
    QCOMPARE(box.title, QStringLiteral("t1631"));
    // The window's own focus widget is asked, which needs no active window, unlike the
    // application's. The cast gives both sides of the comparison one type.
    QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget*>(page->trapAddress));
}

QTEST_MAIN(TestNetFilter)
#include "tst_net_filter.moc"
