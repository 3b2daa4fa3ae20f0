// The stream pages of recorders with IP channels, hybrid recorders and IP
// cameras in the configuration dialog against the simulator, through the
// real adapter: each control writes its own bytes of the shown channel and
// no others; the pages open on the simulator's presets with their own
// records; channels, copies, the mobile stream's enable box, Default and a
// refused query behave as the devices expect.
#include "PageRoundTrip.h"
#include "RemoteConfigTestSupport.h"
#include "ToastCounter.h"

#include <NewNVRMainStreamPage.h>
#include <NewNVRMobileStreamPage.h>
#include <NewNVRSubStreamPage.h>
#include <StreamPages.h>

#include <AnsweringQuestions.h>
#include <CopyWidget.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQDevice.h>
#include <TypedInput.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// These three numbers are the positions at which the dialog's body keeps the stream pages. The
// same number serves PageRoundTrip::show(), pageButton() and page(), so a change in page order has
// to be followed here.
constexpr int kMainIndex = 5;
constexpr int kSubIndex = 8;
constexpr int kMobileIndex = 9;
// The seed is fixed so that every run starts from the same record bytes, and a failing row can be
// repeated.
constexpr quint32 kNvrSeed = 20261215;
// This is an upper limit in milliseconds, not a delay: each wait ends as soon as its condition
// holds.
constexpr int kNvrAnswerMs = 30000;

// These pages are not under test and get a FakePage instead. Adding and removing both walk this
// list, so a name put here is registered and taken out again without further change.
const char* const kNvrFirstPages[] = {"LivePage", "NewNVRLivePage", "IPCamera"};

using R = TQNetNew_SoleStreamset_t;

using Fix = pagetest::PageRoundTrip::Fix;
using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(NvrStreamPage*)>;

