// The PTZ serial page: its rules as tables (the protocols offered, the
// channels listed, duplicate addresses, the signal-type bits); the byte round
// trip of each control on the channel shown; and the page in the dialog
// against simulated devices: a refused duplicate, channel switches that keep
// their edits, copies that keep address and signal type, a network
// recorder's channels without PTZ, a byte no entry shows, Default then Save.
#include <DevicePages.h>
#include <PIZPage.h>
#include <PizRules.h>
#include <PageRoundTrip.h>

#include <AnsweringQuestions.h>
#include <CopyWidget.h>
#include <RemoteSetWidget.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The number by which the dialog knows the page. The tests add 1 to 8 to the seed so that each
// works on bytes of its own.
constexpr int kPtzPage = 18;
constexpr quint32 kSeed = 5100;
constexpr ParamType kType = ParamType::Ptz;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(PIZPage*)>;

// Copies the bytes with their length given, so zeros inside a record do not end it and the result
// does not depend on the lifetime of the source.
QByteArray toBytes(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Addresses within the list and apart, so that no pattern makes a duplicate.
void validPtz(ParamType type, RecordBinder::Part part, int item, QByteArray& r)
{
    // Only the records of the single channels are adjusted; other types and other parts of the
    // block stay as seeded.
    if (type != kType || part != RecordBinder::Part::Item)
        return;
    // Channel n gets address n, written over all four bytes. Random addresses could coincide, and
    // Save would then be refused for a reason the test does not look at.
    RecordBytes::write(r, PizRules::Address, 4, quint32(item + 1));
    // The signal type sits in bits 6 and 7. Clearing bit 7 leaves the type 0 or 1, the values the
    // list has: 0xC5 becomes 0x45, type 1. The low six bits keep their random content, so a page
    // that drops them is noticed.
    RecordBytes::write(r, PizRules::SignalType, 1, RecordBytes::u8(r, PizRules::SignalType) & 0x7F);
}

// Moves to the following entry and from the last back to the first. From no selection, -1, it goes
// to entry 0. The list must not be empty, since the count is the divisor, and needs two entries
// for a real change.
void next(QComboBox* box)
{
    pagetest::choose(box, (box->currentIndex() + 1) % box->count());
}

QVector<const QWidget*> nextOf(QComboBox* box)
{
    next(box);
    return {box};
}

// Counts only the writes of the PTZ record, type 510, so that other parameters the dialog may
// store do not disturb a comparison before and after.
int ptzWrites(devsim::SimDevice& sim)
{
    int n = 0;
    for (const auto& w : sim.params().writes())
        n += w.paramType == 510 ? 1 : 0;
    return n;
}

RemoteDeviceFacts factsOf(int classNibble, bool coaxial, bool two)
{
    RemoteDeviceFacts f;
    f.classNibble = classNibble;
    f.coaxialPtz = coaxial;
    f.twoCoaxialProtocols = two;
    return f;
}

// Starts from the empty record and sets only the two fields the duplicate rule is tested with. The
// address is a full u32, which lets rows use values above 255.
QByteArray ptzRecord(int switchOn, quint32 address)
{
    QByteArray r = ParamRecords::emptyRecord(PizRules::RecordSize);
    RecordBytes::write(r, PizRules::Switch, 1, quint32(switchOn));
    RecordBytes::write(r, PizRules::Address, 4, address);
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestPtzPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void protocolsOffered_data();
    void protocolsOffered();
    void channelsListed_data();
    void channelsListed();
    void duplicateAddresses_data();
    void duplicateAddresses();
    void signalTypeBits();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void duplicateIsRefusedAndReadAgain();
    void channelSwitchesKeepTheirEdits();
    void copyKeepsAddressAndSignalType();
    void signalTypeDisablesTheSerialControls();
    void channelWithoutPtzIsRefused();
    void noPtzChannelShowsNothing();
    void protocolNoEntryShowsGoesBackAsReceived();
    void defaultThenSaveWritesTheFactoryRecords();
    void refusedQueryDisablesThePage();

private:
    // Opens the page on records seeded by the given number and made valid by validPtz(). It
    // returns null after a warning when the device or the page fails, so callers check the pointer
    // first.
    PIZPage* start(const QString& preset, quint32 seed, Configure configure = {});

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestPtzPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

void TestPtzPage::cleanup()
{
    // Closes the dialog after each function and each row; the next start() then begins with a
    // device of its own.
    m_trip.reset();
}

PIZPage* TestPtzPage::start(const QString& preset, quint32 seed, Configure configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // validPtz goes along as the hook for every record, which is what keeps the seeded addresses
    // apart.
    auto* page = m_trip->show<PIZPage>(kPtzPage, seed, &why, validPtz);
    if (!page)
        qWarning() << why;
    return page;
}

// ---- rules -------------------------------------------------------------------

void TestPtzPage::protocolsOffered_data()
{
    QTest::addColumn<int>("classNibble");
    QTest::addColumn<bool>("coaxial");
    QTest::addColumn<bool>("two");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QVector<int>>("codes");
    QTest::newRow("no coaxial ability") << 0 << false << false << "P0,P1" << QVector<int>{0, 1};
    QTest::newRow("coaxial") << 0 << true << false << "P0,P1,COAX" << QVector<int>{0, 1, 3};
    // A second coaxial protocol renames the first and adds code 4; the codes already there stay.
    // Code 2 is never offered, so entry number and code differ from the third entry on.
    QTest::newRow("two coaxial protocols") << 3 << true << true << "P0,P1,COAX1,COAX2" << QVector<int>{0, 1, 3, 4};
    // The bit for two protocols means nothing without the coaxial ability itself.
    QTest::newRow("two-protocol bit alone") << 0 << false << true << "P0,P1" << QVector<int>{0, 1};
    // Class 4 overrides both bits, which are set here on purpose.
    QTest::newRow("a camera has no coaxial line") << 4 << true << true << "P0,P1" << QVector<int>{0, 1};
}

void TestPtzPage::protocolsOffered()
{
    QFETCH(int, classNibble);
    QFETCH(bool, coaxial);
    QFETCH(bool, two);
    QFETCH(QString, names);
    QFETCH(QVector<int>, codes);
    const auto items = PizRules::protocols(factsOf(classNibble, coaxial, two), QStringLiteral("P0"), QStringLiteral("P1"));
    QStringList gotNames;
    QVector<int> gotCodes;
    for (const auto& p : items) {
        gotNames << p.name;
        gotCodes << p.code;
    }
    QCOMPARE(gotNames.join(QLatin1Char(',')), names);
    QCOMPARE(gotCodes, codes);
}

void TestPtzPage::channelsListed_data()
{
    // states: one letter per channel, c connected with PTZ, n connected
    // without, - not connected; rows: text@channel, * after a channel
    // outside the set.
    QTest::addColumn<int>("classNibble");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("analog");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("rows");
    // For a plain recorder the states do not count: they are empty and all four channels are
    // listed.
    QTest::newRow("recorder") << 0 << 0 << 4 << 4 << "" << "C1@0 C2@1 C3@2 C4@3";
    // Channels 0 to 3 are analog. Of the IP channels 4 to 7 only 5 and 7 are connected; their
    // names count from the first IP channel, so channel 5 is IP C2 and channel 7 is IP C4. Channel
    // 7 lacks PTZ but stays in the set, unlike on a network recorder.
    QTest::newRow("hybrid: analog, then connected IP channels by their IP number")
        << 0 << 1 << 8 << 4 << "cccc-c-n" << "C1@0 C2@1 C3@2 C4@3 IP C2@5 IP C4@7";
    QTest::newRow("hybrid without an IP-channel list") << 0 << 1 << 8 << 4 << "" << "C1@0 C2@1 C3@2 C4@3";
    // Channel 2 is not connected and is missing from the list, and the ones behind it keep their
    // own numbers. Channel 1 is connected without PTZ: listed, but marked as outside the set.
    QTest::newRow("network recorder: connected ones, PTZ in the set")
        << 3 << 0 << 5 << 0 << "cn-cc" << "C1@0 C2@1* C4@3 C5@4";
    QTest::newRow("network recorder without PTZ channels") << 3 << 0 << 3 << 0 << "nn-" << "C1@0* C2@1*";
    // Only the last of 36 channels is connected. Its index 35 lies beyond a 32-bit mask, so a rule
    // that kept the channels in such a mask would lose it.
    QTest::newRow("network recorder of 36 channels: the last one")
        << 3 << 0 << 36 << 0 << QString(35, QLatin1Char('-')) + QLatin1Char('c') << "C36@35";
}

void TestPtzPage::channelsListed()
{
    QFETCH(int, classNibble);
    QFETCH(int, hybrid);
    QFETCH(int, channels);
    QFETCH(int, analog);
    QFETCH(QString, states);
    QFETCH(QString, rows);
    RemoteDeviceFacts f;
    f.classNibble = classNibble;
    f.hybrid = hybrid;
    ChannelRows::Input in;
    in.channels = channels;
    in.analog = analog;
    in.hybrid = hybrid;
    in.channelWord = QStringLiteral("C");
    // Every letter becomes a state and an ability: "c" gives state 2 with the PTZ ability, "n"
    // state 2 with 0x0F, which counts as having none, and "-" state 0.
    for (QChar s : states)
        in.states.append({s == QLatin1Char('-') ? 0 : 2, s == QLatin1Char('c') ? PizRules::PtzAbility : 0x0F});
    QStringList got;
    // Writes each row as one short word, so a whole list is compared as a single text and a
    // failure shows all of it.
    for (const ChannelRow& r : PizRules::rows(f, in))
        got << r.text + QLatin1Char('@') + QString::number(r.channel) + (r.inSet ? QString() : QStringLiteral("*"));
    QCOMPARE(got.join(QLatin1Char(' ')), rows);
}

void TestPtzPage::duplicateAddresses_data()
{
    QTest::addColumn<QVector<QByteArray>>("records");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("two switched on at 5") << QVector<QByteArray>{ptzRecord(1, 5), ptzRecord(1, 5)} << true;
    QTest::newRow("one of them off") << QVector<QByteArray>{ptzRecord(1, 5), ptzRecord(0, 5)} << false;
    QTest::newRow("apart") << QVector<QByteArray>{ptzRecord(1, 5), ptzRecord(1, 6), ptzRecord(1, 255)} << false;
    // Address 0 is not in the page's list but still counts as an address, so two channels on it
    // collide.
    QTest::newRow("address 0 twice, outside the list") << QVector<QByteArray>{ptzRecord(1, 0), ptzRecord(1, 0)} << true;
    // 300 is 0x12C and its low byte 0x2C is 44. Comparing one byte only would report a duplicate
    // that does not exist.
    QTest::newRow("address 300 beside 44: values, not their low byte")
        << QVector<QByteArray>{ptzRecord(1, 300), ptzRecord(1, 44)} << false;
    // Only the value 1 counts as switched on, so a channel with 2 cannot be half of a duplicate.
    QTest::newRow("a switch byte of 2 is not on") << QVector<QByteArray>{ptzRecord(2, 7), ptzRecord(1, 7)} << false;
    QTest::newRow("no records") << QVector<QByteArray>{} << false;
}

void TestPtzPage::duplicateAddresses()
{
    QFETCH(QVector<QByteArray>, records);
    QFETCH(bool, duplicate);
    QCOMPARE(PizRules::duplicateAddress(records), duplicate);
}

void TestPtzPage::signalTypeBits()
{
    // 0x45 is 0100 0101 in binary, so bits 6 and 7 hold 1. 0x3F has all six low bits set and
    // neither of the two, hence type 0.
    QCOMPARE(PizRules::signalType(0x45), 1);
    QCOMPARE(PizRules::signalType(0x3F), 0);
    QCOMPARE(int(PizRules::withSignalType(0x45, 0)), 0x05);
    QCOMPARE(int(PizRules::withSignalType(0x05, 1)), 0x45);
    // 0xC5 has both type bits set. Storing 1 must clear bit 7 as well as set bit 6; setting bits
    // alone would leave 0xC5.
    QCOMPARE(int(PizRules::withSignalType(0xC5, 1)), 0x45);
}

// ---- the page against the simulator ------------------------------------------------

void TestPtzPage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    // Builds an edit from a row and a pointer to one of the page's lists. The channel is chosen
    // first and is not reported as changed, as choosing it must not alter any byte.
    auto onChannel = [](int row, ComboBox* PIZPage::*field) {
        return Edit([row, field](PIZPage* p) {
            p->channels->setCurrentIndex(row);
            return nextOf(p->*field);
        });
    };
    QTest::newRow("recorder: baud rate of channel 2") << "dvr" << onChannel(1, &PIZPage::baudRate);
    QTest::newRow("recorder: protocol") << "dvr" << onChannel(0, &PIZPage::protocol);
    QTest::newRow("recorder: data bits") << "dvr" << onChannel(2, &PIZPage::dataBits);
    QTest::newRow("recorder: stop bits") << "dvr" << onChannel(3, &PIZPage::stopBits);
    QTest::newRow("recorder: parity") << "dvr" << onChannel(0, &PIZPage::parity);
    QTest::newRow("recorder: switch") << "dvr" << onChannel(1, &PIZPage::switchOn);
    // The address has its own edit because it is a four-byte field: a page that stored one byte
    // only would leave the others as they were.
    QTest::newRow("recorder: address, a u32") << "dvr" << Edit([](PIZPage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(2);
        pagetest::choose(p->address, 200);
        return {p->address};
    });
    // This field shares its byte with six other bits, so the comparison has to go by bits and not
    // by whole bytes.
    QTest::newRow("network recorder: signal type, bits 6 and 7 only")
        << "nvr" << onChannel(4, &PIZPage::signalType);
    QTest::newRow("network recorder: parity of channel 8") << "nvr" << onChannel(7, &PIZPage::parity);
    QTest::newRow("hybrid: switch") << "hybrid" << onChannel(3, &PIZPage::switchOn);
    QTest::newRow("camera: baud rate") << "camera" << onChannel(0, &PIZPage::baudRate);
}

void TestPtzPage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    PIZPage* page = start(preset, kSeed);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(changed), QString());
    // The whole list goes out, every record in its place.
    const auto w = m_trip->sim().params().writes().back();
    // One channel was edited, but the block written holds a record for each. A shorter list would
    // move the records of later channels.
    QCOMPARE(int(w.items.size()), page->channelCount);
}

