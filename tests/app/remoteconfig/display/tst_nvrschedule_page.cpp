// The week-board schedule page of NVR-class devices: its kinds, captions and
// the e-mail kind-2 rules as tables, and against simulated recorders through
// the real adapter the board's edits of the shown week, the kinds a device
// offers, the copy, the 64 records it keeps and writes, the dialog's paths,
// and the e-mail mode as the e-mail page holds it.
#include <DisplayPages.h>
#include <NewNVREmailSchedulePage.h>
#include <NewNVRSchedulePage.h>

#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <ScheduleBoard.h>
#include <TqComboBox.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kSeed = 5780;
constexpr int kSchedule = 4;
constexpr int kEmail = NewNVREmailSchedulePage::EmailIndex;
constexpr int kRecordWeek = NewNVRSchedulePage::RecordWeekAt;
constexpr int kEmailWeek = NewNVREmailSchedulePage::WeekAt;

using Configure = std::function<void(devsim::DeviceConfig&)>;

using pagetest::fromBytes;
using pagetest::toBytes;

Configure alarmInputs(int n)
{
    return [n](devsim::DeviceConfig& c) { c.profile.pokes[168] = uint8_t(n); };
}

// The record with bit `kind` of the cells of days d0-d1, half hours h0-h1
// inverted, the week at `week`.
QByteArray toggled(QByteArray r, int week, int kind, int d0, int h0, int d1, int h1)
{
    for (int d = d0; d <= d1; ++d)
        for (int h = h0; h <= h1; ++h)
            r[week + d * 48 + h] = char(quint8(r[week + d * 48 + h]) ^ (1u << kind));
    return r;
}

// The e-mail page as far as the schedule needs it: it makes the schedule
// page in e-mail mode, shows it and passes the dialog's query and Save on.
class EmailHolder : public ParamDlg
{
public:
    explicit EmailHolder(QWidget* parent) : ParamDlg(parent) {}
    void OnInitDlg() override
    {
        schedule = NewNVREmailSchedulePage::make(this);
        auto* column = new QVBoxLayout(this);
        column->addWidget(schedule);
        // The e-mail settings' schedule button would show it.
        schedule->show();
    }
    void startQuery(Done done) override { schedule->startQuery(std::move(done)); }
    void startQueryDefault(Done done) override { schedule->startQueryDefault(std::move(done)); }
    void startSave(Done done) override { schedule->startSave(std::move(done)); }

    NewNVREmailSchedulePage* schedule = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Configure)

class TestNvrSchedulePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void kindMask_data();
    void kindMask();
    void kindCaption_data();
    void kindCaption();
    void emailKind2Rules();

    void dragTogglesTheKindOfTheShownWeek_data();
    void dragTogglesTheKindOfTheShownWeek();
    void kindsOffered_data();
    void kindsOffered();
    void copyTakesEverythingButTheHead();
    void keepsAndWritesAtMost64Records();
    void writesOnlyTheRecordsReceived();
    void failedRefreshThenSaveAllWritesNothingFalse();
    void throughTheDialog_data();
    void throughTheDialog();

    void aHolderMakesTheEmailSchedule();
    void emailSaveWritesOnlyTheEdit();
    void emailKind2IsTheDevices();
    void emailCopyCarriesTheEighthRow();

private:
    NewNVRSchedulePage* start(const QString& preset, quint32 seed, Configure configure = {});
    // The e-mail schedule inside the holder at index 10 of an nvr whose 578
    // records are the given ones.
    NewNVREmailSchedulePage* startEmail(const QByteArray& block, const QVector<QByteArray>& items);
    ScheduleBoard* board(WeekSchedulePage* page) { return m_trip->shownBoard(page->frame->board()); }
    // Save through the dialog's button, as the e-mail page is no page on
    // the toolkit the round trip knows.
    bool saveEmail();

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestNvrSchedulePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
    RemotePageRegistry::add(QStringLiteral("Email_And_EmailSchedulePage"),
                            [](const RemotePageContext& c) { return new EmailHolder(c.body); });
}

void TestNvrSchedulePage::cleanup()
{
    m_trip.reset();
}