// QByteArray copies the bytes here, so the result stays usable after the simulator's log entry is
// gone.
QByteArray bytesOf(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Writes entry k of a record's resolution table: one byte each for the lowest and highest frame
// rate, two bytes each for width and height at offsets 4 and 6, and the four-byte bitrate mask at
// 8. The bytes at offsets 2 and 3 are not touched and keep what the record held.
void setEntry(QByteArray& r, int k, int minFps, int maxFps, int width, int height, quint32 mask)
{
    const int at = R::Entries + R::EntrySize * k;
    RecordBytes::write(r, at, 1, quint32(minFps));
    RecordBytes::write(r, at + 1, 1, quint32(maxFps));
    RecordBytes::write(r, at + 4, 2, quint32(width));
    RecordBytes::write(r, at + 6, 2, quint32(height));
    RecordBytes::write(r, at + 8, 4, mask);
}

// Records whose interpreted fields are valid: three offered resolutions
// (the second of them again at entry 5 on odd channels), the others empty;
// a chosen entry, a frame rate in its range, a listed bitrate (typed on
// channel 2), audio present, every choice within its list.
void validStreams(ParamType type, RecordBinder::Part part, int item, QByteArray& r)
{
    // Parts other than the channel items keep their seeded bytes. Tests that wrap this function
    // have to make the same check before they touch item fields.
    if (part != RecordBinder::Part::Item)
        return;
    // Whatever is not the main stream, the mobile stream included, takes the second set of masks
    // and the sub stream's bitrate list.
    const bool main = type == ParamType::NewMainStream;
    // The two entries get different masks, so a step from one resolution to another also changes
    // the bitrates on offer. The chosen entry's mask is used again below to pick a bitrate that
    // its list holds.
    const quint32 first = main ? 0x003E0000u | (1u << 28) : 0x0003FF00u;
    const quint32 second = main ? 0x003FE000u | (1u << 28) : 0x00007FF0u;
    // The whole table is cleared before the three entries are written, because leftover seeded
    // bytes would pass for further resolutions.
    for (int k = 0; k < R::EntryCount; ++k)
        setEntry(r, k, 0, 0, 0, 0, 0);
    setEntry(r, 0, 1, 25, 1920, 1080, first);
    // On items 1 and 3 the 1280x720 entry stands at 5 and entry 1 stays zero; on items 0 and 2 it
    // stands at 1. The copy test needs this difference to tell a match by resolution from a plain
    // copy of the index.
    setEntry(r, item % 2 ? 5 : 1, 1, 30, 1280, 720, second);
    setEntry(r, 2, 5, 20, 704, 576, main ? 0x0007FF00u : 0x0001FF00u);
    // Even items choose entry 1 (1280x720) and odd items entry 0 (1920x1080). Both are filled on
    // the items that choose them, so the chosen resolution is never an empty entry.
    const int entry = item % 2 ? 0 : 1;
    const quint32 mask = entry == 0 ? first : second;
    const auto b = NvrStreamChoices::bitrates(main ? NvrStreamChoices::Stream::Main : NvrStreamChoices::Stream::Sub, mask);
    // The modulo keeps the pick inside the list whatever the byte holds. It needs a list with at
    // least one value, so a mask that yields none must not be used above.
    const int pick = quint8(r[30]) % b.values.size();
    const bool typed = item == 1;
    r[R::BitrateMode] = char(typed ? 1 : 0);
    r[R::BitrateCode] = char(b.codes[pick]);
    // A typed bitrate is stored one above the listed value: if 2048 is picked, item 1 stores 2049
    // in mode 1, while the other items store 2048 in mode 0 with its matching code.
    RecordBytes::write(r, R::Bitrate, 2, quint32(typed ? b.values[pick] + 1 : b.values[pick]));
    r[R::RateControl] = char(quint8(r[R::RateControl]) % 2);
    r[R::Quality] = char(quint8(r[R::Quality]) % 6);
    r[R::Audio] = char(quint8(r[R::Audio]) % 2);
    // Maps a byte to 1 to 100: 0 becomes 1, and 255 becomes 1 + 55 = 56.
    r[R::Value100] = char(1 + quint8(r[R::Value100]) % 100);
    // The result lies in 1 to 25, which fits the range of either entry that can be chosen (1 to 25
    // and 1 to 30).
    r[R::FrameRate] = char(1 + quint8(r[R::FrameRate]) % 25);
    r[R::Resolution] = char(entry);
    r[R::AudioPresent] = 1;
    // With the switch at 1 the mobile page opens with its controls usable. The enable box test
    // sets it back to 0 for the first channel.
    r[R::StreamSwitch] = 1;
    r[R::AudioCodec] = char(quint8(r[R::AudioCodec]) % 4);
    r[R::VideoCodec] = char(item % 2);
    // Video codec 1, used on odd items, goes with option 1 alone; codec 0 allows 0 to 2. The two
    // bytes have to agree, or the option box would have no entry for the stored value.
    r[R::CodecOption] = char(item % 2 ? 1 : quint8(r[R::CodecOption]) % 3);
    r[R::Amr] = char(quint8(r[R::Amr]) % 2);
}

// A recorder of four IP channels, all connected, of the camera type that
// shows the rate-control and codec rows.
Configure fourCameras(quint32 ability = 0x0DCF)
{
    // The returned function replaces the whole channel list, so a test that wants one channel
    // different must call it first and change that channel afterwards.
    return [ability](devsim::DeviceConfig& c) {
        c.profile.channels = 4;
        c.ipChannels.assign(4, devsim::IpChannelInfo{2, 0, ability});
    };
}

// The next entry of a list.
void next(QComboBox* box)
{
    // Wraps at the end: with four entries, index 3 goes to 0, and a box with no selection (-1)
    // also goes to 0. The list must not be empty, and with a single entry the selection stays
    // where it is, so such a box gives no edit.
    pagetest::choose(box, (box->currentIndex() + 1) % box->count());
}

// Posted events are delivered before waiting() is first read, so that work queued by a click can
// begin and an idle body is not mistaken for a finished one. Returns false when the body is still
// waiting at the time limit.
bool settled(RemoteSetWidget* body)
{
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([body] { return !body->waiting(); }, kNvrAnswerMs);
}

// Delivers what an edit has posted, without waiting on the device. Tests call it before they read
// whether Save is enabled.
void edited()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

// QTest stores the edits in a data table as variants, which needs the type declared to Qt. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestNvrStreamPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // QTest runs this after every test function and every data row, including those that failed,
    // so no row inherits the simulator or dialog of the one before.
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void presetsOpenTheThreePages_data();
    void presetsOpenTheThreePages();
    void cameraShowsCodecRowsWithoutCopy();
    void hybridListsAnalogThenIpChannels();
    void channelWithoutTheStreamIsRefused();
    void copyReachesTargetsAtTheirOwnEntry();
    void mobileEnableBoxAndTypedBitrate();
    void listWithoutEntryKeepsTheDevicesValue();
    void defaultMarksEditedAndRefusedQueryDisables();

private:
    template <class Page>
    Page* start(int index, const QString& preset, const Configure& configure, Fix fix = validStreams);
    NvrStreamPage* open(int index);
    // Valid only between start() and cleanup(), as it reads through m_trip without a check.
    RemoteSetWidget* body() const { return m_trip->body(); }
    QByteArray lastWrite(uint16_t type, int item) const;

    // Lives for the whole run and is declared before m_trip, so that on destruction the round trip
    // goes first.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Holds the simulator, the device and the dialog of the running test; start() creates it and
    // cleanup() drops it.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// Registration has to be done before the first dialog is built, so it belongs here and not in
// start().
void TestNvrStreamPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    for (const char* name : kNvrFirstPages)
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) { return new FakePage(c.body); });
    StreamPages::install();
}

