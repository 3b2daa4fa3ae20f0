// The cloud page: its rules as tables (the four-channel rule, the upgrade
// exchange's steps, answers read within their bytes, the e-mail test's
// request); each control of the storage and e-mail records of both cloud
// kinds writes its own bytes and no others; and through the dialog on a
// simulated recorder: the rows of each kind, the channel masks of more than
// 32 channels, the activation's address at the desktop's opener, the
// upgrade confirmed twice, the e-mail test's receiver, what a Save writes.
#include "NetPageFixture.h"

#include <CloudEmailPage.h>
#include <CloudRules.h>
#include <CloudStoragePage.h>
#include <CloudStorageTest.h>
#include <CloudStorage_And_EmailPage.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <ConfigLoader.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <Confirm_Widget.h>
#include <ParamType.h>
#include <QTQAdapterEvents.h>
#include <RecScheduleBox.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQSeam.h>
#include <UrlOpener.h>

#include <ToastCounter.h>

#include <optional>

using namespace nettest;

namespace {

// The index that pageButton(), open() and start() take for the cloud page. The inner storage page
// is what open() and start() hand back for it, so cloudOf() is needed to reach the container.
constexpr int kCloud = 19;
constexpr quint32 kCloudSeed = 1951;

// One reply with a single answer. match and matchAt tell two replies of the same type apart by the
// request's bytes: upgradeConfirmedTwice() passes the one byte 1 or 2 at offset 1, so each stage
// gets its own answer. Callers that script one answer for a type leave both at their defaults.
devsim::ScriptedReply cloudReply(quint16 type, const QByteArray& body, int delayMs = 0, const QByteArray& match = {},
                                 quint32 matchAt = 0)
{
    devsim::ScriptedReply r;
    r.type = type;
    devsim::ScriptedAnswer a;
    a.body.assign(body.begin(), body.end());
    a.delayMs = delayMs;
    r.answers.push_back(a);
    r.match.assign(match.begin(), match.end());
    r.matchAt = matchAt;
    return r;
}

// A recorder with the cloud pages of a cloud kind (and sub-type nibble),
// e-mail tests answered by code, and the replies given.
Configure cloudDevice(int kind, int nibble = 0, int channels = 0, std::vector<devsim::ScriptedReply> replies = {})
{
    // Captured by value, because the function runs only when begin() builds the device, after the
    // arguments of this call are gone.
    return [=](devsim::DeviceConfig& c) {
        // The kind goes in from bit 17 and the nibble from bit 24, beside bit 15: kind 3 with
        // nibble 2 adds 0x8000 + 0x60000 + 0x2000000 = 0x2068000. The bits are only added, so what
        // the preset already has set in these places stays set.
        c.profile.capability |= 0x8000u | quint32(kind) << 17 | quint32(nibble) << 24;
        // 0 keeps the preset's own channel count. A given count must fit a byte, as both fields
        // are written through uint8_t.
        if (channels > 0) {
            c.profile.channels = uint8_t(channels);
            c.profile.analogChannels = uint8_t(channels);
        }
        c.profile.pokes[0xE8] = 1;
        // Added behind the replies the configuration already holds, not put in their place.
        for (const devsim::ScriptedReply& r : replies)
            c.replies.push_back(r);
    };
}

// The seeds switched on (so that every control takes edits) and, for the
// larger storage record, two channels at a free interval (so that the
// four-channel rule lets a save go).
pagetest::PageRoundTrip::Fix cloudSwitchedOn()
{
    // Works on the record's bytes in place and leaves records of other types as they were seeded.
    // Tests that need more, such as rowsOfEachKind() and moreThan32Channels(), call this first and
    // then overwrite single bytes, so their own values win.
    return [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        switch (t) {
        case ParamType::CloudStorage: r[25] = 1; break;
        case ParamType::CloudStorageEx:
            // Byte 388 is the switch, byte 390 the option's index and the word at 424 the mask of
            // channels 1-32. Option 1 is the second entry, which the four-channel rule lets pass;
            // the mask 0x3 ticks channels 1 and 2.
            r[388] = 1;
            r[390] = 1;
            RecordBytes::write(r, 424, 4, 0x3);
            break;
        case ParamType::CloudEmail:
        case ParamType::CloudEmailEx: r[225] = 1; break;
        default: break;
        }
    };
}

// The inner pages are direct children of the container, so one step up is enough. Null comes back
// for a null page, which lets a failed start() or open() be passed straight in and caught by one
// QVERIFY, and also when the parent is not the cloud container.
CloudStorage_And_EmailPage* cloudOf(RecordPage* inner)
{
    return inner ? qobject_cast<CloudStorage_And_EmailPage*>(inner->parentWidget()) : nullptr;
}

using CloudEdit = std::function<QVector<const QWidget*>(CloudStorage_And_EmailPage*)>;

// Takes a pointer to member because the rows are built before any page exists; the field is looked
// up when the edit runs. The control returned is the one whose bytes onlyChanged() then lets
// differ.
CloudEdit storageTyping(LineEdit* CloudStoragePage::*field, const QString& text)
{
    return [field, text](CloudStorage_And_EmailPage* c) -> QVector<const QWidget*> {
        pagetest::type(c->storagePage()->*field, text);
        return {c->storagePage()->*field};
    };
}

// next() steps to the following entry and wraps round at the end: entry 6 of 7 goes to (6 + 1) % 7
// = 0. The choice therefore changes whatever the seed selected, as long as the list has two
// entries.
CloudEdit storageChoice(ComboBox* CloudStoragePage::*list)
{
    return [list](CloudStorage_And_EmailPage* c) -> QVector<const QWidget*> {
        next(c->storagePage()->*list);
        return {c->storagePage()->*list};
    };
}

// The cell is counted from 0, so cell 1 is channel 2 and cell 31 is channel 32.
CloudEdit storageCell(int cell)
{
    return [cell](CloudStorage_And_EmailPage* c) -> QVector<const QWidget*> {
        pagetest::pressCell(c->storagePage()->channels, cell);
        return {c->storagePage()->channels};
    };
}

// The e-mail page is shown first, as the operator's e-mail button does.
CloudEdit emailTyping(LineEdit* CloudEmailPage::*field, const QString& text)
{
    return [field, text](CloudStorage_And_EmailPage* c) -> QVector<const QWidget*> {
        // Needed for the save as well as for the looks: until the e-mail page has been shown once,
        // a save sends the storage record alone, and an edit made here would never reach the
        // device.
        c->storagePage()->emailButton->click();
        pagetest::type(c->emailPage()->*field, text);
        return {c->emailPage()->*field};
    };
}

CloudEdit emailChoice(ComboBox* CloudEmailPage::*list)
{
    return [list](CloudStorage_And_EmailPage* c) -> QVector<const QWidget*> {
        c->storagePage()->emailButton->click();
        next(c->emailPage()->*list);
        return {c->emailPage()->*list};
    };
}

// Answers every confirmation box that comes up with OK and notes its text.
class ConfirmAll : public QObject
{
public:
    // A confirmation box keeps the click() that raised it from returning until it is answered, so
    // the test cannot press OK after that call. The timer still fires while the box is up and
    // presses it from there. An instance must therefore exist before the click that asks.
    ConfirmAll()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // The confirmation box sits inside a frame, and the frame is the modal widget. Any
            // other modal window fails one of the two casts and is left alone.
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            auto* box = frame ? qobject_cast<Confirm_Widget*>(frame->getMainWidget()) : nullptr;
            if (!box)
                return;
            // The text is read before OK is pressed, since the press ends the box.
            texts << box->label()->text();
            box->okButton()->click();
        });
        m_poll.start(5);
    }
    // In the order the boxes came up; the upgrade tests compare the whole list, so a question too
    // many or in the wrong order fails them.
    QStringList texts;

