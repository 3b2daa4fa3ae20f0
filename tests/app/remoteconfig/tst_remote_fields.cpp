// The fields of a record and their codecs without a device: a field's bits
// and parts read and written in place, records shorter than their layout
// (nothing read or written past what came), the codecs beyond the plain
// ones (a bit switch, a choice through a rule, a number typed into a line
// edit with its range, dates, times, week cells, places) and what a refusal
// calls the field.
#include <ByteCellsCodec.h>
#include <CellWordsCodec.h>
#include <ChangeFlagCodec.h>
#include <ChosenPartCodec.h>
#include <ConditionalCodec.h>
#include <CXmlLanguage.h>
#include <DateTimeCodec.h>
#include <FieldBytes.h>
#include <FilledChoiceCodec.h>
#include <FixedValueCodec.h>
#include <HeldBytesCodec.h>
#include <HeldValueCodec.h>
#include <Hour12TimeCodec.h>
#include <LimitedTextCodec.h>
#include <MirrorCodec.h>
#include <OfferedChoiceCodec.h>
#include <OneOrZeroCodec.h>
#include <ParamRecords.h>
#include <PlacedBytes.h>
#include <RecordBinder.h>
#include <RecordField.h>
#include <RecScheduleBox.h>
#include <ScatteredCellsCodec.h>
#include <ScheduleBoard.h>
#include <SentCheckCodec.h>
#include <ShownTextCodec.h>
#include <SwitchListCodec.h>
#include <WeekCellsCodec.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <array>

namespace {

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// A record of 16 bytes whose every byte differs, so that a stray write shows.
QByteArray pattern()
{
    QByteArray b(16, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(0xA0 + i);
    return b;
}

// The pattern with `bytes` from byte 4 on.
QByteArray patternWith(const QByteArray& bytes)
{
    QByteArray b = pattern();
    b.replace(4, bytes.size(), bytes);
    return b;
}

namespace Clock {
constexpr RecordField Whole = RecordField::bytes(8, 8);
constexpr RecordField Year = RecordField::u16(8);
constexpr RecordField Month = RecordField::u8(10);
constexpr RecordField Day = RecordField::u8(11);
constexpr RecordField Hour = RecordField::u8(12);
constexpr RecordField Minute = RecordField::u8(13);
constexpr RecordField Second = RecordField::u8(14);
} // namespace Clock

namespace TableItem {
constexpr RecordField Kept = RecordField::u8(4);
constexpr RecordField A = RecordField::u8(5);
constexpr RecordField B = RecordField::u16(6);
constexpr RecordArray Wide{RecordField::u32(8), 4, 2};
} // namespace TableItem

using Ranges = QVector<QPair<int, int>>;

} // namespace

class TestRemoteFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fieldValues_data();
    void fieldValues();
    void shortRecordKeepsToWhatCame();
    void textFitsOrIsRefused();
    void bitSwitchKeepsTheOtherBits();
    void choiceThroughARule();
    void fieldsWithAMeaningOfTheirOwn_data();
    void fieldsWithAMeaningOfTheirOwn();
    void typedNumbers_data();
    void typedNumbers();
    void datesAndTimes();
    void weekCellsOnTheBoard();
    void placeMovedOrNot();
    void refusalNamesTheField();
    void unreachedFieldIsRefused();
    void tableOfItems();
    void tableColumnsBeyondAField_data();
    void tableColumnsBeyondAField();
    void listUpToItsEnd_data();
    void listUpToItsEnd();
    // Parts of a field, working copies and rules of a page's own.
    void partsAndCopies_data();
    void partsAndCopies();
    void cellsInScatteredWords();
    void placedBytesKeepToTheField();
    void fieldsThePageRulesShowOrSend_data();
    void fieldsThePageRulesShowOrSend();

private:
    QTemporaryDir m_dir;
};

void TestRemoteFields::initTestCase()
{
    // Texts that show their arguments, so that a refusal's name can be read.
    QString xml = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><r>");
    for (int i = 0; i < 5000; ++i)
        xml += QStringLiteral("<string>t%1 %2</string>").arg(i).arg(QStringLiteral("[%1|%2|%3|%4]"));
    xml += QStringLiteral("</r>");
    QFile f(m_dir.filePath(QStringLiteral("texts.xml")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    f.close();
    InitXmlLanguage(f.fileName());
}

void TestRemoteFields::cleanupTestCase()
{
    UnInitXmlLanguage();
}

// Each row: a field, the value read from the pattern, a value written and
// the record after it, through the field's bytes and the record accessors
// alike.
void TestRemoteFields::fieldValues_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint32>("read");
    QTest::addColumn<quint32>("written");
    QTest::addColumn<QByteArray>("bytes"); // the field's bytes after the write

    QTest::newRow("u8") << 3 << 1 << 0 << 0 << 0xA3u << 0x11u << hex("11");
    QTest::newRow("u16, little-endian") << 4 << 2 << 0 << 0 << 0xA5A4u << 0x1234u << hex("3412");
    QTest::newRow("u32") << 8 << 4 << 0 << 0 << 0xABAAA9A8u << 0x01020304u << hex("04030201");
    QTest::newRow("high nibble") << 2 << 1 << 4 << 4 << 0xAu << 0x3u << hex("32");
    QTest::newRow("low nibble") << 2 << 1 << 0 << 4 << 0x2u << 0x7u << hex("a7");
    QTest::newRow("one bit of a word") << 4 << 2 << 9 << 1 << 0x0u << 0x1u << hex("a4a7");
    QTest::newRow("bits across a byte") << 4 << 2 << 6 << 4 << 0x6u << 0x9u << hex("64a6");
}

void TestRemoteFields::fieldValues()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(int, shift);
    QFETCH(int, bits);
    QFETCH(quint32, read);
    QFETCH(quint32, written);
    QFETCH(QByteArray, bytes);

    QByteArray record = pattern();
    const RecordField f{offset, width, shift, bits};
    FieldBytes field(&record, f, record.size());
    QCOMPARE(field.value(), read);
    field.setValue(written);
    QCOMPARE(field.value(), written);
    QByteArray expected = pattern();
    expected.replace(offset, width, bytes);
    QCOMPARE(record.toHex(' '), expected.toHex(' '));

    QByteArray accessed = pattern();
    QCOMPARE(RecordBytes::read(accessed, f), read);
    RecordBytes::write(accessed, f, written);
    QCOMPARE(accessed.toHex(' '), expected.toHex(' '));
    // A record that ends inside the field reads 0 there and takes no write.
    QByteArray cut = pattern().left(offset + width - 1);
    QCOMPARE(RecordBytes::read(cut, f), 0u);
    RecordBytes::write(cut, f, written);
    QCOMPARE(cut.toHex(' '), pattern().left(offset + width - 1).toHex(' '));
}

void TestRemoteFields::shortRecordKeepsToWhatCame()
{
    // The device sent 10 bytes of a 16-byte layout; the page holds them
    // zero-filled to its size.
    QByteArray record = pattern().left(10) + QByteArray(6, '\0');
    const QByteArray before = record;
    FieldBytes inside(&record, RecordField::u16(8), 10);
    QVERIFY(inside.whole());
    inside.setValue(0x0102);
    QCOMPARE(record.mid(8, 2), hex("0201"));

    FieldBytes across(&record, RecordField::u32(8), 10);
    QVERIFY(!across.whole());
    QCOMPARE(across.value(), 0u);
    across.setValue(0xFFFFFFFF);
    QCOMPARE(record.mid(8, 2), hex("0201"));
    QCOMPARE(across.bytes(), hex("0201")); // as far as it came
    across.setBytes(hex("aabbccdd"));
    QCOMPARE(record.mid(8, 8), hex("aabb000000000000"));

    FieldBytes beyond(&record, RecordField::bytes(12, 4), 10);
    QVERIFY(!beyond.whole());
    QVERIFY(beyond.bytes().isEmpty());
    QVERIFY(!beyond.setText(QStringLiteral("a")));
    QCOMPARE(record.mid(10), QByteArray(6, '\0'));

    // A part outside its field is no part of it.
    FieldBytes month(&record, Clock::Month, 16);
    QCOMPARE(month.value(Clock::Day), 0u);
    month.setValue(Clock::Day, 9);
    QCOMPARE(quint8(record[11]), quint8(before[11]));
}