// The registry outlives this object, so the names added in initTestCase() are taken out by hand.
void TestNvrStreamPages::cleanupTestCase()
{
    for (const char* name : kNvrFirstPages)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    m_environment.reset();
}

void TestNvrStreamPages::cleanup()
{
    m_trip.reset();
}

// Builds a new round trip, lets a recorder report its cameras, then opens the page on seeded
// records passed through fix. Null is returned on failure, but also for a negative index, which
// only brings up the dialog and leaves the simulator's own records in place. Callers passing -1
// therefore check m_trip->dialog(), not the result.
template <class Page>
Page* TestNvrStreamPages::start(int index, const QString& preset, const Configure& configure, Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, configure);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The recorder's cameras and what they let it set, before the dialog's
    // ability check asks.
    if (preset == QLatin1String("nvr")) {
        devsim::SimDevice& sim = m_trip->sim();
        // A result of zero or less means the report was not sent, so waiting for its effect would
        // only run into the time limit.
        if (sim.sendReport(611, sim.channelStateReport()) <= 0)
            return nullptr;
        TQDevice* device = m_trip->device();
        // The wait ends at the first channel with a non-zero capability. It does not ask for all
        // of them, because several tests leave channels disconnected.
        if (!QTest::qWaitFor([device] {
                for (int k = 0; k < int(device->ChannelNum); ++k)
                    if (device->channelCapability(k) != 0)
                        return true;
                return false;
            }, kNvrAnswerMs))
            return nullptr;
    }
    if (index < 0)
        return nullptr;
    auto* page = m_trip->show<Page>(index, kNvrSeed, &why, std::move(fix));
    if (!page)
        qWarning() << why;
    return page;
}

// Opens a page the way a user does, through its button, and does no seeding. Null means either
// that the body did not settle in time or that the page at this index is not an NvrStreamPage.
NvrStreamPage* TestNvrStreamPages::open(int index)
{
    body()->pageButton(index)->click();
    if (!settled(body()))
        return nullptr;
    return qobject_cast<NvrStreamPage*>(body()->page(index));
}

// Searches the writes from newest to oldest, and the first one of the type decides. If that write
// lacks the item, the result is empty rather than bytes from an older write; it is also empty when
// nothing of the type was written. Check the size before indexing into it.
QByteArray TestNvrStreamPages::lastWrite(uint16_t type, int item) const
{
    const auto writes = m_trip->sim().params().writes();
    for (auto w = writes.rbegin(); w != writes.rend(); ++w)
        if (w->paramType == type)
            return item >= 0 && item < int(w->items.size()) ? bytesOf(w->items[size_t(item)]) : QByteArray();
    return {};
}

