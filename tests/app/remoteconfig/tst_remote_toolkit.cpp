// The page toolkit without a device: the binding table's encodings (what a
// control shows of its bytes, and which bytes a store writes), its row
// addressing and copies, the channel rows of the Parts' forms, the copy
// dialog a page keeps, and the example page's rule.
#include "ExamplePage.h"

#include <ChannelRows.h>
#include <PageCopy.h>
#include <ParamRecords.h>
#include <ParamDlg.h>
#include <RecordBinder.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

namespace {

// Size of one item record in bytes. patternItem() also writes it into the record's first four
// bytes, which the item fields below leave alone.
constexpr int kItem = 64;

// The table's record.
namespace Layout {
// Holds the position of the chosen entry, whereas Data below holds the value attached to the
// entry.
constexpr RecordField Choice = RecordField::u8(8);
constexpr RecordField Data = RecordField::u8(9);
constexpr RecordField Check = RecordField::u8(10);
constexpr RecordField Group = RecordField::u8(11);
// Bytes 12 to 19. A text may take seven of them, because the eighth is needed for the NUL.
constexpr RecordField Text = RecordField::bytes(12, 8);
constexpr RecordField Number = RecordField::u16(20);
// Seven boxes show the low bits; a store has to leave the other 25 as they were.
constexpr RecordField Days = RecordField::u32(24);
constexpr RecordField Custom = RecordField::u8(28);
// Two bytes, low byte first, to cover a choice wider than one byte. Byte 29 before it belongs to
// no field, so a stray write there shows.
constexpr RecordField Wide = RecordField::u16(30);
// Counted from the start of the 16-byte block and not of an item, so it does not collide with the
// item fields of the same numbers.
constexpr RecordField BlockText = RecordField::bytes(4, 8);
} // namespace Layout

// The controls of one binding table over a 16-byte block and two items.
struct Table
{
    // Creates the controls as children of host and binds them to their fields. The bindings marked
    // copied() are the ones RecordBinder::copy() takes along; the others have to stay behind,
    // which copyTakesTheCopiedBytes() checks.
    Table()
        : records(ParamType::Network, ParamRecords::fixed(kItem, 2, 16)),
          choice(new QComboBox(&host)),
          choiceData(new QComboBox(&host)),
          check(new QCheckBox(&host)),
          group(new QGroupBox(&host)),
          text(new QLineEdit(&host)),
          number(new QSpinBox(&host)),
          custom(new QSlider(&host)),
          wideChoice(new QComboBox(&host)),
          blockText(new QLineEdit(&host))
    {
        choice->addItems({"a", "b", "c"});
        // The stored values differ from the positions, so mixing up the two shows: 10, byte 0x0a,
        // is entry 1.
        choiceData->addItem("5", 5);
        choiceData->addItem("10", 10);
        choiceData->addItem("25", 25);
        group->setCheckable(true);
        // Narrower than the 16-bit field, so a record can hold a number the box cannot show: 300
        // appears as 100.
        number->setRange(0, 100);
        custom->setRange(0, 100);
        wideChoice->addItems({"x", "y"});
        for (int k = 0; k < 7; ++k)
            days.append(new QCheckBox(&host));
        using F = RecordBinder;
        binder.choice(choice, F::item(records, Layout::Choice)).copied();
        binder.choiceData(choiceData, F::item(records, Layout::Data)).copied();
        binder.check(check, F::item(records, Layout::Check));
        binder.check(group, F::item(records, Layout::Group)).copied();
        binder.text(text, F::item(records, Layout::Text));
        binder.number(number, F::item(records, Layout::Number)).copied();
        binder.mask(days, F::item(records, Layout::Days)).copied();
        // The first function fills the slider from the field, the second writes it back: byte 7
        // shows as 70, and 30 is stored as 3. Both hold this, so the table must stay alive while
        // its binder is used.
        binder.custom(
            custom, F::item(records, Layout::Custom),
            [this](const FieldBytes& f) { custom->setValue(int(f.value() * 10)); },
            [this](FieldBytes& f) { f.setValue(quint32(custom->value() / 10)); });
        binder.choice(wideChoice, F::item(records, Layout::Wide));
        // Bound to the block, so it shows and stores the same bytes whichever row is shown.
        binder.text(blockText, F::block(records, Layout::BlockText));
    }