private:
    QTimer m_poll;
};

// Stands in the place of the desktop's opener while the tests run: it keeps the address and
// reports success, so no browser starts. cleanup() empties the list, so a row sees only its own
// addresses.
class SeenAddresses : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// Four bytes with the code in byte 1, then the text from byte 4 and its closing NUL. The code is
// signed: -102 is stored as 0x9A, and with no text the answer is the five bytes 00 9A 00 00 00.
QByteArray activationAnswer(qint8 code, const QByteArray& text)
{
    QByteArray a(4, '\0');
    a[1] = char(code);
    return a + text + QByteArray(1, '\0');
}

} // namespace

// Lets a table column hold a CloudEdit. It is a type of its own beside nettest::Edit, as it takes
// the container and not a RecordPage, so the two declarations do not collide. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(CloudEdit)

class TestNetCloud : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // These first tests feed the rules and the answer reader directly, without a simulated device;
    // answerReading() needs no more than a bare storage page.
    void fourChannelRule_data();
    void fourChannelRule();
    void upgradeSteps_data();
    void upgradeSteps();
    void answerReading_data();
    void answerReading();
    void emailTestRequestLayout();

    // From here on the tests run through the dialog on a simulated device, which each row starts
    // afresh.
    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void rowsOfEachKind_data();
    void rowsOfEachKind();
    void moreThan32Channels();
    void fourChannelRuleOnSave_data();
    void fourChannelRuleOnSave();
    void switchedOffRests_data();
    void switchedOffRests();
    void containerQueriesAndSaves();
    void activationAnswerShows_data();
    void activationAnswerShows();
    void upgradeConfirmedTwice();
    void upgradeNotSent();
    void emailTestReceiver_data();
    void emailTestReceiver();
    void emailTestRefusals_data();
    void emailTestRefusals();
    void emailTestButtonByEdition_data();
    void emailTestButtonByEdition();
    void builtInMailService();
    void demoDvrOpensThePage();
    void testLife_data();
    void testLife();
    void editWhileATestWaits_data();
    void editWhileATestWaits();

private:
    // Shared by all tests; each begin() puts a new device and dialog into it and cleanup() drops
    // them, so page pointers taken from it are good only within one row.
    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    SeenAddresses m_opened;
};

void TestNetCloud::initTestCase()
{
    // No language file is loaded after this, so a text reads as the letter t and its number: the
    // tests name text 1706 as t1706.
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
    // The seam is given the address of a member, so cleanupTestCase() has to take it out again
    // before this object goes.
    TQSeam<UrlOpener>::add(&m_opened);
}

void TestNetCloud::cleanupTestCase()
{
    TQSeam<UrlOpener>::remove(&m_opened);
}

// Runs after every row, a failed one too. The two edition flags live in the program's shared
// settings, so a row that left one set would change the e-mail page for the rows after it.
void TestNetCloud::cleanup()
{
    // The dialog and its device go first, while the settings they were built with still stand.
    m_f.trip.reset();
    Model_ServiceLocator::getSettings()->bool_support_company_Tivok = false;
    Model_ServiceLocator::getSettings()->bool_support_company_Qelu = false;
    m_opened.opened.clear();
}

void TestNetCloud::fourChannelRule_data()
{
    QTest::addColumn<quint32>("firstWord");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<bool>("refused");
    // Refused takes three things at once: more than four bits set, option 0 and hybrid 0. 0x1F has
    // five bits and is refused, 0x0F has four and passes; the later rows change one of the other
    // two and pass.
    QTest::newRow("five channels, first option") << 0x1Fu << 0 << 0 << true;
    QTest::newRow("four channels, first option") << 0x0Fu << 0 << 0 << false;
    // Bits 0, 4, 8, 16 and 31: the set bits are counted, so neither their places nor the size of
    // the number matter.
    QTest::newRow("five spread channels") << 0x80010111u << 0 << 0 << true;
    QTest::newRow("five channels, second option") << 0x1Fu << 1 << 0 << false;
    QTest::newRow("five channels, last option") << 0x1Fu << 6 << 0 << false;
    QTest::newRow("five channels, hybrid recorder") << 0x1Fu << 0 << 1 << false;
    QTest::newRow("every channel, hybrid kind 2") << 0xFFFFFFFFu << 0 << 2 << false;
}

void TestNetCloud::fourChannelRule()
{
    QFETCH(quint32, firstWord);
    QFETCH(int, option);
    QFETCH(int, hybrid);
    QFETCH(bool, refused);
    QCOMPARE(CloudRules::tooManyChannels(firstWord, option, hybrid), refused);
}

// The row names give stage/status. A toast of 0 means that none is shown. A status counts only
// together with its stage: 4 gives toast 2138 at stages 1 and 2 but nothing at stage 3.
void TestNetCloud::upgradeSteps_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<quint32>("status");
    QTest::addColumn<bool>("askSecond");
    QTest::addColumn<int>("toast");
    QTest::newRow("1/2: an upgrade is due") << 1 << 2u << true << 0;
    QTest::newRow("1/3") << 1 << 3u << false << 2137;
    QTest::newRow("1/4") << 1 << 4u << false << 2138;
    QTest::newRow("2/4") << 2 << 4u << false << 2138;
    QTest::newRow("2/6: upgraded") << 2 << 6u << false << 2139;
    QTest::newRow("2/7") << 2 << 7u << false << 2140;
    // Only stage 1 leads to the second question. If status 2 led to it at stage 2 as well, the
    // confirmed request could make the page ask again and again.
    QTest::newRow("2/2: no second ask") << 2 << 2u << false << 0;
    QTest::newRow("1/6") << 1 << 6u << false << 0;
    QTest::newRow("3/4") << 3 << 4u << false << 0;
    QTest::newRow("none read") << 0 << 0u << false << 0;
}

void TestNetCloud::upgradeSteps()
{
    QFETCH(int, stage);
    QFETCH(quint32, status);
    QFETCH(bool, askSecond);
    QFETCH(int, toast);
    const CloudRules::UpgradeStep s = CloudRules::upgradeStep(stage, status);
    QCOMPARE(s.askSecond, askSecond);
    QCOMPARE(s.toast, toast);
}