// Each row names a page, a preset and an edit. The edit changes the page and returns the widgets
// whose bytes may differ afterwards; the test fails if bytes outside them have changed.
void TestNvrStreamPages::eachControlWritesItsOwnBytes_data()
{
    using namespace pagetest;
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    // Three widgets are returned because a new resolution brings its own frame rates and bitrates,
    // so their stored values may move as well.
    const Edit resolution = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        next(p->resolution);
        return {p->resolution, p->frameRate, p->bitrate};
    };
    const Edit frameRate = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        next(p->frameRate);
        return {p->frameRate};
    };
    const Edit bitrate = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        next(p->bitrate);
        return {p->bitrate};
    };
    // The first channel is seeded with mode 0, so choosing 1 is a real change.
    const Edit typedMode = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        choose(p->bitrateMode, 1);
        return {p->bitrateMode};
    };
    const Edit typed = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(1); // a typed bitrate
        const NvrStreamChoices::Bitrates& b = p->offeredBitrates();
        // The midpoint lies within the offered range, so the value is accepted: limits of 1000 and
        // 5000 would give 3000.
        type(p->bitrateEdit, QString::number((b.lower + b.upper) / 2));
        return {p->bitrateEdit};
    };
    const Edit audio = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        next(p->audio);
        return {p->audio};
    };
    // Repeats the audio edit on the third channel, which shows that the bytes go to the channel
    // shown and not to the first one.
    const Edit otherAudio = [](NvrStreamPage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(2);
        next(p->audio);
        return {p->audio};
    };
    // Makes an edit for a single combo box from a pointer to its member. The explicit Edit is
    // needed because the table column accepts that type and not a bare lambda.
    auto one = [](auto member) {
        return Edit([member](NvrStreamPage* p) -> QVector<const QWidget*> {
            next(p->*member);
            return {p->*member};
        });
    };
    QTest::newRow("main: resolution, and the lists it rebuilds") << kMainIndex << "nvr" << resolution;
    QTest::newRow("main: frame rate") << kMainIndex << "nvr" << frameRate;
    QTest::newRow("main: bitrate") << kMainIndex << "nvr" << bitrate;
    QTest::newRow("main: bitrate mode") << kMainIndex << "nvr" << typedMode;
    QTest::newRow("main: typed bitrate") << kMainIndex << "nvr" << typed;
    QTest::newRow("main: audio") << kMainIndex << "nvr" << audio;
    QTest::newRow("main: another channel's audio") << kMainIndex << "nvr" << otherAudio;
    QTest::newRow("main: AMR") << kMainIndex << "nvr" << one(&NvrStreamPage::amr);
    QTest::newRow("main: rate control") << kMainIndex << "nvr" << one(&NvrStreamPage::rateControl);
    QTest::newRow("main: quality") << kMainIndex << "nvr" << one(&NvrStreamPage::quality);
    QTest::newRow("main: codec option") << kMainIndex << "nvr" << one(&NvrStreamPage::codecOption);
    QTest::newRow("main: video codec, and the options it offers")
        << kMainIndex << "nvr" << Edit([](NvrStreamPage* p) -> QVector<const QWidget*> {
               // The codec option is listed too, since a change of codec refills its list: three
               // options for codec 0, one for codec 1.
               next(p->videoCodec);
               return {p->videoCodec, p->codecOption};
           });
    QTest::newRow("camera main: the 1-100 value") << kMainIndex << "ipc" << Edit([](NvrStreamPage* p) -> QVector<const QWidget*> {
        pagetest::type(p->value100, QStringLiteral("77"));
        return {p->value100};
    });
    QTest::newRow("camera main: audio codec") << kMainIndex << "ipc" << one(&NvrStreamPage::audioCodec);
    QTest::newRow("sub: resolution") << kSubIndex << "nvr" << resolution;
    QTest::newRow("sub: bitrate") << kSubIndex << "nvr" << bitrate;
    QTest::newRow("sub: typed bitrate") << kSubIndex << "nvr" << typed;
    QTest::newRow("hybrid sub: audio of an IP channel") << kSubIndex << "hybrid"
                                                        << Edit([](NvrStreamPage* p) -> QVector<const QWidget*> {
                                                               // The four analog channels fill rows 0 to 3, so row
                                                               // 5 belongs to an IP channel.
                                                               p->channels->setCurrentIndex(5);
                                                               next(p->audio);
                                                               return {p->audio};
                                                           });
    QTest::newRow("mobile: enable box") << kMobileIndex << "nvr" << Edit([](NvrStreamPage* p) -> QVector<const QWidget*> {
        // The seeded stream switch is 1, so this click unticks the box.
        pagetest::click(p->enableBox);
        return {p->enableBox};
    });
    QTest::newRow("mobile: frame rate") << kMobileIndex << "nvr" << frameRate;
}

void TestNvrStreamPages::eachControlWritesItsOwnBytes()
{
    QFETCH(int, index);
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    // Only the recorder gets the four simulated cameras; the other presets run with an empty
    // function and keep their own configuration.
    const Configure configure = preset == QLatin1String("nvr") ? fourCameras() : Configure();
    auto* page = start<NvrStreamPage>(index, preset, configure);
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    // Guards the edits that follow: the three seeded entries must be offered and the stored
    // bitrate must be selected, or stepping to the next entry would not start from the stored
    // value.
    QVERIFY(page->resolution->count() >= 3);
    QVERIFY(page->bitrate->currentIndex() >= 0);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // onlyChanged() gives an empty string when no other bytes differ, so a failed comparison
    // prints what it found. It needs the save before it.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestNvrStreamPages::presetsOpenTheThreePages_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("nvr") << "nvr";
    QTest::newRow("hybrid") << "hybrid";
    QTest::newRow("ipc") << "ipc";
    QTest::newRow("camera") << "camera";
}

