// The network, mobile access and stream protocol pages' edge cases against
// a simulated device: addresses the network page refuses, the second switch
// of edition Tavol, a stored mode the list lacks, the mobile user that must
// not be empty, and the protocols: edits kept across the selector, long
// names cut at their field, a device with fewer protocols than slots, and a
// type outside the type list.
#include "NetPageFixture.h"

#include <MobilePage.h>
#include <MvrPage.h>
#include <NetInfo3G.h>
#include <NetworkPage.h>
#include <PlatformPage.h>
#include <ProtocolPage.h>
#include <RTSPPage.h>
#include <SystemID.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <ParamType.h>
#include <TQAppSettings.h>
#include <TypedInput.h>

using namespace nettest;

namespace {

// Tests that need their own record contents add 1, 2 or 3 to this, so the bytes behind one test's
// page need not match those of the next.
constexpr quint32 kSeed = 7020;
constexpr int kNetwork = 6, kMobile = 11, kRtsp = 13, kSystemId = 25, kPlatform = 45, kMvr = 46, kNetInfo = 47,
              kProtocol = 58;

// rtspLogCatcher fills this and a plain function pointer cannot carry state, hence a global. The
// test that reads it clears it first.
QStringList gRtspLog;

// While installed this takes the place of the previous handler and passes nothing on, so messages
// from that stretch are collected and not printed.
void rtspLogCatcher(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gRtspLog << message;
}

using Fix = pagetest::PageRoundTrip::Fix;

// Builds the edit a test makes to the Network record before the page reads it: the mode goes to
// byte 24 and, if given, the address to bytes 4-7. Mode and address are captured by value because
// the returned function is called after this one has ended.
Fix networkMode(int mode, QByteArray address = {})
{
    return [mode, address](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        // The function is handed a record type with each record, and bytes 4 and 24 mean something
        // else in other types, so those pass through untouched.
        if (t != ParamType::Network)
            return;
        r[24] = char(mode);
        if (!address.isEmpty())
            r.replace(4, 4, address);
    };
}

} // namespace

// Each test opens its page on a new simulated device through m_f, edits controls as an operator
// would, and compares what the device received with what it had sent. The edition flags live in
// the one TQAppSettings instance, so a test that sets one before opening its page must see it
// cleared again, or the next test runs in the wrong edition.
class TestNetEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void networkAddressesAtSave_data();
    void networkAddressesAtSave();
    void networkSecondSwitch_data();
    void networkSecondSwitch();
    void networkModeTheListLacks();
    void mobileUserMustNotBeEmpty();
    void mobilePortOfTivokAndQelu_data();
    void mobilePortOfTivokAndQelu();
    void protocolEditsSurviveTheSelector();
    void protocolLongTextsStopAtTheirField();
    void protocolFewerThanSixteen();
    void protocolTypeOutsideItsList();
    void platformNumbers_data();
    void platformNumbers();
    void systemIdAboveItsRange();
    void netInfoIsReadOnly();
    void rtspCredentialsAtSave_data();
    void rtspCredentialsAtSave();
    void rtspKeepsItsSecretsOutOfTheLog();
    void mvrStepsAndLongText();

private:
    // Holds the current trip, that is the device, the dialog body and the page. cleanup() drops
    // the trip, so page pointers taken from it are good only inside one test.
    Fixture m_f;
    // Lives from initTestCase() until the test object goes. Being declared after m_f it is
    // destroyed first, which works because cleanup() has already dropped the trip by then.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

// Runs once, before the first data row. The environment comes first, and the pages are installed
// before a test can open one by its index.
void TestNetEdges::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // Stays on for the whole run: cleanup() does not touch it, so every test here runs with it
    // set.
    TQAppSettings::instance()->bool_support_company_BOMRIK = true;
    RemoteNetworkPages::install();
}

// Runs after each data row, including one that ended early at a failed QVERIFY, so a failure does
// not leave its device or the Tavol flag to the next row. The trip goes first, while the edition
// it was opened with still holds.
void TestNetEdges::cleanup()
{
    m_f.trip.reset();
    TQAppSettings::instance()->bool_support_company_Tavol = false;
}

