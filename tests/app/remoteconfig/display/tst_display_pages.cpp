// The lens shading, analog channel, snapshot settings and the two status
// pages against simulated devices through the real adapter, and every
// display page through the dialog: its button opens it, an edit is saved to
// the device's store, Default and a refused query do what the dialog says.
#include <AnalogCh.h>
#include <CaptureSet.h>
#include <ChannelInfo.h>
#include <DisplayPages.h>
#include <LensShade.h>
#include <RecParaPage.h>
#include <RecordInfo.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemoteSetWidget.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Tests with generated records add their own small offset to this, up to 3, so a failure in one
// can be repeated without the bytes of another changing.
constexpr quint32 kSeed = 5980;
// Positions of the pages in the dialog, as pageButton, show and open take them. They are not
// parameter types, which the tests write as 592, 597 and 598.
constexpr int kLensShade = 36, kAnalogCh = 48, kCaptureSet = 49, kRecordInfo = 52, kChannelInfo = 53;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(RecordPage*)>;

using pagetest::toBytes;

// Gives null both for a null page and for a page of another class, so one QVERIFY on the result
// covers a failed start and a wrong index. The Edit functions use the result unchecked, so a row's
// index must match the class its edit names.
template <class Page>
Page* as(RecordPage* p)
{
    return qobject_cast<Page*>(p);
}

// The last write of a type since `from`; null when there is none.
std::optional<devsim::ParamStore::Write> lastWrite(devsim::SimDevice& sim, uint16_t type, size_t from = 0)
{
    // Held as a value, so the entry returned does not depend on the simulator's list afterwards.
    const auto writes = sim.params().writes();
    // The condition compares before it decrements, so the body sees the newest write first and
    // stops at `from` itself. With 5 writes and from 3 it looks at 4, then 3. When nothing was
    // added since `from`, the body does not run and the result is null.
    for (size_t i = writes.size(); i-- > from;)
        if (writes[i].paramType == type)
            return writes[i];
    return std::nullopt;
}

// A cell without an item becomes "(none)", so a missing cell shows up as a readable mismatch in
// QCOMPARE and not as a null dereference.
QStringList column(const QTableWidget* table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("(none)"));
    return out;
}

} // namespace

// An Edit travels through a QTest data column, and addColumn and QFETCH need its type known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestDisplayPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void lensShadeLevelsAndOd_data();
    void lensShadeLevelsAndOd();
    void analogChannelsOfTheDevice_data();
    void analogChannelsOfTheDevice();
    void analogBoxChangesOnlyTheWrite();
    void captureSetShowsItsBytes();
    void captureSetCopiesTheShownValues();
    void statusTables();
    void throughTheDialog_data();
    void throughTheDialog();

private:
    // Starts the simulated device and the dialog without showing a page. The tests that go on with
    // open() call this first, because open() uses m_trip.
    bool begin(const QString& preset, Configure configure = {});
    // Does begin() and then shows the page with records generated from the seed, which `fix` may
    // adjust byte by byte before the page gets them.
    RecordPage* start(const QString& preset, int index, quint32 seed, Configure configure = {},
                      pagetest::PageRoundTrip::Fix fix = {});
    // Opens the page with the device's own records, as the operator does.
    RecordPage* open(int index);

    // Made once for the whole run, before the first trip. Declared ahead of m_trip, it is also
    // destroyed after it, since members go in reverse order.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Made anew by begin() for each data row that calls it.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDisplayPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

void TestDisplayPages::cleanup()
{
    // Qt Test calls this after every data row, also when a check ended the row early, so refusals,
    // forced bytes and stored writes do not carry over into the next one.
    m_trip.reset();
}

// Reports failure by its result, because QVERIFY returns without a value and so cannot stand in a
// function that returns one. The reason goes to the log, where the caller's failed QVERIFY could
// not show it.
bool TestDisplayPages::begin(const QString& preset, Configure configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    // Bytes 4 to 7 of a lens shading record are written as all ones whatever the device sent, so
    // the round trip has to count on that and not report them as a stray change. It is set for
    // each preset, before the start.
    m_trip->force(ParamType::LensShade, RecordBinder::Part::Item, 4, QByteArray(4, '\xff'));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return false;
    }
    return true;
}