void TestRemoteFields::textFitsOrIsRefused()
{
    QByteArray record = pattern();
    FieldBytes field(&record, RecordField::bytes(4, 6), record.size());
    QVERIFY(field.setText(QStringLiteral("abcde")));
    QCOMPARE(record.mid(4, 6), QByteArray("abcde\0", 6));
    QCOMPARE(field.text(), QStringLiteral("abcde"));
    // Six bytes leave no room for the NUL; a character is never split.
    QVERIFY(!field.setText(QStringLiteral("abcdef")));
    QVERIFY(!field.setText(QString::fromUtf8("abcd\xc3\xa9")));
    QCOMPARE(record.mid(4, 6), QByteArray("abcde\0", 6));
    QVERIFY(field.setText(QString::fromUtf8("abc\xc3\xa9")));
    QCOMPARE(record.mid(4, 6), QByteArray("abc\xc3\xa9\0", 6));
    // A text without its NUL ends with its field.
    record.replace(4, 6, "uvwxyz");
    QCOMPARE(field.text(), QStringLiteral("uvwxyz"));
}

void TestRemoteFields::bitSwitchKeepsTheOtherBits()
{
    QWidget host;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    records.block() = pattern();
    auto* box = new QCheckBox(&host);
    auto* inverted = new QCheckBox(&host);
    RecordBinder binder;
    binder.check(box, RecordBinder::block(records, RecordField::bit(2, 1, 5)));
    binder.check(inverted, RecordBinder::block(records, RecordField::bit(2, 1, 0)), {0, 1});
    binder.show(0);
    QVERIFY(box->isChecked());        // 0xA2 has bit 5
    QVERIFY(inverted->isChecked());   // bit 0 clear: on
    box->setChecked(false);
    inverted->setChecked(false);
    binder.store(0);
    QCOMPARE(quint8(records.block()[2]), quint8(0xA2 & ~0x20 | 0x01));
}

void TestRemoteFields::choiceThroughARule()
{
    // Entries for the codes 0x10, 0x20, 0x40: position n stands for 0x10 << n.
    QWidget host;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    auto* list = new QComboBox(&host);
    list->addItems({"a", "b", "c"});
    RecordBinder binder;
    ChoiceCodec::Rule rule;
    rule.position = [](quint32 code) {
        for (int n = 0; n < 3; ++n)
            if (code == 0x10u << n)
                return n;
        return -1;
    };
    rule.code = [](int position) { return qint64(0x10) << position; };
    binder.choice(list, RecordBinder::block(records, RecordField::u8(5)), rule);

    records.block()[5] = char(0x20);
    binder.show(0);
    QCOMPARE(list->currentIndex(), 1);
    list->setCurrentIndex(2);
    binder.store(0);
    QCOMPARE(quint8(records.block()[5]), quint8(0x40));

    // A code no entry stands for shows none and stays.
    records.block()[5] = char(0x33);
    binder.show(0);
    QCOMPARE(list->currentIndex(), -1);
    binder.store(0);
    QCOMPARE(quint8(records.block()[5]), quint8(0x33));
}

// Each row: a codec for a field whose values mean more than the plain
// codecs know, the field's bytes as they came, what the control shows after
// the record is shown (from what it showed before), the operator's edit
// (none: the control is left alone) and the field's bytes after the store.
void TestRemoteFields::fieldsWithAMeaningOfTheirOwn_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QByteArray>("came");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("after");

    // A switch whose field holds other states too: only 1 is on.
    QTest::newRow("only on: 1 checks") << "only on" << hex("01") << "0" << "1" << "0" << hex("00");
    QTest::newRow("only on: 2 shows off") << "only on" << hex("02") << "1" << "0" << "1" << hex("01");
    QTest::newRow("only on: 2 left alone stays") << "only on" << hex("02") << "1" << "0" << "" << hex("02");
    // 2: the device offers no such choice.
    QTest::newRow("offered: 1 shows its entry") << "offered" << hex("01") << "0" << "1" << "0" << hex("00");
    QTest::newRow("offered: 2 keeps what showed") << "offered" << hex("02") << "1" << "1" << "" << hex("02");
    QTest::newRow("offered: 2, then a pick") << "offered" << hex("02") << "1" << "1" << "0" << hex("00");
    QTest::newRow("offered: no entry shows none") << "offered" << hex("05") << "0" << "-1" << "" << hex("05");
    // A name of at most 5 bytes in an 8-byte field.
    QTest::newRow("limited: fits") << "limited" << hex("6162630000000000") << "" << "abc" << "xy"
                                   << hex("7879000000000000");
    QTest::newRow("limited: cut to the limit") << "limited" << hex("6162630000000000") << "" << "abc"
                                               << "abcdefgh" << hex("6162636465000000");
    QTest::newRow("limited: never inside a character")
        << "limited" << hex("6162630000000000") << "" << "abc" << QString::fromUtf8("abcd\xc3\xa9")
        << hex("6162636400000000");
    // A value the device is sent on every store.
    QTest::newRow("fixed: written whatever came") << "fixed" << hex("1234") << "" << "" << "" << hex("a5a5");
    // A working copy the page edits: "edit" is what the page sets it to.
    QTest::newRow("held: shown into the copy") << "held" << hex("2a") << "" << "42" << "" << hex("2a");
    QTest::newRow("held: the copy goes back") << "held" << hex("2a") << "" << "42" << "7" << hex("07");
    // A switch shown as a list of off and on.
    QTest::newRow("switch list: 2 shows on and stays") << "switch list" << hex("02") << "0" << "1" << "" << hex("02");
    QTest::newRow("switch list: off picked") << "switch list" << hex("02") << "0" << "1" << "0" << hex("00");
    QTest::newRow("switch list: on picked") << "switch list" << hex("00") << "1" << "0" << "1" << hex("01");
    // A copy of the box shown from bit 1 of byte 2 (set in the pattern).
    QTest::newRow("mirror: shows nothing") << "mirror" << hex("00") << "0" << "1" << "" << hex("00");
    QTest::newRow("mirror: follows an edit") << "mirror" << hex("05") << "0" << "1" << "0" << hex("00");
    QTest::newRow("mirror: the edit undone") << "mirror" << hex("05") << "0" << "1" << "1" << hex("05");
    // Three cells over the first three of four bytes.
    QTest::newRow("byte cells: shown") << "byte cells" << hex("00020001") << "" << "2" << "" << hex("00020001");
    QTest::newRow("byte cells: an edit writes 1 and 0") << "byte cells" << hex("00020001") << "" << "2" << "5"
                                                         << hex("01000101");
    QTest::newRow("limited: untouched bytes stay") << "limited" << hex("61ff62fe00aabbcc") << "" << ""
                                                   << "" << hex("61ff62fe00aabbcc");
}