// One row is one Save. An empty field name means that the address under test comes from the record
// and not from typing, and an empty refusal means that the Save must go through.
void TestNetEdges::networkAddressesAtSave_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("stored");   // the address as read
    QTest::addColumn<QString>("field");       // "" keeps what was read
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // "": accepted
    const QByteArray any("\x0a\x01\x02\x03", 4);
    const QString address = QStringLiteral("t371");
    // The operator cannot correct a read-only row, yet the Save is still refused: the check looks
    // at the address held, not only at what was typed.
    QTest::newRow("0.0.0.0 read in DHCP mode, the row read-only") << 0 << QByteArray(4, '\0') << "" << "" << address;
    QTest::newRow("broadcast typed") << 2 << any << "address" << "255.255.255.255" << address;
    QTest::newRow("0.0.0.0 typed") << 2 << any << "address" << "0.0.0.0" << address;
    QTest::newRow("incomplete address") << 2 << any << "address" << "10.1" << address;
    // The other rows' refusals name their own field.
    QTest::newRow("incomplete mask") << 2 << any << "mask" << "255.255" << TypedInput::notAnAddress("t356");
    // DHCP mode does not exempt the second DNS address: 8.8. has two parts of four and is refused
    // under its own field name.
    QTest::newRow("incomplete second DNS in DHCP mode") << 0 << any << "dns2" << "8.8." << TypedInput::notAnAddress("t361");
    // The one accepted row, and so the only one that reaches the comparison of written bytes.
    QTest::newRow("a mask-like address is an address") << 2 << any << "address" << "255.255.255.0" << "";
}

// Opens the page with the row's mode and address, makes one edit, then follows either the accepted
// or the refused path to its end.
void TestNetEdges::networkAddressesAtSave()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, stored);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    const bool accepted = refusal.isEmpty();
    auto* page = qobject_cast<NetworkPage*>(m_f.start("dvr", kNetwork, kSeed, {}, networkMode(mode, stored)));
    QVERIFY(page);
    if (field.isEmpty()) {
        // Save needs a change to act on. Moving this switch provides one and leaves the address
        // exactly as it was read.
        nettest::next(page->switch1);
    } else {
        // A name other than "address" or "mask" falls through to dns2, so a row for a further
        // field needs a branch here first.
        LineEdit* edit = field == "address" ? page->address : field == "mask" ? page->mask : page->dns2;
        pagetest::type(edit, typed);
    }
    if (accepted) {
        QVERIFY(m_f.save());
        auto write = lastWrite(m_f.trip->sim(), 511);
        QVERIFY(write);
        QCOMPARE(toBytes(write->block).mid(4, 4), QByteArray("\xff\xff\xff\x00", 4));
        return;
    }
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    QCOMPARE(box.text, refusal);
    // The address refusal t371 comes under title t1632, the refusals that name a field under
    // t1631.
    QCOMPARE(box.title, refusal == QStringLiteral("t371") ? QStringLiteral("t1632") : QStringLiteral("t1631"));
    // A refused Save must leave the edit pending, so that the operator can correct the field and
    // press Save again.
    QVERIFY(m_f.trip->body()->saveButton()->isEnabled());
}

void TestNetEdges::networkSecondSwitch_data()
{
    QTest::addColumn<bool>("tavol");
    QTest::newRow("Tavol shows and writes it") << true;
    QTest::newRow("elsewhere hidden, byte 252 as read") << false;
}

// Byte 252 starts at 1 in both rows. Under Tavol the control has to show and change it; elsewhere
// it must survive a Save although no visible control holds it.
void TestNetEdges::networkSecondSwitch()
{
    QFETCH(bool, tavol);
    // Set before the page is opened and left on through the Save; cleanup() clears it.
    TQAppSettings::instance()->bool_support_company_Tavol = tavol;
    auto* page = qobject_cast<NetworkPage*>(m_f.start("dvr", kNetwork, kSeed + 1, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Network) {
            r[24] = 2;
            r[252] = 1;
        }
    }));
    QVERIFY(page);
    // isVisibleTo() asks whether the control would show if the page did, so the answer does not
    // depend on the dialog being on screen.
    QCOMPARE(page->switch2->isVisibleTo(page), tavol);
    if (tavol) {
        QCOMPARE(page->switch2->currentIndex(), 1);
        pagetest::choose(page->switch2, 0);
        QVERIFY(m_f.save());
        // onlyChanged() returns a description of unexpected differences, so an empty string means
        // that no byte outside this control's own was altered.
        QCOMPARE(m_f.trip->onlyChanged(page->switch2), QString());
        QCOMPARE(toBytes(lastWrite(m_f.trip->sim(), 511)->block).at(252), char(0));
    } else {
        // Editing the neighbour forces a write. If byte 252 came back as anything but the 1 that
        // was read, onlyChanged(switch1) would report it.
        nettest::next(page->switch1);
        QVERIFY(m_f.save());
        QCOMPARE(m_f.trip->onlyChanged(page->switch1), QString());
    }
}