void TestNvrStreamPages::presetsOpenTheThreePages()
{
    // The simulator's own records: each page opens from its button, shows
    // them, takes an edit and writes its type.
    QFETCH(QString, preset);
    start<NvrStreamPage>(-1, preset, {});
    QVERIFY(m_trip->dialog());
    // Pairs each page with the parameter type it writes: 570 for the main, 571 for the sub and 572
    // for the mobile stream.
    const QVector<QPair<int, uint16_t>> pages = {{kMainIndex, 570}, {kSubIndex, 571}, {kMobileIndex, 572}};
    for (const auto& [index, type] : pages) {
        NvrStreamPage* page = open(index);
        QVERIFY2(page, qPrintable(QStringLiteral("page %1").arg(index)));
        QVERIFY(page->isEnabled());
        QVERIFY(page->resolution->count() >= 2);
        QVERIFY(page->frameRate->count() > 0);
        next(page->audio);
        edited();
        QVERIFY(body()->saveButton()->isEnabled());
        body()->saveButton()->click();
        QVERIFY(settled(body()));
        // The write is indexed by the channel shown, not by the row in the channel box; the two
        // differ on the hybrid's mobile page, where analog channels are not listed.
        const QByteArray written = lastWrite(type, page->shownChannel());
        // The size is checked first because a missing write comes back empty, and the next line
        // indexes into it.
        QCOMPARE(written.size(), R::Size);
        QCOMPARE(int(written[R::Audio]), page->audio->currentIndex());
    }
    // The main stream's 3072 of an entry without 4096 (the preset's second
    // channel) is shown as stored.
    if (preset == QLatin1String("nvr")) {
        // The mobile page was opened last, but the main page still exists in the body and can be
        // read without opening it again.
        auto* main = qobject_cast<NvrStreamPage*>(body()->page(kMainIndex));
        main->channels->setCurrentIndex(1);
        QCOMPARE(main->resolution->currentText(), QStringLiteral("1280x720"));
        QCOMPARE(main->bitrate->currentText(), QStringLiteral("3072"));
        QCOMPARE(main->bitrate->itemText(main->bitrate->count() - 1), QStringLiteral("3072"));
    }
}

void TestNvrStreamPages::cameraShowsCodecRowsWithoutCopy()
{
    start<NvrStreamPage>(-1, QStringLiteral("ipc"), {});
    QVERIFY(m_trip->dialog());
    for (int index : {kMainIndex, kSubIndex}) {
        NvrStreamPage* page = open(index);
        QVERIFY(page);
        // isHidden() reports the button's own state. isVisible() would also be false merely
        // because a parent is not shown.
        QVERIFY(page->copyButton->isHidden());
        QVERIFY(page->rowShown(NvrStreamPage::VideoCodecRow));
        QVERIFY(page->rowShown(NvrStreamPage::CodecOptionRow));
        QVERIFY(page->rowShown(NvrStreamPage::Value100Row));
        QVERIFY(page->rowShown(NvrStreamPage::RateControlRow));
        QVERIFY(page->rowShown(NvrStreamPage::AudioRow));
        QVERIFY(!page->rowShown(NvrStreamPage::AudioCodecRow));
        // H.265 offers one option, H.264 three with the first chosen.
        pagetest::choose(page->videoCodec, 1);
        QCOMPARE(page->codecOption->count(), 1);
        QCOMPARE(page->codecOption->itemText(0), QStringLiteral("t1966"));
        // Going from codec 1 back to 0 grows the list from one option to three, and the selection
        // must land on the first.
        pagetest::choose(page->videoCodec, 0);
        QCOMPARE(page->codecOption->count(), 3);
        QCOMPARE(page->codecOption->currentIndex(), 0);
        // The quality list follows rate control.
        pagetest::choose(page->rateControl, 1);
        QVERIFY(page->rowShown(NvrStreamPage::QualityRow));
        pagetest::choose(page->rateControl, 0);
        QVERIFY(!page->rowShown(NvrStreamPage::QualityRow));
        // A Refresh keeps the channel.
        body()->brush();
        // The edits above were not saved, so the refresh also has to cope with a page that has
        // pending changes.
        QVERIFY(settled(body()));
        QCOMPARE(page->channels->currentIndex(), 0);
        QVERIFY(page->isEnabled());
    }
}