    // Declared first and so destroyed last: it owns the controls, and the binder that refers to
    // them is gone by then.
    QWidget host;
    ParamRecords records;
    QComboBox* choice;
    QComboBox* choiceData;
    QCheckBox* check;
    QGroupBox* group;
    QLineEdit* text;
    QSpinBox* number;
    QSlider* custom;
    QComboBox* wideChoice;
    QLineEdit* blockText;
    QVector<QAbstractButton*> days;
    RecordBinder binder;
};

// Every item byte a pattern of its own, so that a stray write shows.
QByteArray patternItem(int seed)
{
    QByteArray b(kItem, '\0');
    // Byte 8 becomes 17 + 24 + 1 = 42 for seed 1 and 59 for seed 2. The step of 3 keeps the 64
    // bytes distinct, and two neighbouring seeds differ at each place, so a shifted or missing
    // copy is seen.
    for (int i = 0; i < kItem; ++i)
        b[i] = char(seed * 17 + i * 3 + 1);
    // Comes after the loop, which has filled the record's length in the first four bytes with
    // pattern.
    RecordBytes::write(b, 0, 4, kItem);
    return b;
}

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

} // namespace

// The tests work on the binder's round trip: show() fills the controls from a row's bytes, the
// test acts as the operator, and store() writes back what changed. They compare whole records, so
// a write outside the field fails too. The channel rows, the copy dialog and the example page's
// rule are tested apart from the binder.
class TestRemoteToolkit : public QObject
{
    Q_OBJECT
private slots:
    void encodings_data();
    void encodings();
    void rowsAndParts();
    void copyTakesTheCopiedBytes();
    void slotBindingsKeepTheirItem();
    void changedSinceShown();
    void showPostsNoEdit();
    void customListRebuiltCountsAsChanged();
    void channelRows_data();
    void channelRows();
    void channelMask();
    void copyDialogIsThePagesLast();
    void exampleFrameRates_data();
    void exampleFrameRates();
};

