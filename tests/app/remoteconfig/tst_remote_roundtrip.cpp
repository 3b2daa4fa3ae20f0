// The byte round trip on the example page, against a simulated hybrid
// recorder through the real adapter: each control, changed as the operator
// would, changes its own bytes of the shown channel and no others; a change
// undone writes the seed back byte for byte; a copy to other channels takes
// the copied bytes only; values outside a control's list stay as the device
// sent them; a typed value outside a field's range is refused, named, and
// nothing written; a channel chosen is no edit; records shorter or longer
// than the layout go back as they came.
#include "ExamplePage.h"
#include "PageRoundTrip.h"
#include "RemoteConfigTestSupport.h"

#include <CopyWidget.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kPage = 6; // the example page stands in for the network page
constexpr quint32 kSeed = 20240517;

const char* const kFirstPages[] = {"LivePage", "NewNVRLivePage", "IPCamera"};

// The example page's own encoding: a quality level of 0 to 10.
void validQuality(ParamType, RecordBinder::Part part, int, QByteArray& record)
{
    if (part == RecordBinder::Part::Item)
        FieldBytes(&record, ExampleRecord::Quality, record.size()).setValue(quint8(record[33]) % 11);
}

} // namespace

class TestRemoteRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void undoneEditWritesTheSeedBack();
    void copyTakesTheCopiedBytesOnly();
    void valuesOutsideTheListsStay();
    void rowsWithoutTheirRecord();
    void typedOutsideItsRangeIsRefused();
    void choosingAChannelIsNoEdit();
    void shortRecordsGoBackAsTheyCame();

private:
    // items >= 0: the device sends that many records instead of one per
    // channel.
    ExamplePage* start(quint32 seed, pagetest::PageRoundTrip::Fix fix = validQuality, int items = -1);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestRemoteRoundTrip::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    for (const char* name : kFirstPages)
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) { return new FakePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NetworkPage"), [](const RemotePageContext& c) { return new ExamplePage(c.body); });
}

void TestRemoteRoundTrip::cleanupTestCase()
{
    for (const char* name : kFirstPages)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    RemotePageRegistry::remove(QStringLiteral("NetworkPage"));
    m_environment.reset();
}

void TestRemoteRoundTrip::cleanup()
{
    m_trip.reset();
}

ExamplePage* TestRemoteRoundTrip::start(quint32 seed, pagetest::PageRoundTrip::Fix fix, int items)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("hybrid"));
    if (items >= 0)
        m_trip->setListCount(ExamplePage::Type, items);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    auto* page = m_trip->show<ExamplePage>(kPage, seed, &why, std::move(fix));
    if (!page)
        qWarning() << why;
    return page;
}

using Edit = std::function<QVector<const QWidget*>(ExamplePage*)>;
Q_DECLARE_METATYPE(Edit)

void TestRemoteRoundTrip::eachControlWritesItsOwnBytes_data()
{
    using namespace pagetest;
    QTest::addColumn<Edit>("edit");
    QTest::newRow("block switch") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        choose(p->onOff, 1 - p->onOff->currentIndex());
        return {p->onOff};
    });
    QTest::newRow("block name") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        type(p->name, p->name->text() == "lobby" ? "hall" : "lobby");
        return {p->name};
    });
    QTest::newRow("enabled") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        click(p->enabled);
        return {p->enabled};
    });
    QTest::newRow("resolution, and the frame rate its rule picks") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        choose(p->resolution, (p->resolution->currentIndex() + 1) % 3);
        return {p->resolution, p->frameRate};
    });
    QTest::newRow("frame rate") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        choose(p->frameRate, (p->frameRate->currentIndex() + 1) % p->frameRate->count());
        return {p->frameRate};
    });
    QTest::newRow("bit rate") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        type(p->bitRate, QString::number(p->bitRate->text().toInt() % 9000 + 7));
        return {p->bitRate};
    });
    QTest::newRow("one weekday") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        click(p->days[3]);
        return {p->days[3]};
    });
    QTest::newRow("channel name") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        type(p->channelName, p->channelName->text() == "gate" ? "door" : "gate");
        return {p->channelName};
    });
    QTest::newRow("quality, the page's own encoding") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        slide(p->quality, p->quality->value() == 30 ? 60 : 30);
        return {p->quality};
    });
    QTest::newRow("another channel's record") << Edit([](ExamplePage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(2); // choosing a channel is no edit
        click(p->enabled);
        return {p->enabled};
    });
}