void TestNetCloud::answerReading_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stage");
    QTest::addColumn<quint32>("status");
    QTest::addColumn<bool>("none");
    const QByteArray address = QByteArrayLiteral("https://cloud.example.net/a");
    // An activation answer fills code and text, an upgrade answer stage and status; the other pair
    // is expected at 0 or empty in each row.
    QTest::newRow("activation: code and address") << 321 << activationAnswer(0, address) << 0 << QString(address) << 0
                                                  << 0u << false;
    QTest::newRow("activation: code -102") << 321 << activationAnswer(-102, {}) << -102 << "" << 0 << 0u << false;
    QTest::newRow("activation: address without its NUL")
        << 321 << QByteArray::fromHex("00000000687474703a2f2f78") << 0 << "http://x" << 0 << 0u << false;
    // One byte: no code, never success.
    QTest::newRow("activation: 1 byte") << 321 << QByteArray(1, '\0') << int(CloudStorageTest::NoCode) << "" << 0 << 0u
                                        << false;
    // Two bytes are just enough for the code in byte 1; the text, which would start at byte 4, is
    // empty.
    QTest::newRow("activation: code only") << 321 << QByteArray::fromHex("0001") << 1 << "" << 0 << 0u << false;
    // The stage is in byte 1 and the status is the little-endian word at byte 4: 00 01 00 00 | 02
    // 00 00 00 reads as stage 1, status 2.
    QTest::newRow("upgrade: stage 1, status 2") << 337 << QByteArray::fromHex("0001000002000000") << 0 << "" << 1
                                                << 2u << false;
    // Two bytes more than the eight that are read; they change nothing.
    QTest::newRow("upgrade: stage 2, status 6, longer")
        << 337 << QByteArray::fromHex("00020000060000004142") << 0 << "" << 2 << 6u << false;
    // Seven bytes: the status is not all there, so neither is read.
    QTest::newRow("upgrade: 7 bytes") << 337 << QByteArray::fromHex("00010000020000") << 0 << "" << 0 << 0u << false;
    QTest::newRow("no data") << 0 << QByteArray() << 0 << "" << 0 << 0u << true;
}

void TestNetCloud::answerReading()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, stage);
    QFETCH(quint32, status);
    QFETCH(bool, none);
    QWidget parent;
    CloudStoragePage page(&parent);
    CloudStorageTest& test = page.tests();
    // An earlier answer must not stand for this one.
    test.answer().text = QStringLiteral("an earlier answer");
    // Fills the fields an activation sets, while the upgrade event below sets stage 1 and status
    // 3. Each row thus starts with old values in both pairs, and a field that take() failed to
    // reset would show.
    test.answer().type = 321;
    test.answer().length = 30;
    const QAlaramEvent earlier(QTQEvent::RemoteTest, 337, "\0\1\0\0\3\0\0\0", 8, nullptr);
    QVERIFY(test.take(earlier));
    // The event is handed a pointer into data, which lives to the end of the test.
    const QAlaramEvent event(QTQEvent::RemoteTest, quint16(type), data.isEmpty() ? nullptr : data.constData(),
                             quint32(data.size()), nullptr);
    QCOMPARE(test.take(event), !data.isEmpty()); // nothing runs: an empty answer is not ours
    if (data.isEmpty()) {
        // With a request out, the connection's end is its answer.
        test.answer().running = true;
        QVERIFY(!test.take(event));
        return;
    }
    const RemoteTestAnswer& a = test.answer();
    QCOMPARE(a.code, code);
    QCOMPARE(a.text, text);
    QCOMPARE(int(a.type), type);
    QCOMPARE(a.length, data.size());
    QCOMPARE(a.none(), none);
    QCOMPARE(test.upgradeStage(), stage);
    QCOMPARE(test.upgradeStatus(), status);
    // Another test's answer is not one of these.
    QVERIFY(!test.take(QAlaramEvent(QTQEvent::RemoteTest, 301, "\0\0\0\0", 4, nullptr)));
}

// The request is laid out as two 16-bit numbers at 0 and 2, four texts of 36 bytes each at 4, 40,
// 76 and 112, and zeros from 148: 4 + 4 * 36 + 160 = 308 bytes in all.
void TestNetCloud::emailTestRequestLayout()
{
    // Twelve characters of three bytes: 36 bytes, cut to 11 characters.
    const QString wide(12, QChar(0x4E2D));
    const QByteArray r = CloudRules::emailTestRequest(1, 465, wide, QStringLiteral("dvr@example.net"),
                                                      QStringLiteral("boss@example.net"), QString(40, QLatin1Char('p')));
    QCOMPARE(r.size(), CloudRules::EmailTestSize);
    QCOMPARE(RecordBytes::u16(r, 0), quint16(1));
    QCOMPARE(RecordBytes::u16(r, 2), quint16(465));
    // Each text keeps its last byte for the NUL, which leaves 35. Eleven characters take 33 of
    // them; a twelfth would need bytes 34-36, so it is dropped whole and not cut in the middle,
    // and three zero bytes remain.
    QCOMPARE(RecordBytes::text(r, 4, 36), QString(11, QChar(0x4E2D)));
    QCOMPARE(r.mid(4 + 33, 3), QByteArray(3, '\0'));
    QCOMPARE(RecordBytes::text(r, 40, 36), QStringLiteral("dvr@example.net"));
    QCOMPARE(RecordBytes::text(r, 76, 36), QStringLiteral("boss@example.net"));
    // With one-byte characters all 35 places are used: 40 are given and five are lost.
    QCOMPARE(r.mid(112, 36), QByteArray(35, 'p') + QByteArray(1, '\0'));
    QCOMPARE(r.mid(148), QByteArray(160, '\0'));
}

void TestNetCloud::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<CloudEdit>("edit");
    using S = CloudStoragePage;
    using E = CloudEmailPage;
    // Kind 0 uses the smaller storage and e-mail records, kind 3 the larger ones. The same
    // controls are bound to different offsets in the two, so each is tried with both.
    for (int kind : {0, 3}) {
        const QByteArray k = kind == 3 ? "kind 3: " : "kind 0: ";
        QTest::newRow(k + "storage switch") << kind << storageChoice(&S::enable);
        QTest::newRow(k + "option") << kind << storageChoice(&S::option);
        QTest::newRow(k + "second switch") << kind << storageChoice(&S::switchList);
        QTest::newRow(k + "text A") << kind << storageTyping(&S::textA, "night-uploads");
        QTest::newRow(k + "channel 2") << kind << storageCell(1);
        QTest::newRow(k + "e-mail switch") << kind << emailChoice(&E::enable);
        QTest::newRow(k + "encryption") << kind << emailChoice(&E::encryption);
        QTest::newRow(k + "port") << kind << emailTyping(&E::port, "2465");
        QTest::newRow(k + "server") << kind << emailTyping(&E::server, "mx.example.org");
        QTest::newRow(k + "sender") << kind << emailTyping(&E::sender, "cam@example.org");
        QTest::newRow(k + "password") << kind << emailTyping(&E::password, "s3cret!");
    }
    // These three are tried with one kind only, because the other kind does not show them: text B
    // belongs to the smaller record, the sub-type and the e-mail page's own receiver to the
    // larger.
    QTest::newRow("kind 0: text B") << 0 << storageTyping(&S::textB, "boss@example.org");
    QTest::newRow("kind 3: sub-type") << 3 << storageChoice(&S::subType);
    QTest::newRow("kind 3: receiver") << 3 << emailTyping(&E::receiver, "desk@example.org");
}