void TestNvrStreamPages::hybridListsAnalogThenIpChannels()
{
    // 4 analog channels, IP channels 2 and 4 connected.
    start<NvrStreamPage>(-1, QStringLiteral("hybrid"), [](devsim::DeviceConfig& c) {
        // The list is indexed by device channel with the four analog ones first, so 4 and 6 are
        // the first and third IP channels, and 5 and 7 remain connected.
        c.ipChannels[4].state = 0;
        c.ipChannels[6].state = 0;
    });
    QVERIFY(m_trip->dialog());
    NvrStreamPage* main = open(kMainIndex);
    QVERIFY(main);
    QStringList rows;
    for (int i = 0; i < main->channels->count(); ++i)
        rows << main->channels->itemText(i) + QLatin1Char('=') + main->channels->itemData(i).toString();
    // The item data is the zero-based device channel, while the names of IP channels count from
    // one again. Rows and channels part ways after row 4: row 5 carries channel 7.
    QCOMPARE(rows, (QStringList{"t14871=0", "t14872=1", "t14873=2", "t14874=3", "t527 t14872=5", "t527 t14874=7"}));
    // Refresh from an analog channel returns to the first.
    main->channels->setCurrentIndex(2);
    body()->brush();
    QVERIFY(settled(body()));
    QCOMPARE(main->channels->currentIndex(), 0);
    // From an IP channel it stays.
    main->channels->setCurrentIndex(5);
    body()->brush();
    QVERIFY(settled(body()));
    QCOMPARE(main->channels->currentIndex(), 5);
    // The mobile stream lists the IP channels only.
    NvrStreamPage* mobile = open(kMobileIndex);
    QVERIFY(mobile);
    // Row 0 carries channel 5 here, so code for this page must take the channel from the item data
    // and never from the row.
    QCOMPARE(mobile->channels->count(), 2);
    QCOMPARE(mobile->channels->itemData(0).toInt(), 5);
    QCOMPARE(mobile->shownChannel(), 5);
}

void TestNvrStreamPages::channelWithoutTheStreamIsRefused()
{
    // Channels 1 and 3 connected; the third's camera offers no main stream.
    start<NvrStreamPage>(-1, QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        // Has to come first, since it replaces the whole channel list and would undo the changes
        // below.
        fourCameras()(c);
        c.ipChannels[1].state = 0;
        c.ipChannels[3].state = 0;
        // This is the default 0x0DCF with its lowest bit cleared.
        c.ipChannels[2].ability = 0x0DCE;
    });
    QVERIFY(m_trip->dialog());
    NvrStreamPage* main = open(kMainIndex);
    QVERIFY(main);
    QCOMPARE(main->channels->count(), 2);
    QCOMPARE(main->channels->itemData(0).toInt(), 0);
    QCOMPARE(main->channels->itemData(1).toInt(), 2);
    // Created before the switch so that the message it raises is counted.
    ToastCounter toasts;
    // Row 1 stands for channel 2. The refusal must put both the box and the shown channel back, or
    // edits would go to a channel that is not on display.
    main->channels->setCurrentIndex(1);
    QCOMPARE(main->channels->currentIndex(), 0);
    QCOMPARE(main->shownChannel(), 0);
    QCOMPARE(toasts.texts(), QStringList{"t14873 t1754"});
    // The sub stream is there for it.
    NvrStreamPage* sub = open(kSubIndex);
    QVERIFY(sub);
    // The same row is accepted on this page, so the cleared bit bars the main stream alone.
    sub->channels->setCurrentIndex(1);
    QCOMPARE(sub->shownChannel(), 2);
}