void TestNetEdges::networkModeTheListLacks()
{
    // Bit 7 of byte 240 takes PPPoE out of a recorder's list: a stored 1
    // shows no entry and goes back as read unless the operator chooses one.
    auto* page = qobject_cast<NetworkPage*>(m_f.start(
        "dvr", kNetwork, kSeed + 2, [](devsim::DeviceConfig& c) { c.profile.byte240 |= 0x80; }, networkMode(1)));
    QVERIFY(page);
    QCOMPARE(page->modesOffered(), (QVector<int>{NetworkRules::Dhcp, NetworkRules::Static}));
    // The index is 0 although the record holds 1, so the list's position alone must not decide
    // what is written. The Save below, with only switch1 touched, has to send byte 24 back as 1.
    QCOMPARE(page->modeList->currentIndex(), 0);
    nettest::next(page->switch1);
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->switch1), QString());
    // Index 1 of the shortened list is Static. A stored 1 stands for PPPoE, so writing the index
    // in place of the entry's mode would put the wrong mode into byte 24.
    pagetest::choose(page->modeList, 1);
    QVERIFY(m_f.save());
    QCOMPARE(toBytes(lastWrite(m_f.trip->sim(), 511)->block).at(24), char(NetworkRules::Static));
}

// Clearing the name is itself an edit, so Save is offered, and the refusal must come from the
// check on the empty text.
void TestNetEdges::mobileUserMustNotBeEmpty()
{
    auto* page = qobject_cast<MobilePage*>(m_f.start("dvr", kMobile, kSeed));
    QVERIFY(page);
    pagetest::type(page->user, QString());
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    QCOMPARE(box.text, QStringLiteral("t314"));
    QCOMPARE(box.title, QStringLiteral("t1631"));
}

void TestNetEdges::mobilePortOfTivokAndQelu_data()
{
    QTest::addColumn<bool>("tivok");
    QTest::addColumn<bool>("qelu");
    QTest::newRow("Tivok") << true << false;
    QTest::newRow("Qelu") << false << true;
}

// Runs once for each edition with the other one off, and edits only the user name, so a port that
// changed on its way back would be reported.
void TestNetEdges::mobilePortOfTivokAndQelu()
{
    // The port is shown but not editable; it goes back as read.
    QFETCH(bool, tivok);
    QFETCH(bool, qelu);
    TQAppSettings::instance()->bool_support_company_Tivok = tivok;
    TQAppSettings::instance()->bool_support_company_Qelu = qelu;
    auto* page = qobject_cast<MobilePage*>(m_f.start("dvr", kMobile, kSeed + 3));
    // Cleared before the first check that can return early. cleanup() resets only the Tavol flag,
    // so a failure further down would otherwise leave this edition on for later tests.
    TQAppSettings::instance()->bool_support_company_Tivok = false;
    TQAppSettings::instance()->bool_support_company_Qelu = false;
    QVERIFY(page);
    QVERIFY(!page->port->isEnabled());
    pagetest::type(page->user, "car");
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->user), QString());
}