// Each row: the field's bytes as the device sent them, what the control
// shows, what the operator does, and the field's bytes a store leaves.
void TestRemoteToolkit::encodings_data()
{
    QTest::addColumn<QString>("control");
    // Where before and after lie in the item; it must be the offset of the field that Table binds
    // to the control.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("after");
    // Whether refusal() objects to what the control holds before the store.
    QTest::addColumn<bool>("refused");

    QTest::newRow("choice in the list, untouched") << "choice" << 8 << hex("02") << "2" << "" << hex("02") << false;
    QTest::newRow("choice outside the list shows none, kept") << "choice" << 8 << hex("07") << "-1" << "" << hex("07") << false;
    QTest::newRow("choice outside the list, then chosen") << "choice" << 8 << hex("07") << "-1" << "choose 1"
                                                          << hex("01") << false;
    // Low byte first, 02 01 is 258, far beyond the two entries. Keeping only one byte of it would
    // lose the 01.
    QTest::newRow("wide choice outside the list kept") << "wide" << 30 << hex("0201") << "-1" << "" << hex("0201") << false;
    QTest::newRow("wide choice chosen") << "wide" << 30 << hex("0201") << "-1" << "choose 1" << hex("0100") << false;
    // 0x0a is 10, the data of entry 1; choosing entry 2 stores its data 25, which is 0x19.
    QTest::newRow("entry data in the list") << "data" << 9 << hex("0a") << "1" << "choose 2" << hex("19") << false;
    QTest::newRow("entry data no entry has, kept") << "data" << 9 << hex("07") << "-1" << "" << hex("07") << false;
    // A 5 shows as checked and stays 5 while nobody touches the box; only a toggle brings the
    // field to 0 or 1.
    QTest::newRow("check non-zero shows checked, kept") << "check" << 10 << hex("05") << "1" << "" << hex("05") << false;
    QTest::newRow("check cleared stores 0") << "check" << 10 << hex("05") << "1" << "toggle" << hex("00") << false;
    QTest::newRow("check set stores 1") << "check" << 10 << hex("00") << "0" << "toggle" << hex("01") << false;
    QTest::newRow("group box set stores 1") << "group" << 11 << hex("00") << "0" << "toggle" << hex("01") << false;
    // Decoding replaces the invalid bytes, so writing the shown text back would change them. The
    // bytes behind the NUL are kept as well, since nothing was edited.
    QTest::newRow("text not UTF-8, unedited, kept") << "text" << 12 << hex("41ff80fe00585859")
                                                    << QString::fromUtf8(hex("41ff80fe")) << ""
                                                    << hex("41ff80fe00585859") << false;
    QTest::newRow("text typed, rest of the field zeroed") << "text" << 12 << hex("6162630058585859") << "abc"
                                                          << "type hi" << hex("6869000000000000") << false;
    // Seven characters and the NUL fill the eight bytes exactly.
    QTest::newRow("text that fits with its NUL") << "text" << 12 << hex("0000000000000000") << ""
                                                 << "type abcdefg" << hex("6162636465666700") << false;
    QTest::newRow("text longer than the field refused, kept")
        << "text" << 12 << hex("4142000000000000") << "AB" << "type abcdefghij" << hex("4142000000000000") << true;
    // Six letters and one two-byte character make eight bytes, which leaves no room for the NUL.
    // The text is refused whole instead of losing its last character.
    QTest::newRow("text whose last character does not fit refused, kept")
        << "text" << 12 << hex("0000000000000000") << "" << QString::fromUtf8("type abcdef\xc3\xa9")
        << hex("0000000000000000") << true;
    // Bytes 2c 01 are 300. The box shows its maximum of 100, and storing must not put that 100
    // into the record.
    QTest::newRow("number outside the range kept") << "number" << 20 << hex("2c01") << "100" << "" << hex("2c01") << false;
    QTest::newRow("number set") << "number" << 20 << hex("2c01") << "100" << "value 42" << hex("2a00") << false;
    // Bits 0, 7 and 31 are set. Box 0 clears bit 0, and the two bits without a box survive.
    QTest::newRow("mask keeps the bits no box shows") << "mask" << 24 << hex("81000080") << "1" << "toggle"
                                                      << hex("80000080") << false;
    // Byte 15 would be 150 on the slider and is held at 100. Writing that back would give 10, so
    // an untouched control must not be stored.
    QTest::newRow("custom clamped, untouched, not stored") << "custom" << 28 << hex("0f") << "100" << ""
                                                          << hex("0f") << false;
    QTest::newRow("custom changed, stored") << "custom" << 28 << hex("07") << "70" << "value 30" << hex("03") << false;
}