NewNVRSchedulePage* TestNvrSchedulePage::start(const QString& preset, quint32 seed, Configure configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    return m_trip->startAndShow<NewNVRSchedulePage>(kSchedule, seed);
}

NewNVREmailSchedulePage* TestNvrSchedulePage::startEmail(const QByteArray& block, const QVector<QByteArray>& items)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("nvr"), alarmInputs(4));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    devsim::ParamSeed seed;
    seed.paramType = 578;
    seed.block = fromBytes(block);
    for (const QByteArray& item : items)
        seed.items.push_back(fromBytes(item));
    m_trip->sim().params().set(seed);
    RemoteSetWidget* body = m_trip->body();
    body->pageButton(kEmail)->click();
    if (!m_trip->settled())
        return nullptr;
    auto* holder = dynamic_cast<EmailHolder*>(body->page(kEmail));
    return holder ? holder->schedule : nullptr;
}

bool TestNvrSchedulePage::saveEmail()
{
    if (!m_trip->saveOffered())
        return false;
    const size_t before = m_trip->sim().params().writes().size();
    m_trip->body()->saveButton()->click();
    return m_trip->settled() && m_trip->sim().params().writes().size() == before + 1;
}

void TestNvrSchedulePage::kindMask_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<bool>("bit22");
    QTest::addColumn<int>("variant");
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("record, nvr, no alarms") << 0 << 3 << 0 << false << 0 << 3u;
    QTest::newRow("record, nvr, 4 alarms") << 0 << 3 << 4 << false << 0 << 7u;
    QTest::newRow("record, nvr, 17 alarms") << 0 << 3 << 17 << false << 0 << 3u;
    QTest::newRow("record, nvr, bit 22 alone") << 0 << 3 << 4 << true << 0 << 7u;
    QTest::newRow("record, class 4 analysis, no alarms") << 0 << 4 << 0 << true << 0 << 63u;
    QTest::newRow("record, class 4 without bit 22") << 0 << 4 << 17 << false << 2 << 3u;
    QTest::newRow("e-mail, no alarms") << 1 << 3 << 0 << false << 0 << 5u;
    QTest::newRow("e-mail, 17 alarms") << 1 << 0 << 17 << true << 2 << 5u;
    QTest::newRow("e-mail, nvr, 4 alarms") << 1 << 3 << 4 << true << 2 << 7u;
    QTest::newRow("e-mail, class 0, variant 2, bit 22") << 1 << 0 << 4 << true << 2 << 15u;
    QTest::newRow("e-mail, class 0, variant 3, bit 22") << 1 << 0 << 16 << true << 3 << 15u;
    QTest::newRow("e-mail, class 0, variant 1, bit 22") << 1 << 0 << 4 << true << 1 << 7u;
    QTest::newRow("e-mail, class 0, variant 2, no bit 22") << 1 << 0 << 4 << false << 2 << 7u;
    QTest::newRow("e-mail, class 4 analysis: its kinds 3-5 not drawn") << 1 << 4 << 4 << true << 2 << 7u;
}

void TestNvrSchedulePage::kindMask()
{
    QFETCH(int, mode);
    QFETCH(int, deviceClass);
    QFETCH(int, alarms);
    QFETCH(bool, bit22);
    QFETCH(int, variant);
    QTEST(WeekSchedulePage::kindMask(mode, deviceClass, alarms, bit22, variant), "mask");
}

void TestNvrSchedulePage::kindCaption_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("analysis");
    QTest::addColumn<bool>("brelvane");
    QTest::addColumn<QString>("caption");
    QTest::newRow("record kind 0") << 0 << 0 << false << false << "t1450";
    QTest::newRow("record kind 2") << 0 << 2 << false << false << "t1452";
    QTest::newRow("e-mail kind 0") << 1 << 0 << false << false << "t64";
    QTest::newRow("e-mail kind 1") << 1 << 1 << false << false << "t63";
    QTest::newRow("e-mail kind 2") << 1 << 2 << false << false << "t66";
    QTest::newRow("e-mail kind 2, Brelvane") << 1 << 2 << false << true << "Exception";
    QTest::newRow("analysis kind 2 in e-mail mode") << 1 << 2 << true << true << "t1488";
    QTest::newRow("kind 3") << 0 << 3 << false << false << "t230";
    QTest::newRow("analysis kind 3") << 0 << 3 << true << false << "t645";
    QTest::newRow("kind 4") << 1 << 4 << false << false << "t643";
    QTest::newRow("kind 5") << 0 << 5 << true << false << "PID";
}