RecordPage* TestDisplayPages::start(const QString& preset, int index, quint32 seed, Configure configure,
                                    pagetest::PageRoundTrip::Fix fix)
{
    // Null from here and null from show() look the same to the caller; the warning in the log
    // tells which step failed.
    if (!begin(preset, std::move(configure)))
        return nullptr;
    QString why;
    RecordPage* page = m_trip->show(index, seed, &why, std::move(fix));
    if (!page)
        qWarning() << why;
    return page;
}

// Needs a trip that begin() has started. No seed and no fix are involved, so tests can expect the
// preset's own names and states.
RecordPage* TestDisplayPages::open(int index)
{
    QString why;
    RecordPage* page = m_trip->open(index, &why);
    if (!page)
        qWarning() << why;
    return page;
}

// Each edit returns the widgets it touched, and the test then demands that the bytes of just those
// widgets differ in the write. A new row that touches a second control has to return it too.
void TestDisplayPages::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<Edit>("edit");
    // The rows are built before any page exists, so a row keeps a pointer to the member and finds
    // the actual control on the page only when the edit runs.
    auto lens = [](ComboBox* LensShade::*control) {
        return Edit([control](RecordPage* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(as<LensShade>(p)->*control);
            return {as<LensShade>(p)->*control};
        });
    };
    // The channel is chosen before the control is changed, because the lists belong to the record
    // of the channel shown. Row 6 lies past the four analog channels 0 to 3 and is the third IP
    // channel.
    auto capture = [](ComboBox* CaptureSet::*control, int row) {
        return Edit([control, row](RecordPage* p) -> QVector<const QWidget*> {
            auto* page = as<CaptureSet>(p);
            page->channels->setCurrentIndex(row);
            pagetest::chooseNext(page->*control);
            return {page->*control};
        });
    };
    QTest::newRow("lens shading: OD, bytes 4-7 written all ones") << "ipc" << kLensShade << lens(&LensShade::od);
    QTest::newRow("lens shading: option") << "ipc" << kLensShade << lens(&LensShade::option);
    QTest::newRow("lens shading: level") << "ipc" << kLensShade << lens(&LensShade::level);
    QTest::newRow("analog channels: a channel's box") << "hybrid" << kAnalogCh
                                                     << Edit([](RecordPage* p) -> QVector<const QWidget*> {
                                                            pagetest::click(as<AnalogCh>(p)->boxes[2]);
                                                            return {as<AnalogCh>(p)->boxes[2]};
                                                        });
    QTest::newRow("snapshot: text 2120") << "hybrid" << kCaptureSet << capture(&CaptureSet::first, 0);
    QTest::newRow("snapshot: stream") << "hybrid" << kCaptureSet << capture(&CaptureSet::stream, 0);
    QTest::newRow("snapshot: first step") << "hybrid" << kCaptureSet << capture(&CaptureSet::step, 0);
    QTest::newRow("snapshot: second step") << "hybrid" << kCaptureSet << capture(&CaptureSet::step2, 0);
    QTest::newRow("snapshot: text 2124") << "hybrid" << kCaptureSet << capture(&CaptureSet::second, 0);
    QTest::newRow("snapshot: an IP channel's step") << "hybrid" << kCaptureSet << capture(&CaptureSet::step, 6);
}

