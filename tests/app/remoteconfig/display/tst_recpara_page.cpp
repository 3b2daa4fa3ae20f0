// The record parameter page against simulated recorders and a camera through
// the real adapter: each control writes its own bytes of the channel shown
// and no others; the rows each kind of device gets; the rules that write
// further bytes (a hybrid recorder's record stream, pre-recording in the
// device-wide form); Refresh, Default, copies and a device that sends fewer
// records than it has channels.
#include <DisplayPages.h>
#include <RecParaPage.h>

#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

#include <CopyWidget.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kPage = 3;
// Each test adds its own offset, from 1 to 11, to this base, so two tests do not work on the same
// seed. The rows of eachControlWritesItsOwnBytes share the plain value.
constexpr quint32 kSeed = 5190;
constexpr ParamType kType = ParamType::RecordSet;
// Offset into the profile's pokes; recordStreamEntry sets bit 3 (0x08) there to change the second
// record stream entry.
constexpr size_t kExtendedAbility = 417;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(RecParaPage*)>;

// The record stream is the page's own encoding: 0 or 1 (any other non-zero
// value shows the second entry too).
void validStream(ParamType, RecordBinder::Part part, int, QByteArray& record)
{
    // The header passes through unchanged. In a channel record byte 9 keeps its lowest bit, so a
    // seeded 7 becomes 1 and an 8 becomes 0.
    if (part == RecordBinder::Part::Item)
        RecordBytes::write(record, 9, 1, RecordBytes::u8(record, 9) % 2);
}

// The next entry of a choice, as the operator picks it.
int writesOf(devsim::SimDevice& sim)
{
    int n = 0;
    // Writes of other parameter types are passed over, so the result can be smaller than the
    // length of the list but not larger.
    for (const auto& w : sim.params().writes())
        n += w.paramType == 519 ? 1 : 0;
    return n;
}

using pagetest::toBytes;

// Counts the edits the page is told of.
class EditCounter : public QObject
{
public:
    int edits = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        edits += e->type() == DialogEdits::PageEditedEvent ? 1 : 0;
        // Returning false lets the event go on to the page, so counting does not swallow the edit
        // that Save depends on.
        return false;
    }
};

} // namespace

// QtTest stores data columns as QVariant, so addColumn and QFETCH need both function types
// declared as metatypes. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestRecParaPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls this after each test function and each data row, also when a check has failed,
    // so a broken test does not hand its device to the next.
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void cameraRows();
    void packLengthRowHiddenByCapability();
    void recordStreamEntry_data();
    void recordStreamEntry();
    void hybridRecordStreamGoesToEveryChannelOnAChannelChange();
    void deviceWidePreRecordingOnAChannelChange();
    void refreshKeepsTheChannel_data();
    void refreshKeepsTheChannel();
    void nothingConnected();
    void defaultPostsOneEdit();
    void copyToChannels();
    void fewerRecordsThanChannels();
    void failedRefreshKeepsTheRecords();

private:
    // Builds a new simulated device and opens the page on it. fix adjusts the seeded records; an
    // items value of 0 or more sets how many channel records the device has, and -1 leaves the
    // preset's number. Callers check the pointer before they use it.
    RecParaPage* start(const QString& preset, quint32 seed, Configure configure = {},
                       pagetest::PageRoundTrip::Fix fix = validStream, int items = -1);

    // Declared before m_trip because members are destroyed in reverse order: the environment must
    // outlast a round trip that is still alive.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestRecParaPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

void TestRecParaPage::cleanup()
{
    m_trip.reset();
}

RecParaPage* TestRecParaPage::start(const QString& preset, quint32 seed, Configure configure,
                                    pagetest::PageRoundTrip::Fix fix, int items)
{
    // The new object is complete before the assignment releases the old one. cleanup has already
    // emptied m_trip, so two round trips do not overlap.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    // The count has to be set before the page opens, since the page's first read must already get
    // the short list.
    if (items >= 0)
        m_trip->setListCount(kType, items);
    return m_trip->startAndShow<RecParaPage>(kPage, seed, std::move(fix));
}