void TestNvrSchedulePage::kindCaption()
{
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(bool, analysis);
    QFETCH(bool, brelvane);
    QTEST(WeekSchedulePage::kindCaption(mode, kind, analysis, brelvane), "caption");
}

void TestNvrSchedulePage::emailKind2Rules()
{
    // The block's 1s set kind 2 of every week and its 0s clear it, other
    // bits kept; a week's kind 2 goes to the others alone; the block a Save
    // writes holds its size, the kind-2 cells as 0 or 1 and zeros after.
    QByteArray block(NewNVREmailSchedulePage::BlockSize, '\0');
    block[4 + 0] = 1;
    block[4 + 100] = 1;
    block[4 + 335] = 7; // not 1: off
    std::array<unsigned char, ScheduleBoard::Bytes> a{}, b{};
    a.fill(0xFB);
    b.fill(0x04);
    NewNVREmailSchedulePage::spreadBlock(block, {a.data(), b.data()});
    for (int c = 0; c < ScheduleBoard::Bytes; ++c) {
        const bool on = c == 0 || c == 100;
        QCOMPARE(int(a[size_t(c)]), on ? 0xFF : 0xFB);
        QCOMPARE(int(b[size_t(c)]), on ? 0x04 : 0x00);
    }
    std::array<unsigned char, ScheduleBoard::Bytes> c{};
    c.fill(0x03);
    NewNVREmailSchedulePage::spreadKind2(a.data(), {a.data(), c.data()});
    QCOMPARE(int(c[0]), 0x07);
    QCOMPARE(int(c[1]), 0x03);
    QCOMPARE(int(a[0]), 0xFF);

    const QByteArray written = NewNVREmailSchedulePage::blockFrom(a.data());
    QCOMPARE(written.size(), NewNVREmailSchedulePage::BlockSize);
    QCOMPARE(RecordBytes::u32(written, 0), quint32(1924));
    QCOMPARE(int(written[4]), 1);
    QCOMPARE(int(written[5]), 0);
    QCOMPARE(int(written[104]), 1);
    QCOMPARE(written.mid(340), QByteArray(1924 - 340, '\0'));
}

void TestNvrSchedulePage::dragTogglesTheKindOfTheShownWeek_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QVector<int>>("cells"); // day0, half0, day1, half1
    QTest::newRow("kind 0, a drag on channel 1") << 0 << 0 << QVector<int>{1, 10, 2, 13};
    QTest::newRow("kind 1, a click on channel 3") << 1 << 2 << QVector<int>{6, 47, 6, 47};
    QTest::newRow("kind 2, a drag over the week") << 2 << 1 << QVector<int>{0, 0, 6, 3};
}