void TestPtzPage::duplicateIsRefusedAndReadAgain()
{
    // Channels 1 and 3 switched on at one address: a box says so, nothing is
    // written, and the device's records replace the edit.
    PIZPage* page = start(QStringLiteral("dvr"), kSeed + 1);
    QVERIFY(page);
    page->channels->setCurrentIndex(2);
    // The third channel's values are read before any edit. The address becomes the one both
    // channels share, and the switch is what must come back after the refusal.
    const int address3 = page->address->currentIndex();
    const int switch3 = page->switchOn->currentIndex();
    page->channels->setCurrentIndex(0);
    pagetest::choose(page->switchOn, 1);
    pagetest::choose(page->address, address3);
    page->channels->setCurrentIndex(2);
    pagetest::choose(page->switchOn, 1);
    // Prepared before the click so that the box Save brings up is replied to and recorded instead
    // of holding up the test.
    AnsweredPages answered(m_trip->body());
    const int before = ptzWrites(m_trip->sim());
    QTRY_VERIFY(m_trip->body()->saveButton()->isEnabled());
    m_trip->body()->saveButton()->click();
    QTRY_COMPARE(answered.answers.asked(), QStringList{QStringLiteral("tell t397 | t1631")});
    // The refusal is followed by a new query; only when that has settled do the controls show the
    // device's records again.
    QVERIFY(m_trip->settled());
    QCOMPARE(ptzWrites(m_trip->sim()), before);
    // Reading again keeps the channel that was shown and does not jump back to the first.
    QCOMPARE(page->shownChannel(), 2);
    QCOMPARE(page->switchOn->currentIndex(), switch3);
    page->channels->setCurrentIndex(0);
    // The first channel was edited too and is not the one shown, so it is checked separately: its
    // switch must equal the seeded byte.
    QCOMPARE(page->switchOn->currentIndex(), int(RecordBytes::u8(m_trip->seededItem(kType, 0), PizRules::Switch)));
}