void TestRemoteFields::fieldsWithAMeaningOfTheirOwn()
{
    QFETCH(QString, codec);
    QFETCH(QByteArray, came);
    QFETCH(QString, before);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);

    QWidget host;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    records.block() = pattern();
    records.block().replace(4, came.size(), came);
    const RecordBinder::Field field = RecordBinder::block(records, RecordField::bytes(4, int(came.size())));
    auto* box = new QCheckBox(&host);
    auto* list = new QComboBox(&host);
    list->addItems({"a", "b"});
    auto* edit_ = new QLineEdit(&host);
    RecordBinder binder;
    std::function<QString()> showing;
    std::function<void()> editing;
    if (codec == "only on") {
        box->setChecked(before == "1");
        binder.check(box, field, {1, 0, true});
        showing = [&] { return QString::number(int(box->isChecked())); };
        editing = [&] { box->setChecked(edit == "1"); };
    } else if (codec == "mirror") {
        box->setChecked(before == "1");
        binder.check(box, RecordBinder::block(records, RecordField::bit(2, 1, 1)));
        binder.bind(std::make_shared<MirrorCodec>(std::make_shared<CheckCodec>(box)), field);
        showing = [&] { return QString::number(int(box->isChecked())); };
        editing = [&] { box->setChecked(edit == "1"); };
    } else if (codec == "byte cells") {
        auto* row = new RecScheduleBox(&host, 3, false);
        binder.bind(std::make_shared<ByteCellsCodec>(row, 3), field);
        showing = [=] { return QString::number(row->getData()[0]); };
        editing = [=, &edit] { row->setData(edit.toInt()); };
    } else if (codec == "fixed") {
        binder.bind(std::make_shared<FixedValueCodec>(0xA5A5), field);
        showing = [] { return QString(); };
        editing = [] {};
    } else if (codec == "held") {
        auto held = std::make_shared<int>(-1);
        binder.bind(std::make_shared<HeldValueCodec>(held.get()), field);
        showing = [held] { return QString::number(*held); };
        editing = [held, &edit] { *held = edit.toInt(); };
    } else if (codec == "switch list") {
        list->setCurrentIndex(before.toInt());
        binder.bind(std::make_shared<SwitchListCodec>(list), field);
        showing = [&] { return QString::number(list->currentIndex()); };
        editing = [&] { list->setCurrentIndex(edit.toInt()); };
    } else if (codec == "offered") {
        list->setCurrentIndex(before.toInt());
        binder.bind(std::make_shared<OfferedChoiceCodec>(list, 2), field);
        showing = [&] { return QString::number(list->currentIndex()); };
        editing = [&] { list->setCurrentIndex(edit.toInt()); };
    } else {
        binder.bind(std::make_shared<LimitedTextCodec>(edit_, 5), field);
        showing = [&] { return edit_->text(); };
        editing = [&] { edit_->setText(edit); };
    }
    binder.show(0);
    if (codec != "limited" || !shown.isEmpty()) // a name not in UTF-8 shows as it can
        QCOMPARE(showing(), shown);
    if (!edit.isEmpty())
        editing();
    binder.store(0);
    QByteArray expected = pattern();
    expected.replace(4, after.size(), after);
    if (codec == "mirror" && edit == "0")
        expected[2] = char(0xA0); // the box's own bit
    QCOMPARE(records.block().toHex(' '), expected.toHex(' '));
}

// Each row: the text typed into a line edit bound as a number (range given
// or the field's), whether Save refuses it, and the field after the store.
void TestRemoteFields::typedNumbers_data()
{
    QTest::addColumn<QString>("field");   // u8, u16, id (0-999 in a u16)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<quint32>("stored");

    QTest::newRow("in range") << "id" << "999" << false << 999u;
    QTest::newRow("above the label's range") << "id" << "1500" << true << 0x2Au;
    QTest::newRow("below it") << "id" << "-1" << true << 0x2Au;
    QTest::newRow("not a number") << "id" << "12a" << true << 0x2Au;
    QTest::newRow("empty") << "id" << "" << true << 0x2Au;
    QTest::newRow("blanks around are no fault") << "id" << " 7 " << false << 7u;
    QTest::newRow("port past a u16") << "u16" << "70000" << true << 0x2Au;
    QTest::newRow("top of a u16") << "u16" << "65535" << false << 65535u;
    QTest::newRow("past a u8, never wrapped") << "u8" << "256" << true << 0x2Au;
    QTest::newRow("an exponent is no number") << "u16" << "1e3" << true << 0x2Au;
}

void TestRemoteFields::typedNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(quint32, stored);

    QWidget host;
    ParamRecords records(ParamType::SystemId, ParamRecords::blockOnly(16));
    auto* edit = new QLineEdit(&host);
    RecordBinder binder;
    const RecordField f = field == "u8" ? RecordField::u8(4) : RecordField::u16(4);
    if (field == "id")
        binder.number(edit, RecordBinder::block(records, f), {0, 999}).named(QStringLiteral("System ID"));
    else
        binder.number(edit, RecordBinder::block(records, f)).named(QStringLiteral("Port"));
    records.block()[4] = char(0x2A);
    binder.show(0);
    QCOMPARE(edit->text(), QStringLiteral("42"));
    edit->setText(typed);
    const RecordBinder::Refusal r = binder.refusal(0);
    QCOMPARE(bool(r), refused);
    if (refused) {
        QCOMPARE(r.control, edit);
        QVERIFY2(r.message.contains(field == "id" ? "System ID" : "Port"), qPrintable(r.message));
    }
    binder.store(0);
    QCOMPARE(FieldBytes(&records.block(), f, 16).value(), stored);
}

void TestRemoteFields::datesAndTimes()
{
    QWidget host;
    ParamRecords records(ParamType::General, ParamRecords::blockOnly(16));
    auto* date = new QDateEdit(&host);
    auto* time = new QTimeEdit(&host);
    auto* minutes = new QTimeEdit(&host);
    RecordBinder binder;
    binder.date(date, RecordBinder::block(records, Clock::Whole), {Clock::Year, Clock::Month, Clock::Day, 2000});
    binder.time(time, RecordBinder::block(records, Clock::Whole), {Clock::Hour, Clock::Minute, Clock::Second});
    binder.time(minutes, RecordBinder::block(records, RecordField::bytes(12, 2)),
                {Clock::Hour, Clock::Minute, RecordField::bytes(0, 0)});
    records.block().replace(8, 7, hex("1900" "0c1f" "172d3b"));
    binder.show(0);
    QCOMPARE(date->date(), QDate(2025, 12, 31));
    QCOMPARE(time->time(), QTime(23, 45, 59));
    QCOMPARE(minutes->time(), QTime(23, 45, 0));

    // No calendar date: the editor keeps its own, the bytes stay.
    const QByteArray badDay = hex("1900" "021e");
    records.block().replace(8, 4, badDay);
    date->setDate(QDate(2030, 1, 1));
    binder.show(0);
    QCOMPARE(date->date(), QDate(2030, 1, 1));
    binder.store(0);
    QCOMPARE(records.block().mid(8, 4), badDay);

    date->setDate(QDate(2026, 2, 28));
    time->setTime(QTime(1, 2, 3));
    binder.store(0);
    QCOMPARE(records.block().mid(8, 7), hex("1a00" "021c" "010203"));

    // A year the field cannot hold is refused.
    binder.show(0);
    date->setDate(QDate(1999, 1, 1));
    QVERIFY(binder.refusal(0));
}