void TestNetCloud::eachControlWritesItsOwnBytes()
{
    QFETCH(int, kind);
    QFETCH(CloudEdit, edit);
    // The seed fills the records with values to compare against, and the fix switches both pages
    // on; with the switch off the other controls are disabled and would take no edit.
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.start("dvr", kCloud, kCloudSeed, cloudDevice(kind), cloudSwitchedOn()));
    QVERIFY(cloud);
    QCOMPARE(cloud->storagePage()->extended(), kind == 3);
    const QVector<const QWidget*> changed = edit(cloud);
    QVERIFY(m_f.save());
    // onlyChanged() answers with its complaint as text: an empty string is the pass, and in a
    // failure QCOMPARE prints what differed.
    QCOMPARE(m_f.trip->onlyChanged(changed), QString());
}

void TestNetCloud::rowsOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("nibble");
    QTest::addColumn<QStringList>("subTypes");
    QTest::addColumn<int>("written389"); // -1: the smaller record
    QTest::newRow("kind 0") << 0 << 0 << QStringList() << -1;
    // Kind 2 still uses the smaller record, and there the nibble has no effect on the page.
    QTest::newRow("kind 2") << 2 << 1 << QStringList() << -1;
    QTest::newRow("kind 3, nibble 0") << 3 << 0 << QStringList{"t32", "t33"} << 0;
    QTest::newRow("kind 3, nibble 1") << 3 << 1 << QStringList{"t32"} << 0;
    // With nibble 2 the list holds only the second sub-type, so it is entry 0 of the list but
    // writes 1: the value belongs to the entry, not to its place.
    QTest::newRow("kind 3, nibble 2") << 3 << 2 << QStringList{"t33"} << 1;
    // There is no entry to choose, so the test edits text A instead and the device's own 7 has to
    // come back in the save.
    QTest::newRow("kind 3, nibble 5: no sub-type") << 3 << 5 << QStringList() << 7;
}

void TestNetCloud::rowsOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(int, nibble);
    QFETCH(QStringList, subTypes);
    QFETCH(int, written389);
    const bool ex = written389 >= 0;
    // The device's sub-type is 7, which no entry has: a save that does not
    // choose keeps it; choosing writes the entry's value.
    auto fix = [](ParamType t, RecordBinder::Part p, int i, QByteArray& r) {
        cloudSwitchedOn()(t, p, i, r);
        if (t == ParamType::CloudStorageEx)
            r[389] = 7;
    };
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.start("dvr", kCloud, kCloudSeed, cloudDevice(kind, nibble), fix));
    QVERIFY(cloud);
    CloudStoragePage* storage = cloud->storagePage();
    CloudEmailPage* email = cloud->emailPage();
    QCOMPARE(storage->subType->isVisibleTo(storage), ex);
    QCOMPARE(storage->rowLabel(1)->isVisibleTo(storage), ex);
    QCOMPARE(storage->textB->isVisibleTo(storage), !ex);
    // The e-mail page has not been shown yet, so isVisible() would be false for everything on it.
    // isVisibleTo() asks whether the field would show once its page does.
    QCOMPARE(email->receiver->isVisibleTo(email), ex);
    QStringList items;
    for (int i = 0; i < storage->subType->count(); ++i)
        items << storage->subType->itemText(i);
    QCOMPARE(items, subTypes);
    QVERIFY(storage->option->findText(QStringLiteral("t1513")) < 0);
    // Seven entries make the indexes 0 to 6; the last is the one fourChannelRule_data() tries as
    // its last option.
    QCOMPARE(storage->option->count(), 7);

    // Either way something is edited, or there would be nothing to save. Typing in text A leaves
    // the sub-type alone, which is the case that must keep the device's byte.
    if (ex && !subTypes.isEmpty())
        pagetest::choose(storage->subType, 0);
    else
        pagetest::type(storage->textA, QStringLiteral("kinds"));
    QVERIFY(m_f.save());
    // 563 is the larger storage record with 496 bytes, 551 the smaller with 140. The last line of
    // the test checks that the record of the other kind was not written at all, since the device
    // has only one of them in use.
    const auto w = lastWrite(m_f.trip->sim(), ex ? 563 : 551);
    QVERIFY(w);
    QCOMPARE(int(w->block.size()), ex ? 496 : 140);
    if (ex)
        QCOMPARE(int(w->block[389]), written389);
    QVERIFY(!lastWrite(m_f.trip->sim(), ex ? 551 : 563));
}

void TestNetCloud::moreThan32Channels()
{
    // The smaller record keeps channels 1-32: a recorder of 40 shows those
    // from the device's mask, and a save of another field keeps the mask.
    auto fix551 = [](ParamType t, RecordBinder::Part p, int i, QByteArray& r) {
        cloudSwitchedOn()(t, p, i, r);
        // Bits 0, 2 and 31 of the word at byte 4: channels 1, 3 and 32. The top bit is set on
        // purpose, as it is the one a signed reading would get wrong.
        if (t == ParamType::CloudStorage)
            RecordBytes::write(r, 4, 4, 0x80000005u);
    };
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.start("dvr", kCloud, kCloudSeed, cloudDevice(0, 0, 40), fix551));
    QVERIFY(storage);
    // The device has 40 channels, but the record's one word can hold only 32, so the grid stops
    // there.
    QCOMPARE(storage->channels->count(), 32);
    QCOMPARE(quint32(storage->channels->getData()[0]), 0x80000005u);
    pagetest::type(storage->textA, QStringLiteral("forty"));
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(storage->textA), QString());
    // Cell 31 is channel 32 and is ticked, so the press clears bit 31: 0x80000005 becomes
    // 0x00000005.
    pagetest::pressCell(storage->channels, 31);
    QVERIFY(m_f.save());
    auto w = lastWrite(m_f.trip->sim(), 551);
    QVERIFY(w);
    QCOMPARE(RecordBytes::u32(toBytes(w->block), 4), 0x00000005u);
    // begin() builds the new device and dialog before it lets go of the old ones, so the first
    // pair is dropped here to keep the two from being up together. storage points nowhere until
    // the next start().
    m_f.trip.reset();

    // The larger record: channels 33-40 in the low bits of word 1, the
    // device's bits past channel 40 kept.
    auto fix563 = [](ParamType t, RecordBinder::Part p, int i, QByteArray& r) {
        cloudSwitchedOn()(t, p, i, r);
        if (t == ParamType::CloudStorageEx) {
            // The mask's second word is at 464, not directly behind the first at 424. Bit 0 is
            // channel 33 and bit 7 channel 40; the four top bits would be channels 61-64, which
            // this recorder does not have.
            RecordBytes::write(r, 464, 4, 0xF0000081u); // channels 33 and 40, and bits beyond 40
            RecordBytes::write(r, 468, 4, 0x12345678u);
        }
    };
    storage = qobject_cast<CloudStoragePage*>(m_f.start("dvr", kCloud, kCloudSeed, cloudDevice(3, 0, 40), fix563));
    QVERIFY(storage);
    QCOMPARE(storage->channels->count(), 40);
    // Cell 32 is channel 33, the first bit of the second word; cell 39 is channel 40, its bit 7.
    // Cell 33 lies between them and has to stay clear.
    QVERIFY(storage->channels->cell(32)->isChecked());
    QVERIFY(storage->channels->cell(39)->isChecked());
    QVERIFY(!storage->channels->cell(33)->isChecked());
    pagetest::pressCell(storage->channels, 34); // channel 35
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(storage->channels), QString());
    w = lastWrite(m_f.trip->sim(), 563);
    QVERIFY(w);
    const QByteArray block = toBytes(w->block);
    // Channel 35 is bit 2 of the second word: 0x81 + 0x04 = 0x85, with the top bits carried over
    // from the device. The next word and the first one come back as they were read.
    QCOMPARE(RecordBytes::u32(block, 464), 0xF0000085u);
    QCOMPARE(RecordBytes::u32(block, 468), 0x12345678u);
    QCOMPARE(RecordBytes::u32(block, 424), 0x3u);
}