void TestPtzPage::channelSwitchesKeepTheirEdits()
{
    // Channel 1 -> 2 -> 1 on a network recorder: the edits of channel 1,
    // its signal type too, are shown again and saved with channel 2's.
    PIZPage* page = start(QStringLiteral("nvr"), kSeed + 2);
    QVERIFY(page);
    QVERIFY(page->signalType->isVisibleTo(page));
    next(page->baudRate);
    next(page->signalType);
    // Noted before the switch, since the same lists show channel 2 in between.
    const int baud = page->baudRate->currentIndex();
    const int signal = page->signalType->currentIndex();
    page->channels->setCurrentIndex(1);
    next(page->parity);
    // Going back fills the controls from the page's own copy of the record. If the edits were not
    // stored on leaving the channel, the seeded values would appear here.
    page->channels->setCurrentIndex(0);
    QCOMPARE(page->baudRate->currentIndex(), baud);
    QCOMPARE(page->signalType->currentIndex(), signal);
    QVERIFY(m_trip->save());
    const auto items = m_trip->sim().params().writes().back().items;
    QCOMPARE(int(RecordBytes::u8(toBytes(items.at(0)), PizRules::BaudRate)), baud);
    QCOMPARE(PizRules::signalType(RecordBytes::u8(toBytes(items.at(0)), PizRules::SignalType)), signal);
    // Compared with its seeded value because next() only promises a different entry, not a
    // particular one.
    QVERIFY(RecordBytes::u8(toBytes(items.at(1)), PizRules::Parity)
            != RecordBytes::u8(m_trip->seededItem(kType, 1), PizRules::Parity));
}