void TestRemoteFields::weekCellsOnTheBoard()
{
    QWidget host;
    auto* frame = new NewDVRScheduleFrame(&host, 0x7);
    ParamRecords records(ParamType::CapturePlan, ParamRecords::fixed(8 + WeekCellsCodec::Cells, 2));
    QByteArray item = ParamRecords::emptyRecord(8 + WeekCellsCodec::Cells);
    item[8] = char(0x01);
    item[8 + 47] = char(0x04);
    *records.item(0) = item;
    *records.item(1) = item;
    RecordBinder binder;
    binder.weekCells(frame, RecordBinder::item(records, RecordField::bytes(8, WeekCellsCodec::Cells)));
    binder.show(0);
    auto* codec = static_cast<WeekCellsCodec*>(binder.bindings().front().codec.get());
    QCOMPARE(codec->cells()[0], 0x01);
    QCOMPARE(codec->cells()[47], 0x04);
    QVERIFY(!binder.changed(frame));

    // The board paints into the codec's cells; a store writes them.
    const_cast<unsigned char*>(codec->cells())[48] = 0x02;
    QVERIFY(binder.changed(frame));
    binder.store(0);
    QCOMPARE(quint8(records.item(0)->at(8 + 48)), quint8(0x02));
    QCOMPARE(*records.item(1), item);
}

void TestRemoteFields::placeMovedOrNot()
{
    // A label at a grid place; the widget shows it at half scale.
    QWidget host;
    QPoint shown;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    RecordBinder binder;
    PointCodec::Place place;
    place.set = [&](quint32 x, quint32 y) { shown = QPoint(int(x / 2), int(y / 2)); };
    place.get = [&] { return shown * 2; };
    binder.point(&host, RecordBinder::block(records, RecordField::bytes(4, 4)),
                 {RecordField::u16(4), RecordField::u16(6)}, place);
    records.block().replace(4, 4, hex("0700" "0900"));
    binder.show(0);
    QCOMPARE(shown, QPoint(3, 4));
    // Not moved: the odd numbers the widget cannot show stay.
    binder.store(0);
    QCOMPARE(records.block().mid(4, 4), hex("07000900"));
    shown = QPoint(10, 20);
    binder.store(0);
    QCOMPARE(records.block().mid(4, 4), hex("14002800"));
    // A place beyond the field's numbers is refused, not wrapped.
    shown = QPoint(40000, 0);
    QVERIFY(binder.refusal(0));
}

void TestRemoteFields::refusalNamesTheField()
{
    // The label of a form row, of a grid row (also for a field inside a row
    // of widgets in the grid's cell), the label before the field in a row of
    // widgets, a label's buddy, and a group's title.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* form = new QFormLayout;
    auto* inForm = new QLineEdit(&page);
    form->addRow(QStringLiteral("Media port:"), inForm);
    column->addLayout(form);
    auto* grid = new QGridLayout;
    auto* inGrid = new QLineEdit(&page);
    grid->addWidget(new QLabel(QStringLiteral("Web port"), &page), 0, 0);
    grid->addWidget(inGrid, 0, 1);
    // A field with its hint in a row of widgets that fills a grid's cell.
    auto* cell = new QHBoxLayout;
    auto* inCell = new QLineEdit(&page);
    cell->addWidget(inCell);
    cell->addWidget(new QLabel(QStringLiteral("(1~100)"), &page));
    grid->addWidget(new QLabel(QStringLiteral("I-frame interval"), &page), 1, 0);
    grid->addLayout(cell, 1, 1);
    column->addLayout(grid);
    auto* row = new QHBoxLayout;
    auto* inRow = new QLineEdit(&page);
    row->addWidget(new QLabel(QStringLiteral("Channel name"), &page));
    row->addSpacing(10);
    row->addWidget(inRow);
    column->addLayout(row);
    auto* buddy = new QLabel(QStringLiteral("&Server"), &page);
    auto* withBuddy = new QLineEdit(&page);
    buddy->setBuddy(withBuddy);
    column->addWidget(withBuddy);
    auto* group = new QGroupBox(QStringLiteral("Interval"), &page);
    auto* inGroup = new QLineEdit(group);
    (new QVBoxLayout(group))->addWidget(inGroup);
    column->addWidget(group);

    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(32));
    RecordBinder binder;
    const QPair<QLineEdit*, QString> named[] = {{inForm, "Media port"},
                                                 {inGrid, "Web port"},
                                                 {inCell, "I-frame interval"},
                                                 {inRow, "Channel name"},
                                                 {withBuddy, "Server"},
                                                 {inGroup, "Interval"}};
    int at = 4;
    for (const auto& [edit, name] : named) {
        binder.number(edit, RecordBinder::block(records, RecordField::u8(at++)));
        QCOMPARE(RecordBinder::fieldName(binder.bindings().back()), name);
    }
    binder.show(0);
    inRow->setText(QStringLiteral("300"));
    const RecordBinder::Refusal r = binder.refusal(0);
    QCOMPARE(r.control, inRow);
    QVERIFY2(r.message.contains(QStringLiteral("Channel name")), qPrintable(r.message));
}

void TestRemoteFields::unreachedFieldIsRefused()
{
    // The device sent 6 bytes of a 16-byte block: a field past them shows
    // what came (nothing) and an edit there is refused, never stored into
    // bytes the device did not send.
    QWidget host;
    ParamRecords records(ParamType::Ddns, ParamRecords::blockOnly(16));
    ParamReply reply;
    reply.result = 0;
    reply.block = ParamRecords::emptyRecord(6);
    reply.block[4] = char(0x05);
    records.take(reply);
    QCOMPARE(records.blockCame(), 6);
    QCOMPARE(records.block().size(), 16);
    QCOMPARE(records.sizeNotes().size(), 1);
    QCOMPARE(records.sizeNotes()[0].came, 6);
    auto* inside = new QLineEdit(&host);
    auto* outside = new QLineEdit(&host);
    RecordBinder binder;
    binder.number(inside, RecordBinder::block(records, RecordField::u8(4)));
    binder.text(outside, RecordBinder::block(records, RecordField::bytes(8, 8)));
    binder.show(0);
    QVERIFY(binder.reaches(binder.bindings()[0], 0));
    QVERIFY(!binder.reaches(binder.bindings()[1], 0));
    outside->setText(QStringLiteral("abc"));
    inside->setText(QStringLiteral("9"));
    const RecordBinder::Refusal r = binder.refusal(0);
    QCOMPARE(r.control, outside);
    binder.store(0);
    QCOMPARE(quint8(records.block()[4]), quint8(9));
    QCOMPARE(records.block().mid(6), QByteArray(10, '\0'));
    // It goes back at the size it came, its size word as sent.
    const ParamRequest write = records.write();
    QCOMPARE(write.block.size(), 6);
    QCOMPARE(RecordBytes::u32(write.block, 0), 6u);
}