void TestNvrStreamPages::copyReachesTargetsAtTheirOwnEntry()
{
    // Channel 1 shows 1280x720, which odd channels hold at entry 5; channel
    // 4 is not connected; the third channel has no audio.
    auto* page = start<NvrStreamPage>(kMainIndex, QStringLiteral("nvr"),
                                      [](devsim::DeviceConfig& c) {
                                          fourCameras()(c);
                                          c.ipChannels[3].state = 0;
                                      },
                                      [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
                                          // The shared rules run first, as they set audio present
                                          // on every item and would overwrite the exception made
                                          // for the third.
                                          validStreams(t, part, item, r);
                                          if (part == RecordBinder::Part::Item && item == 2)
                                              r[R::AudioPresent] = 0;
                                      });
    QVERIFY(page);
    QCOMPARE(page->resolution->currentText(), QStringLiteral("1280x720"));
    // Steps the source to a new bitrate before copying, so the targets must receive the edited
    // value and not the one first loaded.
    next(page->bitrate);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // Box 0 is the source itself and box 3 a disconnected camera; neither may be a target.
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    QVERIFY(!copy->channelBoxes[0]->isCheckable());
    QVERIFY(copy->channelBoxes[1]->isEnabled());
    QVERIFY(!copy->channelBoxes[3]->isEnabled());
    copy->channelBoxes[1]->setChecked(true);
    copy->channelBoxes[2]->setChecked(true);
    copy->okButton->click();
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = lastWrite(570, 0);
    const QByteArray second = lastWrite(570, 1);
    const QByteArray third = lastWrite(570, 2);
    // The source chose entry 1. Copied as a bare number, it would point the second channel at an
    // empty entry, so each target looks up 1280x720 in its own table and finds it at 5 and at 1.
    QCOMPARE(int(second[R::Resolution]), 5);
    QCOMPARE(int(third[R::Resolution]), 1);
    for (const QByteArray& t : {second, third})
        for (int at : {R::BitrateMode, R::BitrateCode, R::Bitrate, R::Bitrate + 1, R::FrameRate, R::Quality, R::Amr})
            QCOMPARE(t[at], source[at]);
    QCOMPARE(second[R::Audio], source[R::Audio]);
    // Without audio on the target, its audio byte stays as seeded.
    QCOMPARE(third[R::Audio], m_trip->seededItem(ParamType::NewMainStream, 2)[R::Audio]);
    // The write carries all four channels, so the one that was not chosen must go back byte for
    // byte.
    QCOMPARE(lastWrite(570, 3), m_trip->seededItem(ParamType::NewMainStream, 3));
    // Beyond the copied fields the targets are as they were.
    QCOMPARE(second.mid(R::Entries, 96), m_trip->seededItem(ParamType::NewMainStream, 1).mid(R::Entries, 96));
    // Quality is copied but rate control is not.
    QCOMPARE(second[R::RateControl], m_trip->seededItem(ParamType::NewMainStream, 1)[R::RateControl]);
}

void TestNvrStreamPages::mobileEnableBoxAndTypedBitrate()
{
    auto* page = start<NvrStreamPage>(kMobileIndex, QStringLiteral("nvr"), fourCameras(),
                                      [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
                                          validStreams(t, part, item, r);
                                          if (part == RecordBinder::Part::Item && item == 0)
                                              r[R::StreamSwitch] = 0;
                                      });
    QVERIFY(page);
    QVERIFY(page->enableBox);
    // With the switch at 0 the box is unticked, and channel and resolution are locked, while rate
    // control stays usable.
    QVERIFY(!page->enableBox->isChecked());
    QVERIFY(!page->channels->isEnabled());
    QVERIFY(!page->resolution->isEnabled());
    QVERIFY(page->rateControl->isEnabled());
    pagetest::click(page->enableBox);
    QVERIFY(page->channels->isEnabled());
    // Channel 2 has a typed bitrate: a number above the range beside it is
    // refused, never clamped, and keeps the channel shown.
    page->channels->setCurrentIndex(1);
    QVERIFY(page->typedCell());
    const int lower = page->offeredBitrates().lower;
    const int upper = page->offeredBitrates().upper;
    // Read from the seeded record and compared with the upper limit further down, to make sure
    // that the save really changed the value.
    const int stored = RecordBytes::u16(m_trip->seededItem(ParamType::NewMobileStream, 1), R::Bitrate);
    pagetest::type(page->bitrateEdit, QStringLiteral("16000"));
    {
        // Must exist before the channel change, so that the message is answered; the block ends
        // its life before the test goes on.
        AnsweredPages answered(m_trip->body());
        page->channels->setCurrentIndex(2);
        // The message may come only once the event loop runs, so the comparison is retried.
        QTRY_COMPARE(answered.answers.texts(),
                     QStringList{QStringLiteral("tell ") + TypedInput::outOfRange(QStringLiteral("t258"), lower, upper)});
    }
    QCOMPARE(page->shownChannel(), 1);
    QCOMPARE(page->bitrateEdit->text(), QStringLiteral("16000"));
    // The upper limit itself is allowed, so this value saves where 16000 was refused.
    pagetest::type(page->bitrateEdit, QString::number(upper));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(page->bitrateEdit->text(), QString::number(upper));
    QCOMPARE(int(RecordBytes::u16(lastWrite(572, 1), R::Bitrate)), upper);
    QVERIFY(stored != upper);
    // One save carries both channels: the box ticked on the first and the bitrate typed on the
    // second.
    QCOMPARE(int(lastWrite(572, 0)[R::StreamSwitch]), 1);
    // Copying never changes the targets' enable byte.
    page->channels->setCurrentIndex(0);
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {1}));
    // Nothing is saved after this copy, so the check reads the page's own records instead of the
    // write log.
    QCOMPARE(page->recordSets().front().item(1)->at(R::StreamSwitch), m_trip->seededItem(ParamType::NewMobileStream, 1)[R::StreamSwitch]);
}

