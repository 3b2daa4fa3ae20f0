// The snapshot plan page of hybrid recorders: its kind and request rules as
// tables, and against simulated recorders through the real adapter the
// board's edits of the shown channel's week, the kinds a device offers,
// the copy of a whole week, the 64 records it keeps and writes, and the
// dialog's paths.
#include <CapturePlan.h>
#include <DisplayPages.h>

#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <ScheduleBoard.h>
#include <TqComboBox.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kSeed = 5990;
constexpr int kPlan = 50;
constexpr int kWeek = CapturePlanRecord::Week.offset;

using Configure = std::function<void(devsim::DeviceConfig&)>;

using pagetest::toBytes;

Configure alarmInputs(int n)
{
    return [n](devsim::DeviceConfig& c) { c.profile.pokes[168] = uint8_t(n); };
}

int cellAt(int day, int half)
{
    return kWeek + day * 48 + half;
}

} // namespace

Q_DECLARE_METATYPE(Configure)

class TestCapturePlan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void kindMask_data();
    void kindMask();
    void requestBlock_data();
    void requestBlock();
    void kindsOffered_data();
    void kindsOffered();
    void dragTogglesTheKindOfTheShownWeek();
    void copyTakesTheWholeWeek();
    void choosingAloneOffersNoSave();
    void keepsAndWritesAtMost64Records();
    void failedRefreshThenSaveAllWritesNothingFalse();
    void throughTheDialog();

private:
    CapturePlan* start(quint32 seed, Configure configure = {}, pagetest::PageRoundTrip::Fix fix = {});
    ScheduleBoard* board(CapturePlan* page) { return m_trip->shownBoard(page->frame->board()); }

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestCapturePlan::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

void TestCapturePlan::cleanup()
{
    m_trip.reset();
}

CapturePlan* TestCapturePlan::start(quint32 seed, Configure configure, pagetest::PageRoundTrip::Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("hybrid"), std::move(configure));
    return m_trip->startAndShow<CapturePlan>(kPlan, seed, std::move(fix));
}

void TestCapturePlan::kindMask_data()
{
    QTest::addColumn<int>("alarmInputs");
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("none") << 0 << 3u;
    QTest::newRow("one") << 1 << 7u;
    QTest::newRow("sixteen") << 16 << 7u;
    QTest::newRow("seventeen") << 17 << 3u;
}

void TestCapturePlan::kindMask()
{
    QFETCH(int, alarmInputs);
    QFETCH(unsigned, mask);
    QCOMPARE(CapturePlan::kindMask(alarmInputs), mask);
}

void TestCapturePlan::requestBlock_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("mask"); // the 32 mask bytes
    QTest::newRow("8 channels") << 8 << QByteArray("\xff").append(31, '\0');
    QTest::newRow("12 channels") << 12 << QByteArray("\xff\x0f").append(30, '\0');
    QTest::newRow("65 channels: the 64 slots") << 65 << QByteArray(8, '\xff').append(24, '\0');
    QTest::newRow("no channels") << 0 << QByteArray(32, '\0');
}

void TestCapturePlan::requestBlock()
{
    QFETCH(int, channels);
    QFETCH(QByteArray, mask);
    const QByteArray block = CapturePlan::requestFor(channels);
    QCOMPARE(block.size(), 36);
    QCOMPARE(RecordBytes::u32(block, 0), 36u);
    QCOMPARE(block.mid(4).toHex(' '), mask.toHex(' '));
}

void TestCapturePlan::kindsOffered_data()
{
    QTest::addColumn<int>("alarms");
    QTest::addColumn<bool>("alarmKind");
    QTest::newRow("no alarm inputs") << 0 << false;
    QTest::newRow("4 alarm inputs") << 4 << true;
    QTest::newRow("17 alarm inputs") << 17 << false;
}

void TestCapturePlan::kindsOffered()
{
    // Without the alarm kind the board draws two lanes and a drag leaves bit
    // 2 of every cell as it came; with it, the third kind is dragged too.
    QFETCH(int, alarms);
    QFETCH(bool, alarmKind);
    CapturePlan* page = start(kSeed, alarmInputs(alarms));
    QVERIFY(page);
    QVERIFY(page->kinds[0]->isChecked());
    QCOMPARE(page->kinds[2]->isVisibleTo(page), alarmKind);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    QCOMPARE(b->shownCount(), alarmKind ? 3 : 2);
    const int kind = alarmKind ? 2 : 1;
    page->kinds[kind]->click();
    pagetest::dragCells(b, 1, 10, 2, 13);
    QVERIFY(m_trip->saveOffered());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_trip->seededItem(ParamType::CapturePlan, 0);
    QByteArray expected = seeded;
    for (int day = 1; day <= 2; ++day)
        for (int half = 10; half <= 13; ++half)
            expected[cellAt(day, half)] = char(quint8(expected[cellAt(day, half)]) ^ (1u << kind));
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), expected.toHex(' '));
    for (int n = 1; n < 8; ++n)
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), m_trip->seededItem(ParamType::CapturePlan, n).toHex(' '));
}