void TestRecParaPage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    // An empty function, the same value start takes by default, so these rows run on the preset as
    // it is.
    const Configure plain;
    // An edit returns the controls it touched. The test hands that list to onlyChanged as the
    // controls whose bytes may differ from the seed, so a control left out here would make its own
    // change count as an error.
    const Edit recording = [](RecParaPage* p) -> QVector<const QWidget*> {
        pagetest::chooseNext(p->recording);
        return {p->recording};
    };
    const Edit packLength = [](RecParaPage* p) -> QVector<const QWidget*> {
        pagetest::chooseNext(p->packLength);
        return {p->packLength};
    };
    const Edit stream = [](RecParaPage* p) -> QVector<const QWidget*> {
        pagetest::chooseNext(p->stream);
        return {p->stream};
    };
    const Edit preRecord = [](RecParaPage* p) -> QVector<const QWidget*> {
        pagetest::chooseNext(p->preRecord);
        return {p->preRecord};
    };
    QTest::newRow("recorder: recording") << "dvr" << plain << recording;
    QTest::newRow("recorder: pack length, in the header") << "dvr" << plain << packLength;
    QTest::newRow("recorder: pre-recording, device-wide in the header") << "dvr" << plain << preRecord;
    QTest::newRow("recorder of class 1: recording") << "class1" << plain << recording;
    QTest::newRow("recorder of class 6: pack length") << "class6" << plain << packLength;
    // Same preset and same edit as the device-wide row above; profile byte 234 is the one
    // difference, so the two rows together cover both places the control can write to.
    QTest::newRow("variant 2: pre-recording per channel")
        << "dvr" << Configure([](devsim::DeviceConfig& c) { c.profile.pokes[234] = 2; }) << preRecord;
    QTest::newRow("network recorder: pre-recording per channel") << "nvr" << plain << preRecord;
    QTest::newRow("network recorder: record stream") << "nvr" << plain << stream;
    // Channels with state 0 are not listed. Without 1 and 4 the rows hold channels 0, 2, 3, 5 and
    // so on, so row 3 is channel 5. A page that used the row as the record number would change
    // record 3 instead.
    QTest::newRow("network recorder: a row that is not its position")
        << "nvr" << Configure([](devsim::DeviceConfig& c) { c.ipChannels[1].state = 0; c.ipChannels[4].state = 0; })
        << Edit([](RecParaPage* p) -> QVector<const QWidget*> {
               p->channels->setCurrentIndex(3); // the sixth channel
               pagetest::chooseNext(p->recording);
               return {p->recording};
           });
    QTest::newRow("camera: pack length of five") << "ipc" << plain << packLength;
    QTest::newRow("camera: record stream") << "ipc" << plain << stream;
    // Here Save follows the choice with no channel change between them. The spread to the other
    // channels is tested in hybridRecordStreamGoesToEveryChannelOnAChannelChange.
    QTest::newRow("hybrid: record stream, saved at once") << "hybrid" << plain << stream;
    QTest::newRow("hybrid: recording of an IP channel") << "hybrid" << plain
                                                        << Edit([](RecParaPage* p) -> QVector<const QWidget*> {
                                                               p->channels->setCurrentIndex(5);
                                                               pagetest::chooseNext(p->recording);
                                                               return {p->recording};
                                                           });
}

void TestRecParaPage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    RecParaPage* page = start(preset, kSeed, configure);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_trip->save());
    // The result is text, so when the comparison fails the log shows what onlyChanged reported.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestRecParaPage::cameraRows()
{
    // No copy and no pre-recording row, three pack lengths; the hidden
    // choices still show the header and go back as they came.
    RecParaPage* page = start(QStringLiteral("ipc"), kSeed + 1);
    QVERIFY(page);
    // isHidden reads the widget's own state and does not depend on whether its parents are on
    // screen, as isVisible would.
    QVERIFY(page->copyButton->isHidden());
    QVERIFY(page->preRecord->isHidden());
    QVERIFY(page->hiddenMode->isHidden());
    QVERIFY(!page->stream->isHidden());
    QCOMPARE(page->packLength->count(), 3);
    QCOMPARE(page->packLength->itemText(2), QStringLiteral("15t610"));
    const QByteArray header = m_trip->seededBlock(kType);
    // The index must equal the header byte: a hidden choice left on its first entry would show 0
    // where the device sent 1, and Save could then write that 0 back.
    QCOMPARE(page->preRecord->currentIndex(), int(RecordBytes::u8(header, 6)));
    QCOMPARE(page->hiddenMode->currentIndex(), int(RecordBytes::u8(header, 4)));
    pagetest::chooseNext(page->recording);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(page->recording), QString());
}

