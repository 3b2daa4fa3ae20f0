// The checks every page's round trip makes of its binding table before the
// operator's edit: a table whose bindings reach a neighbour's bytes, or
// cut through a field of the device's own layout, is refused; tables that
// share a byte only by disjoint bits, by slot, or by a copy's declaration
// are not.
#include "BindingLayout.h"

#include <DeviceConfig.h>
#include <RecordPage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <functional>

namespace {

using F = RecordBinder;

// A page without a device: the RTSP block (84 bytes, laid out by the
// simulator as u32 port at 4, u32 authentication at 8, u32 service at 12,
// user and password texts of 32 at 16 and 48) and a list of stream items.
class TablePage : public RecordPage
{
public:
    // The base class keeps the records; the two members are references to them, so that a table
    // can name a record when it builds a binding.
    TablePage()
        : RecordPage(nullptr),
          rtsp(addRecords(ParamType::Rtsp, ParamRecords::blockOnly(84))),
          streams(addRecords(ParamType::NewMainStream, ParamRecords::list(124)))
    {
    }
    // The widget is a child of the page, so Qt deletes it with the page and a table need not keep
    // the pointer.
    template <class Widget>
    Widget* make()
    {
        return new Widget(this);
    }
    // A box's place in the list is its bit, and a null leaves its bit unbound: boxes(4, 4) holds
    // four nulls and then boxes for bits 4 to 7, the mask 0xF0.
    QVector<QAbstractButton*> boxes(int skipped, int count)
    {
        QVector<QAbstractButton*> bits(skipped, nullptr);
        for (int k = 0; k < count; ++k)
            bits.append(make<QCheckBox>());
        return bits;
    }

    ParamRecords& rtsp;
    ParamRecords& streams;
};

using Table = std::function<void(TablePage&)>;

// Gives the text of the problems found, empty when the table passes. Each call has a fresh page,
// so no row sees another's bindings.
QString sharedBytesOf(const Table& table)
{
    TablePage page;
    table(page);
    return pagetest::BindingLayout::sharedBytes({&page});
}

// Holds the same kind of table against the record layout of the simulator's test device instead of
// against itself.
QString againstDeviceOf(const Table& table)
{
    TablePage page;
    table(page);
    return pagetest::BindingLayout::againstDevice({&page}, devsim::MakeTestDevice());
}

} // namespace

// Lets QTest carry a Table in a data column. It has to stand outside the namespaces and before the
// first use of the type as a column.
Q_DECLARE_METATYPE(Table)

class TestRemoteBindingLayout : public QObject
{
    Q_OBJECT

private slots:
    void sharedBytes_data();
    void sharedBytes();
    void againstDevice_data();
    void againstDevice();
};

void TestRemoteBindingLayout::sharedBytes_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<bool>("refused");
    // The lambda is wrapped in Table because the row takes the type of what is streamed in, and a
    // bare lambda would not match the column.
    QTest::newRow("neighbouring bytes") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 80));
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 81));
    }) << false;
    QTest::newRow("a binding moved onto its neighbour's byte") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 81));
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 81));
    }) << true;
    // The words cover bytes 8 to 11 and 11 to 14, so byte 11 has two owners.
    QTest::newRow("a word over the next field's first byte") << Table([](TablePage& p) {
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, 8, 4));
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, 11, 4));
    }) << true;
    // Sharing counts between different controls; here both rows belong to the same box.
    QTest::newRow("one control in two rows") << Table([](TablePage& p) {
        auto* box = p.make<QCheckBox>();
        p.binder().check(box, F::block(p.rtsp, 80));
        p.binder().custom(box, F::block(p.rtsp, 80), FunctionCodec::Show(), FunctionCodec::Store());
    }) << false;
    QTest::newRow("masks on disjoint bits of one byte") << Table([](TablePage& p) {
        p.binder().mask(p.boxes(0, 4), F::block(p.rtsp, 80));
        p.binder().mask(p.boxes(4, 4), F::block(p.rtsp, 80));
    }) << false;
    // Bits 0 to 4 and bits 4 to 7 meet in bit 4.
    QTest::newRow("masks sharing a bit") << Table([](TablePage& p) {
        p.binder().mask(p.boxes(0, 5), F::block(p.rtsp, 80));
        p.binder().mask(p.boxes(4, 4), F::block(p.rtsp, 80));
    }) << true;
    // Twelve boxes over two bytes reach bits 8 to 11, which lie in byte 81, the check's own byte.
    QTest::newRow("a mask's high byte and a check") << Table([](TablePage& p) {
        p.binder().mask(p.boxes(0, 12), F::block(p.rtsp, 80, 2));
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 81));
    }) << true;
    QTest::newRow("switches on two bits of one byte") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, RecordField::bit(80, 1, 0)));
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, RecordField::bit(80, 1, 7)));
    }) << false;
    // The range takes bits 4 to 7 of byte 80, so bit 5 is claimed twice.
    QTest::newRow("a nibble and a switch inside it") << Table([](TablePage& p) {
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, RecordField::bitRange(80, 1, 4, 4)));
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, RecordField::bit(80, 1, 5)));
    }) << true;
    // A custom row without a widget belongs to no control, yet its store owns the byte, so a
    // control there is a second owner.
    QTest::newRow("a control on a rule's byte") << Table([](TablePage& p) {
        p.binder().custom(F::block(p.rtsp, 80), FunctionCodec::Show(), [](FieldBytes&) {});
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 80));
    }) << true;
    // The copy spans bytes 8 to 123 of the 124-byte item, with the check's byte 14 inside;
    // copied() is what makes the overlap acceptable.
    QTest::newRow("controls inside a copy's declaration") << Table([](TablePage& p) {
        p.binder().custom(F::item(p.streams, 8, 116), FunctionCodec::Show(), FunctionCodec::Store()).copied();
        p.binder().check(p.make<QCheckBox>(), F::item(p.streams, 14));
    }) << false;
    // The shown item may be item 2 itself, and then both checks hold the same byte.
    QTest::newRow("the shown item and one slot") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::item(p.streams, 14));
        p.binder().check(p.make<QCheckBox>(), F::slot(p.streams, 2, 14));
    }) << true;
    // The offset is the same, but the items are fixed and different, so the bytes can't meet.
    QTest::newRow("two slots") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::slot(p.streams, 1, 14));
        p.binder().check(p.make<QCheckBox>(), F::slot(p.streams, 2, 14));
    }) << false;
    QTest::newRow("two records") << Table([](TablePage& p) {
        p.binder().check(p.make<QCheckBox>(), F::block(p.rtsp, 14));
        p.binder().check(p.make<QCheckBox>(), F::item(p.streams, 14));
    }) << false;
}