void TestRemoteToolkit::encodings()
{
    QFETCH(QString, control);
    QFETCH(int, offset);
    QFETCH(QByteArray, before);
    QFETCH(QString, shown);
    QFETCH(QString, action);
    QFETCH(QByteArray, after);
    QFETCH(bool, refused);

    Table t;
    QByteArray item = patternItem(1);
    // Lays the row's bytes over the pattern, so the neighbouring bytes have known values when the
    // whole item is compared.
    item.replace(offset, before.size(), before);
    *t.records.item(0) = item;
    t.binder.show(0);

    // For a control that is no combo box this picks choiceData, which then goes unused.
    auto* combo = control == "choice" ? t.choice : control == "wide" ? t.wideChoice : t.choiceData;
    QString display;
    if (control == "choice" || control == "wide" || control == "data")
        display = QString::number(combo->currentIndex());
    else if (control == "check")
        display = QString::number(t.check->isChecked());
    else if (control == "group")
        display = QString::number(t.group->isChecked());
    else if (control == "text")
        display = t.text->text();
    else if (control == "number")
        display = QString::number(t.number->value());
    else if (control == "mask")
        display = QString::number(t.days[0]->isChecked());
    else if (control == "custom")
        display = QString::number(t.custom->value());
    QCOMPARE(display, shown);

    // The first word is the verb and the rest its argument. An empty action matches no verb, which
    // leaves the control untouched.
    const QString verb = action.section(' ', 0, 0);
    const QString argument = action.section(' ', 1);
    if (verb == "choose") {
        combo->setCurrentIndex(argument.toInt());
    } else if (verb == "toggle") {
        if (control == "check")
            t.check->setChecked(!t.check->isChecked());
        else if (control == "group")
            t.group->setChecked(!t.group->isChecked());
        else
            t.days[0]->setChecked(!t.days[0]->isChecked());
    } else if (verb == "type") {
        t.text->setText(argument);
    } else if (verb == "value") {
        if (control == "number")
            t.number->setValue(argument.toInt());
        else
            t.custom->setValue(argument.toInt());
    }
    // Asked before storing. store() runs even after a refusal, and the refused field has to keep
    // its bytes then too.
    const RecordBinder::Refusal refusal = t.binder.refusal(0);
    QCOMPARE(bool(refusal), refused);
    t.binder.store(0);

    QByteArray expected = item;
    expected.replace(offset, after.size(), after);
    QCOMPARE(t.records.item(0)->toHex(' '), expected.toHex(' '));
    // The second item was never filled or shown, so it must still be the empty record.
    QCOMPARE(t.records.item(1)->toHex(' '), ParamRecords::emptyRecord(kItem).toHex(' '));
}

void TestRemoteToolkit::rowsAndParts()
{
    Table t;
    *t.records.item(0) = patternItem(1);
    *t.records.item(1) = patternItem(2);
    // The pattern puts 59 at this place, which no entry has; a 2 makes the list show its third
    // entry.
    RecordBytes::write(*t.records.item(1), 8, 1, 2);
    // A copy of the block as it was, for checking the bytes in front of the text.
    const QByteArray block = t.records.block();

    t.binder.show(1);
    QCOMPARE(t.choice->currentIndex(), 2);
    t.choice->setCurrentIndex(0);
    t.blockText->setText("net");
    t.binder.store(1);
    QCOMPARE(RecordBytes::u8(*t.records.item(1), 8), quint8(0));
    QCOMPARE(*t.records.item(0), patternItem(1));
    // The explicit size of 4 takes in the NUL, which a plain literal would leave out of the
    // comparison.
    QCOMPARE(t.records.block().mid(4, 4), QByteArray("net\0", 4));
    QCOMPARE(t.records.block().left(4), block.left(4));

    // A row the records do not hold shows and stores nothing of its items.
    const QByteArray one = *t.records.item(1);
    t.binder.show(5);
    t.choice->setCurrentIndex(1);
    t.binder.store(5);
    QCOMPARE(*t.records.item(1), one);
    QVERIFY(!t.records.item(5));
    QVERIFY(!t.records.item(-1));
}

void TestRemoteToolkit::copyTakesTheCopiedBytes()
{
    Table t;
    *t.records.item(0) = patternItem(1);
    *t.records.item(1) = patternItem(2);
    // The controls have shown nothing yet: a copy works on the records alone, from row 0 to row 1.
    t.binder.copy(0, 1);
    const QByteArray source = patternItem(1);
    QByteArray expected = patternItem(2);
    // choice 8, data 9, group 11, number 20-21, mask 24-27: copied; the
    // check at 10, the text at 12, the custom byte and the wide choice not.
    for (auto [at, width] : std::initializer_list<std::pair<int, int>>{{8, 2}, {11, 1}, {20, 2}, {24, 4}})
        expected.replace(at, width, source.mid(at, width));
    QCOMPARE(t.records.item(1)->toHex(' '), expected.toHex(' '));
    // Copying must leave the source row as it was.
    QCOMPARE(*t.records.item(0), source);
}