void TestNvrSchedulePage::dragTogglesTheKindOfTheShownWeek()
{
    // A drag or a click offers Save, and the write differs from the seed
    // only in the current kind's bit of the cells under it: every byte
    // outside the cell table goes back as received.
    QFETCH(int, kind);
    QFETCH(int, channel);
    QFETCH(QVector<int>, cells);
    NewNVRSchedulePage* page = start("nvr", kSeed, alarmInputs(4));
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(channel);
    page->kinds[kind]->click();
    QVERIFY(!m_trip->saveOffered());
    pagetest::dragCells(b, cells[0], cells[1], cells[2], cells[3]);
    QVERIFY(m_trip->saveOffered());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    for (int n = 0; n < 4; ++n) {
        const QByteArray seeded = m_trip->seededItem(ParamType::RecordSchedule, n);
        const QByteArray expected =
            n == channel ? toggled(seeded, kRecordWeek, kind, cells[0], cells[1], cells[2], cells[3]) : seeded;
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestNvrSchedulePage::kindsOffered_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<unsigned>("buttons");
    QTest::newRow("nvr without alarm inputs") << "nvr" << alarmInputs(0) << 3u;
    QTest::newRow("nvr with 17 alarm inputs") << "nvr" << alarmInputs(17) << 3u;
    QTest::newRow("nvr with 4 alarm inputs") << "nvr" << alarmInputs(4) << 7u;
    QTest::newRow("class 4 analysis camera") << "ipc" << Configure([](devsim::DeviceConfig& c) {
        c.profile.pokes[168] = 0;
        c.profile.capability |= 1u << 22;
    }) << 63u;
}

void TestNvrSchedulePage::kindsOffered()
{
    // A kind button shows exactly when the board draws its kind, and every
    // day row holds a band per kind.
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(unsigned, buttons);
    NewNVRSchedulePage* page = start(preset, kSeed + 1, configure);
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    QVERIFY(page->kinds[0]->isChecked());
    QVERIFY(!page->backButton->isVisible());
    int bands = 0;
    for (int k = 0; k < 6; ++k) {
        const bool shown = buttons & (1u << k);
        QCOMPARE(page->kinds[k]->isVisibleTo(page), shown);
        QCOMPARE(b->shown(k), shown);
        bands += shown;
    }
    QCOMPARE(b->shownCount(), bands);
}

void TestNvrSchedulePage::copyTakesEverythingButTheHead()
{
    // The shown channel is never a target and an empty copy posts nothing;
    // a copy to channels 3 and 40 of 64 takes bytes 8 to 2267 (the older
    // page's fields with the cells) to those two alone.
    NewNVRSchedulePage* page = start("nvr", kSeed + 2, [](devsim::DeviceConfig& c) { c.profile.channels = 64; });
    QVERIFY(page);
    page->channels->setCurrentIndex(1);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[1]->isEnabled());
    copy->okButton->click();
    QVERIFY(!m_trip->saveOffered());

    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {3, 40}));
    QVERIFY(m_trip->saveOffered());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::RecordSchedule, 1);
    for (int n = 0; n < 64; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::RecordSchedule, n);
        if (n == 3 || n == 40)
            expected.replace(8, NewNVRSchedulePage::RecordSize - 8, source.mid(8));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestNvrSchedulePage::keepsAndWritesAtMost64Records()
{
    // A device of 65 channels is asked for the first 64, and gets 64 back.
    NewNVRSchedulePage* page = start("nvr", kSeed + 3, [](devsim::DeviceConfig& c) { c.profile.channels = 65; });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 64);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(63);
    pagetest::dragCells(b, 0, 0, 0, 0);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_trip->sim().params().writes().back().items.size()), 64);
    QCOMPARE(m_trip->writtenItem(63).toHex(' '),
             toggled(m_trip->seededItem(ParamType::RecordSchedule, 63), kRecordWeek, 0, 0, 0, 0, 0).toHex(' '));
}

void TestNvrSchedulePage::writesOnlyTheRecordsReceived()
{
    // Four channels, two records sent: the others show no week, and Save
    // gives back the two.
    NewNVRSchedulePage* page = start("nvr", kSeed + 4);
    QVERIFY(page);
    auto stored = m_trip->sim().params().current(520);
    stored.items.resize(2);
    m_trip->sim().params().set(stored);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(3);
    pagetest::dragCells(b, 2, 2, 2, 2);
    QVERIFY(!m_trip->saveOffered());
    page->channels->setCurrentIndex(1);
    pagetest::dragCells(b, 2, 2, 2, 2);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_trip->sim().params().writes().back().items.size()), 2);
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, 0).toHex(' '));
}

void TestNvrSchedulePage::failedRefreshThenSaveAllWritesNothingFalse()
{
    // A drag, then a Refresh the device refuses: neither Save All nor Save
    // writes the page over the device, and Save All stays offered. Once the
    // device answers, Refresh shows its week, and a new drag writes only its
    // own cells.
    NewNVRSchedulePage* page = start("nvr", kSeed + 5);
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    pagetest::dragCells(b, 4, 20, 4, 22);
    QVERIFY(m_trip->saveOffered());
    const QString refused = m_trip->refusedRefreshWritesNothing();
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(page->isEnabled());
    pagetest::dragCells(b, 0, 5, 0, 5);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->writtenItem(0).toHex(' '),
             toggled(m_trip->seededItem(ParamType::RecordSchedule, 0), kRecordWeek, 0, 0, 5, 0, 5).toHex(' '));
    for (int n = 1; n < 4; ++n)
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), m_trip->seededItem(ParamType::RecordSchedule, n).toHex(' '));
}

