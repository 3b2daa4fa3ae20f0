// The record schedule page of older recorders: where each mode keeps its
// rows, which mode a record shows and the weekday copy as tables, and
// against simulated recorders through the real adapter each control's own
// bytes, the two modes, the copies, the 64 records it keeps and writes, and
// the dialog's paths.
#include <DisplayPages.h>
#include <SchedulePage.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TqComboBox.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

namespace {

constexpr quint32 kSeed = 5200;
constexpr int kSchedule = 4;
constexpr int kSize = SchedulePage::RecordSize;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<QPair<int, int>>(SchedulePage*)>; // the bytes it may change

Configure alarmInputs(int n)
{
    return [n](devsim::DeviceConfig& c) { c.profile.pokes[168] = uint8_t(n); };
}

// The seeds' hour masks keep hours 24 to 31 clear, as devices send them;
// channel 0 offers the mode choice in the mode given (-1: not offered).
pagetest::PageRoundTrip::Fix masks(int firstMode, int firstOffer = 1)
{
    return [firstMode, firstOffer](ParamType, RecordBinder::Part part, int n, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        for (int table : {8, 40, 72, 156, 188})
            for (int w = 0; w < 8; ++w)
                r[table + 4 * w + 3] = 0;
        if (n == 0) {
            r[136] = char(firstMode < 0 ? 0 : firstOffer);
            r[137] = char(firstMode < 0 ? 0 : firstMode);
        } else {
            r[136] = char(n % 4 == 1 ? 1 : 0);
            r[137] = char(n % 4 == 1 ? 1 : 0);
        }
        for (int w = 0; w < 8; ++w) {
            r[140 + w] = char(1 + (n + w) % 2);
            r[148 + w] = char((n + w) % 2);
        }
    };
}

// A press on hour h of a row, as the mouse does it.
void press(RecScheduleBox* row, int h)
{
    QWidget* cell = row->cell(h);
    QTest::mousePress(cell, Qt::LeftButton, {}, cell->rect().center());
    QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->rect().center());
}

QVector<QPair<int, int>> mask(int at)
{
    return {{at, 4}};
}

} // namespace

Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)
using Moves = QVector<std::array<int, 3>>;
Q_DECLARE_METATYPE(Moves)

class TestSchedulePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void maskPlaces_data();
    void maskPlaces();
    void modeShown_data();
    void modeShown();
    void weekdayCopy_data();
    void weekdayCopy();
    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void modesShowTheirControls();
    void channelChangeKeepsTheNextChannelsMode();
    void bytesOutsideTheChoicesStay();
    void copiesToChannels();
    void keepsAndWritesAtMost64Records();
    void writesOnlyTheRecordsReceived();
    void failedRefreshThenSaveAllWritesNothingFalse();
    void throughTheDialog_data();
    void throughTheDialog();

private:
    SchedulePage* start(const QString& preset, quint32 seed, Configure configure = {},
                        pagetest::PageRoundTrip::Fix fix = masks(-1));

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestSchedulePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

void TestSchedulePage::cleanup()
{
    m_trip.reset();
}

SchedulePage* TestSchedulePage::start(const QString& preset, quint32 seed, Configure configure,
                                      pagetest::PageRoundTrip::Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    auto* page = m_trip->startAndShow<SchedulePage>(kSchedule, seed, std::move(fix));
    if (!page)
        return nullptr;
    m_trip->dialog()->show();
    return QTest::qWaitForWindowExposed(m_trip->dialog()) ? page : nullptr;
}

void TestSchedulePage::maskPlaces_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("at");
    QTest::newRow("mode 0 green Sunday") << 0 << int(SchedulePage::Green) << 0 << 8;
    QTest::newRow("mode 0 yellow Tuesday") << 0 << int(SchedulePage::Yellow) << 2 << 48;
    QTest::newRow("mode 0 red Saturday") << 0 << int(SchedulePage::Red) << 6 << 96;
    QTest::newRow("mode 1 green Monday") << 1 << int(SchedulePage::Green) << 1 << 160;
    QTest::newRow("mode 1 has no yellow") << 1 << int(SchedulePage::Yellow) << 1 << -1;
    QTest::newRow("mode 1 red Saturday") << 1 << int(SchedulePage::Red) << 6 << 212;
    QTest::newRow("no eighth day") << 0 << int(SchedulePage::Green) << 7 << -1;
}