void TestDisplayPages::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(Edit, edit);
    // OD on, so that the two options take the operator's choice.
    RecordPage* page = start(preset, index, kSeed, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        // The same fix serves the analog and snapshot rows, so the type is tested first; otherwise
        // byte 8 of their records would be overwritten as well.
        if (t == ParamType::LensShade)
            r[8] = 1;
    });
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_trip->save());
    // onlyChanged gives an empty text when the write differs from the seeded records just where
    // expected, and the text of the difference otherwise, which QCOMPARE then prints.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestDisplayPages::lensShadeLevelsAndOd_data()
{
    QTest::addColumn<int>("od");
    QTest::addColumn<int>("level"); // byte 9
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("offered");
    // The level shown is 6 minus byte 9: byte 5 shows 1, byte 2 shows 4 and byte 0 shows 6.
    QTest::newRow("OD off disables both, level 1") << 0 << 5 << 1 << "1" << false;
    QTest::newRow("OD on, level 6") << 1 << 0 << 0 << "6" << true;
    // Any OD byte other than 0 counts as on, so 9 leaves the two options enabled although the OD
    // list has no such entry.
    QTest::newRow("OD outside its list counts as on, level 4") << 9 << 2 << 1 << "4" << true;
    // Byte 6 would give level 0, which the list lacks, so the text is empty.
    QTest::newRow("level outside its list shows none") << 1 << 6 << 0 << "" << true;
}

void TestDisplayPages::lensShadeLevelsAndOd()
{
    // The options show their bytes whether offered or not, and a save after
    // an edit elsewhere writes them back as they came, out of range or not.
    QFETCH(int, od);
    QFETCH(int, level);
    QFETCH(int, option);
    QFETCH(QString, shown);
    QFETCH(bool, offered);
    auto* page = as<LensShade>(
        start(QStringLiteral("ipc"), kLensShade, kSeed + 1, {}, [=](ParamType, RecordBinder::Part, int, QByteArray& r) {
            // Byte 8 is OD, byte 9 the level and byte 10 the option, whose value is also its index
            // in the list.
            r[8] = char(od);
            r[9] = char(level);
            r[10] = char(option);
        }));
    QVERIFY(page);
    QCOMPARE(page->level->currentText(), shown);
    QCOMPARE(page->option->currentIndex(), option);
    QCOMPARE(page->option->isEnabled(), offered);
    QCOMPARE(page->level->isEnabled(), offered);
    // An operator can change only an enabled control: the option while OD is on, and OD itself in
    // the row where it is off.
    const QWidget* edited = offered ? static_cast<QWidget*>(page->option) : page->od;
    pagetest::chooseNext(offered ? page->option : page->od);
    // With OD on, changing the option must leave the level enabled. In the row that starts with OD
    // off, the level has to follow the new OD choice at once, before any save.
    QCOMPARE(page->level->isEnabled(), offered || page->od->currentIndex() != 0);
    QVERIFY(m_trip->save());
    // Here the odd bytes are put to the test: with OD 9 or level byte 6 only the option was
    // edited, so the write must still carry 9 or 6 and not a value taken from a list's selection.
    QCOMPARE(m_trip->onlyChanged(edited), QString());
}

void TestDisplayPages::analogChannelsOfTheDevice_data()
{
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("served");
    QTest::newRow("none: an empty table, nothing written") << 0 << 0;
    QTest::newRow("64: the all-channels box sets them all") << 64 << 64;
    QTest::newRow("65: the first 64 served, the 65th back as it came") << 65 << 64;
}