void TestNvrSchedulePage::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("nvr") << "nvr";
    QTest::newRow("ipc") << "ipc";
}

void TestNvrSchedulePage::throughTheDialog()
{
    // The button opens the page with the device's own schedule; a click on
    // the board reaches the store; Default offers Save; a refused query
    // says so and disables the page.
    QFETCH(QString, preset);
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* page = qobject_cast<NewNVRSchedulePage*>(m_trip->open(kSchedule, &why));
    QVERIFY2(page, qPrintable(why));
    QCOMPARE(page->mode(), WeekSchedulePage::RecordMode);
    RemoteSetWidget* body = m_trip->body();
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    const auto stored = [this] { return toBytes(m_trip->sim().params().current(520).items.at(0)); };
    const int cell = kRecordWeek + 1 * 48 + 16;
    QCOMPARE(int(stored()[cell]) & 1, 1); // the seed's working hours
    pagetest::dragCells(b, 1, 16, 1, 16);
    QVERIFY(m_trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(int(stored()[cell]) & 1, 0);

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->saveOffered());

    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

void TestNvrSchedulePage::aHolderMakesTheEmailSchedule()
{
    // The e-mail page makes the schedule in e-mail mode from its own
    // record: it stands for index 10, shows its back button, names its
    // kinds as mails and loads the device's e-mail schedule (its seed).
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("nvr"), alarmInputs(4));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    body->pageButton(kEmail)->click();
    QVERIFY(m_trip->settled());
    auto* holder = dynamic_cast<EmailHolder*>(body->page(kEmail));
    QVERIFY(holder);
    NewNVREmailSchedulePage* page = holder->schedule;
    QVERIFY(page);
    QCOMPARE(page->parent(), holder);
    QCOMPARE(page->mode(), WeekSchedulePage::EmailMode);
    QCOMPARE(page->pageIndex(), kEmail);
    QCOMPARE(page->objectName(), QStringLiteral("pageWidget"));
    QVERIFY(!page->backButton->isHidden());
    QCOMPARE(page->kinds[0]->text(), QStringLiteral("t64"));
    QCOMPARE(page->kinds[2]->text(), QStringLiteral("t66"));
    QVERIFY(page->isEnabled());
    const int channels = body->facts().channels;
    QCOMPARE(page->channels->count(), channels);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    pagetest::dragCells(b, 3, 30, 3, 30);
    QVERIFY(m_trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(write.paramType, uint16_t(578));
    QCOMPARE(int(write.items.size()), channels);
}

void TestNvrSchedulePage::emailSaveWritesOnlyTheEdit()
{
    // Records of a random pattern whose kind-2 bits equal the block: a kind
    // 0 drag on channel 2 changes that bit of those cells; every other byte
    // goes back, and the block as a Save makes it (size, the kind-2 cells,
    // zeros).
    std::mt19937 rng(kSeed + 6);
    QByteArray block = pagetest::patterned(NewNVREmailSchedulePage::BlockSize, quint32(rng()));
    for (int c = 0; c < ScheduleBoard::Bytes; ++c)
        block[4 + c] = char(rng() % 2);
    QVector<QByteArray> items;
    for (int n = 0; n < 4; ++n) {
        QByteArray r = pagetest::patterned(NewNVREmailSchedulePage::RecordSize, quint32(rng()));
        for (int c = 0; c < ScheduleBoard::Bytes; ++c)
            r[kEmailWeek + c] = char((quint8(r[kEmailWeek + c]) & ~4u) | (block[4 + c] == 1 ? 4u : 0u));
        items.append(r);
    }
    NewNVREmailSchedulePage* page = startEmail(block, items);
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->channels->setCurrentIndex(1);
    pagetest::dragCells(b, 5, 40, 6, 47);
    QVERIFY(saveEmail());
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(write.paramType, uint16_t(578));
    QByteArray expectedBlock(NewNVREmailSchedulePage::BlockSize, '\0');
    RecordBytes::write(expectedBlock, 0, 4, 1924);
    expectedBlock.replace(4, ScheduleBoard::Bytes, block.mid(4, ScheduleBoard::Bytes));
    QCOMPARE(toBytes(write.block).toHex(' '), expectedBlock.toHex(' '));
    for (int n = 0; n < 4; ++n) {
        const QByteArray expected = n == 1 ? toggled(items[n], kEmailWeek, 0, 5, 40, 6, 47) : items[n];
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestNvrSchedulePage::emailKind2IsTheDevices()
{
    // Records whose kind 2 disagrees with the block: the query spreads the
    // block's. Kind 2 set on channel 1 shows on channel 2 once chosen, and a
    // Save without leaving channel 2 after a second kind-2 edit spreads it
    // to every record and the block alike.
    QByteArray block(NewNVREmailSchedulePage::BlockSize, '\0');
    RecordBytes::write(block, 0, 4, 1924);
    for (int h = 0; h < 48; ++h)
        block[4 + 6 * 48 + h] = 1; // Saturday
    QVector<QByteArray> items;
    for (int n = 0; n < 4; ++n) {
        QByteArray r(NewNVREmailSchedulePage::RecordSize, '\0');
        RecordBytes::write(r, 0, 4, 392);
        r[kEmailWeek + 0] = char(0x04 | n); // kind 2 on Sunday 0:00, not in the block
        items.append(r);
    }
    NewNVREmailSchedulePage* page = startEmail(block, items);
    QVERIFY(page);
    ScheduleBoard* b = board(page);
    QVERIFY(b);
    page->kinds[2]->click();
    pagetest::dragCells(b, 2, 10, 2, 11);
    page->channels->setCurrentIndex(1);
    pagetest::dragCells(b, 2, 11, 2, 12); // 2:11 is on here too, so it goes off
    QVERIFY(saveEmail());
    const auto write = m_trip->sim().params().writes().back();
    QByteArray kind2(ScheduleBoard::Bytes, '\0');
    for (int h = 0; h < 48; ++h)
        kind2[6 * 48 + h] = 1;
    kind2[2 * 48 + 10] = 1;
    kind2[2 * 48 + 12] = 1;
    QCOMPARE(toBytes(write.block).mid(4, ScheduleBoard::Bytes).toHex(), kind2.toHex());
    for (int n = 0; n < 4; ++n) {
        QByteArray expected = items[n];
        for (int c = 0; c < ScheduleBoard::Bytes; ++c)
            expected[kEmailWeek + c] = char((quint8(expected[kEmailWeek + c]) & ~4u) | (kind2[c] ? 4u : 0u));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

void TestNvrSchedulePage::emailCopyCarriesTheEighthRow()
{
    // In e-mail mode a copy takes bytes 8 to 391: the week and the unshown
    // eighth row.
    std::mt19937 rng(kSeed + 7);
    QByteArray block(NewNVREmailSchedulePage::BlockSize, '\0');
    RecordBytes::write(block, 0, 4, 1924);
    QVector<QByteArray> items;
    for (int n = 0; n < 4; ++n) {
        QByteArray r = pagetest::patterned(NewNVREmailSchedulePage::RecordSize, quint32(rng()));
        for (int c = 0; c < ScheduleBoard::Bytes; ++c)
            r[kEmailWeek + c] = char(quint8(r[kEmailWeek + c]) & ~4u);
        items.append(r);
    }
    NewNVREmailSchedulePage* page = startEmail(block, items);
    QVERIFY(page);
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {3}));
    QVERIFY(saveEmail());
    QByteArray expected = items[3];
    expected.replace(8, NewNVREmailSchedulePage::RecordSize - 8, items[0].mid(8));
    QCOMPARE(m_trip->writtenItem(3).toHex(' '), expected.toHex(' '));
    QCOMPARE(m_trip->writtenItem(2).toHex(' '), items[2].toHex(' '));
}

QTEST_MAIN(TestNvrSchedulePage)
#include "tst_nvrschedule_page.moc"