// One set of fields serves all protocols, so the page must store the fields on leaving a protocol
// and load them on return. The test edits 1, then 4, goes back to 1 to see its name again, and
// saves while 4 is shown.
void TestNetEdges::protocolEditsSurviveTheSelector()
{
    auto* page = qobject_cast<ProtocolPage*>(m_f.start("nvr", kProtocol, kSeed));
    QVERIFY(page);
    pagetest::choose(page->selector, 1);
    pagetest::type(page->name, "Second");
    pagetest::choose(page->selector, 4);
    pagetest::type(page->mainPort, "9554");
    pagetest::choose(page->selector, 1);
    QCOMPARE(page->name->text(), QStringLiteral("Second"));
    pagetest::choose(page->selector, 4);
    QVERIFY(m_f.save());
    auto write = lastWrite(m_f.trip->sim(), 589);
    QVERIFY(write);
    // One Save sends the whole list, not only the two edited protocols, so the untouched ones must
    // be in it as well.
    QCOMPARE(int(write->items.size()), ProtocolPage::Protocols);
    for (int n = 0; n < ProtocolPage::Protocols; ++n) {
        QByteArray expected = m_f.trip->seededItem(ParamType::CustomProtocol, n);
        // The name takes 16 bytes from offset 12 and unused bytes are NUL: "Second" is six letters
        // and ten NULs, with nothing left of the longer text that was there.
        if (n == 1)
            expected.replace(12, 16, QByteArray("Second").leftJustified(16, '\0'));
        // The main port is a four-byte number at offset 28.
        if (n == 4)
            RecordBytes::write(expected, 28, 4, 9554);
        QCOMPARE(toBytes(write->items[size_t(n)]), expected);
    }
}

// Covers both ways a text can be too long: typing stops at the field's limit, while text that gets
// past that limit has to be caught at Save.
void TestNetEdges::protocolLongTextsStopAtTheirField()
{
    auto* page = qobject_cast<ProtocolPage*>(m_f.start("nvr", kProtocol, kSeed + 1));
    QVERIFY(page);
    pagetest::type(page->name, QStringLiteral("abcdefghijklmnopqrst"));
    // The name's 16 bytes include a closing NUL, so 15 of the 20 typed letters stay.
    QCOMPARE(page->name->text().toUtf8().size(), 15);
    // A path of 200 bytes, pasted past the field's own limit: Save refuses
    // it, naming the field, and writes nothing; a path that fits with its
    // NUL (119 bytes) goes.
    page->mainPath->setMax(1000);
    // 118 letters, one character of two bytes and 80 more letters make 200 bytes. The wide
    // character takes bytes 118 and 119, so a cut to 119 bytes would split it in half.
    const QString pasted = QString(118, QLatin1Char('p')) + QStringLiteral("\u00e9") + QString(80, QLatin1Char('q'));
    page->mainPath->setText(pasted);
    // setText() does not emit textEdited, the signal that stands for an operator's edit, so it is
    // sent by hand.
    emit page->mainPath->textEdited(pasted);
    const size_t before = m_f.trip->sim().params().writes().size();
    QVERIFY(m_f.trip->saveOffered());
    // Clicked directly and not through refusedSave(), because this refusal appears as a notice on
    // the page and not in a message box.
    m_f.trip->body()->saveButton()->click();
    QVERIFY(m_f.trip->settled());
    QCOMPARE(m_f.trip->sim().params().writes().size(), before);
    QVERIFY2(m_f.trip->page()->notice().startsWith(QStringLiteral("t4851")), qPrintable(m_f.trip->page()->notice()));
    const QString fits(119, QLatin1Char('p'));
    page->mainPath->setText(fits);
    emit page->mainPath->textEdited(fits);
    QVERIFY(m_f.save());
    // The name typed before the refused Save is still pending and goes out with this one, so both
    // controls are expected to have changed.
    QCOMPARE(m_f.trip->onlyChanged({page->name, page->mainPath}), QString());
    const QByteArray item = toBytes(lastWrite(m_f.trip->sim(), 589)->items[0]);
    QCOMPARE(item.mid(12, 16), QByteArray("abcdefghijklmno").leftJustified(16, '\0'));
    QCOMPARE(item.mid(36, 120), QByteArray(119, 'p').leftJustified(120, '\0'));
}