void TestDisplayPages::analogChannelsOfTheDevice()
{
    QFETCH(int, analog);
    QFETCH(int, served);
    QVERIFY(begin(QStringLiteral("hybrid"), [analog](devsim::DeviceConfig& c) {
        // The profile holds these counts in single bytes, so with the 4 added below a row may name
        // at most 251 analog channels.
        c.profile.analogChannels = uint8_t(analog);
        c.profile.channels = uint8_t(analog + 4); // a hybrid recorder with all analog channels has no such page
    }));
    auto* page = as<AnalogCh>(open(kAnalogCh));
    QVERIFY(page);
    QCOMPARE(page->table->rowCount(), served);
    // The page has a box for each of its slots and hides those without a channel. isHidden is
    // asked because it concerns the box itself, while isVisible would also depend on the windows
    // around it.
    int shownBoxes = 0;
    for (CheckBox* box : page->boxes)
        shownBoxes += box->isHidden() ? 0 : 1;
    QCOMPARE(shownBoxes, served);
    if (served > 0) // the preset names them in turn
        QCOMPARE(page->table->item(served - 1, 1)->text(), QStringLiteral("Stairs"));
    pagetest::click(page->allChannels);
    for (int i = 0; i < served; ++i)
        QVERIFY(page->boxes[i]->isChecked());
    // Taken before the save, since a save changes the store and the 65th record is later compared
    // with what the device first sent.
    const devsim::ParamSeed sent = m_trip->sim().params().current(597);
    // Lets lastWrite look only at writes made from here on.
    const size_t before = m_trip->sim().params().writes().size();
    if (served == 0) {
        // A device that sent no record gets none back: a write of an empty
        // list would be a write of nothing it has; the Save says so at once,
        // never that it saved.
        QVERIFY(m_trip->saveOffered());
        // The button is pressed directly because this save is meant to write nothing, and the
        // status line is what shows its outcome.
        m_trip->body()->saveButton()->click();
        QVERIFY(m_trip->settled());
        QVERIFY(!lastWrite(m_trip->sim(), 597, before));
        QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t4861 597"));
        // The checks below read a write, and this row has none.
        return;
    }
    QVERIFY(m_trip->save());
    const auto write = lastWrite(m_trip->sim(), 597, before);
    QVERIFY(write);
    // Every record the device sent goes back; those past the page's slots
    // as they came.
    QCOMPARE(int(write->items.size()), analog);
    // With 65 records, items 0 to 63 must have byte 28 set to 1 by the all-channels box, and item
    // 64 must equal the one sent. The size check above keeps both indexes in range.
    for (int i = 0; i < analog; ++i) {
        if (i < served)
            QCOMPARE(int(write->items[size_t(i)].at(28)), 1);
        else
            QVERIFY(write->items[size_t(i)] == sent.items[size_t(i)]);
    }
}

void TestDisplayPages::analogBoxChangesOnlyTheWrite()
{
    // The state column shows the device's state until the next query; the
    // all-channels box stays checked when one channel is cleared after it.
    QVERIFY(begin(QStringLiteral("hybrid")));
    auto* page = as<AnalogCh>(open(kAnalogCh));
    QVERIFY(page);
    // The preset has only the third channel in state t1493, which goes with its box being
    // unchecked below.
    QCOMPARE(column(page->table, 2), (QStringList{"t1494", "t1494", "t1493", "t1494"}));
    QCOMPARE(column(page->table, 0), (QStringList{"t14871", "t14872", "t14873", "t14874"}));
    QVERIFY(!page->boxes[2]->isChecked());
    // The order matters: the first click checks all four boxes and the second clears channel 0
    // again, so the save writes 0 for the first channel and 1 for the other three.
    pagetest::click(page->allChannels);
    pagetest::click(page->boxes[0]);
    QVERIFY(page->allChannels->isChecked());
    QVERIFY(m_trip->save());
    QCOMPARE(column(page->table, 2), (QStringList{"t1494", "t1494", "t1493", "t1494"}));
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    // Only the new query brings the saved state into the table: channel 0 has gone to t1493 and
    // channel 2 to t1494, the reverse of what the column showed until now.
    QCOMPARE(column(page->table, 2), (QStringList{"t1493", "t1494", "t1494", "t1494"}));
}