void TestRemoteFields::tableOfItems()
{
    // Items of 16 bytes: in use at 4, a name at 5 (8 bytes), a port at 14.
    // Rows for the items in use; an edited cell writes its field only; an
    // item the device sent short shows its missing fields without edit.
    QWidget host;
    auto* widget = new QTableWidget(0, 3, &host);
    widget->setHorizontalHeaderLabels({"Name", "Port", "Size"});
    ParamRecords records(ParamType::IpFilter, ParamRecords::list(16));
    ParamReply reply;
    reply.result = 0;
    for (int i = 0; i < 4; ++i) {
        QByteArray item = ParamRecords::emptyRecord(i == 3 ? 10 : 16);
        item[4] = char(i == 1 ? 0 : 1);
        item.replace(5, 5, QByteArray("name") + char('0' + i));
        if (i != 3)
            item.replace(14, 2, hex("5000"));
        reply.items.append(item);
    }
    reply.received = 4;
    records.take(reply);
    const QVector<QByteArray> came = records.items();
    auto table = std::make_shared<RecordTable>(widget, records);
    table->text(0, RecordField::bytes(5, 9), RecordTable::Editable)
        .number(1, RecordField::u16(14), RecordTable::Editable, {1, 65535})
        .shown(2, RecordField::u32(0), [](const FieldBytes& f) { return QString::number(f.value()); })
        .rowsWhere(RecordField::u8(4), [](const FieldBytes& f) { return f.value() != 0; });
    RecordBinder binder;
    binder.table(table);
    binder.show(0);
    QCOMPARE(widget->rowCount(), 3);
    QCOMPARE(table->itemOfRow(1), 2);
    QCOMPARE(widget->item(1, 0)->text(), QStringLiteral("name2"));
    QCOMPARE(widget->item(2, 2)->text(), QStringLiteral("10"));
    QVERIFY(!(widget->item(2, 1)->flags() & Qt::ItemIsEditable)); // past the 10 bytes that came
    QVERIFY(!(widget->item(2, 0)->flags() & Qt::ItemIsEnabled));     // nor the name, cut short
    QCOMPARE(widget->item(2, 0)->text(), QStringLiteral("name3"));   // shown as far as it came
    QVERIFY(!binder.changed(widget));

    widget->item(0, 1)->setText(QStringLiteral("70000"));
    const RecordBinder::Refusal r = binder.refusal(0);
    QCOMPARE(r.control, widget);
    QVERIFY2(r.message.contains(QStringLiteral("Port 1")), qPrintable(r.message));
    widget->item(0, 1)->setText(QStringLiteral("554"));
    widget->item(1, 0)->setText(QStringLiteral("gate"));
    QVERIFY(binder.changed(widget));
    QVERIFY(!binder.refusal(0));
    binder.store(0);
    QByteArray expected0 = came[0];
    expected0.replace(14, 2, hex("2a02"));
    QCOMPARE(records.item(0)->toHex(' '), expected0.toHex(' '));
    QByteArray expected2 = came[2];
    expected2.replace(5, 9, QByteArray("gate\0\0\0\0\0", 9));
    QCOMPARE(records.item(2)->toHex(' '), expected2.toHex(' '));
    QCOMPARE(*records.item(1), came[1]);

    // Rows in and out of a list: the records follow at once.
    QCOMPARE(table->addRow(), 3);
    QCOMPARE(records.count(), 5);
    QVERIFY(table->removeRow(0));
    QCOMPARE(records.count(), 4);
    QCOMPARE(table->itemOfRow(0), 1);
    QCOMPARE(widget->item(0, 0)->text(), QStringLiteral("gate"));
}

// Each row: a read-only column of a table whose cell is more than one
// field shown alone, the rule that makes the rows, and the rows' cells.
// Items of 16 bytes: kept at 4 (item 1 not), a at 5, b at 6, a 64-bit value
// at 8 as a low and a high word; item 3 came 10 bytes long.
void TestRemoteFields::tableColumnsBeyondAField_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("flags"); // per row: s selectable, e enabled, - neither, x no cell
    QTest::addColumn<Ranges>("ranges"); // the bytes the column covers: offset, width

    QTest::newRow("the row's item, of no field") << "place" << "kept" << QStringList{"1", "3", "4"} << "e e e"
                                                 << Ranges{};
    QTest::newRow("the row's item, selected with its row")
        << "selected place" << "kept" << QStringList{"1", "3", "4"} << "se se se" << Ranges{};
    QTest::newRow("no more rows than asked: the first kept")
        << "place" << "first two" << QStringList{"1", "3"} << "e e" << Ranges{};
    QTest::newRow("a field read with the row's place") << "with place" << "kept" << QStringList{"0@0", "20@1", "30@2"}
                                                        << "se se se" << Ranges{{5, 1}};
    QTest::newRow("two fields, each read in the bytes they span")
        << "two fields" << "kept" << QStringList{"0/0", "20/200", "30/300"} << "se se se" << Ranges{{5, 1}, {6, 2}};
    QTest::newRow("one bit field alone: its bits") << "one bit" << "kept" << QStringList{"0", "0", "1"} << "se se se"
                                                   << Ranges{{5, 1}};
    QTest::newRow("a value of two words; the cut one shows none")
        << "wide" << "kept" << QStringList{"4096", "8589938690", "0"} << "se se s" << Ranges{{8, 4}, {12, 4}};
    QTest::newRow("rows kept by a value of two words")
        << "wide" << "wide" << QStringList{"4294971393", "8589938690"} << "se se" << Ranges{{8, 4}, {12, 4}};
    QTest::newRow("an icon by a rule over the field, or none")
        << "icon" << "kept" << QStringList{"", "icon:on", "icon:on"} << "se se se" << Ranges{{5, 1}};
    // Word 8 is 0x1000 + item; item 3's did not come and reads 0.
    QTest::newRow("cells only where a rule over another field holds")
        << "where" << "kept" << QStringList{"(none)", "20", "(none)"} << "x se x" << Ranges{{5, 1}};
    // Row r for item r + 1 of four: the last row's item is not there.
    QTest::newRow("a row per place, one without its item")
        << "place" << "fixed" << QStringList{"2", "3", "4", "(none)"} << "e e e x" << Ranges{};
    QTest::newRow("a row per place, whatever the rows' rule")
        << "two fields" << "fixed, kept" << QStringList{"10/100", "20/200", "30/300", "(none)"} << "se se se x"
        << Ranges{{5, 1}, {6, 2}};
}

void TestRemoteFields::tableColumnsBeyondAField()
{
    QFETCH(QString, column);
    QFETCH(QString, rows);
    QFETCH(QStringList, shown);
    QFETCH(QString, flags);
    QFETCH(Ranges, ranges);

    using namespace TableItem;
    ParamRecords records(ParamType::IpFilter, ParamRecords::list(16));
    ParamReply reply;
    reply.result = 0;
    for (int i = 0; i < 4; ++i) {
        QByteArray item = ParamRecords::emptyRecord(16);
        RecordBytes::write(item, Kept, i == 1 ? 0 : 1);
        RecordBytes::write(item, A, quint32(10 * i));
        RecordBytes::write(item, B, quint32(100 * i));
        RecordBytes::write(item, Wide[0], quint32(0x1000 + i));
        RecordBytes::write(item, Wide[1], quint32(i));
        reply.items.append(i == 3 ? item.left(10) : item);
    }
    reply.received = 4;
    records.take(reply);
    const QVector<QByteArray> came = records.items();

    QWidget host;
    auto* widget = new QTableWidget(0, 1, &host);
    auto table = std::make_shared<RecordTable>(widget, records);
    if (column == "place")
        table->place(0, [](const RowPlace& p) { return QString::number(p.item + 1); });
    else if (column == "selected place")
        table->place(0, [](const RowPlace& p) { return QString::number(p.item + 1); }, RecordTable::Selected);
    else if (column == "icon")
        table->icon(0, A, [](const FieldBytes& f) { return f.value() >= 20 ? QStringLiteral("on") : QString(); });
    else if (column == "where")
        table->shown(0, A, [](const FieldBytes& f) { return QString::number(f.value()); })
            .cellsWhere({0}, Wide[0], [](const FieldBytes& f) { return f.value() > 0x1000; });
    else if (column == "with place")
        table->shown(0, A, [](const FieldBytes& f, const RowPlace& p) {
            return QStringLiteral("%1@%2").arg(f.value()).arg(p.row);
        });
    else if (column == "one bit")
        table->shown(0, {RecordField::bit(5, 1, 3)}, [](const FieldBytes& f) { return QString::number(f.value()); });
    else if (column == "two fields")
        table->shown(0, {A, B}, [](const FieldBytes& f) { return QStringLiteral("%1/%2").arg(f.value(A)).arg(f.value(B)); });
    else
        table->shown(0, {Wide[0], Wide[1]}, [](const FieldBytes& f) { return QString::number(f.wideValue(Wide)); });
    if (rows.contains("kept") || rows == "first two")
        table->rowsWhere(Kept, [](const FieldBytes& f) { return f.value() != 0; });
    else if (rows == "wide")
        table->rowsWhere(Wide.span(), [](const FieldBytes& f) { return f.wideValue(Wide) >> 32 != 0; });
    if (rows == "first two")
        table->atMostRows(2);
    if (rows.startsWith("fixed"))
        table->fixedRows([] { return 4; }, [](int row) { return row + 1; });
    table->aligned(Qt::AlignCenter);
    RecordBinder binder;
    binder.table(table);
    binder.show(0);

    QStringList texts, cellFlags;
    for (int row = 0; row < widget->rowCount(); ++row) {
        const QTableWidgetItem* cell = widget->item(row, 0);
        if (!cell) {
            texts << QStringLiteral("(none)");
            cellFlags << QStringLiteral("x");
            continue;
        }
        const QVariant icon = cell->data(Qt::UserRole);
        texts << (icon.isValid() ? QStringLiteral("icon:") + icon.toString() : cell->text());
        QCOMPARE(cell->textAlignment(), int(Qt::AlignCenter));
        QString f = QString((cell->flags() & Qt::ItemIsSelectable) ? "s" : "")
                    + ((cell->flags() & Qt::ItemIsEnabled) ? "e" : "");
        cellFlags << (f.isEmpty() ? QStringLiteral("-") : f);
    }
    QCOMPARE(texts, shown);
    QCOMPARE(cellFlags.join(' '), flags);
    // A cell of no field covers no bytes; the others cover their fields,
    // each whole.
    Ranges covered;
    for (const RecordBinder::Range& r : binder.rangesOf(widget))
        covered.append({r.offset, r.width});
    QCOMPARE(covered, ranges);
    // Nothing of a read-only table is written; rows per place stand as
    // they are.
    QVERIFY(!binder.changed(widget));
    if (rows.startsWith("fixed")) {
        QCOMPARE(table->itemOfRow(3), -1);
        QCOMPARE(table->addRow(), -1);
        QVERIFY(!table->removeRow(0));
    }
    binder.store(0);
    QCOMPARE(records.items(), came);
}