void TestPtzPage::copyKeepsAddressAndSignalType()
{
    PIZPage* page = start(QStringLiteral("nvr"), kSeed + 3);
    QVERIFY(page);
    page->channels->setCurrentIndex(1);
    next(page->protocol);
    next(page->signalType);
    // Type 1 disables the serial controls, so the type is set to 0 before the stop bits are
    // edited.
    pagetest::choose(page->signalType, 0);
    next(page->stopBits);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // The source channel cannot be its own target; the loop below leaves it out for the same
    // reason.
    QVERIFY(!copy->channelBoxes[1]->isEnabled());
    for (int c = 0; c < page->channelCount; ++c)
        if (c != 1)
            copy->channelBoxes[c]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const auto items = m_trip->sim().params().writes().back().items;
    const QByteArray shown = toBytes(items.at(1));
    for (int c = 0; c < page->channelCount; ++c) {
        if (c == 1)
            continue;
        const QByteArray seeded = m_trip->seededItem(kType, c);
        // The expected record is the target's own with the bytes from Protocol to Switch taken
        // from the source. Address and signal type lie outside that run and therefore stay the
        // target's; a field moved into it would change what this loop expects.
        QByteArray expected = seeded;
        for (int at = PizRules::Protocol; at <= PizRules::Switch; ++at)
            expected[at] = shown[at];
        QCOMPARE(toBytes(items.at(size_t(c))).toHex(' '), expected.toHex(' '));
    }
}