void TestDisplayPages::captureSetShowsItsBytes()
{
    auto* page = as<CaptureSet>(start(QStringLiteral("hybrid"), kCaptureSet, kSeed + 2, {},
                                      [](ParamType, RecordBinder::Part, int item, QByteArray& r) {
                                          // Only the first channel's record gets known bytes, five
                                          // from offset 8, one for each of the five lists. Byte
                                          // 12, here 3, is the second step.
                                          if (item == 0)
                                              r.replace(8, 5, QByteArray::fromHex("0100010603"));
                                      }));
    QVERIFY(page);
    QCOMPARE(page->first->currentText(), QStringLiteral("t1494"));
    QCOMPARE(page->second->currentText(), QStringLiteral("t1493"));
    QCOMPARE(page->stream->currentText(), QStringLiteral("t704"));
    QCOMPARE(page->step->currentText(), QStringLiteral("t1520"));
    QCOMPARE(page->step2->currentText(), QStringLiteral("t1512"));
    QStringList rows;
    for (int i = 0; i < page->channels->count(); ++i)
        rows << page->channels->itemText(i);
    QCOMPARE(rows, (QStringList{"t14871", "t14872", "t14873", "t14874", "t527 t14871", "t527 t14872", "t527 t14873",
                                "t527 t14874"}));
    // An edit survives a channel change and back; Default keeps the channel.
    pagetest::chooseNext(page->step);
    const int step = page->step->currentIndex();
    page->channels->setCurrentIndex(5);
    page->channels->setCurrentIndex(0);
    QCOMPARE(page->step->currentIndex(), step);
    // Channel 5 is chosen first, so that a page which fell back to channel 0 on Default would be
    // noticed.
    page->channels->setCurrentIndex(5);
    m_trip->body()->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(page->shownChannel(), 5);
    QTRY_VERIFY(m_trip->body()->saveButton()->isEnabled()); // the edit Default posts
}

void TestDisplayPages::captureSetCopiesTheShownValues()
{
    // Copy takes bytes 8 to 12 as the lists show them, stored or not, to the
    // checked channels; their other bytes stay.
    auto* page = as<CaptureSet>(start(QStringLiteral("hybrid"), kCaptureSet, kSeed + 3));
    QVERIFY(page);
    // A source other than channel 0 shows that the copy follows the channel chosen.
    page->channels->setCurrentIndex(1);
    // This choice is still unsaved when the copy is made, so the copied byte 12 must be the new
    // one and not the device's.
    pagetest::chooseNext(page->step2);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[1]->isEnabled());
    copy->channelBoxes[3]->setChecked(true);
    copy->channelBoxes[6]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const auto write = lastWrite(m_trip->sim(), 598);
    QVERIFY(write);
    // The expected source is the seeded record with the unsaved choice put in; the index of the
    // list is the value of the byte.
    QByteArray source = m_trip->seededItem(ParamType::CaptureSet, 1);
    source[12] = char(page->step2->currentIndex());
    for (int n = 0; n < 8; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::CaptureSet, n);
        // Channel 1 belongs here as well as the targets 3 and 6, because its own edit goes out in
        // the same save. The other five channels must come back as they were seeded.
        if (n == 1 || n == 3 || n == 6)
            expected.replace(8, 5, source.mid(8, 5));
        QCOMPARE(toBytes(write->items.at(size_t(n))).toHex(' '), expected.toHex(' '));
    }
}

void TestDisplayPages::statusTables()
{
    // The preset leaves the seventh channel without a row; the rows after it
    // keep their numbers. Saving writes nothing; a refused Refresh keeps the
    // rows and disables the page.
    QVERIFY(begin(QStringLiteral("hybrid")));
    // IPt14873 is the one without a row, so seven rows stand for eight channels and row 6 is the
    // fourth IP channel.
    const QStringList names{"t14871", "t14872", "t14873", "t14874", "IPt14871", "IPt14872", "IPt14874"};
    auto* channels = as<ChannelInfo>(open(kChannelInfo));
    QVERIFY(channels);
    QCOMPARE(column(channels->table, 0), names);
    QCOMPARE(column(channels->table, 1).at(4), QStringLiteral("IPC 5"));
    QCOMPARE(column(channels->table, 2), (QStringList{"t1494", "t1494", "t1494", "t1494", "t179", "t179", "t178"}));
    QCOMPARE(column(channels->table, 5).at(4), QStringLiteral("352 x 288, 15Fps, 256Kbps"));
    QCOMPARE(column(channels->table, 5).at(0), QStringLiteral("t2130"));
    auto* recording = as<RecordInfo>(open(kRecordInfo));
    QVERIFY(recording);
    QCOMPARE(column(recording->table, 0), names);
    QCOMPARE(column(recording->table, 5).at(6), QStringLiteral("0 x 0"));
    QCOMPARE(column(recording->table, 2).at(1), QStringLiteral("Compound Stream"));

    const size_t before = m_trip->sim().params().writes().size();
    // Starts as Failed so that a callback that does not come cannot pass for Done.
    PageResult result = PageResult::Failed;
    // Asks the page itself, not the Save button, so the result is the page's own answer.
    recording->startSave([&result](PageResult r) { result = r; });
    QTRY_COMPARE(result, PageResult::Done);
    QCOMPARE(m_trip->sim().params().writes().size(), before);

    // The refusal applies to the query of the Refresh below, which concerns the recording page
    // because that one was opened last.
    m_trip->sim().faults().setRefusal(211, 1);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(!recording->isEnabled());
    QCOMPARE(column(recording->table, 0), names);
}