void TestRemoteToolkit::slotBindingsKeepTheirItem()
{
    // One box per item, as a page without a channel choice lists its
    // channels: each shows and stores its own item, whatever row is shown,
    // and a copy between rows leaves them.
    QWidget host;
    ParamRecords records(ParamType::AnalogChannel, ParamRecords::fixed(kItem, 3));
    QVector<QCheckBox*> boxes;
    RecordBinder binder;
    for (int n = 0; n < 3; ++n) {
        boxes.append(new QCheckBox(&host));
        // Bound to item n for good and marked copied() all the same, to show that the mark has no
        // effect across rows here.
        binder.check(boxes[n], RecordBinder::slot(records, n, 28)).copied();
        QByteArray item = patternItem(n);
        // Items 0 and 2 get a 7, which shows as checked but differs from the 1 a store would write
        // for a changed box.
        RecordBytes::write(item, 28, 1, n == 1 ? 0 : 7);
        *records.item(n) = item;
    }
    binder.show(2);
    QCOMPARE(boxes[0]->isChecked(), true);
    QCOMPARE(boxes[1]->isChecked(), false);
    QCOMPARE(boxes[2]->isChecked(), true);
    boxes[1]->setChecked(true);
    // Row 0 is stored, not the shown row 2 and not item 1, yet the box for item 1 has to reach its
    // own record.
    binder.store(0);
    QCOMPARE(RecordBytes::u8(*records.item(0), 28), quint8(7)); // unchanged: kept as sent
    QCOMPARE(RecordBytes::u8(*records.item(1), 28), quint8(1));
    QCOMPARE(RecordBytes::u8(*records.item(2), 28), quint8(7));
    const QByteArray second = *records.item(2);
    binder.copy(1, 2);
    QCOMPARE(*records.item(2), second);
    // For a slot the range names the fixed item and the byte offset within it.
    const QVector<RecordBinder::Range> ranges = binder.rangesOf(boxes[1]);
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges[0].item, 1);
    QCOMPARE(ranges[0].offset, 28);
}

void TestRemoteToolkit::changedSinceShown()
{
    Table t;
    *t.records.item(0) = patternItem(1);
    // The pattern's byte 42 is no entry of the list; a 1 gives the test a real choice to leave and
    // to come back to.
    RecordBytes::write(*t.records.item(0), 8, 1, 1);
    t.binder.show(0);
    QVERIFY(!t.binder.changed(t.choice));
    t.choice->setCurrentIndex(2);
    QVERIFY(t.binder.changed(t.choice));
    QVERIFY(!t.binder.changed(t.number));
    // The comparison is with the value that was shown, so going back to it counts as unchanged.
    t.choice->setCurrentIndex(1); // back to what was shown
    QVERIFY(!t.binder.changed(t.choice));
    // The seven boxes are bound as one mask, and asking about one of them is enough to find it
    // changed.
    t.days[3]->setChecked(!t.days[3]->isChecked());
    QVERIFY(t.binder.changed(t.days[3]));
    // Storing notes nothing: only showing a row does.
    t.choice->setCurrentIndex(0);
    // The store writes 0, but the noted value is still 1 until the row is shown again.
    t.binder.store(0);
    QVERIFY(t.binder.changed(t.choice));
    t.binder.show(0);
    QVERIFY(!t.binder.changed(t.choice));
}