void TestPtzPage::signalTypeDisablesTheSerialControls()
{
    PIZPage* page = start(QStringLiteral("nvr"), kSeed + 4);
    QVERIFY(page);
    // Type 1 disables all seven serial controls, and returning to 0 must enable them again without
    // the channel being changed.
    pagetest::choose(page->signalType, 1);
    for (QWidget* w : QVector<QWidget*>{page->protocol, page->baudRate, page->dataBits, page->stopBits, page->parity,
                                        page->switchOn, page->address})
        QVERIFY(!w->isEnabled());
    pagetest::choose(page->signalType, 0);
    QVERIFY(page->address->isEnabled());
    QVERIFY(page->protocol->isEnabled());
}

void TestPtzPage::channelWithoutPtzIsRefused()
{
    // The third camera takes no PTZ commands: listed, not chosen; the list
    // stays on the channel shown.
    PIZPage* page = start(QStringLiteral("nvr"), kSeed + 5,
                          [](devsim::DeviceConfig& c) { c.ipChannels[2].ability = 0x0003; });
    QVERIFY(page);
    // Moves to a channel that can be chosen, so that the refusal has something other than the
    // first entry to return to.
    page->channels->setCurrentIndex(1);
    QCOMPARE(page->channels->itemText(2), QStringLiteral("t14873"));
    page->channels->setCurrentIndex(2);
    QCOMPARE(page->channels->currentIndex(), 1);
    QCOMPARE(page->shownChannel(), 1);
}