void TestRemoteRoundTrip::eachControlWritesItsOwnBytes()
{
    QFETCH(Edit, edit);
    ExamplePage* page = start(kSeed);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestRemoteRoundTrip::undoneEditWritesTheSeedBack()
{
    ExamplePage* page = start(kSeed + 1);
    QVERIFY(page);
    const QString name = page->channelName->text();
    const int rate = page->frameRate->currentIndex();
    pagetest::type(page->channelName, name + "x");
    pagetest::choose(page->frameRate, (rate + 1) % page->frameRate->count());
    pagetest::type(page->channelName, name);
    pagetest::choose(page->frameRate, rate);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->unchanged(), QString());
}

void TestRemoteRoundTrip::copyTakesTheCopiedBytesOnly()
{
    ExamplePage* page = start(kSeed + 2);
    QVERIFY(page);
    QCOMPARE(page->shownChannel(), 0);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    copy->channelBoxes[1]->setChecked(true);
    copy->channelBoxes[3]->setChecked(true);
    copy->okButton->click();
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));

    const auto writes = m_trip->sim().params().writes();
    QVERIFY(!writes.empty());
    const auto& items = writes.back().items;
    QCOMPARE(int(items.size()), 8);
    auto written = [&](int n) { return QByteArray(reinterpret_cast<const char*>(items[size_t(n)].data()), int(items[size_t(n)].size())); };
    const QByteArray source = m_trip->seededItem(ExamplePage::Type, 0);
    // enabled 4, resolution 5, frame rate 6, bit rate 8-9, days 12-15,
    // quality 32: copied; the channel's name (16-31) and the rest stay.
    const QVector<QPair<int, int>> copied{{4, 3}, {8, 2}, {12, 4}, {32, 1}};
    for (int n : {1, 3}) {
        QByteArray expected = m_trip->seededItem(ExamplePage::Type, n);
        for (const auto& range : copied)
            expected.replace(range.first, range.second, source.mid(range.first, range.second));
        QCOMPARE(written(n).toHex(' '), expected.toHex(' '));
    }
    QCOMPARE(written(0), source);
    QCOMPARE(written(2), m_trip->seededItem(ExamplePage::Type, 2));
}

void TestRemoteRoundTrip::valuesOutsideTheListsStay()
{
    // A resolution no entry has, and a frame rate no entry has: the lists
    // show nothing, and an edit elsewhere writes them back as they came.
    ExamplePage* page = start(kSeed + 3, [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        validQuality(t, part, item, r);
        if (part == RecordBinder::Part::Item && item == 0) {
            RecordBytes::write(r, 5, 1, 7);
            RecordBytes::write(r, 6, 1, 99);
        }
    });
    QVERIFY(page);
    QCOMPARE(page->resolution->currentIndex(), -1);
    QCOMPARE(page->frameRate->currentIndex(), -1);
    pagetest::click(page->enabled);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->enabled), QString());
}

void TestRemoteRoundTrip::rowsWithoutTheirRecord()
{
    // Two records for more rows: a row beyond them shows its controls
    // disabled and stores nothing, a copy passes it by, and the write holds
    // the two records the device sent.
    ExamplePage* page = start(kSeed + 4, validQuality, 2);
    QVERIFY(page);
    QVERIFY(page->channels->count() > 3);
    pagetest::click(page->enabled);
    page->channels->setCurrentIndex(3);
    QCOMPARE(page->shownChannel(), 3);
    QVERIFY(!page->enabled->isEnabled());
    QVERIFY(!page->resolution->isEnabled());
    QVERIFY(!page->quality->isEnabled());
    QVERIFY(page->onOff->isEnabled()); // the block is there
    page->channels->setCurrentIndex(1);
    QVERIFY(page->enabled->isEnabled());
    page->channels->setCurrentIndex(0);

    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {1, 3}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));

    const auto writes = m_trip->sim().params().writes();
    QVERIFY(!writes.empty());
    QCOMPARE(int(writes.back().items.size()), 2);
    const auto& one = writes.back().items[1];
    const QByteArray written(reinterpret_cast<const char*>(one.data()), int(one.size()));
    const QByteArray source(reinterpret_cast<const char*>(writes.back().items[0].data()),
                            int(writes.back().items[0].size()));
    QCOMPARE(written.mid(4, 3), source.mid(4, 3)); // the copied enabled switch and its neighbours
    QVERIFY(written.mid(4, 1) != m_trip->seededItem(ExamplePage::Type, 0).mid(4, 1));
}