// The device holds three protocols, the page offers sixteen. Editing the tenth must produce a full
// list in which the gaps are blank but well-formed items.
void TestNetEdges::protocolFewerThanSixteen()
{
    QVERIFY(m_f.begin("nvr"));
    devsim::ParamSeed three;
    three.paramType = 589;
    for (int n = 0; n < 3; ++n) {
        // Each item is 284 bytes of zero except for its own size in the first four bytes and a
        // one-letter name at offset 12: A, B and C.
        devsim::Bytes item(284, 0);
        devsim::PutU32(item.data(), 284);
        item[12] = uint8_t('A' + n);
        three.items.push_back(item);
    }
    // Has to happen between begin() and open(), since opening the page reads the records.
    m_f.trip->sim().params().set(three);
    auto* page = qobject_cast<ProtocolPage*>(m_f.open(kProtocol));
    QVERIFY(page);
    pagetest::choose(page->selector, 9);
    QVERIFY(page->name->isEnabled());
    pagetest::type(page->name, "Tenth");
    QVERIFY(m_f.save());
    auto write = lastWrite(m_f.trip->sim(), 589);
    QVERIFY(write);
    QCOMPARE(int(write->items.size()), 16);
    for (int n = 0; n < 16; ++n) {
        const QByteArray item = toBytes(write->items[size_t(n)]);
        QCOMPARE(RecordBytes::u32(item, 0), 284u);
        // Items 0-2 keep A, B and C, item 9 starts with the T of "Tenth", and the others have an
        // empty name. The size check above holds for the filled-in items too.
        QCOMPARE(item.at(12), n < 3 ? char('A' + n) : n == 9 ? 'T' : '\0');
    }
}

// The fix ignores the item number, so each protocol gets the types 3 and 7. The list cannot show
// the first, and a Save for another reason must not replace either.
void TestNetEdges::protocolTypeOutsideItsList()
{
    auto* page = qobject_cast<ProtocolPage*>(m_f.start("nvr", kProtocol, kSeed + 2, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::CustomProtocol) {
            r[32] = 3;
            r[160] = 7;
        }
    }));
    QVERIFY(page);
    QCOMPARE(page->mainType->currentIndex(), -1);
    pagetest::type(page->name, "Typed");
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->name), QString());
    const QByteArray item = toBytes(lastWrite(m_f.trip->sim(), 589)->items[0]);
    // With no entry selected the index is -1; storing that as a byte would give 0xff in place of
    // the 3 that was read.
    QCOMPARE(item.at(32), char(3));
    QCOMPARE(item.at(160), char(7));
}

// A null typed text means that the number is left alone. In the refused rows nothing is written,
// so their last column is not looked at.
void TestNetEdges::platformNumbers_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QString>("typed"); // null: another control is edited
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<quint32>("written");
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so passing through an int
    // on the way to the screen or back would turn it negative.
    QTest::newRow("above the signed range, unedited") << 3000000000u << QString() << "3000000000" << false
                                                       << 3000000000u;
    QTest::newRow("typed above the signed range") << 5u << "3000000001" << "5" << false << 3000000001u;
    // Never turned into another number: no two's complement, no 0.
    QTest::newRow("-1 refused") << 5u << "-1" << "5" << true << 0u;
    QTest::newRow("not a number refused") << 5u << "x1" << "5" << true << 0u;
    // 4294967296 is one above the largest 32-bit value and would wrap round to 0 if cut to four
    // bytes.
    QTest::newRow("beyond 32 bits refused") << 5u << "4294967296" << "5" << true << 0u;
}

void TestNetEdges::platformNumbers()
{
    QFETCH(quint32, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(quint32, written);
    auto* page = qobject_cast<PlatformPage*>(m_f.start("class1", kPlatform, kSeed, {}, [stored](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Platform) {
            RecordBytes::write(r, 76, 4, stored);
            r[80] = 1; // a platform type the list lacks
        }
    }));
    QVERIFY(page);
    QCOMPARE(page->number->text(), shown);
    QCOMPARE(page->platformType->currentIndex(), -1);
    // isNull() and not isEmpty(): an empty string would mean that the operator cleared the field,
    // which is an edit of the number.
    if (typed.isNull())
        nettest::next(page->transport);
    else
        pagetest::type(page->number, typed);
    if (refused) {
        BoxAnswer box;
        QVERIFY(m_f.refusedSave(&box));
        QCOMPARE(box.text, TypedInput::outOfRange(QStringLiteral("t2097"), 0, 4294967295LL));
        QCOMPARE(page->number->text(), typed);
        // The focus may move only once events have run, hence the retry. The window is asked for
        // its focus widget, which works without the window being active, and the cast gives both
        // sides of the comparison the same type.
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget*>(page->number));
        return;
    }
    QVERIFY(m_f.save());
    const QByteArray block = toBytes(lastWrite(m_f.trip->sim(), 529)->block);
    QCOMPARE(RecordBytes::u32(block, 76), written);
    QCOMPARE(block.at(80), char(1));
}