void TestRemoteToolkit::showPostsNoEdit()
{
    // A control whose setter reports while edits count: showing a record
    // must not mark the page, and the dialog listens afterwards as before.
    // The page is made first so that the table's controls leave it first.
    ExamplePage page(nullptr);
    DialogEdits edits(nullptr);
    page.setEdits(&edits);
    Table t;
    // Puts the table's controls on the page, which is how they belong to something that has edits.
    t.host.setParent(&page);
    int reported = 0;
    // Counts a signal only while edits are listened to, as a page's own handler would.
    QObject::connect(t.number, qOverload<int>(&QSpinBox::valueChanged), [&] {
        if (edits.listening())
            ++reported;
    });
    edits.setListening(true);
    QByteArray item = patternItem(1);
    // The spin box starts at 0, so setting it to 33 is certain to emit valueChanged; otherwise a
    // count of 0 would prove nothing.
    RecordBytes::write(item, 20, 2, 33);
    *t.records.item(0) = item;
    t.binder.show(0);
    QCOMPARE(t.number->value(), 33);
    QCOMPARE(reported, 0);
    // Switched off for the time of showing, listening has to be on again afterwards.
    QVERIFY(edits.listening());
}

void TestRemoteToolkit::customListRebuiltCountsAsChanged()
{
    // A list that another control's rule fills again: the same position
    // with another entry is a change to store; the same entry is none.
    ParamRecords records(ParamType::Network, ParamRecords::fixed(kItem, 1));
    QWidget host;
    auto* rates = new QComboBox(&host);
    rates->addItems({"768", "1024"});
    RecordBinder binder;
    int stores = 0;
    // These functions get the whole record and not a field's bytes, and write their byte at offset
    // 8 themselves.
    binder.custom(
        rates, RecordBinder::item(records, 8), [rates](const QByteArray&) { rates->setCurrentIndex(0); },
        [&](QByteArray& r) {
            ++stores;
            RecordBytes::write(r, 8, 1, quint32(rates->currentText().toInt() / 32));
        });
    *records.item(0) = patternItem(1);
    binder.show(0);
    // Filling an empty list selects its first entry, so the position is 0 as before and the text
    // "768" is the same too: nothing is stored.
    rates->clear();
    rates->addItems({"768", "896"});
    binder.store(0);
    QCOMPARE(stores, 0);
    rates->clear();
    // Position 0 again, but now with "320" in place of "768". That counts as a change and stores
    // 320 / 32 = 10.
    rates->addItems({"320", "384"});
    binder.store(0);
    QCOMPARE(stores, 1);
    QCOMPARE(RecordBytes::u8(*records.item(0), 8), quint8(10));
}

void TestRemoteToolkit::channelRows_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<QString>("states");   // per channel: . none, c connected, a connected with the ability
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("rows");     // text:channel, a * after those outside the set

    QTest::newRow("numbered") << "numbered" << 3 << 0 << 0 << "" << "" << "C1:0 C2:1 C3:2";
    // Two analog channels, so the suffix starts at channel 2. The next row has hybrid 0 and gets
    // no suffix from the same option.
    QTest::newRow("numbered, -IP from the analog count on") << "numbered" << 4 << 2 << 1 << "" << "suffix"
                                                            << "C1:0 C2:1 C3-IP:2 C4-IP:3";
    QTest::newRow("numbered, no suffix without a hybrid nibble") << "numbered" << 4 << 2 << 0 << "" << "suffix"
                                                                 << "C1:0 C2:1 C3:2 C4:3";
    QTest::newRow("numbered, analog channels only") << "numbered" << 4 << 2 << 1 << "" << "analog"
                                                    << "C1:0 C2:1";
    // Channels 5 and 7 are connected. IP numbers count from the first channel after the analog
    // ones: 5 - 4 + 1 gives C2 and 7 - 4 + 1 gives C4.
    QTest::newRow("hybrid: analog, then connected IP channels") << "hybrid" << 8 << 4 << 1 << ".....c.c" << ""
                                                                << "C1:0 C2:1 C3:2 C4:3 IP C2:5 IP C4:7";
    QTest::newRow("hybrid without an IP-channel list") << "hybrid" << 6 << 4 << 1 << "" << "" << "C1:0 C2:1 C3:2 C4:3";
    QTest::newRow("hybrid form on a recorder of IP channels") << "hybrid" << 4 << 0 << 0 << "c.cc" << ""
                                                              << "C1:0 C3:2 C4:3";
    // Channel 3 is connected but lacks the ability, so it is listed outside the set. The two
    // analog channels stay in the set without being connected or able.
    QTest::newRow("ability decides the set") << "hybrid" << 4 << 2 << 1 << "..ac" << "ability"
                                             << "C1:0 C2:1 IP C1:2 IP C2:3*";
    // The analog count of 2 plays no part in this form: numbers are the channel plus one, and
    // unconnected channels are left out.
    QTest::newRow("connected only, no hybrid naming") << "connected" << 6 << 2 << 1 << "c.a..c" << ""
                                                      << "C1:0 C3:2 C6:5";
    QTest::newRow("connected, ability missing") << "connected" << 3 << 0 << 0 << "cac" << "ability"
                                                << "C1:0* C2:1 C3:2*";
    QTest::newRow("no channels") << "connected" << 0 << 0 << 0 << "" << "" << "";
    // Unlike the hybrid form, this one lists IP channels without looking at their connection: only
    // channel 5 is connected, yet 4 to 7 appear.
    QTest::newRow("analog, then every IP channel") << "analog then ip" << 8 << 4 << 1 << ".....c.." << ""
                                                   << "C1:0 C2:1 C3:2 C4:3 IP C1:4 IP C2:5 IP C3:6 IP C4:7";
    QTest::newRow("analog then ip, no analog channel") << "analog then ip" << 2 << 0 << 1 << "" << ""
                                                       << "IP C1:0 IP C2:1";
}