void TestRemoteBindingLayout::sharedBytes()
{
    QFETCH(Table, table);
    QFETCH(bool, refused);
    const QString problems = sharedBytesOf(table);
    // The check must find a problem exactly when the row says refused. On a mismatch the message
    // is the unexpected problem, or "passed" when one was expected and none was found.
    QVERIFY2(problems.isEmpty() != refused, qPrintable(problems.isEmpty() ? QStringLiteral("passed") : problems));
}

void TestRemoteBindingLayout::againstDevice_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<bool>("refused");
    QTest::newRow("fields as the device lays them") << Table([](TablePage& p) {
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, 8, 4));
        p.binder().text(p.make<QLineEdit>(), F::block(p.rtsp, 16, 32));
    }) << false;
    // Bytes 9 to 12 take three bytes of the authentication word and the first of the service word.
    QTest::newRow("an offset one on") << Table([](TablePage& p) {
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, 9, 4));
    }) << true;
    // The start is right but the width is not: a choice has to cover its field whole, here bytes 8
    // to 11.
    QTest::newRow("a word bound as its low half") << Table([](TablePage& p) {
        p.binder().choice(p.make<QComboBox>(), F::block(p.rtsp, 8, 2));
    }) << true;
    // Bytes 16 to 46 leave out byte 47, the last of the user text.
    QTest::newRow("a text a byte short") << Table([](TablePage& p) {
        p.binder().text(p.make<QLineEdit>(), F::block(p.rtsp, 16, 31));
    }) << true;
    // Bytes 4 to 11 are the port and the authentication word, both complete, which a custom row
    // may join.
    QTest::newRow("a custom row over two fields whole") << Table([](TablePage& p) {
        p.binder().custom(p.make<QSpinBox>(), F::block(p.rtsp, 4, 8), FunctionCodec::Show(), FunctionCodec::Store());
    }) << false;
    // Bytes 6 to 9 cut the port and the authentication word in half.
    QTest::newRow("a custom row cutting a field") << Table([](TablePage& p) {
        p.binder().custom(p.make<QSpinBox>(), F::block(p.rtsp, 6, 4), FunctionCodec::Show(), FunctionCodec::Store());
    }) << true;
    // A mask may be narrower than its field as long as it begins where the field begins, here at
    // 12.
    QTest::newRow("a mask of a word's low byte") << Table([](TablePage& p) {
        p.binder().mask(p.boxes(0, 8), F::block(p.rtsp, 12));
    }) << false;
    // Byte 13 is the second byte of the service word, where no field begins.
    QTest::newRow("a mask a byte into a word") << Table([](TablePage& p) {
        p.binder().mask(p.boxes(0, 8), F::block(p.rtsp, 13));
    }) << true;
}

void TestRemoteBindingLayout::againstDevice()
{
    QFETCH(Table, table);
    QFETCH(bool, refused);
    const QString problems = againstDeviceOf(table);
    QVERIFY2(problems.isEmpty() != refused, qPrintable(problems.isEmpty() ? QStringLiteral("passed") : problems));
}

QTEST_MAIN(TestRemoteBindingLayout)
#include "tst_remote_binding_layout.moc"