void TestRemoteRoundTrip::typedOutsideItsRangeIsRefused()
{
    // Typed as the operator types: a bit rate beside "(32-8192)" of 9000 is
    // neither cut nor saved; Save says which field, puts the focus there,
    // and nothing goes to the device. Nor may the channel be left with it.
    ExamplePage* page = start(kSeed + 5);
    QVERIFY(page);
    m_trip->dialog()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_trip->dialog()));
    const size_t before = m_trip->sim().params().writes().size();
    pagetest::type(page->bitRate, QStringLiteral("9000"));
    QCOMPARE(page->bitRate->text(), QStringLiteral("9000"));
    QVERIFY(m_trip->saveOffered());
    m_trip->body()->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(m_trip->sim().params().writes().size(), before);
    QVERIFY2(page->notice().contains(QStringLiteral("Bit rate (32-8192)")), qPrintable(page->notice()));
    QTRY_VERIFY(page->bitRate->hasFocus());
    QTest::keyClick(page->channels, Qt::Key_Down);
    QCOMPARE(page->shownChannel(), 0);
    QCOMPARE(page->bitRate->text(), QStringLiteral("9000"));

    pagetest::type(page->bitRate, QStringLiteral("8192"));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->bitRate), QString());
    QByteArray written = m_trip->writtenItem(0);
    QCOMPARE(FieldBytes(&written, ExampleRecord::BitRate, int(written.size())).value(), 8192u);
}

void TestRemoteRoundTrip::choosingAChannelIsNoEdit()
{
    // The channel list is a change-signalling list; picking channels with
    // the keyboard and the mouse marks nothing, so Save is not offered and
    // no channel's bytes are written by it.
    ExamplePage* page = start(kSeed + 6);
    QVERIFY(page);
    m_trip->dialog()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_trip->dialog()));
    page->channels->setFocus();
    QTest::keyClick(page->channels, Qt::Key_Down);
    QTest::keyClick(page->channels, Qt::Key_Down);
    QVERIFY(page->shownChannel() != 0);
    QVERIFY(!m_trip->saveOffered());
    QVERIFY(!m_trip->body()->saveAllButton()->isEnabled());
    pagetest::choose(page->channels, 0);
    QVERIFY(!m_trip->saveOffered());
}

void TestRemoteRoundTrip::shortRecordsGoBackAsTheyCame()
{
    // Records of half the layout: what lies past them is neither shown for
    // editing nor written; the page says what came; an edit inside goes back
    // in a record of the size the device sent.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("hybrid"));
    m_trip->setShape(pagetest::PageRoundTrip::Shape::Half);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* page = m_trip->show<ExamplePage>(kPage, kSeed + 7, &why, validQuality);
    QVERIFY2(page, qPrintable(why));
    QVERIFY2(!page->notice().isEmpty(), "no word of the records' size");
    QVERIFY(page->enabled->isEnabled());
    QVERIFY(!page->channelName->isEnabled()); // 16 to 31 of a 24-byte record
    QVERIFY(!page->quality->isEnabled());
    QVERIFY(!page->name->isEnabled());        // 8 to 27 of a 16-byte block
    QVERIFY(page->onOff->isEnabled());
    pagetest::click(page->enabled);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->writtenItem(0).size(), ExamplePage::ItemSize / 2);
    QCOMPARE(m_trip->writtenBlock().size(), ExamplePage::BlockSize / 2);
    QCOMPARE(m_trip->onlyChanged(page->enabled), QString());
}

QTEST_MAIN(TestRemoteRoundTrip)
#include "tst_remote_roundtrip.moc"