void TestRemoteToolkit::channelRows()
{
    QFETCH(QString, form);
    QFETCH(int, channels);
    QFETCH(int, analog);
    QFETCH(int, hybrid);
    QFETCH(QString, states);
    QFETCH(QString, options);
    QFETCH(QString, rows);

    ChannelRows::Input in;
    in.channels = channels;
    in.analog = analog;
    in.hybrid = hybrid;
    in.channelWord = "C";
    in.ipWord = "IP";
    // Zero asks for no ability, and then no listed channel falls outside the set.
    in.ability = options == "ability" ? 0x40u : 0u;
    // 0x44 contains the asked bit 0x40 and 0x04 does not, so only an "a" has the ability. An empty
    // string leaves the list empty, as for a device that sent none.
    for (QChar c : states)
        in.states.append({c == '.' ? 0 : 2, c == 'a' ? 0x44u : 0x04u});
    ChannelRows::Options o;
    o.ipSuffix = options == "suffix";
    o.analogOnly = options == "analog";
    // Any other word ends at Connected, so a misspelt form in a row would be tested as that one.
    const ChannelRows::Form f = form == "numbered"         ? ChannelRows::Form::Numbered
                                : form == "hybrid"         ? ChannelRows::Form::Hybrid
                                : form == "analog then ip" ? ChannelRows::Form::AnalogThenIp
                                                           : ChannelRows::Form::Connected;
    QStringList got;
    for (const ChannelRow& r : ChannelRows::rows(f, in, o))
        got << QStringLiteral("%1:%2%3").arg(r.text).arg(r.channel).arg(r.inSet ? "" : "*");
    QCOMPARE(got.join(' '), rows);
}

void TestRemoteToolkit::channelMask()
{
    const QVector<ChannelRow> rows{{"a", 0, true}, {"b", 3, false}, {"c", 5, true}, {"d", 65, true}};
    // Channels 0 and 5 give bits 0 and 5, and channel 3 is left out because it is not in the set.
    // Channel 65 lies beyond the 64 bits and lands on bit 1, as 65 - 64 = 1.
    QCOMPARE(ChannelRows::channelMask(rows), quint64(0b100011));
}