void TestRecParaPage::packLengthRowHiddenByCapability()
{
    // The bit is or-ed in, so the preset's other capability bits stay: 0x01 would become 0x21.
    RecParaPage* page = start(QStringLiteral("dvr"), kSeed + 2,
                              [](devsim::DeviceConfig& c) { c.profile.capability |= 0x20; });
    QVERIFY(page);
    QVERIFY(page->packLength->isHidden());
    QVERIFY(page->stream->isHidden()); // a class-0 recorder without hybrid nibble
    // The row is hidden but its list is still filled, with four entries against the camera's
    // three, so the header value still has an entry to stand on.
    QCOMPARE(page->packLength->count(), 4);
    pagetest::chooseNext(page->recording);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(page->recording), QString()); // header byte 5 as it came
}

void TestRecParaPage::recordStreamEntry_data()
{
    QTest::addColumn<bool>("extraEntry");
    // The second entry stands for 1 without the ability bit and for 2 with it.
    QTest::addColumn<int>("saved"); // byte 9 after choosing the second entry
    QTest::newRow("without the extended ability bit") << false << 1;
    QTest::newRow("with bit 3 of byte 417") << true << 2;
}

void TestRecParaPage::recordStreamEntry()
{
    // A stored 2 shows the second entry and, left alone, goes back as 2;
    // choosing the second entry stores its value.
    QFETCH(bool, extraEntry);
    QFETCH(int, saved);
    RecParaPage* page = start(
        QStringLiteral("nvr"), kSeed + 3,
        [extraEntry](devsim::DeviceConfig& c) {
            if (extraEntry)
                c.profile.pokes[kExtendedAbility] = 0x08;
        },
        [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
            // validStream has to run first. After the override it would turn the 2 of record 0
            // into 0, since 2 % 2 is 0, and the case under test would be gone.
            validStream(t, part, item, r);
            // Record 0 gets the stored 2. Record 1 gets 0, so that choosing its second entry later
            // is a real change.
            if (part == RecordBinder::Part::Item && item <= 1)
                RecordBytes::write(r, 9, 1, item == 0 ? 2 : 0);
        });
    QVERIFY(page);
    QCOMPARE(page->stream->itemText(1), extraEntry ? QStringLiteral("t2188") : QStringLiteral("t606"));
    QCOMPARE(page->stream->currentIndex(), 1);
    pagetest::chooseNext(page->recording);
    QVERIFY(m_trip->save());
    // Without the ability bit the entry shown stands for 1, yet byte 9 must still be 2: Save may
    // not rewrite a stream that nobody touched.
    QCOMPARE(m_trip->onlyChanged(page->recording), QString());

    page->channels->setCurrentIndex(1);
    QCOMPARE(page->stream->currentIndex(), 0);
    pagetest::choose(page->stream, 1);
    QVERIFY(m_trip->save());
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(int(RecordBytes::u8(toBytes(writes.back().items.at(1)), 9)), saved);
    // Record 0 has by now been through two saves and a channel change, and its 2 must have
    // survived them.
    QCOMPARE(int(RecordBytes::u8(toBytes(writes.back().items.at(0)), 9)), 2);
}

void TestRecParaPage::hybridRecordStreamGoesToEveryChannelOnAChannelChange()
{
    RecParaPage* page = start(QStringLiteral("hybrid"), kSeed + 4);
    QVERIFY(page);
    // Subtracting from 1 turns 0 into 1 and 1 into 0, so the choice really changes whatever the
    // seed holds.
    const int chosen = 1 - page->stream->currentIndex();
    pagetest::choose(page->stream, chosen);
    // Leaving the channel is what spreads the choice, so it must come before Save; channel 6
    // already has to show it on arrival.
    page->channels->setCurrentIndex(6);
    QCOMPARE(page->stream->currentIndex(), chosen);
    pagetest::chooseNext(page->recording);
    QVERIFY(m_trip->save());
    // auto makes a copy, so the records stay valid after the list that writes returned is gone.
    const auto items = m_trip->sim().params().writes().back().items;
    QCOMPARE(int(items.size()), 8);
    for (size_t n = 0; n < items.size(); ++n) {
        QByteArray expected = m_trip->seededItem(kType, int(n));
        expected[9] = char(chosen);
        // Channel 6 is the one whose recording was changed after the move, so its byte 8 differs
        // as well; the other seven records differ from the seed in byte 9 at most.
        if (n == 6)
            expected[8] = char(page->recording->currentIndex());
        QCOMPARE(toBytes(items[n]).toHex(' '), expected.toHex(' '));
    }
}