void TestNvrStreamPages::listWithoutEntryKeepsTheDevicesValue()
{
    // Values no list offers (audio 0xFF, rate control 7, a frame rate out
    // of range) show no entry and go back unchanged. An emptied 1-100 edit
    // is no value: Save refuses it, naming it, and writes nothing.
    auto* page = start<NvrStreamPage>(kMainIndex, QStringLiteral("ipc"), {},
                                      [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
                                          validStreams(t, part, item, r);
                                          if (part != RecordBinder::Part::Item)
                                              return;
                                          // The values are set after validStreams(), which would
                                          // otherwise force them back into their lists.
                                          r[R::Audio] = char(0xFF);
                                          r[R::RateControl] = 7;
                                          r[R::FrameRate] = 99;
                                      });
    QVERIFY(page);
    QCOMPARE(page->audio->currentIndex(), -1);
    QCOMPARE(page->rateControl->currentIndex(), -1);
    // For the frame rate the box stands on its first row although the record holds 99. The final
    // check, which lets only the quality bytes differ, shows that 99 is still what gets written.
    QCOMPARE(page->frameRate->currentIndex(), 0);
    const QString value = page->value100->text();
    // The number of writes is compared after the refused save; if it is unchanged, nothing reached
    // the device.
    const size_t before = m_trip->sim().params().writes().size();
    pagetest::type(page->value100, QString());
    QVERIFY(m_trip->saveOffered());
    m_trip->body()->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(m_trip->sim().params().writes().size(), before);
    QVERIFY2(page->notice().startsWith(QStringLiteral("t4850")), qPrintable(page->notice()));
    // Putting the old text back leaves this field equal to its record, so only the quality step
    // counts as a change.
    pagetest::type(page->value100, value);
    next(page->quality);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->quality), QString());
}

void TestNvrStreamPages::defaultMarksEditedAndRefusedQueryDisables()
{
    start<NvrStreamPage>(-1, QStringLiteral("nvr"), fourCameras());
    QVERIFY(m_trip->dialog());
    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    // The refusal must be in place before the page opens, because opening is what sends the query.
    m_trip->sim().params().script(571, {refusal});
    NvrStreamPage* sub = open(kSubIndex);
    QVERIFY(sub);
    QVERIFY(!sub->isEnabled());
    // Save writes nothing without records of the device.
    QVERIFY(!body()->saveButton()->isEnabled());

    NvrStreamPage* main = open(kMainIndex);
    QVERIFY(main && main->isEnabled());
    // A page just opened has no edits, so Save is still off. This makes the later check
    // meaningful, as only Default can have turned it on.
    QVERIFY(!body()->saveButton()->isEnabled());
    // Default loads the factory records into the page and marks them as edited; they are not
    // stored until Save is pressed.
    body()->defaultParameter();
    QVERIFY(settled(body()));
    edited();
    QVERIFY(body()->saveButton()->isEnabled());
    // The factory records: the first entry at its highest frame rate.
    QCOMPARE(main->resolution->currentText(), QStringLiteral("1920x1080"));
    QCOMPARE(main->frameRate->currentText(), QStringLiteral("25"));
    // Confirms that the simulator was asked for the main stream's defaults and that the page did
    // not make them up itself.
    const auto logged = m_trip->sim().log().find(devsim::RequestLog::ofType(217, 570));
    QVERIFY(!logged.empty());
}

// The macro creates the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestNvrStreamPages)
#include "tst_nvr_stream_pages.moc"