void TestSchedulePage::maskPlaces()
{
    QFETCH(int, mode);
    QFETCH(int, row);
    QFETCH(int, weekday);
    QFETCH(int, at);
    QCOMPARE(SchedulePage::maskAt(mode, SchedulePage::Row(row), weekday), at);
}

void TestSchedulePage::modeShown_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("pageMode");
    QTest::addColumn<int>("shown");
    QTest::newRow("offered in mode 1") << 1 << 1 << 0 << 1;
    QTest::newRow("offered in mode 0") << 1 << 0 << 1 << 0;
    QTest::newRow("offered, mode byte 5: mode 0") << 1 << 5 << 1 << 0;
    QTest::newRow("not offered: the page's mode") << 0 << 1 << 1 << 1;
    QTest::newRow("byte 136 of 7: not offered") << 7 << 1 << 0 << 0;
}

void TestSchedulePage::modeShown()
{
    QFETCH(int, offered);
    QFETCH(int, own);
    QFETCH(int, pageMode);
    QFETCH(int, shown);
    QByteArray record(kSize, '\0');
    record[136] = char(offered);
    record[137] = char(own);
    QCOMPARE(SchedulePage::modeShown(record, pageMode), shown);
}

void TestSchedulePage::weekdayCopy_data()
{
    // Weekday 2 copied to 0, 2 and 5: (target, source, width) of what moves.
    QTest::addColumn<int>("mode");
    QTest::addColumn<Moves>("moves");
    Moves zero, one;
    for (int table : {8, 40, 72})
        for (int d : {0, 5})
            zero.append({table + 4 * d, table + 8, 4});
    for (int table : {156, 188})
        for (int d : {0, 5})
            one.append({table + 4 * d, table + 8, 4});
    for (int table : {140, 148})
        for (int d : {0, 5})
            one.append({table + d, table + 2, 1});
    QTest::newRow("mode 0: the three rows") << 0 << zero;
    QTest::newRow("mode 1: two rows and two values") << 1 << one;
}

void TestSchedulePage::weekdayCopy()
{
    QFETCH(int, mode);
    QFETCH(Moves, moves);
    const QByteArray before = pagetest::patterned(kSize, 77);
    QByteArray record = before;
    SchedulePage::copyWeekday(record, mode, 2, {0, 2, 5});
    QByteArray expected = before;
    for (const auto& m : moves)
        expected.replace(m[0], m[2], before.mid(m[1], m[2]));
    QCOMPARE(record.toHex(' '), expected.toHex(' '));
}

void TestSchedulePage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<int>("firstMode");
    QTest::addColumn<Edit>("edit");
    QTest::newRow("green row, mode 0, Sunday") << 0 << Edit([](SchedulePage* p) {
        press(p->rows[SchedulePage::Green], 5);
        return mask(8);
    });
    QTest::newRow("yellow row, mode 0, Wednesday") << 0 << Edit([](SchedulePage* p) {
        p->weekday->setCurrentIndex(3);
        press(p->rows[SchedulePage::Yellow], 23);
        return mask(52);
    });
    QTest::newRow("red row, mode 0, Saturday") << 0 << Edit([](SchedulePage* p) {
        p->weekday->setCurrentIndex(6);
        press(p->rows[SchedulePage::Red], 0);
        return mask(96);
    });
    QTest::newRow("green row, mode 1, Monday") << 1 << Edit([](SchedulePage* p) {
        p->weekday->setCurrentIndex(1);
        press(p->rows[SchedulePage::Green], 12);
        return mask(160);
    });
    QTest::newRow("red row, mode 1, Sunday") << 1 << Edit([](SchedulePage* p) {
        press(p->rows[SchedulePage::Red], 7);
        return mask(188);
    });
    QTest::newRow("value A alone, Friday") << 1 << Edit([](SchedulePage* p) {
        p->weekday->setCurrentIndex(5);
        pagetest::choose(p->valueA, 1 - p->valueA->currentIndex());
        return QVector<QPair<int, int>>{{145, 1}};
    });
    QTest::newRow("value B alone, Sunday") << 1 << Edit([](SchedulePage* p) {
        pagetest::choose(p->valueB, 1 - p->valueB->currentIndex());
        return QVector<QPair<int, int>>{{148, 1}};
    });
    QTest::newRow("mode alone") << 0 << Edit([](SchedulePage* p) {
        pagetest::choose(p->mode, 1);
        return QVector<QPair<int, int>>{{137, 1}};
    });
}