void TestRecParaPage::deviceWidePreRecordingOnAChannelChange()
{
    // In the device-wide form Save writes pre-recording into the header;
    // the channel left takes it into its byte 10 too, as do a copy's targets.
    RecParaPage* page = start(QStringLiteral("dvr"), kSeed + 5);
    QVERIFY(page);
    const int chosen = 1 - page->preRecord->currentIndex();
    pagetest::choose(page->preRecord, chosen);
    page->channels->setCurrentIndex(2);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // The channel shown is the source of the copy and cannot be picked as a target.
    QVERIFY(!copy->channelBoxes[2]->isEnabled());
    copy->channelBoxes[3]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(int(RecordBytes::u8(toBytes(write.block), 6)), chosen);
    // Channel 0 took the choice when it was left, channel 3 through the copy.
    for (int n : {0, 3})
        QCOMPARE(int(RecordBytes::u8(toBytes(write.items.at(size_t(n))), 10)), chosen);
    // Channel 1 was not touched. Channel 2 is shown while Save runs, yet its byte 10 stays as
    // seeded, because in this form Save puts the choice in the header.
    for (int n : {1, 2})
        QCOMPARE(RecordBytes::u8(toBytes(write.items.at(size_t(n))), 10),
                 RecordBytes::u8(m_trip->seededItem(kType, n), 10));
}

void TestRecParaPage::refreshKeepsTheChannel_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("after"); // the channel shown after Refresh
    QTest::newRow("network recorder keeps its channel") << "nvr" << 4 << 4;
    QTest::newRow("hybrid keeps an IP channel") << "hybrid" << 6 << 6;
    // Row 2 is the one case here in which Refresh does not return to the same channel: the page
    // goes to channel 0.
    QTest::newRow("hybrid falls back from an analog channel") << "hybrid" << 2 << 0;
    QTest::newRow("recorder keeps its channel") << "dvr" << 3 << 3;
}

void TestRecParaPage::refreshKeepsTheChannel()
{
    QFETCH(QString, preset);
    QFETCH(int, row);
    QFETCH(int, after);
    RecParaPage* page = start(preset, kSeed + 6);
    QVERIFY(page);
    page->channels->setCurrentIndex(row);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(page->shownChannel(), after);
    // The list and the page each hold a current channel. Both are checked, and then the recording
    // choice against that channel's record, so a list that moved without its controls would fail.
    QCOMPARE(page->channels->currentData().toInt(), after);
    QCOMPARE(page->recording->currentIndex(), int(RecordBytes::u8(m_trip->seededItem(kType, after), 8)));
}

void TestRecParaPage::nothingConnected()
{
    // A network recorder without a connected camera lists no channel and
    // offers no channel's choice; the device-wide rows stay.
    RecParaPage* page = start(QStringLiteral("nvr"), kSeed + 11, [](devsim::DeviceConfig& c) {
        for (auto& channel : c.ipChannels)
            channel.state = 0;
    });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 0);
    QVERIFY(!page->recording->isEnabled());
    QVERIFY(!page->stream->isEnabled());
    // This preset keeps pre-recording in the channel records, so it is disabled with them; pack
    // length lies in the header and stays usable.
    QVERIFY(!page->preRecord->isEnabled());
    QVERIFY(page->packLength->isEnabled());
    pagetest::chooseNext(page->packLength);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(page->packLength), QString());
}

void TestRecParaPage::defaultPostsOneEdit()
{
    RecParaPage* page = start(QStringLiteral("nvr"), kSeed + 7);
    QVERIFY(page);
    page->channels->setCurrentIndex(2);
    EditCounter counter;
    page->installEventFilter(&counter);
    // Changing the channel is not an edit, so Save must still be disabled; otherwise the check
    // after Default would prove nothing.
    QVERIFY(!m_trip->body()->saveButton()->isEnabled());
    m_trip->body()->defaultButton()->click();
    QVERIFY(m_trip->settled());
    // Edit events are posted, so they are delivered here while the counter is still installed; a
    // second edit would be counted too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    page->removeEventFilter(&counter);
    QCOMPARE(counter.edits, 1);
    QVERIFY(m_trip->body()->saveButton()->isEnabled());
    // The preset's factory records: every channel records its main stream.
    QCOMPARE(page->shownChannel(), 2);
    QCOMPARE(page->recording->currentIndex(), 1);
    QCOMPARE(page->stream->currentIndex(), 0);
    QCOMPARE(page->preRecord->currentIndex(), 0);
}