void TestNetCloud::fourChannelRuleOnSave_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<bool>("refused");
    QTest::newRow("first option: refused") << 0 << 0 << true;
    QTest::newRow("second option") << 1 << 0 << false;
    QTest::newRow("hybrid recorder") << 0 << 1 << false;
}

void TestNetCloud::fourChannelRuleOnSave()
{
    QFETCH(int, option);
    QFETCH(int, hybrid);
    QFETCH(bool, refused);
    // The shared set-up runs first and the hybrid byte is written after it. base holds a finished
    // Configure by value, so the device can be built later.
    Configure device = [hybrid, base = cloudDevice(3, 0, 8)](devsim::DeviceConfig& c) {
        base(c);
        c.profile.byte244 = uint8_t(hybrid);
    };
    auto fix = [option](ParamType t, RecordBinder::Part p, int i, QByteArray& r) {
        cloudSwitchedOn()(t, p, i, r);
        if (t == ParamType::CloudStorageEx) {
            // Exactly four channels, the most the first option allows, so the one cell pressed
            // below decides the result.
            RecordBytes::write(r, 424, 4, 0x0F); // four channels
            r[390] = char(option);
        }
    };
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.start("dvr", kCloud, kCloudSeed, device, fix));
    QVERIFY(storage);
    // The larger record has no four-cell limit while choosing.
    pagetest::pressCell(storage->channels, 6);
    // Channels 1-4 and 7 are ticked now: the limit is checked when saving, not while cells are
    // pressed.
    QCOMPARE(storage->channels->getCheckedButtonCount(), 5);
    ToastCounter toasts;
    const size_t writes = m_f.writes();
    // What the edit posted has to be delivered before the click: a click() on a button that is
    // still disabled does nothing, and the row would then show no toast and no write.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // Clicked directly and not through save(), since in the refused row no write is to follow;
    // settled() waits for whatever exchange there is.
    m_f.trip->body()->saveButton()->click();
    QVERIFY(m_f.trip->settled());
    if (refused) {
        QCOMPARE(toasts.texts(), QStringList{"t1772"});
        // Counted from the number of writes before the click, so that an earlier write of this
        // record could not pass for the one looked for.
        QVERIFY(!lastWrite(m_f.trip->sim(), 563, writes));
    } else {
        QCOMPARE(toasts.texts(), QStringList());
        const auto w = lastWrite(m_f.trip->sim(), 563, writes);
        QVERIFY(w);
        // 0x0F with bit 6 added for channel 7 gives 0x4F.
        QCOMPARE(RecordBytes::u32(toBytes(w->block), 424), 0x4Fu);
    }
}

void TestNetCloud::switchedOffRests_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("kind 0") << 0;
    QTest::newRow("kind 3") << 3;
}

void TestNetCloud::switchedOffRests()
{
    QFETCH(int, kind);
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.start("dvr", kCloud, kCloudSeed, cloudDevice(kind), cloudSwitchedOn()));
    QVERIFY(cloud);
    CloudStoragePage* s = cloud->storagePage();
    // Holds the controls of both kinds. Those the kind does not show are checked too, which works
    // because isEnabled() does not depend on visibility.
    const QList<QWidget*> storageControls{s->subType,        s->channels,    s->option,     s->switchList, s->textA,
                                          s->textB,          s->activateButton, s->emailButton, s->upgradeButton};
    for (QWidget* w : storageControls)
        QVERIFY(w->isEnabled());
    pagetest::choose(s->enable, 0);
    for (QWidget* w : storageControls)
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    // The switch itself has to stay usable, or the page could not be switched on again.
    QVERIFY(s->enable->isEnabled());
    pagetest::choose(s->enable, 1);
    for (QWidget* w : storageControls)
        QVERIFY(w->isEnabled());

    s->emailButton->click();
    CloudEmailPage* e = cloud->emailPage();
    const QList<QWidget*> emailFields{e->encryption, e->port, e->server, e->sender, e->password, e->receiver};
    pagetest::choose(e->enable, 0);
    for (QWidget* w : emailFields)
        QVERIFY(!w->isEnabled());
    QVERIFY(e->enable->isEnabled());
    // Testing and going back do not depend on the e-mail switch. Without the return button the
    // operator would be held on this page.
    QVERIFY(e->testButton->isEnabled());
    QVERIFY(e->returnButton->isEnabled());
    pagetest::choose(e->enable, 1);
    for (QWidget* w : emailFields)
        QVERIFY(w->isEnabled());
}

void TestNetCloud::containerQueriesAndSaves()
{
    // No seed is given here, unlike in the tests that call start(): the page shows the device's
    // own records, whose values are compared below.
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    RemoteSetWidget* body = m_f.trip->body();
    QVERIFY(!body->pageButton(kCloud)->isHidden());
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.open(kCloud));
    QVERIFY(storage);
    CloudStorage_And_EmailPage* cloud = cloudOf(storage);
    // The line is text 648, the button's name and text 649, the ending of a read that succeeded; a
    // refused read ends with text 650 instead.
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(body->pageButton(kCloud)->text()));
    // The container keeps its own heading hidden, since the inner page fills it.
    QVERIFY(!cloud->infoLabel->isVisibleTo(cloud));
    QVERIFY(storage->isVisibleTo(cloud));
    QVERIFY(!cloud->emailPage()->isVisibleTo(cloud));
    // The demo seeds: on, channels 1 and 3, the second option.
    QCOMPARE(storage->enable->currentIndex(), 1);
    QCOMPARE(quint32(storage->channels->getData()[0]), 0x5u);
    QCOMPARE(storage->textB->text(), QStringLiteral("owner@example.net"));
    QCOMPARE(cloud->emailPage()->server->text(), QStringLiteral("smtp.example.net"));
    QCOMPARE(cloud->emailPage()->port->text(), QStringLiteral("465"));
    QCOMPARE(cloud->emailPage()->password->echoMode(), QLineEdit::Password);

    // Before the e-mail page was shown only the storage record goes out.
    pagetest::type(storage->textA, QStringLiteral("first"));
    // The number of writes so far serves as the starting index for lastWrite(), so each check
    // looks only at what its own save sent.
    size_t before = m_f.writes();
    QVERIFY(m_f.save());
    QVERIFY(lastWrite(m_f.trip->sim(), 551, before));
    QVERIFY(!lastWrite(m_f.trip->sim(), 552, before));

    // An edit on the e-mail page marks the cloud page; after one visit both
    // go out on every save.
    storage->emailButton->click();
    QVERIFY(cloud->emailPage()->isVisibleTo(cloud));
    // The visit is remembered: going back to the storage page does not undo it, and the e-mail
    // record stays part of later saves.
    QVERIFY(cloud->emailOpened());
    pagetest::type(cloud->emailPage()->sender, QStringLiteral("night@example.net"));
    before = m_f.writes();
    QVERIFY(m_f.save());
    const auto mail = lastWrite(m_f.trip->sim(), 552, before);
    QVERIFY(mail);
    QCOMPARE(RecordBytes::text(toBytes(mail->block), 40, 36), QStringLiteral("night@example.net"));
    // Only the e-mail page was edited in this round, yet the storage record goes out with it.
    QVERIFY(lastWrite(m_f.trip->sim(), 551, before));
    cloud->emailPage()->returnButton->click();
    QVERIFY(storage->isVisibleTo(cloud));

    // No factory records: Default reads and changes nothing.
    const size_t queries = m_f.trip->sim().log().count(devsim::RequestLog::ofType(217));
    before = m_f.writes();
    body->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    QCoreApplication::sendPostedEvents();
    QVERIFY(!body->saveButton()->isEnabled());
    QCOMPARE(m_f.trip->sim().log().count(devsim::RequestLog::ofType(217)), queries);
    QCOMPARE(m_f.writes(), before);

    // A refused read disables the inner pages; the next succeeds.
    QCOMPARE(m_f.trip->refusedRefreshDisables(storage), QString());
    // A code of 0 takes the refusal off request 211, so that the read started by the next click is
    // answered and the inner pages come back.
    m_f.trip->sim().faults().setRefusal(211, 0);
    body->pageButton(kCloud)->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(storage->isEnabled());
    QVERIFY(cloud->emailPage()->isEnabled());
}