void TestSchedulePage::eachControlWritesItsOwnBytes()
{
    // A press on an hour, a value or the mode alone offers Save, and the
    // write differs from the seed only in that control's bytes of the shown
    // channel and weekday.
    QFETCH(int, firstMode);
    QFETCH(Edit, edit);
    SchedulePage* page = start("dvr", kSeed, alarmInputs(4), masks(firstMode));
    QVERIFY(page);
    QCOMPARE(page->pageMode(), firstMode);
    const QVector<QPair<int, int>> allowed = edit(page);
    QVERIFY(m_trip->saveOffered());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_trip->seededItem(ParamType::RecordSchedule, 0);
    const QByteArray written = m_trip->writtenItem(0);
    QCOMPARE(pagetest::differences(seeded, written, allowed), QString());
    QVERIFY(written != seeded);
    for (int n = 1; n < 4; ++n)
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, n).toHex(' '));
}

void TestSchedulePage::modesShowTheirControls()
{
    // A channel in mode 1 shows the choice on mode 1, the values and the
    // green row, the yellow row hidden; mode 0 brings the yellow row back.
    // Without alarm inputs the red row is hidden, its masks still copied.
    SchedulePage* page = start("dvr", kSeed + 1, alarmInputs(0), masks(1));
    QVERIFY(page);
    QVERIFY(page->mode->isVisible());
    QCOMPARE(page->mode->currentText(), QStringLiteral("t688"));
    QVERIFY(page->valueA->isVisible());
    QVERIFY(page->valueB->isVisible());
    QVERIFY(page->rows[SchedulePage::Green]->isVisible());
    QVERIFY(!page->rows[SchedulePage::Yellow]->isVisible());
    QVERIFY(!page->rows[SchedulePage::Red]->isVisible());
    pagetest::choose(page->mode, 0);
    QVERIFY(page->rows[SchedulePage::Yellow]->isVisible());
    QVERIFY(!page->valueA->isVisible());
    const QByteArray seeded = m_trip->seededItem(ParamType::RecordSchedule, 0);
    QCOMPARE(page->rows[SchedulePage::Green]->getData()[0], int(RecordBytes::u32(seeded, 8)));
    // A channel without the choice hides it and keeps the page's mode.
    page->channels->setCurrentIndex(2);
    QVERIFY(!page->mode->isVisible());
    QCOMPARE(page->pageMode(), 0);
}

void TestSchedulePage::channelChangeKeepsTheNextChannelsMode()
{
    // From channel 1 in mode 1 (its own) to channel 0 offering mode 0: the
    // rows shown there are channel 0's, and channel 1's mode-1 bytes go back
    // as they came.
    SchedulePage* page = start("dvr", kSeed + 2, alarmInputs(4), masks(0));
    QVERIFY(page);
    page->channels->setCurrentIndex(1);
    QCOMPARE(page->pageMode(), 1);
    page->channels->setCurrentIndex(0);
    QCOMPARE(page->pageMode(), 0);
    const QByteArray first = m_trip->seededItem(ParamType::RecordSchedule, 0);
    QCOMPARE(page->rows[SchedulePage::Yellow]->getData()[0], int(RecordBytes::u32(first, 40)));
    press(page->rows[SchedulePage::Green], 1);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->writtenItem(1).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, 1).toHex(' '));
    QCOMPARE(pagetest::differences(first, m_trip->writtenItem(0), mask(8)), QString());
}

void TestSchedulePage::bytesOutsideTheChoicesStay()
{
    // Byte 136 of 7 offers no mode choice; a mode byte of 5 shows mode 0;
    // values outside the lists show no entry; an hour edited writes only its
    // mask.
    SchedulePage* page = start("dvr", kSeed + 3, alarmInputs(4), [](ParamType t, RecordBinder::Part part, int n, QByteArray& r) {
        masks(0)(t, part, n, r);
        if (part == RecordBinder::Part::Item && n == 0) {
            r[136] = 7;
            r[137] = 5;
            r[140] = 9;
            r[148] = 9;
        }
    });
    QVERIFY(page);
    QVERIFY(!page->mode->isVisible());
    QCOMPARE(page->pageMode(), 0);
    QCOMPARE(page->valueA->currentIndex(), -1);
    QCOMPARE(page->valueB->currentIndex(), -1);
    press(page->rows[SchedulePage::Green], 9);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::RecordSchedule, 0), m_trip->writtenItem(0), mask(8)), QString());
}