// Takes one page through three states: a stored value out of range, a typed one that is refused,
// and a good one that is saved. The refusal must not spoil the Save after it.
void TestNetEdges::systemIdAboveItsRange()
{
    auto* page = qobject_cast<SystemID*>(m_f.start(
        "dvr", kSystemId, kSeed, [](devsim::DeviceConfig& c) { c.profile.capability |= 0x2000; },
        [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
            if (t == ParamType::SystemId)
                RecordBytes::write(r, 4, 4, 4096);
        }));
    QVERIFY(page);
    // The device's 4096 is shown as it came.
    QCOMPARE(page->id->text(), QStringLiteral("4096"));
    // A typed ID outside 0-999 stays as typed and is refused, never cut.
    pagetest::type(page->id, "12345");
    QCOMPARE(page->id->text(), QStringLiteral("12345"));
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    QCOMPARE(box.text, TypedInput::outOfRange(QStringLiteral("t715"), 0, 999));
    // One inside goes out, the rest of the record as read.
    pagetest::type(page->id, "123");
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->id), QString());
    QCOMPARE(RecordBytes::u32(toBytes(lastWrite(m_f.trip->sim(), 558)->block), 4), 123u);
}

// The values come from the preset itself, no record is seeded. A page without anything to write
// must still report success to Save All, or it would hold up the pages around it.
void TestNetEdges::netInfoIsReadOnly()
{
    QVERIFY(m_f.begin("class1"));
    auto* page = qobject_cast<NetInfo3G*>(m_f.open(kNetInfo));
    QVERIFY(page);
    QCOMPARE(page->value->text(), QStringLiteral("23"));
    QCOMPARE(page->text1->text(), QStringLiteral("Demo Mobile"));
    QCOMPARE(page->text2->text(), QStringLiteral("10.64.0.17"));
    QVERIFY(page->value->isReadOnly());
    RemoteSetWidget* body = m_f.trip->body();
    const size_t writes = m_f.writes();
    // Save All over this page alone: nothing goes to the device.
    bool done = false;
    // Starts as Failed, so that Done can only have come from the callback. The callback refers to
    // these locals, which is why the test waits for it before going on.
    PageResult result = PageResult::Failed;
    page->startSave([&](PageResult r) {
        done = true;
        result = r;
    });
    QTRY_VERIFY(done);
    QCOMPARE(result, PageResult::Done);
    QCOMPARE(m_f.writes(), writes);
    // A failed read leaves the page as it was, enabled.
    m_f.trip->sim().faults().setRefusal(211, 1);
    // The read behind Refresh is refused by the setting above. The old text must stay, since an
    // emptied page would look like a device without data.
    body->refreshButton()->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(page->isEnabled());
    QCOMPARE(page->text1->text(), QStringLiteral("Demo Mobile"));
}

// A password shorter than six characters is refused, but only where the credentials are shown; the
// variant decides whether the user name may be empty.
void TestNetEdges::rtspCredentialsAtSave_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("hidden"); // byte 418 bit 0
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("box"); // "" : written
    QTest::newRow("five characters refused") << "dvr" << 0 << false << "u" << "abcde" << "t1669";
    QTest::newRow("six characters pass") << "dvr" << 0 << false << "u" << "abcdef" << "";
    // The password "abc" is too short as well, so t1668 shows that the user name is checked before
    // the password.
    QTest::newRow("empty user on variant 3 first") << "dvr" << 3 << false << "" << "abc" << "t1668";
    QTest::newRow("empty user on variant 0 passes") << "dvr" << 0 << false << "" << "abcdef" << "";
    QTest::newRow("hidden rows are not checked") << "dvr" << 2 << true << "" << "ab" << "";
    QTest::newRow("camera writes empty credentials") << "camera" << 3 << false << "" << "" << "";
}