// Each row: an edit of a list that ends at its first item without a name
// (items of 16 bytes, a name at 5); the rows and the items a store leaves.
// The items from the end on are no part of the list; a new row goes last.
void TestRemoteFields::listUpToItsEnd_data()
{
    QTest::addColumn<QStringList>("names"); // as the device sent them
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("rows");  // after the edit: number, name
    QTest::addColumn<QStringList>("items"); // after the store

    const QStringList sent{"a", "b", "", "d"};
    QTest::newRow("unchanged: the items past the end go") << sent << "" << QStringList{"1 a", "2 b"}
                                                          << QStringList{"a", "b"};
    QTest::newRow("a new row goes last, its number the next") << sent << "add" << QStringList{"1 a", "2 b", "3 "}
                                                              << QStringList{"a", "b", ""};
    QTest::newRow("a new row named") << sent << "add, name" << QStringList{"1 a", "2 b", "3 c"}
                                     << QStringList{"a", "b", "c"};
    QTest::newRow("a row removed; the others keep their numbers")
        << sent << "remove" << QStringList{"2 b"} << QStringList{"b"};
    QTest::newRow("no end: every item a row") << QStringList{"a", "b"} << "" << QStringList{"1 a", "2 b"}
                                              << QStringList{"a", "b"};
    QTest::newRow("the first item ends it") << QStringList{"", "b"} << "add, name" << QStringList{"1 c"}
                                            << QStringList{"c"};
}

void TestRemoteFields::listUpToItsEnd()
{
    QFETCH(QStringList, names);
    QFETCH(QString, edit);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, items);

    constexpr RecordField Name = RecordField::bytes(5, 9);
    ParamRecords records(ParamType::IpFilter, ParamRecords::list(16));
    ParamReply reply;
    reply.result = 0;
    for (const QString& name : names) {
        QByteArray item = ParamRecords::emptyRecord(16);
        RecordBytes::writeText(item, Name, name);
        reply.items.append(item);
    }
    reply.received = int(names.size());
    records.take(reply);

    QWidget host;
    auto* widget = new QTableWidget(0, 2, &host);
    auto table = std::make_shared<RecordTable>(widget, records);
    table->place(0, [](const RowPlace& p) { return QString::number(p.row + 1); })
        .text(1, Name, RecordTable::Editable)
        .rowsUntil(Name, [](const FieldBytes& f) { return f.text().isEmpty(); });
    RecordBinder binder;
    binder.table(table);
    binder.show(0);
    if (edit.startsWith("add")) {
        const int row = table->addRow();
        QCOMPARE(row, widget->rowCount() - 1);
        if (edit.endsWith("name"))
            widget->item(row, 1)->setText(QStringLiteral("c"));
    } else if (edit == "remove") {
        QVERIFY(table->removeRow(0));
    }
    QStringList shown;
    for (int row = 0; row < widget->rowCount(); ++row)
        shown << widget->item(row, 0)->text() + QLatin1Char(' ') + widget->item(row, 1)->text();
    QCOMPARE(shown, rows);

    binder.store(0);
    QStringList stored;
    for (const QByteArray& item : records.items())
        stored << RecordBytes::text(item, Name);
    QCOMPARE(stored, items);
    for (int row = 0; row < widget->rowCount(); ++row)
        QCOMPARE(table->itemOfRow(row), row);
}

// Each row: a codec over a field (at 4 of a 16-byte block) that a page
// shows in parts, through a copy of its own or by a rule; the field's bytes
// as they came, the part the page has chosen (-1: none), what shows, the
// edit (none: nothing changed) and the field's bytes after the store.
void TestRemoteFields::partsAndCopies_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QByteArray>("came");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("after");

    // A switch byte written back as 1 for any value but 0, on every store.
    QTest::newRow("one or zero: 5 goes back as 1") << "one or zero" << hex("05") << -1 << "" << "" << hex("01");
    QTest::newRow("one or zero: 0 stays") << "one or zero" << hex("00") << -1 << "" << "" << hex("00");
    // The page's buffer: shown into it, written back whole on every store.
    QTest::newRow("held bytes: back as they came") << "held bytes" << hex("11223344") << -1 << "11223344" << ""
                                                   << hex("11223344");
    QTest::newRow("held bytes: the page's edit goes back") << "held bytes" << hex("11223344") << -1 << "11223344"
                                                           << "aabb" << hex("aabb3344");
    // A list over the chosen byte of four.
    QTest::newRow("chosen part: shows its byte") << "chosen part" << hex("00010203") << 2 << "2" << "" << hex("00010203");
    QTest::newRow("chosen part: stores its byte only") << "chosen part" << hex("00010203") << 2 << "2" << "0"
                                                       << hex("00010003");
    QTest::newRow("chosen part: none chosen shows 0, stores nothing")
        << "chosen part" << hex("00010203") << -1 << "0" << "1" << hex("00010203");
    // 24 hour cells over a word: the high byte is not shown, and goes back
    // clear with an edit.
    QTest::newRow("cells word: shown without the high byte") << "cells word" << hex("ffffffff") << -1 << "16777215"
                                                             << "" << hex("ffffffff");
    QTest::newRow("cells word: an edit clears the high byte") << "cells word" << hex("ffffffff") << -1 << "16777215"
                                                              << "5" << hex("05000000");
    // The same cells over the word a page's choice points at (a weekday's
    // hours), on a row that showed other cells before: with none chosen the
    // row shows no cell and nothing is stored.
    QTest::newRow("chosen cells word: its cells") << "chosen cells word" << hex("ffffffff") << 0 << "16777215"
                                                  << "5" << hex("05000000");
    QTest::newRow("chosen cells word: none chosen shows no cell")
        << "chosen cells word" << hex("ffffffff") << -1 << "0" << "5" << hex("ffffffff");
    // A list the page fills as the record shows: a value no entry has gets
    // an entry that carries it.
    QTest::newRow("filled choice: the entry of the value") << "filled choice" << hex("09") << -1 << "1" << "0"
                                                           << hex("07");
    QTest::newRow("filled choice: a value kept by its own entry") << "filled choice" << hex("05") << -1 << "2" << ""
                                                                  << hex("05");
}