void TestSchedulePage::copiesToChannels()
{
    // The channel copy takes bytes 8 to 2267 (the week board's cells at 348
    // among them) to the checked channels; the weekday copy takes the shown
    // mode's fields of the shown channel only.
    SchedulePage* page = start("dvr", kSeed + 4, alarmInputs(4), masks(0));
    QVERIFY(page);
    page->weekday->setCurrentIndex(2);
    page->weekCopyButton->click();
    // The weekday copy opens apart from the channel copy.
    CopyWidget* days = page->weekCopyDialog().widget();
    QVERIFY(days);
    QVERIFY(days != page->copyDialog().widget());
    days->weekBoxes[0]->setChecked(true);
    days->weekBoxes[5]->setChecked(true);
    days->okButton->click();

    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {2}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));

    QByteArray source = m_trip->seededItem(ParamType::RecordSchedule, 0);
    SchedulePage::copyWeekday(source, 0, 2, {0, 5});
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), source.toHex(' '));
    QByteArray target = m_trip->seededItem(ParamType::RecordSchedule, 2);
    target.replace(8, kSize - 8, source.mid(8));
    QCOMPARE(m_trip->writtenItem(2).toHex(' '), target.toHex(' '));
    QCOMPARE(m_trip->writtenItem(1).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, 1).toHex(' '));
}

void TestSchedulePage::keepsAndWritesAtMost64Records()
{
    // 64 channels: a copy to channels 3 and 40 changes those two; 65: the
    // page keeps and writes 64.
    SchedulePage* page = start("dvr", kSeed + 5, [](devsim::DeviceConfig& c) { c.profile.channels = 65; });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 64);
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {3, 40}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_trip->sim().params().writes().back().items.size()), 64);
    const QByteArray source = m_trip->seededItem(ParamType::RecordSchedule, 0);
    for (int n = 0; n < 64; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::RecordSchedule, n);
        if (n == 3 || n == 40)
            expected.replace(8, kSize - 8, source.mid(8));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestSchedulePage::writesOnlyTheRecordsReceived()
{
    // A recorder of four channels that sends two records: the other two
    // rows show nothing to edit, and Save gives back the two it sent.
    SchedulePage* page = start("dvr", kSeed + 6, alarmInputs(4), masks(0));
    QVERIFY(page);
    auto stored = m_trip->sim().params().current(520);
    stored.items.resize(2);
    m_trip->sim().params().set(stored);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    page->channels->setCurrentIndex(3);
    QVERIFY(!page->rows[SchedulePage::Green]->isEnabled());
    page->channels->setCurrentIndex(1);
    press(page->rows[SchedulePage::Green], 4);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(int(write.items.size()), 2);
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, 0).toHex(' '));
}

void TestSchedulePage::failedRefreshThenSaveAllWritesNothingFalse()
{
    // An hour pressed, then a Refresh the device refuses: neither Save All
    // nor Save writes the page over the device, and Save All stays offered.
    // Once the device answers, Refresh shows its rows on the channel shown,
    // and a new press writes only its own mask.
    SchedulePage* page = start("dvr", kSeed + 7, alarmInputs(4), masks(0));
    QVERIFY(page);
    page->channels->setCurrentIndex(2);
    press(page->rows[SchedulePage::Yellow], 20);
    QVERIFY(m_trip->saveOffered());
    const QString refused = m_trip->refusedRefreshWritesNothing();
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(page->isEnabled());
    QCOMPARE(page->shownChannel(), 2);
    const QByteArray seeded = m_trip->seededItem(ParamType::RecordSchedule, 2);
    QCOMPARE(page->rows[SchedulePage::Yellow]->getData()[0], int(RecordBytes::u32(seeded, 40)));
    press(page->rows[SchedulePage::Green], 3);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(pagetest::differences(seeded, m_trip->writtenItem(2), mask(8)), QString());
    for (int n : {0, 1, 3})
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, n).toHex(' '));
}

void TestSchedulePage::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("dvr") << "dvr";
    QTest::newRow("class1") << "class1";
    QTest::newRow("class6") << "class6";
    QTest::newRow("hybrid") << "hybrid";
}

void TestSchedulePage::throughTheDialog()
{
    QFETCH(QString, preset);
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* page = qobject_cast<SchedulePage*>(m_trip->open(kSchedule, &why));
    QVERIFY2(page, qPrintable(why));
    m_trip->dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_trip->dialog()));
    RemoteSetWidget* body = m_trip->body();
    press(page->rows[SchedulePage::Green], 2);
    QVERIFY(m_trip->saveOffered());
    const size_t before = m_trip->sim().params().writes().size();
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(writes.back().paramType, uint16_t(520));

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->saveOffered());

    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestSchedulePage)
#include "tst_schedule_page.moc"