// Type 0 marks the status pages, which have nothing to edit, and skips the save part. `defaults`
// tells whether Default leaves an edit to save.
void TestDisplayPages::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("record parameters, recorder") << "dvr" << 3 << 519 << true;
    QTest::newRow("record parameters, network recorder") << "nvr" << 3 << 519 << true;
    QTest::newRow("record parameters, hybrid") << "hybrid" << 3 << 519 << true;
    QTest::newRow("record parameters, camera") << "ipc" << 3 << 519 << true;
    QTest::newRow("lens shading, camera") << "ipc" << kLensShade << 592 << false;
    QTest::newRow("analog channels, hybrid") << "hybrid" << kAnalogCh << 597 << false;
    QTest::newRow("snapshot settings, hybrid") << "hybrid" << kCaptureSet << 598 << true;
    QTest::newRow("recording status, hybrid") << "hybrid" << kRecordInfo << 0 << false;
    QTest::newRow("channel status, hybrid") << "hybrid" << kChannelInfo << 0 << false;
}

void TestDisplayPages::throughTheDialog()
{
    // The button opens the page with the device's records; an operator's
    // choice is saved to the store; Default shows the factory records and
    // offers Save (or changes nothing on a page without them); a refused
    // query says so and the page queries again at its next showing.
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(bool, defaults);
    QVERIFY(begin(preset));
    RemoteSetWidget* body = m_trip->body();
    RecordPage* page = open(index);
    QVERIFY(page);
    const QString name = body->pageButton(index)->text();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(name));
    QVERIFY(page->isEnabled());

    if (type != 0) {
        QComboBox* choice = nullptr;
        // Takes the first list an operator could really change: shown on the page, enabled and
        // with more than one entry, since with a single entry there would be no next one to
        // choose.
        for (ComboBox* c : page->findChildren<ComboBox*>())
            if (!choice && c->isVisibleTo(page) && c->isEnabled() && c->count() > 1)
                choice = c;
        // A page with no such list, such as the analog channels, has its second check box clicked
        // instead.
        if (choice)
            pagetest::chooseNext(choice);
        else
            pagetest::click(page->findChildren<CheckBox*>().value(1));
        const size_t before = m_trip->sim().params().writes().size();
        QVERIFY(m_trip->save());
        QVERIFY(lastWrite(m_trip->sim(), uint16_t(type), before));
    }

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    // Default posts its edit, so the state of Save counts only after delivery. A waiting check
    // would not do: where Save must stay disabled, it would pass before the event had arrived.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(body->saveButton()->isEnabled(), defaults);

    m_trip->sim().faults().setRefusal(211, 1);
    body->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY2(body->statusLabel()->text().endsWith(QStringLiteral("t4951")), qPrintable(body->statusLabel()->text()));
    // The refused page stays marked, which is what makes its next showing query the device again.
    QVERIFY(body->needsQuery(index));
    // Lifted before the button is clicked, or the new query would be refused too.
    m_trip->sim().faults().setRefusal(211, 0);
    body->pageButton(index)->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(name));
    QVERIFY(!body->needsQuery(index));
}

QTEST_MAIN(TestDisplayPages)
#include "tst_display_pages.moc"