void TestRemoteToolkit::copyDialogIsThePagesLast()
{
    QWidget page;
    page.move(100, 80);
    auto* button = new QPushButton(&page);
    button->setGeometry(10, 20, 120, 23);
    page.show();
    QVector<int> checked;
    // Declared outside the inner block, so it can still be asked after the PageCopy has gone.
    QPointer<CopyWidget> third;
    {
        PageCopy copy;
        // Eight channels, all of them offered, with channel 2 as the source, which cannot be a
        // target of its own copy.
        QPointer<CopyWidget> first =
            copy.open(button, PageCopy::Corner::BottomLeft, 8, ~quint64(0), 2, [&](const QVector<int>& c) { checked = c; });
        QVERIFY(first);
        // Without a parent the page's widgets do not delete it; closing it is up to PageCopy.
        QVERIFY(!first->parent());
        // Where the anchor's corner is, give or take the platform's frame.
        const QPoint frame = first->pos() - button->mapToGlobal(QPoint(0, button->height()));
        QVERIFY(frame.manhattanLength() <= 4);
        QVERIFY(!first->channelBoxes[2]->isEnabled());
        QVERIFY(!first->channelBoxes[2]->isCheckable());
        // Ticking all boxes must pass over the source, which is not checkable.
        first->allCheckBox->click();
        QVERIFY(!first->channelBoxes[2]->isChecked());

        // A new one replaces it.
        QPointer<CopyWidget> second =
            copy.open(button, PageCopy::Corner::TopRight, 4, 0b1011, 0, [&](const QVector<int>& c) { checked = c; });
        // Gone as soon as the new one is open, without waiting for the event loop.
        QVERIFY(!first);
        QCOMPARE(second->pos() - button->mapToGlobal(QPoint(button->width(), 0)), frame);
        QVERIFY(!second->channelBoxes[2]->isEnabled()); // outside the offered set
        second->channelBoxes[1]->setChecked(true);
        second->channelBoxes[3]->setChecked(true);
        second->okButton->click();
        QCOMPARE(checked, (QVector<int>{1, 3}));
        // Bits 1 and 3, the same two channels the callback received.
        QCOMPARE(second->copyMask[0], 0b1010u);
        // Closing with OK releases the dialog later, from the event loop, so this check has to
        // wait for it.
        QTRY_VERIFY(!second); // closed, and released

        third = copy.openWeekdays(button, PageCopy::Corner::TopLeft, 4, {});
        QVERIFY(third);
        QVERIFY(!third->weekBoxes[4]->isEnabled());
        // Returns null for zero channels, but the weekday dialog open until then is closed all the
        // same.
        QVERIFY(!copy.open(button, PageCopy::Corner::TopLeft, 0, ~quint64(0), -1, {})); // nothing to copy to
        QVERIFY(!third);
        // With -1 there is no source day to disable.
        third = copy.openWeekdays(button, PageCopy::Corner::TopLeft, -1, {});
        QVERIFY(third);
    }
    // The page's end closes it.
    QVERIFY(!third);
}

void TestRemoteToolkit::exampleFrameRates_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("ntsc");
    QTest::addColumn<QVector<int>>("rates");
    QTest::newRow("CIF, PAL") << 0 << false << QVector<int>{5, 10, 15, 20, 25};
    QTest::newRow("CIF, NTSC") << 0 << true << QVector<int>{5, 10, 15, 20, 30};
    // A resolution has its own list: 20 is missing here although CIF has it. The full rate is 25
    // for PAL and, as the CIF rows show, 30 for NTSC.
    QTest::newRow("D1") << 1 << false << QVector<int>{5, 10, 15, 25};
    QTest::newRow("1080P has no full rate") << 2 << true << QVector<int>{5, 10, 15};
    // A resolution the rule does not know gives an empty list.
    QTest::newRow("unknown resolution") << 3 << false << QVector<int>{};
}

void TestRemoteToolkit::exampleFrameRates()
{
    QFETCH(int, resolution);
    QFETCH(bool, ntsc);
    QFETCH(QVector<int>, rates);
    // The rule is a static function, so no page is needed; the comparison covers the order of the
    // rates too.
    QCOMPARE(ExamplePage::frameRates(resolution, ntsc), rates);
}

// Supplies main() with the application object that the controls need, then runs the slots above.
// The moc output follows because the class is defined in this source file.
QTEST_MAIN(TestRemoteToolkit)
#include "tst_remote_toolkit.moc"