void TestRecParaPage::copyToChannels()
{
    // The copy takes bytes 8 to 10 of the shown controls, also values not
    // yet stored, to the checked channels; the shown record and the header
    // go only as Save stores them.
    RecParaPage* page = start(QStringLiteral("nvr"), kSeed + 8);
    QVERIFY(page);
    page->channels->setCurrentIndex(1);
    pagetest::chooseNext(page->recording);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[1]->isEnabled());
    copy->channelBoxes[4]->setChecked(true);
    copy->channelBoxes[7]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const auto items = m_trip->sim().params().writes().back().items;
    // The expected source is the seeded record of channel 1 with the unsaved recording choice in
    // byte 8; bytes 9 and 10 are still the seeded ones.
    QByteArray source = m_trip->seededItem(kType, 1);
    source[8] = char(page->recording->currentIndex());
    for (int n = 0; n < 8; ++n) {
        QByteArray expected = m_trip->seededItem(kType, n);
        // Channel 1 is in the list because Save stores its own edit; 4 and 7 get the same three
        // bytes from the copy.
        if (n == 1 || n == 4 || n == 7)
            expected.replace(8, 3, source.mid(8, 3));
        QCOMPARE(toBytes(items.at(size_t(n))).toHex(' '), expected.toHex(' '));
    }
    QCOMPARE(toBytes(m_trip->sim().params().writes().back().block), m_trip->seededBlock(kType));
}

void TestRecParaPage::fewerRecordsThanChannels()
{
    // Two records for four channels: the rows without a record show their
    // controls disabled, a copy passes them by, and the write holds the two.
    RecParaPage* page = start(QStringLiteral("dvr"), kSeed + 9, {}, validStream, 2);
    QVERIFY(page);
    // The list follows the device's channels, not the records received, so rows 2 and 3 exist
    // without a record behind them.
    QCOMPARE(page->channels->count(), 4);
    page->channels->setCurrentIndex(3);
    QVERIFY(!page->recording->isEnabled());
    QVERIFY(page->packLength->isEnabled()); // the header is there
    // Going back to a channel with a record must enable the controls again.
    page->channels->setCurrentIndex(0);
    QVERIFY(page->recording->isEnabled());
    pagetest::chooseNext(page->recording);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // Of the three targets only channel 1 has a record; 2 and 3 must not make the write grow to
    // four.
    for (int n : {1, 2, 3})
        copy->channelBoxes[n]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(int(write.items.size()), 2);
    QCOMPARE(RecordBytes::u8(toBytes(write.items[1]), 8), quint8(page->recording->currentIndex()));
}

void TestRecParaPage::failedRefreshKeepsTheRecords()
{
    // An edit, then a Refresh the device refuses: the page keeps the
    // device's records, and neither Save All nor a later Save writes blanks.
    RecParaPage* page = start(QStringLiteral("nvr"), kSeed + 10);
    QVERIFY(page);
    page->channels->setCurrentIndex(3);
    pagetest::chooseNext(page->recording);
    // Delivers the posted edit first, so that the page already counts as edited when the refused
    // Refresh comes.
    QCoreApplication::sendPostedEvents();
    m_trip->sim().faults().setRefusal(211, 1);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->body()->statusLabel()->text().endsWith(QStringLiteral("t4951")));
    const int before = writesOf(m_trip->sim());
    m_trip->body()->saveAllButton()->click();
    QVERIFY(m_trip->settled());
    const auto writes = m_trip->sim().params().writes();
    // The count of 519 writes is never larger than the list, so starting there cannot skip a new
    // write. If Save All sends none of this type, the loop checks nothing, which is a valid result
    // too.
    for (size_t w = size_t(before); w < writes.size(); ++w) {
        if (writes[w].paramType != 519)
            continue;
        QCOMPARE(int(writes[w].items.size()), 8);
        // Channel 3 is left out because it carries the edit; the other seven must equal the seed
        // byte for byte.
        for (int n : {0, 1, 2, 4, 5, 6, 7})
            QCOMPARE(toBytes(writes[w].items.at(size_t(n))), m_trip->seededItem(kType, n));
    }
    m_trip->sim().faults().setRefusal(211, 0);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(page->shownChannel(), 3);
    QVERIFY(page->isEnabled());
    // Compared with the seed, not with the choice made above: after a Refresh that succeeds, the
    // page shows the device's value and the edit is gone.
    QCOMPARE(page->recording->currentIndex(), int(RecordBytes::u8(m_trip->seededItem(kType, 3), 8)));
}

QTEST_MAIN(TestRecParaPage)
#include "tst_recpara_page.moc"