void TestCapturePlan::dragTogglesTheKindOfTheShownWeek()
{
    // Two cells of kinds 0 and 1 (and bits the board never reads) dragged
    // over with kind 1 keep kind 0 and lose kind 1; a click on one of them
    // (no move) brings kind 1 back, and is an edit too. The week shown is
    // that of the channel chosen, and its edit survives a visit elsewhere.
    CapturePlan* page = start(kSeed + 1, alarmInputs(4), [](ParamType, RecordBinder::Part part, int n, QByteArray& r) {
        if (part == RecordBinder::Part::Item && n == 2) {
            r[cellAt(3, 20)] = char(0xF3);
            r[cellAt(3, 21)] = char(0xF3);
        }
    });
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(2);
    QCOMPARE(page->shownChannel(), 2);
    page->kinds[1]->click();
    pagetest::dragCells(b, 3, 20, 3, 21);
    QVERIFY(m_trip->saveOffered());
    page->channels->setCurrentIndex(3);
    page->channels->setCurrentIndex(2);
    m_trip->body()->saveButton()->setEnabled(false);
    pagetest::dragCells(b, 3, 20, 3, 20);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QByteArray expected = m_trip->seededItem(ParamType::CapturePlan, 2);
    expected[cellAt(3, 21)] = char(0xF1);
    QCOMPARE(m_trip->writtenItem(2).toHex(' '), expected.toHex(' '));
    QCOMPARE(m_trip->writtenItem(3).toHex(' '), m_trip->seededItem(ParamType::CapturePlan, 3).toHex(' '));
}

void TestCapturePlan::copyTakesTheWholeWeek()
{
    // The week and the eighth row go to the checked channels, whose first
    // eight bytes stay; the shown channel is no target; an empty copy posts
    // nothing.
    CapturePlan* page = start(kSeed + 2);
    QVERIFY(page);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    copy->okButton->click();
    QVERIFY(!m_trip->saveOffered());

    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {2, 7}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::CapturePlan, 0);
    for (int n = 0; n < 8; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::CapturePlan, n);
        if (n == 2 || n == 7)
            expected.replace(kWeek, CapturePlan::RecordSize - kWeek, source.mid(kWeek));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestCapturePlan::choosingAloneOffersNoSave()
{
    // Another kind or another channel is no edit; a query after keeps the
    // channel shown.
    CapturePlan* page = start(kSeed + 3, alarmInputs(2));
    QVERIFY(page);
    page->kinds[1]->click();
    page->kinds[2]->click();
    page->channels->setCurrentIndex(5);
    QVERIFY(!m_trip->saveOffered());
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(page->shownChannel(), 5);
    QCOMPARE(page->channels->currentText(), QStringLiteral("t527 t14872"));
    QStringList rows;
    for (int i = 0; i < page->channels->count(); ++i)
        rows << page->channels->itemText(i);
    QCOMPARE(rows, (QStringList{"t14871", "t14872", "t14873", "t14874", "t527 t14871", "t527 t14872", "t527 t14873",
                                "t527 t14874"}));
}

void TestCapturePlan::keepsAndWritesAtMost64Records()
{
    // A device of 65 channels: the page asks for the first 64, keeps 64
    // records, and writes those back; a device that sends fewer records than
    // it has channels gets back only those it sent.
    CapturePlan* page = start(kSeed + 4, [](devsim::DeviceConfig& c) { c.profile.channels = 65; });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 64);
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {3, 40}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(int(writes.back().items.size()), 64);
    const QByteArray source = m_trip->seededItem(ParamType::CapturePlan, 0);
    for (int n = 0; n < 64; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::CapturePlan, n);
        if (n == 3 || n == 40)
            expected.replace(kWeek, CapturePlan::RecordSize - kWeek, source.mid(kWeek));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestCapturePlan::failedRefreshThenSaveAllWritesNothingFalse()
{
    // A drag on channel 3, then a Refresh the device refuses: neither Save
    // All nor Save writes the page over the device, and Save All stays
    // offered. Once the device answers, Refresh shows its plans on the
    // channel shown, and a new drag writes only its own cells.
    CapturePlan* page = start(kSeed + 5, alarmInputs(4));
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(2);
    pagetest::dragCells(b, 2, 30, 4, 31);
    QVERIFY(m_trip->saveOffered());
    const QString refused = m_trip->refusedRefreshWritesNothing();
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(page->isEnabled());
    QCOMPARE(page->shownChannel(), 2);
    pagetest::dragCells(b, 5, 0, 5, 1);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    for (int n = 0; n < 8; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::CapturePlan, n);
        if (n == 2)
            for (int half = 0; half <= 1; ++half)
                expected[cellAt(5, half)] = char(quint8(expected[cellAt(5, half)]) ^ 1u);
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestCapturePlan::throughTheDialog()
{
    // The button opens the page with the device's own plan; a click on the
    // board is saved to the store; Default offers Save; a refused query says
    // so and keeps the records.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("hybrid"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    QPushButton* button = body->pageButton(kPlan);
    QVERIFY(button && !button->isHidden());
    QCOMPARE(button->text(), QStringLiteral("t2118"));
    button->click();
    QVERIFY(m_trip->settled());
    auto* page = qobject_cast<CapturePlan*>(body->page(kPlan));
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    const auto stored = [this](int n) {
        return toBytes(m_trip->sim().params().current(599).items.at(size_t(n)));
    };
    const QByteArray before = stored(0);
    QCOMPARE(int(before[cellAt(0, 16)]), 1); // the seed's office hours
    pagetest::dragCells(b, 0, 16, 0, 16);
    QVERIFY(m_trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(int(stored(0)[cellAt(0, 16)]), 0);

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->saveOffered());

    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestCapturePlan)
#include "tst_captureplan_page.moc"