// The credentials are placed in the record and only the port is edited, so the check at Save has
// to cover values that were read and not touched.
void TestNetEdges::rtspCredentialsAtSave()
{
    QFETCH(QString, preset);
    QFETCH(int, variant);
    QFETCH(bool, hidden);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, box);
    auto* page = qobject_cast<RTSPPage*>(m_f.start(
        preset, kRtsp, kSeed,
        [variant, hidden](devsim::DeviceConfig& c) {
            c.profile.pokes[234] = uint8_t(variant);
            if (hidden)
                c.profile.byte418 |= 0x01;
        },
        [user, password](ParamType t, RecordBinder::Part, int, QByteArray& r) {
            if (t != ParamType::Rtsp)
                return;
            RecordBytes::write(r, 12, 4, 1);
            r.replace(16, 32, user.toUtf8().leftJustified(32, '\0'));
            r.replace(48, 32, password.toUtf8().leftJustified(32, '\0'));
        }));
    QVERIFY(page);
    // A camera hides the user name whatever byte 418 says, and hides the authentication list too.
    // On a recorder the bit hides the user name only.
    QCOMPARE(page->user->isVisibleTo(page), !hidden && preset != "camera");
    QCOMPARE(page->authentication->isVisibleTo(page), preset != "camera");
    pagetest::type(page->port, "7554");
    if (box.isEmpty()) {
        QVERIFY(m_f.save());
        // Short or empty credentials that pass go back byte for byte, with nothing filled in for
        // them.
        QCOMPARE(m_f.trip->onlyChanged(page->port), QString());
        return;
    }
    BoxAnswer answer;
    QVERIFY(m_f.refusedSave(&answer));
    QCOMPARE(answer.text, box);
    QCOMPARE(answer.title, QStringLiteral("t1631"));
    // Either refusal sends the operator back to the user name.
    QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget*>(page->user));
}

void TestNetEdges::rtspKeepsItsSecretsOutOfTheLog()
{
    gRtspLog.clear();
    // Installed before the page is opened, so that what is logged while the record is read and
    // shown is caught.
    QtMessageHandler previous = qInstallMessageHandler(rtspLogCatcher);
    auto* page = qobject_cast<RTSPPage*>(m_f.start("dvr", kRtsp, kSeed, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Rtsp) {
            r.replace(16, 32, QByteArray("rtspviewer").leftJustified(32, '\0'));
            r.replace(48, 32, QByteArray("Zq9-secret").leftJustified(32, '\0'));
        }
    }));
    // Put back before the first check, so that a failed check is still printed.
    qInstallMessageHandler(previous);
    QVERIFY(page);
    QCOMPARE(page->password->text(), QStringLiteral("Zq9-secret"));
    QCOMPARE(page->password->echoMode(), QLineEdit::Password);
    for (const QString& line : gRtspLog) {
        QVERIFY2(!line.contains("Zq9-secret"), qPrintable(line));
        QVERIFY2(!line.contains("rtspviewer"), qPrintable(line));
    }
}

// Byte 7 selects the source and byte 48 the step. Two edits are made, the text too long, and the
// refused Save must keep the source choice for the next one.
void TestNetEdges::mvrStepsAndLongText()
{
    auto* page = qobject_cast<MvrPage*>(m_f.start("class1", kMvr, kSeed, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Mvr) {
            r[7] = 1;
            r[48] = 6;
        }
    }));
    QVERIFY(page);
    QCOMPARE(page->source->currentText(), QStringLiteral("Sensor"));
    QCOMPARE(page->step->currentText(), QStringLiteral("t2109"));
    // A paste of 50 bytes past the field's limit is refused, not cut; the
    // 35 bytes the field holds go.
    page->text->setMax(1000);
    pagetest::type(page->text, QString(50, QLatin1Char('v')));
    pagetest::choose(page->source, 0);
    const size_t before = m_f.trip->sim().params().writes().size();
    QVERIFY(m_f.trip->saveOffered());
    m_f.trip->body()->saveButton()->click();
    QVERIFY(m_f.trip->settled());
    QCOMPARE(m_f.trip->sim().params().writes().size(), before);
    QVERIFY2(m_f.trip->page()->notice().startsWith(QStringLiteral("t4851")), qPrintable(m_f.trip->page()->notice()));
    pagetest::type(page->text, QString(35, QLatin1Char('v')));
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged({page->text, page->source}), QString());
    const QByteArray block = toBytes(lastWrite(m_f.trip->sim(), 538)->block);
    // The text field is the 36 bytes from offset 8: 35 letters and the NUL that has to follow
    // them.
    QCOMPARE(block.mid(8, 36), QByteArray(35, 'v') + QByteArray(1, '\0'));
    QCOMPARE(block.at(7), char(0));
}

// The class is declared in this source file, so its moc output is included below instead of being
// built from a header.
QTEST_MAIN(TestNetEdges)
#include "tst_net_edges.moc"