void TestPtzPage::noPtzChannelShowsNothing()
{
    // No camera with PTZ: nothing is shown or stored, the controls are
    // disabled and Save writes the records as they came.
    PIZPage* page = start(QStringLiteral("nvr"), kSeed + 6, [](devsim::DeviceConfig& c) {
        for (auto& channel : c.ipChannels)
            channel.ability = 0x000F;
        // The fourth camera is not connected and drops out of the list, which leaves 7 of the 8
        // channels. The others are listed, but none can be chosen.
        c.ipChannels[3].state = 0;
    });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 7);
    QCOMPARE(page->channels->currentIndex(), -1);
    QCOMPARE(page->shownChannel(), -1);
    for (QWidget* w : QVector<QWidget*>{page->protocol, page->baudRate, page->address, page->signalType,
                                        page->copyButton})
        QVERIFY(!w->isEnabled());
    page->channels->setCurrentIndex(0);
    QCOMPARE(page->channels->currentIndex(), -1);
    // The button is disabled, and clicking a disabled button does nothing, so no copy dialog comes
    // into being.
    page->copyButton->click();
    QVERIFY(!page->copyDialog().widget());
    // Nothing was edited, so Save is enabled by hand. The write that follows must equal what was
    // received, even though no channel was ever shown.
    m_trip->body()->saveButton()->setEnabled(true);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->unchanged(), QString());
}

void TestPtzPage::protocolNoEntryShowsGoesBackAsReceived()
{
    // Code 2 (and 9) are in no entry: the list shows none, and the byte goes
    // back as it came unless an entry is picked.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    // This test needs a hook of its own and so repeats what start() does. validPtz() still runs
    // first, and only the protocol of the first two channels is replaced, by 2 and by 9.
    auto* page = m_trip->show<PIZPage>(kPtzPage, kSeed + 7, &why, [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        validPtz(t, part, item, r);
        if (part == RecordBinder::Part::Item && item <= 1)
            RecordBytes::write(r, PizRules::Protocol, 1, item == 0 ? 2 : 9);
    });
    QVERIFY2(page, qPrintable(why));
    QCOMPARE(page->protocol->currentIndex(), -1);
    // Another control of the first channel is edited, so its record is stored anew. The protocol
    // byte must stay 2 although the list shows no entry.
    next(page->baudRate);
    page->channels->setCurrentIndex(1);
    QCOMPARE(page->protocol->currentIndex(), -1);
    // The counterpart: once an entry is picked on the second channel, its code 1 replaces the 9.
    pagetest::choose(page->protocol, 1);
    QVERIFY(m_trip->save());
    const auto items = m_trip->sim().params().writes().back().items;
    QCOMPARE(int(RecordBytes::u8(toBytes(items.at(0)), PizRules::Protocol)), 2);
    QCOMPARE(int(RecordBytes::u8(toBytes(items.at(1)), PizRules::Protocol)), 1);
}

void TestPtzPage::defaultThenSaveWritesTheFactoryRecords()
{
    PIZPage* page = start(QStringLiteral("dvr"), kSeed + 8);
    QVERIFY(page);
    m_trip->body()->defaultButton()->click();
    QVERIFY(m_trip->settled());
    // Defaults count as an edit not yet stored, so Save becomes available without a change by
    // hand.
    QTRY_VERIFY(m_trip->body()->saveButton()->isEnabled());
    QCOMPARE(page->baudRate->currentIndex(), 1);
    QVERIFY(m_trip->save());
    const auto items = m_trip->sim().params().writes().back().items;
    QCOMPARE(int(items.size()), 4);
    for (size_t c = 0; c < items.size(); ++c) {
        const QByteArray r = toBytes(items[c]);
        QCOMPARE(int(RecordBytes::u8(r, PizRules::BaudRate)), 1);
        QCOMPARE(int(RecordBytes::u8(r, PizRules::Switch)), 0);
        // The factory addresses count up from 1, so the defaults contain no duplicate and this
        // Save is not refused.
        QCOMPARE(RecordBytes::u32(r, PizRules::Address), quint32(c + 1));
    }
}

void TestPtzPage::refusedQueryDisablesThePage()
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    // Scripted before the page is opened, because opening it is what sends the query. An ack of 1
    // makes this answer a refusal.
    m_trip->sim().params().script(510, {refusal});
    m_trip->body()->pageButton(kPtzPage)->click();
    QVERIFY(m_trip->settled());
    auto* page = qobject_cast<PIZPage*>(m_trip->body()->page(kPtzPage));
    QVERIFY(page);
    QVERIFY(!page->isEnabled());
    // The page remains marked as not yet read, so its disabled state is not taken for a finished
    // query.
    QVERIFY(m_trip->body()->needsQuery(kPtzPage));
}

// Supplies main(). The .moc include below belongs to the Q_OBJECT class declared in this .cpp,
// which could not be linked without it.
QTEST_MAIN(TestPtzPage)
#include "tst_devcfg_ptz.moc"