void TestNetCloud::activationAnswerShows_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("opened");
    const QByteArray address = "https://cloud.example.net/authorise?id=7";
    // The code alone picks the status text: 0 gives 1705, 1 gives 1706, -102 gives 669, and any
    // other tried here, as well as no code at all, gives 672.
    QTest::newRow("code 0: the address opens") << activationAnswer(0, address) << "t1705" << QStringList{address};
    // The code still counts as success and gives the same status text, but the opener is not
    // called for a file address.
    QTest::newRow("code 0, a file: nothing opens") << activationAnswer(0, "file:///etc/passwd") << "t1705"
                                                   << QStringList();
    QTest::newRow("code 1") << activationAnswer(1, {}) << "t1706" << QStringList();
    QTest::newRow("code -102") << activationAnswer(-102, {}) << "t669" << QStringList();
    // An address is sent along on purpose: only code 0 may open it.
    QTest::newRow("code 5") << activationAnswer(5, address) << "t672" << QStringList();
    QTest::newRow("1 byte: no code") << QByteArray(1, '\0') << "t672" << QStringList();
}

void TestNetCloud::activationAnswerShows()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    QFETCH(QStringList, opened);
    // The delay of 300 ms leaves time to look at the waiting state and to try a read before the
    // answer arrives.
    QVERIFY(m_f.begin("dvr", cloudDevice(0, 0, 0, {cloudReply(321, answer, 300)})));
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.open(kCloud));
    QVERIFY(storage);
    RemoteSetWidget* body = m_f.trip->body();
    storage->activateButton->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t662"));
    // A read while the answer waits is refused and reads nothing.
    const size_t reads = m_f.trip->sim().log().count(devsim::RequestLog::ofType(211, 551));
    body->refreshButton()->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(body->statusLabel()->text().endsWith(QStringLiteral("t650")));
    QCOMPARE(m_f.trip->sim().log().count(devsim::RequestLog::ofType(211, 551)), reads);

    QTRY_COMPARE(body->statusLabel()->text(), shown);
    QCOMPARE(m_opened.opened, opened);
    QVERIFY(!storage->tests().answer().pending);
    QVERIFY(storage->isEnabled());
    body->pageButton(kCloud)->click();
    QVERIFY(m_f.trip->settled());
    // Exactly one more read: the answer has ended the wait, and the refused one was not kept and
    // sent later.
    QCOMPARE(m_f.trip->sim().log().count(devsim::RequestLog::ofType(211, 551)), reads + 1);
    // The request carries nothing.
    const auto sent = m_f.trip->sim().log().find(devsim::RequestLog::ofType(321));
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0]["size"].asUInt(), 0u);
}

void TestNetCloud::upgradeConfirmedTwice()
{
    // The device answers by stage: asked (byte 1 = 1), an upgrade is due;
    // confirmed (byte 1 = 2), it is done.
    const std::vector<devsim::ScriptedReply> staged{
        cloudReply(337, QByteArray::fromHex("0001000002000000"), 100, QByteArray(1, '\1'), 1),
        cloudReply(337, QByteArray::fromHex("0002000006000000"), 100, QByteArray(1, '\2'), 1)};
    QVERIFY(m_f.begin("dvr", cloudDevice(0, 0, 0, staged)));
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.open(kCloud));
    QVERIFY(storage);
    RemoteSetWidget* body = m_f.trip->body();
    ToastCounter toasts;
    ConfirmAll confirm;
    // The click returns after the first question. Its request brings stage 1, status 2, which
    // makes the page ask text 2136; OK sends stage 2, and the answer's status 6 raises toast 2139.
    // ConfirmAll has to live through all of it, as the second box comes up only while the test
    // waits.
    storage->upgradeButton->click();
    QTRY_COMPARE(toasts.texts(), QStringList{"t2139"});
    QCOMPARE(confirm.texts, (QStringList{"t2141", "t2136"}));
    const devsim::RequestLog& log = m_f.trip->sim().log();
    QVERIFY(log.waitForCount(devsim::RequestLog::ofType(337), 2, 5000));
    const auto sent = log.find(devsim::RequestLog::ofType(337));
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent[0]["fields"]["stage"].asUInt(), 1u);
    QCOMPARE(sent[1]["fields"]["stage"].asUInt(), 2u);
    QCOMPARE(sent[1]["size"].asUInt(), 32u);
    // The upgrade's answers leave the status line to the page's toasts.
    QTRY_VERIFY(!storage->tests().answer().pending);
    QCOMPARE(body->statusLabel()->text(), QString());
    QVERIFY(storage->isEnabled());
}

void TestNetCloud::upgradeNotSent()
{
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.open(kCloud));
    QVERIFY(storage);
    RemoteSetWidget* body = m_f.trip->body();
    // The session is closing: the dialog's worker finds no connection and
    // the request cannot go out.
    const std::shared_ptr<TQDeviceCallGate> gate = m_f.trip->device()->callGate();
    void* handle = m_f.trip->device()->devConnection();
    gate->closeAndWait();
    ConfirmAll confirm;
    storage->upgradeButton->click();
    // Comparing right after the click works because click() returns only once the box is answered.
    // The second question must not appear, as no answer ever came.
    QCOMPARE(confirm.texts, QStringList{"t2141"});
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t658"));
    // A request that never left must not stay pending, or every later read would be refused for
    // the sake of an answer that cannot come.
    QVERIFY(!storage->tests().answer().pending);
    QVERIFY(!storage->tests().answer().running);
    gate->open(handle);
    // Reads are not refused afterwards.
    body->refreshButton()->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(body->statusLabel()->text().endsWith(QStringLiteral("t649")));
}