void TestRemoteFields::partsAndCopies()
{
    QFETCH(QString, codec);
    QFETCH(QByteArray, came);
    QFETCH(int, part);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);

    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    records.block() = patternWith(came);
    QWidget host;
    auto* list = new QComboBox(&host);
    const RecordBinder::Field field = RecordBinder::block(records, RecordField::bytes(4, int(came.size())));
    RecordBinder binder;
    std::function<void()> editing;
    std::function<QString()> showing;
    if (codec == "one or zero") {
        binder.bind(std::make_shared<OneOrZeroCodec>(), field);
        showing = [] { return QString(); };
    } else if (codec == "held bytes") {
        auto held = std::make_shared<std::array<unsigned char, 4>>();
        binder.bind(std::make_shared<HeldBytesCodec>(held->data(), 4), field);
        showing = [held] { return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(held->data()), 4).toHex()); };
        editing = [held, &edit] {
            const QByteArray bytes = QByteArray::fromHex(edit.toLatin1());
            std::copy(bytes.begin(), bytes.end(), held->begin());
        };
    } else if (codec == "chosen part") {
        list->addItems({"0", "1", "2", "3"});
        list->setCurrentIndex(3);
        const RecordArray bytes{RecordField::u8(4), 1, 4};
        binder.bind(std::make_shared<ChosenPartCodec>(std::make_shared<ChoiceCodec>(list, ChoiceCodec::Form::Position),
                                                      [bytes, part] {
                                                          return part < 0 ? ChosenPartCodec::None : bytes[part];
                                                      }),
                    field);
        showing = [list] { return QString::number(list->currentIndex()); };
        editing = [list, &edit] { list->setCurrentIndex(edit.toInt()); };
    } else if (codec == "cells word") {
        auto* row = new RecScheduleBox(&host, 24, false);
        binder.bind(std::make_shared<CellWordsCodec>(row, 0), field);
        showing = [row] { return QString::number(row->getData()[0]); };
        editing = [row, &edit] { row->setData(edit.toInt()); };
    } else if (codec == "chosen cells word") {
        auto* row = new RecScheduleBox(&host, 24, false);
        row->setData(0x0F0F0F);
        binder.bind(std::make_shared<ChosenPartCodec>(std::make_shared<CellWordsCodec>(row, 0),
                                                      [part] {
                                                          return part < 0 ? ChosenPartCodec::None
                                                                          : RecordField::u32(4);
                                                      }),
                    field);
        showing = [row] { return QString::number(row->getData()[0]); };
        editing = [row, &edit] { row->setData(edit.toInt()); };
    } else {
        auto followed = std::make_shared<quint32>(0);
        const auto fill = [list](quint32 value) {
            list->clear();
            list->addItem("a", quint32(7));
            list->addItem("b", quint32(9));
            if (list->findData(value) < 0)
                list->addItem("kept", value);
        };
        binder.bind(std::make_shared<FilledChoiceCodec>(list, ChoiceCodec::Form::Data, fill,
                                                        [followed](quint32 value) { *followed = value; }),
                    field);
        showing = [list, followed, came] {
            // The rule that follows the list saw the value shown.
            return *followed == quint8(came[0]) ? QString::number(list->currentIndex()) : QStringLiteral("not followed");
        };
        editing = [list, &edit] { list->setCurrentIndex(edit.toInt()); };
    }
    binder.show(0);
    if (!shown.isEmpty())
        QCOMPARE(showing(), shown);
    if (!edit.isEmpty() && editing)
        editing();
    binder.store(0);
    QCOMPARE(records.block().toHex(' '), patternWith(after).toHex(' '));
}

void TestRemoteFields::cellsInScatteredWords()
{
    // 40 cells: the first 32 in the word at 4, the others in the low bits of
    // the word at 12; the bytes between and the bits past cell 40 are none
    // of the row's.
    QWidget host;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    records.block() = pattern();
    auto* row = new RecScheduleBox(&host, 40, false);
    RecordBinder binder;
    binder.bind(std::make_shared<ScatteredCellsCodec>(row, QVector<RecordField>{RecordField::u32(4), RecordField::u32(12)}),
                RecordBinder::block(records, RecordField::bytes(4, 12)));
    binder.show(0);
    QCOMPARE(quint32(row->getData()[0]), 0xA7A6A5A4u);
    QCOMPARE(quint32(row->getData()[1]), 0xACu); // cells 32-39 only
    binder.store(0);
    QCOMPARE(records.block(), pattern()); // untouched: as it came

    int words[RecScheduleBox::Words] = {0x01, 0x02};
    row->setData(words);
    binder.store(0);
    QByteArray expected = pattern();
    expected.replace(4, 4, hex("01000000"));
    expected.replace(12, 4, hex("02adaeaf"));
    QCOMPARE(records.block().toHex(' '), expected.toHex(' '));
}

void TestRemoteFields::placedBytesKeepToTheField()
{
    // A reader of the record's layout sees the field's bytes at their place
    // and zero around them; what it writes outside the field, or past what
    // came, goes nowhere.
    QByteArray record = pattern();
    FieldBytes field(&record, RecordField::bytes(4, 6), 8);
    QByteArray placed = PlacedBytes::of(field);
    QCOMPARE(placed.toHex(' '), QByteArray("00 00 00 00 a4 a5 a6 a7 00 00"));
    QCOMPARE(PlacedBytes::came(field), 8);
    placed.fill(char(0x11));
    PlacedBytes::back(field, placed);
    QByteArray expected = pattern();
    expected.replace(4, 4, hex("11111111"));
    QCOMPARE(record.toHex(' '), expected.toHex(' '));
}