void TestNetCloud::emailTestReceiver_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("receiver");
    QTest::newRow("kind 0: the storage page's text B") << 0 << "owner@example.net";
    QTest::newRow("kind 3: its own receiver") << 3 << "alerts@example.net";
}

void TestNetCloud::emailTestReceiver()
{
    QFETCH(int, kind);
    QFETCH(QString, receiver);
    // Four zero bytes, so the code in byte 1 is 0, then the text OK and its NUL.
    const QByteArray ok = QByteArray::fromHex("000000004f4b00");
    QVERIFY(m_f.begin("dvr", cloudDevice(kind, 0, 0, {cloudReply(301, ok, 200)})));
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.open(kCloud));
    QVERIFY(cloud);
    RemoteSetWidget* body = m_f.trip->body();
    CloudEmailPage* email = cloud->emailPage();
    cloud->storagePage()->emailButton->click();
    QVERIFY(email->testButton->isVisibleTo(email));
    // The request is read from the page first, before any is sent, because the device's log does
    // not hold its contents.
    const QByteArray request = email->testRequest();
    QCOMPARE(RecordBytes::text(request, 76, 36), receiver);
    QCOMPARE(RecordBytes::text(request, 4, 36), QStringLiteral("smtp.example.net"));
    QCOMPARE(RecordBytes::text(request, 112, 36), QStringLiteral("mail-pass"));

    email->testButton->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t657"));
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t1670"));
    QVERIFY(email->isEnabled());
    // Logged by type and size alone: it carries the password.
    const auto sent = m_f.trip->sim().log().find(devsim::RequestLog::ofType(301));
    QCOMPARE(sent.size(), size_t(1));
    // The full 308 bytes of emailTestRequestLayout(), whatever the lengths of the texts in it.
    QCOMPARE(sent[0]["size"].asUInt(), 308u);
    QVERIFY(!sent[0].isMember("fields"));
}

void TestNetCloud::emailTestRefusals_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("toast");
    // Each row leaves one field empty and fills the other two, so the toast names the field that
    // is missing.
    QTest::newRow("no port") << "" << "smtp.example.net" << "a@example.net" << "t23";
    QTest::newRow("no server") << "25" << "" << "a@example.net" << "t24";
    QTest::newRow("no sender") << "25" << "smtp.example.net" << "" << "t25";
}

void TestNetCloud::emailTestRefusals()
{
    QFETCH(QString, port);
    QFETCH(QString, server);
    QFETCH(QString, sender);
    QFETCH(QString, toast);
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.open(kCloud));
    QVERIFY(cloud);
    CloudEmailPage* email = cloud->emailPage();
    cloud->storagePage()->emailButton->click();
    // All three fields are typed, so that the row does not depend on what the device's records put
    // into them.
    pagetest::type(email->port, port);
    pagetest::type(email->server, server);
    pagetest::type(email->sender, sender);
    ToastCounter toasts;
    email->testButton->click();
    // The same status as when a request could not go out. The refusal leaves nothing pending and
    // the device sees no request 301.
    QCOMPARE(m_f.trip->body()->statusLabel()->text(), QStringLiteral("t658"));
    QCOMPARE(toasts.texts(), QStringList{toast});
    QVERIFY(!email->remoteTest(RemoteTestKind::CloudEmailTest)->answer().pending);
    QCOMPARE(m_f.trip->sim().log().count(devsim::RequestLog::ofType(301)), size_t(0));
}

void TestNetCloud::emailTestButtonByEdition_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("tivok");
    QTest::addColumn<bool>("qelu");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("shown");
    QTest::newRow("recorder") << "dvr" << false << false << 0 << true;
    QTest::newRow("edition Tivok") << "dvr" << true << false << 0 << false;
    QTest::newRow("edition Qelu") << "dvr" << false << true << 0 << false;
    // On this recorder preset variants 2 and 3 hide the button and 1 does not; on the network
    // recorder variant 3 has no such effect.
    QTest::newRow("recorder of variant 2") << "dvr" << false << false << 2 << false;
    QTest::newRow("recorder of variant 3") << "dvr" << false << false << 3 << false;
    QTest::newRow("recorder of variant 1") << "dvr" << false << false << 1 << true;
    QTest::newRow("network recorder of variant 3") << "nvr" << false << false << 3 << true;
}

void TestNetCloud::emailTestButtonByEdition()
{
    QFETCH(QString, preset);
    QFETCH(bool, tivok);
    QFETCH(bool, qelu);
    QFETCH(int, variant);
    QFETCH(bool, shown);
    // Set before begin(), which builds the dialog, because the page takes its edition from these
    // settings. cleanup() clears both.
    Model_ServiceLocator::getSettings()->bool_support_company_Tivok = tivok;
    Model_ServiceLocator::getSettings()->bool_support_company_Qelu = qelu;
    Configure device = [variant, base = cloudDevice(0)](devsim::DeviceConfig& c) {
        base(c);
        c.profile.pokes[0xEA] = uint8_t(variant);
    };
    QVERIFY(m_f.begin(preset, device));
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.open(kCloud));
    QVERIFY(cloud);
    CloudEmailPage* email = cloud->emailPage();
    QCOMPARE(email->testButton->isVisibleTo(email), shown);
    QVERIFY(email->returnButton->isVisibleTo(email));
    // Edition Tivok adds a third entry to the switch, the built-in service that
    // builtInMailService() chooses.
    QCOMPARE(email->enable->count(), tivok ? 3 : 2);
    // Hiding the button does not take away the test's role: the container still hands it out.
    QVERIFY(cloud->remoteTest(RemoteTestKind::CloudEmailTest));
}

void TestNetCloud::builtInMailService()
{
    Model_ServiceLocator::getSettings()->bool_support_company_Tivok = true;
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.open(kCloud));
    QVERIFY(cloud);
    CloudEmailPage* email = cloud->emailPage();
    cloud->storagePage()->emailButton->click();
    // The device's record starts at 1, so the 0 found after choosing the service is a change the
    // choice made.
    QCOMPARE(email->encryption->currentIndex(), 1);
    pagetest::choose(email->enable, CloudEmailPage::BuiltInService);
    QCOMPARE(email->port->text(), QStringLiteral("2525"));
    QCOMPARE(email->server->text(), CloudRules::builtInHost());
    QCOMPARE(email->encryption->currentIndex(), 0);
    for (QWidget* w : {static_cast<QWidget*>(email->encryption), static_cast<QWidget*>(email->port),
                       static_cast<QWidget*>(email->server)})
        QVERIFY(!w->isEnabled());
    QVERIFY(email->sender->isEnabled());
    // The field is hidden but the label of row 5 stays, so the row is not empty.
    QVERIFY(!email->password->isVisibleTo(email));
    QVERIFY(email->rowLabel(5)->isVisibleTo(email));

    // The test sends the service's endpoint whatever the fields show.
    email->port->setText(QStringLiteral("25"));
    email->server->setText(QStringLiteral("elsewhere.example.org"));
    const QByteArray request = email->testRequest();
    QCOMPARE(RecordBytes::u16(request, 0), quint16(0));
    QCOMPARE(RecordBytes::u16(request, 2), quint16(2525));
    QCOMPARE(RecordBytes::text(request, 4, 36), CloudRules::builtInHost());

    // The switch goes out as 2 with the service's fields.
    const size_t before = m_f.writes();
    QVERIFY(m_f.save());
    const auto w = lastWrite(m_f.trip->sim(), 552, before);
    QVERIFY(w);
    const QByteArray block = toBytes(w->block);
    // Byte 225 is the switch, here 2 for the third entry, and byte 224 the encryption, which the
    // service sets to 0.
    QCOMPARE(int(block[225]), 2);
    QCOMPARE(int(block[224]), 0);

    // Back on, the password returns.
    pagetest::choose(email->enable, 1);
    QVERIFY(email->password->isVisibleTo(email));
    QVERIFY(email->port->isEnabled());
}