// Each row: a codec whose showing or storing a page's rule decides, the
// field's bytes as they came (from byte 4 of the pattern), what the
// controls show after the record is shown, the operator's edit (none: the
// controls are left alone) and the field's bytes after the store.
void TestRemoteFields::fieldsThePageRulesShowOrSend_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QByteArray>("came");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("after");

    // A fact shown in the page's words, or as its text; never stored.
    QTest::newRow("shown: a value in words") << "shown words" << hex("2a00") << "#42" << "" << hex("2a00");
    QTest::newRow("shown: a text to its NUL") << "shown text" << hex("41420043") << "AB" << "" << hex("41420043");
    QTest::newRow("shown: the edit's text is never stored") << "shown words" << hex("2a00") << "#42" << "x"
                                                            << hex("2a00");
    // A list whose showing and storing the page's rules switch apart.
    QTest::newRow("conditional: shown and stored") << "conditional" << hex("01") << "1" << "2" << hex("02");
    QTest::newRow("conditional: not shown, the list stays") << "conditional unshown" << hex("01") << "0" << "2"
                                                            << hex("02");
    QTest::newRow("conditional: not stored, the byte stays") << "conditional unstored" << hex("01") << "1"
                                                             << "2" << hex("01");
    // A request's box: its tick goes whatever came.
    QTest::newRow("sent check: untouched goes as 0") << "sent check" << hex("07") << "0" << "" << hex("00");
    QTest::newRow("sent check: ticked goes as 1") << "sent check" << hex("07") << "0" << "1" << hex("01");
    // The page's flag, sent with a changed control only.
    QTest::newRow("change flag: shown into the flag") << "change flag" << hex("05") << "5" << "" << hex("05");
    QTest::newRow("change flag: goes with the control") << "change flag" << hex("00") << "0" << "control"
                                                        << hex("01");
    QTest::newRow("change flag: raised alone, the byte stays") << "change flag" << hex("00") << "0" << "flag"
                                                               << hex("00");
    // Words 1 and 2 of a row of 40 cells: word 2 has no cells and goes as 0.
    QTest::newRow("cell words: shown from word 1") << "cell words" << hex("0100000002000000") << "1" << ""
                                                   << hex("0100000002000000");
    QTest::newRow("cell words: an edit writes the words whole") << "cell words" << hex("0100000002000000") << "1"
                                                                << "3" << hex("0300000000000000");
    // Hour, minute and second, shown in 12-hour form or not.
    QTest::newRow("12 hours: hour 0 reads 12 AM") << "12 hours" << hex("000f1e") << "12:15 0" << "" << hex("000f1e");
    QTest::newRow("12 hours: PM picked") << "12 hours" << hex("000f1e") << "12:15 0" << "1" << hex("0c0f1e");
    QTest::newRow("12 hours: 13 reads 1 PM") << "12 hours" << hex("0d0f1e") << "01:15 1" << "0" << hex("010f1e");
    QTest::newRow("24 hours: the hour as it is") << "24 hours" << hex("0d0f1e") << "13:15 0" << "" << hex("0d0f1e");
    QTest::newRow("24 hours: an edit stores hour and minute") << "24 hours" << hex("0d0f1e") << "13:15 0" << "08:09"
                                                              << hex("08091e");
    // A year since 2000, month, day, hour, minute and second.
    QTest::newRow("date and time: shown") << "date time" << hex("18000c1f173b3a") << "2024-12-31 23:59:58" << ""
                                          << hex("18000c1f173b3a");
    QTest::newRow("date and time: the time edited goes alone") << "date time" << hex("18000c1f173b3a")
                                                               << "2024-12-31 23:59:58" << "time"
                                                               << hex("18000c1f010203");
    QTest::newRow("date and time: the date edited goes alone") << "date time" << hex("18000c1f173b3a")
                                                               << "2024-12-31 23:59:58" << "date"
                                                               << hex("1a000203173b3a");
    QTest::newRow("date and time: not plausible, the editors stay")
        << "date time" << hex("18000d1f173b3a") << "2000-01-01 00:00:00" << "time" << hex("18000d1f010203");
    QTest::newRow("date and time: a time its rule keeps") << "date time kept" << hex("18000c1f173b3a")
                                                          << "2024-12-31 23:59:58" << "time" << hex("18000c1f173b3a");
}

void TestRemoteFields::fieldsThePageRulesShowOrSend()
{
    QFETCH(QString, codec);
    QFETCH(QByteArray, came);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);

    QWidget host;
    ParamRecords records(ParamType::Network, ParamRecords::blockOnly(16));
    records.block() = pattern();
    records.block().replace(4, came.size(), came);
    const RecordBinder::Field field = RecordBinder::block(records, RecordField::bytes(4, int(came.size())));
    auto* box = new QCheckBox(&host);
    auto* list = new QComboBox(&host);
    list->addItems({"a", "b", "c"});
    list->setCurrentIndex(0);
    auto* line = new QLineEdit(&host);
    auto* date = new QDateEdit(QDate(2000, 1, 1), &host);
    auto* time = new QTimeEdit(QTime(0, 0), &host);
    RecordBinder binder;
    std::function<QString()> showing;
    std::function<void()> editing = [] {};
    auto flag = std::make_shared<int>(-1);
    if (codec.startsWith("shown")) {
        if (codec == "shown words")
            binder.bind(std::make_shared<ShownTextCodec>(line, [](quint32 v) { return QStringLiteral("#%1").arg(v); }),
                        field);
        else
            binder.bind(std::make_shared<ShownTextCodec>(line), field);
        showing = [=] { return line->text(); };
        editing = [=, &edit] { line->setText(edit); };
    } else if (codec.startsWith("conditional")) {
        const bool shows = codec != "conditional unshown", stores = codec != "conditional unstored";
        binder.bind(std::make_shared<ConditionalCodec>(std::make_shared<ChoiceCodec>(list, ChoiceCodec::Form::Position),
                                                       [shows] { return shows; }, [stores] { return stores; }),
                    field);
        showing = [=] { return QString::number(list->currentIndex()); };
        editing = [=, &edit] { list->setCurrentIndex(edit.toInt()); };
    } else if (codec == "sent check") {
        binder.bind(std::make_shared<SentCheckCodec>(box), field);
        showing = [=] { return QString::number(int(box->isChecked())); };
        editing = [=] { box->setChecked(true); };
    } else if (codec == "change flag") {
        binder.bind(std::make_shared<ChangeFlagCodec>(box, flag.get()), field);
        showing = [=] { return QString::number(*flag); };
        editing = [=, &edit] {
            *flag = 1;
            if (edit == "control")
                box->toggle();
        };
    } else if (codec == "cell words") {
        auto* row = new RecScheduleBox(&host, 40, false);
        binder.bind(std::make_shared<CellWordsCodec>(row, 1), field);
        showing = [=] { return QString::number(row->getData()[1]); };
        editing = [=, &edit] {
            int words[RecScheduleBox::Words] = {};
            words[1] = edit.toInt();
            row->setData(words);
        };
    } else if (codec.endsWith("hours")) {
        const bool twelve = codec == "12 hours";
        const TimeCodec::Parts parts{RecordField::u8(4), RecordField::u8(5), RecordField::u8(6)};
        list->clear();
        list->addItems({"AM", "PM"});
        binder.bind(std::make_shared<Hour12TimeCodec>(time, list, parts, [twelve] { return twelve; }), field);
        showing = [=] { return time->time().toString("hh:mm") + ' ' + QString::number(list->currentIndex()); };
        editing = [=, &edit] {
            if (edit.contains(':'))
                time->setTime(QTime::fromString(edit, "hh:mm"));
            else
                list->setCurrentIndex(edit.toInt());
        };
    } else {
        const DateCodec::Parts dateParts{RecordField::u16(4), RecordField::u8(6), RecordField::u8(7), 2000};
        const TimeCodec::Parts timeParts{RecordField::u8(8), RecordField::u8(9), RecordField::u8(10)};
        const bool timeStores = codec != "date time kept";
        const auto plausible = [](int year, int month, int day, int hour, int minute, int second) {
            return QDate(year, month, day).isValid() && QTime(hour, minute, second).isValid();
        };
        binder.bind(std::make_shared<DateTimeCodec>(date, nullptr,
                                                    QVector<DateTimeCodec::TimeEditor>{
                                                        {time, [timeStores] { return timeStores; }}},
                                                    dateParts, timeParts, plausible),
                    field);
        showing = [=] { return QDateTime(date->date(), time->time()).toString("yyyy-MM-dd hh:mm:ss"); };
        editing = [=, &edit] {
            if (edit == "time")
                time->setTime(QTime(1, 2, 3));
            else
                date->setDate(QDate(2026, 2, 3));
        };
    }
    binder.show(0);
    QCOMPARE(showing(), shown);
    if (!edit.isEmpty())
        editing();
    binder.store(0);
    QByteArray expected = pattern();
    expected.replace(4, after.size(), after);
    QCOMPARE(records.block().toHex(' '), expected.toHex(' '));
}

QTEST_MAIN(TestRemoteFields)
#include "tst_remote_fields.moc"