void TestNetCloud::demoDvrOpensThePage()
{
    // The demo recorder of scripts/run shows the page with its seeds, says
    // its storage is activated and upgrades when confirmed twice.
    devsim::SimFile file;
    std::string error;
    QVERIFY2(devsim::ConfigLoader::loadFile(DEVSIM_DEMO_CONF, file, &error), error.c_str());
    // A copy is kept, because the configuration function needs the device after the search is
    // over; an empty one means that no device of that name was found.
    std::optional<devsim::DeviceConfig> demo;
    for (const devsim::DeviceConfig& d : file.devices)
        if (d.profile.name == "Demo DVR")
            demo = d;
    QVERIFY(demo);
    // The preset only gives the starting point: profile, records and replies are then replaced as
    // a whole by those of the demo device.
    QVERIFY(m_f.begin(QString::fromStdString(demo->preset), [demo](devsim::DeviceConfig& c) {
        c.profile = demo->profile;
        c.params = demo->params;
        c.replies = demo->replies;
    }));
    auto* storage = qobject_cast<CloudStoragePage*>(m_f.open(kCloud));
    QVERIFY(storage);
    QCOMPARE(storage->textA->text(), QStringLiteral("cloud-dvr"));
    RemoteSetWidget* body = m_f.trip->body();
    storage->activateButton->click();
    // Each step is a device exchange on the dialog's worker: on a loaded
    // machine it may take longer than Qt Test's default wait.
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t1706"), 30000);

    ToastCounter toasts;
    ConfirmAll confirm;
    storage->upgradeButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(toasts.texts(), QStringList{"t2139"}, 30000);
    QCOMPARE(confirm.texts, (QStringList{"t2141", "t2136"}));
    const auto sent = m_f.trip->sim().log().find(devsim::RequestLog::ofType(337));
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent[1]["fields"]["stage"].asUInt(), 2u);
}

void TestNetCloud::testLife_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reopenFirst");
    QTest::addColumn<QString>("shown");
    const int activate = int(RemoteTestKind::CloudActivate);
    QTest::newRow("activation: reopened while it waits") << activate << true << "t1706";
    QTest::newRow("activation: answered after the dialog closed") << activate << false << "t1706";
    // In the rows answered after closing, the text is what the status line must not show once the
    // page is opened again. An empty one therefore asks that the line is not empty, that is, that
    // the new read has written its own words.
    QTest::newRow("upgrade: answered after the dialog closed")
        << int(RemoteTestKind::CloudUpgradeCheck) << false << "";
    QTest::newRow("e-mail test: answered after the dialog closed")
        << int(RemoteTestKind::CloudEmailTest) << false << "t1670";
}

void TestNetCloud::testLife()
{
    QFETCH(int, kind);
    QFETCH(bool, reopenFirst);
    QFETCH(QString, shown);
    const auto k = RemoteTestKind(kind);
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    const int type = k == RemoteTestKind::CloudActivate ? 321 : k == RemoteTestKind::CloudEmailTest ? 301 : 337;
    // Each answer is a success that would leave a trace if it were handled: activation code 1 and
    // the e-mail test's OK each have a status text, and stage 2 with status 6 raises a toast.
    const QByteArray answer = k == RemoteTestKind::CloudActivate    ? activationAnswer(1, {})
                              : k == RemoteTestKind::CloudEmailTest ? QByteArray::fromHex("000000004f4b00")
                                                                    : QByteArray::fromHex("0002000006000000");
    // Has to be in place before the button is clicked, or the device would answer by itself and
    // there would be nothing to hold back.
    HeldAnswer held(m_f.trip->sim(), type, answer);
    // Only the upgrade asks a question before it sends; without this its click would never return.
    ConfirmAll confirm;
    checkTestLife(m_f, kCloud, k, held, [k](RecordPage* p) {
        CloudStorage_And_EmailPage* cloud = cloudOf(p);
        QVERIFY(cloud);
        if (k == RemoteTestKind::CloudActivate) {
            cloud->storagePage()->activateButton->click();
        } else if (k == RemoteTestKind::CloudUpgradeCheck) {
            cloud->storagePage()->upgradeButton->click();
        } else {
            cloud->storagePage()->emailButton->click();
            cloud->emailPage()->testButton->click();
        }
    }, reopenFirst, shown);
}

void TestNetCloud::editWhileATestWaits_data()
{
    QTest::addColumn<bool>("email");
    QTest::newRow("activation") << false;
    QTest::newRow("e-mail test") << true;
}

void TestNetCloud::editWhileATestWaits()
{
    // An edit posts the same event as an answer: the status line keeps
    // waiting, and the answer shows when it comes.
    QFETCH(bool, email);
    QVERIFY(m_f.begin("dvr", cloudDevice(0)));
    HeldAnswer held(m_f.trip->sim(), email ? 301 : 321,
                    email ? QByteArray::fromHex("000000004f4b00") : activationAnswer(1, {}));
    CloudStorage_And_EmailPage* cloud = cloudOf(m_f.open(kCloud));
    QVERIFY(cloud);
    RemoteSetWidget* body = m_f.trip->body();
    if (email) {
        cloud->storagePage()->emailButton->click();
        cloud->emailPage()->testButton->click();
    } else {
        cloud->storagePage()->activateButton->click();
    }
    QTRY_VERIFY(held.held());
    // The text differs by test, 657 for the e-mail test and 662 for the activation. It is kept so
    // that the line can be compared after the edit.
    const QString waiting = body->statusLabel()->text();
    QCOMPARE(waiting, QString::fromLatin1(email ? "t657" : "t662"));
    if (email)
        pagetest::type(cloud->emailPage()->sender, QStringLiteral("later@example.net"));
    else
        pagetest::type(cloud->storagePage()->textA, QStringLiteral("later"));
    // Proves that the edit was taken in, so the unchanged status line below means something.
    QVERIFY(m_f.trip->saveOffered());
    QCOMPARE(body->statusLabel()->text(), waiting);
    QVERIFY(held.release());
    QTRY_COMPARE(body->statusLabel()->text(), QString::fromLatin1(email ? "t1670" : "t1706"));
}

QTEST_MAIN(TestNetCloud)
#include "tst_net_cloud.moc"
