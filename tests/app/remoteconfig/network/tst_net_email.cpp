// The e-mail page and its schedules: which devices offer a schedule and
// which test refuses, the test's request and the older schedule record's
// entries and copies (tables without a window); each control writes its own
// bytes and no others on both generations of e-mail settings; and through
// the dialog on simulated recorders: the schedule read, stored and saved,
// the week board of the newer recorders, the built-in mail service, the
// test's answer, and the inner pages' handle across a reconnect.
#include "NetPageFixture.h"

#include <EmailPage.h>
#include <EmailRules.h>
#include <EmailSchedulePage.h>
#include <EmailScheduleRules.h>
#include <Email_And_EmailSchedulePage.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <Model_ServiceLocator.h>
#include <DisplayPages.h>
#include <NewNVREmailSchedulePage.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteConfigDialogBase.h>
#include <ScheduleBoard.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TqComboBox.h>
#include <ToastCounter.h>

#include <QPushButton>

using namespace nettest;

namespace {

// Fixes the pattern of the seeded records, so that expected bytes can be worked out again from the
// same number.
constexpr quint32 kEmailSeed = 5140;
// The settings and the schedule share one entry in the dialog, so opening, refreshing and finding
// either goes through this index.
constexpr int kEmail = Email_And_EmailSchedulePage::Index;

// A recorder of `channels` channels whose login reply says whether it has
// the newer e-mail settings and e-mail schedules (capability bits 7 and 8).
Configure emailDevice(bool newSettings, bool schedules, int channels = 4)
{
    // The returned function is called when the device is set up, after this one has ended, so the
    // three arguments are captured by value.
    return [=](devsim::DeviceConfig& c) {
        c.profile.pokes[287] = newSettings ? 0x10 : 0;
        // 0x180 is 0x080 and 0x100, bits 7 and 8. They are only ever added: with false, whatever
        // the preset has in the capability stays.
        if (schedules)
            c.profile.capability |= 0x180;
        // Both counts get the same number, which leaves no channel that is not analog. They are
        // single bytes, so at most 255 fits.
        c.profile.channels = uint8_t(channels);
        c.profile.analogChannels = uint8_t(channels);
    };
}

// Applies a and then b to the same configuration, so where both set a value, the one from b
// stands.
Configure both(Configure a, Configure b)
{
    return [a, b](devsim::DeviceConfig& c) {
        a(c);
        b(c);
    };
}

// The test answers with code and text after delayMs, for either test type.
Configure emailAnswer(const QByteArray& body, quint8 byte232 = 0, int delayMs = 0)
{
    return [body, byte232, delayMs](devsim::DeviceConfig& c) {
        // Scripting the answer for both request types lets a test use it without knowing which one
        // the page will send; the request log tells them apart afterwards.
        for (quint16 type : {EmailRules::NewTestType, EmailRules::OldTestType}) {
            devsim::ScriptedReply r;
            r.type = type;
            devsim::ScriptedAnswer a;
            // Copied by range and not as a C string: the bodies contain zero bytes, and the four
            // zero bytes of code 0 would otherwise end the copy at once.
            a.body.assign(body.begin(), body.end());
            a.delayMs = delayMs;
            r.answers.push_back(a);
            c.replies.push_back(r);
        }
        // Decides how the page words the answer: with 1 by its code, with 0 by the text that
        // follows the code.
        c.profile.pokes[232] = byte232;
    };
}

// The page's switch on, so that its fields take edits.
pagetest::PageRoundTrip::Fix emailOn()
{
    // Only the settings block is changed. Byte 224 is the enable choice, and at 0 the page would
    // disable the fields the tests type into.
    return [](ParamType t, RecordBinder::Part part, int, QByteArray& r) {
        if (t == ParamType::Email && part == RecordBinder::Part::Block)
            r[224] = 1;
    };
}

// Takes a pointer to the member and not a widget, because the rows are built before a page exists.
// The widget typed into is returned, so that the caller can tell onlyChanged() whose bytes may
// differ.
Edit emailTyping(LineEdit* EmailPage::*field, const QString& text)
{
    return [field, text](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<EmailPage*>(p);
        pagetest::type(page->*field, text);
        return {page->*field};
    };
}

// Moves on from whatever entry the seeded record selected. A fixed index could be the one already
// shown, and the edit would then change nothing.
Edit emailChoosing(ComboBox* EmailPage::*list)
{
    return [list](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<EmailPage*>(p);
        pagetest::chooseNext(page->*list);
        return {page->*list};
    };
}

TQAppSettings& emailSettings()
{
    return *Model_ServiceLocator::getSettings();
}

// With expected left at 0 it counts at once, so a check that nothing was sent should follow
// something that shows the traffic is over.
int emailTestRequests(devsim::SimDevice& sim, quint16 type, int expected = 0)
{
    // The requests of that type the device logged, once as many as
    // expected are in (or after 5 s).
    if (expected > 0)
        sim.log().waitForCount(devsim::RequestLog::ofType(type), size_t(expected), 5000);
    // Counts again after the wait and does not return what was expected, so one request too many
    // is noticed.
    return int(sim.log().count(devsim::RequestLog::ofType(type)));
}

// Cells `from` to `to` of the row checked and every other cell clear, as
// the operator leaves them.
void emailCheckCells(RecScheduleBox* row, int from, int to)
{
    // A press toggles a cell, so only cells whose state differs from the wanted one are pressed.
    // For 8 to 17, a checked cell 3 is pressed off, a checked cell 9 is left alone and a clear
    // cell 10 is pressed on. Positions without a cell are skipped.
    for (int cell = 0; cell < row->count(); ++cell)
        if (row->cell(cell) && row->cell(cell)->isChecked() != (cell >= from && cell <= to))
            pagetest::pressCell(row, cell);
}

} // namespace

// The tests before the settings section call the rule functions directly, without a device. Those
// after it open the page on a simulated recorder, edit it and look at the request log or at the
// record written. start() and openSchedule() return null on failure, so a caller checks with
// QVERIFY before using the result.
class TestNetEmail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void scheduleOffered_data();
    void scheduleOffered();
    void testRefusal_data();
    void testRefusal();
    void testRequestLayout();
    void scheduleEntries_data();
    void scheduleEntries();
    void scheduleCopies();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void generationShapesThePage_data();
    void generationShapesThePage();
    void builtInServiceTwice();
    void testAnswerShows_data();
    void testAnswerShows();
    void refusedTestShowsWhy_data();
    void refusedTestShowsWhy();
    void noReadWhileTheTestWaits();

    void scheduleCellsLandAtTheirEntry_data();
    void scheduleCellsLandAtTheirEntry();
    void aReadShowsChannelOneWithoutStoring();
    void thirdKindIsPerWeekday();
    void switchingChannelsKeepsTheirEdits();
    void copiesThroughTheDialogs();
    void moreThan32ChannelsListsThe32();
    void saveWritesTheScheduleOnlyOnceShown();
    void schedulePageByDevice_data();
    void schedulePageByDevice();
    void weekBoardSavesTheEmailSchedule();
    void refusedReadAndDefaults();
    void innerPagesTakeTheNewHandle();
    void demoDevicesOpenThePage_data();
    void demoDevicesOpenThePage();

private:
    // The page on a simulated recorder with seeded records, its settings
    // switched on.
    EmailPage* start(Configure configure, const QString& preset = QStringLiteral("dvr"));
    // Gives null when the dialog holds no such page; it needs a trip that has begun.
    Email_And_EmailSchedulePage* container() const;
    EmailSchedulePage* openSchedule();

    // Holds the simulated device and the dialog of the current test; cleanup() drops them, and
    // with them each page pointer a test has taken.
    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

// Both installs have to come before the first page is opened: the container here and the week
// board it may hold come from different page sets.
void TestNetEmail::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
    // The week board of the newer families' e-mail schedule.
    DisplayPages::install();
}

// Runs after each row, passed or failed. builtInServiceTwice() turns the Tivok edition on and
// relies on this to turn it off again, since a page opened later would otherwise offer the third
// enable entry.
void TestNetEmail::cleanup()
{
    m_f.trip.reset();
    TQAppSettings& s = emailSettings();
    s.bool_support_company_Tivok = false;
    s.bool_support_company_Qelu = false;
}

// Begins the device, seeds its records and opens the e-mail page with mail switched on. Returns
// null if either step fails, with the reason of the second in the log.
EmailPage* TestNetEmail::start(Configure configure, const QString& preset)
{
    if (!m_f.begin(preset, std::move(configure)))
        return nullptr;
    QString why;
    // emailOn() is applied to the seeded record, so seededBlock() and the page agree that mail is
    // on and the switch does not count as a change.
    auto* page = m_f.trip->show<EmailPage>(kEmail, kEmailSeed, &why, emailOn());
    if (!page)
        qWarning() << why;
    return page;
}

Email_And_EmailSchedulePage* TestNetEmail::container() const
{
    return qobject_cast<Email_And_EmailSchedulePage*>(m_f.trip->body()->page(kEmail));
}

// Gets there as an operator does, by the button, so a disabled button or a device without a
// schedule makes it fail. It also gives null when the container holds the week board, which is
// another class.
EmailSchedulePage* TestNetEmail::openSchedule()
{
    Email_And_EmailSchedulePage* holder = container();
    if (!holder)
        return nullptr;
    holder->emailPage()->scheduleButton->click();
    auto* schedule = qobject_cast<EmailSchedulePage*>(holder->schedulePage());
    // The page exists before it is shown, so its presence alone would not prove that the button
    // worked.
    return schedule && schedule->isVisibleTo(holder) ? schedule : nullptr;
}

// ---- rules -----------------------------------------------------------------

void TestNetEmail::scheduleOffered_data()
{
    // button says whether the e-mail page offers the schedule, supported whether the device has
    // one. The two differ in the camera rows, so both are checked.
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<quint32>("lowWord");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("supported");
    // The rows vary the low half of the code. Where its second byte is set, it repeats the device
    // class of the row: 0x0307 goes with class 3, 0x0406 with class 4.
    const quint32 tag = 0x54510000;
    QTest::newRow("bits 7 and 8") << 0x180u << 0x40100u << tag << 0 << "" << true << true;
    // Version 0x60300 with code 0 would be accepted through the codes in the shared edition, but
    // here bit 7 has already settled the answer as no.
    QTest::newRow("bit 7 alone, in Tavol with a listed code") << 0x80u << 0x60300u << tag << 0 << "tavol" << false
                                                              << false;
    QTest::newRow("bit 8 without bit 7: the codes decide") << 0x100u << 0x40100u << tag << 0 << "shared" << false
                                                           << false;
    // The capability gives the camera a schedule, yet its class keeps the button away.
    QTest::newRow("bits 7 and 8 on a camera: no button") << 0x180u << 0x40100u << (tag | 0x0400) << 4 << "" << false
                                                         << true;
    // With neither capability bit set, version, code and edition decide together; the next row
    // changes only the code from 0 to 1 and loses the schedule.
    QTest::newRow("0x60300 code 0 in the shared edition") << 0u << 0x60300u << tag << 0 << "shared" << true << true;
    QTest::newRow("0x60300 code 1 in the shared edition") << 0u << 0x60300u << (tag | 1) << 0 << "shared" << false
                                                          << false;
    QTest::newRow("0x80200 code 1 in Jorvek") << 0u << 0x80200u << (tag | 1) << 0 << "jorvek" << true << true;
    QTest::newRow("0x70500 code 0 in Tavol") << 0u << 0x70500u << tag << 0 << "tavol" << true << true;
    QTest::newRow("0x90100 any code in Tavol") << 0u << 0x90100u << (tag | 0x0307) << 3 << "tavol" << true << true;
    QTest::newRow("0x90100 on a camera in Tavol") << 0u << 0x90100u << (tag | 0x0406) << 4 << "tavol" << false
                                                  << true;
    // These three codes are enough in the shared edition whatever the version is; 0x12345 is not
    // one of the versions used in the other rows.
    for (quint32 sub : {2u, 3u, 5u})
        QTest::addRow("code %u, any version, in the shared edition", sub)
            << 0u << 0x12345u << (tag | sub) << 0 << "shared" << true << true;
    QTest::newRow("code 4 in the shared edition") << 0u << 0x12345u << (tag | 4) << 0 << "shared" << false << false;
    QTest::newRow("code 2 in Tivok") << 0u << 0x12345u << (tag | 2) << 0 << "tivok" << false << false;
    QTest::newRow("code 2 in no edition") << 0u << 0x12345u << (tag | 2) << 0 << "" << false << false;
}

void TestNetEmail::scheduleOffered()
{
    QFETCH(quint32, capability);
    QFETCH(quint32, lowWord);
    QFETCH(quint32, code);
    QFETCH(int, deviceClass);
    QFETCH(QString, edition);
    QFETCH(bool, button);
    QFETCH(bool, supported);
    // Starts with no edition chosen. An empty or misspelt name in a row leaves it so, which is
    // what the rows without an edition want.
    Editions e;
    e.tavol = edition == QLatin1String("tavol");
    e.tivok = edition == QLatin1String("tivok");
    e.jorvek = edition == QLatin1String("jorvek");
    e.shared = edition == QLatin1String("shared");
    const EmailRules::Schedule s = EmailRules::schedule(capability, lowWord, code, deviceClass, e);
    QCOMPARE(s.button, button);
    QCOMPARE(s.supported, supported);
}

// text is the number of the message, 0 when the test may start. The row with everything missing
// fixes the order: port, then server, then sender.
void TestNetEmail::testRefusal_data()
{
    QTest::addColumn<int>("enableIndex");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("text");
    QTest::newRow("all given") << 1 << "25" << "smtp.example.net" << "a@example.net" << 0;
    QTest::newRow("no port") << 1 << "" << "smtp.example.net" << "a@example.net" << 23;
    QTest::newRow("no server") << 1 << "25" << "" << "a@example.net" << 24;
    QTest::newRow("no sender") << 1 << "25" << "smtp.example.net" << "" << 25;
    QTest::newRow("nothing: the port first") << 1 << "" << "" << "" << 23;
    // Enable choice 2 is the built-in service, whose host and port are known, so only the sender
    // can still be missing.
    QTest::newRow("built-in service needs no port nor server") << 2 << "" << "" << "a@example.net" << 0;
    QTest::newRow("built-in service still needs a sender") << 2 << "" << "" << "" << 25;
}

void TestNetEmail::testRefusal()
{
    QFETCH(int, enableIndex);
    QFETCH(QString, port);
    QFETCH(QString, server);
    QFETCH(QString, sender);
    QFETCH(int, text);
    QCOMPARE(EmailRules::testRefusal(enableIndex, port, server, sender), text);
}

// Checks the request field by field at fixed offsets, since the device reads it by position: a
// field one byte off would spoil each one after it.
void TestNetEmail::testRequestLayout()
{
    EmailRules::Test t;
    t.encryption = 3;
    t.port = 465;
    t.server = QStringLiteral("smtp.example.net");
    t.sender = QStringLiteral("dvr@example.net");
    t.receiver = QStringLiteral("ops@example.net");
    // 40 characters of which the last ones are two bytes wide: cut at 35
    // bytes on a character boundary (34 bytes).
    t.password = QString(30, QLatin1Char('p')) + QString(10, QChar(0x00E9));
    t.user = QStringLiteral("mailer");
    const QByteArray r = EmailRules::testRequest(t);
    // The user name is the last field: 272 and its 36 bytes make 308.
    QCOMPARE(r.size(), 308);
    QCOMPARE(RecordBytes::u16(r, 0), quint16(3));
    QCOMPARE(RecordBytes::u16(r, 2), quint16(465));
    QCOMPARE(RecordBytes::text(r, 4, 36), t.server);
    QCOMPARE(RecordBytes::text(r, 40, 36), t.sender);
    QCOMPARE(RecordBytes::text(r, 76, 36), t.receiver);
    // 30 letters and two wide characters are 34 bytes. A third would need bytes 34 and 35, and the
    // last of the 36 is kept for the NUL.
    QCOMPARE(RecordBytes::text(r, 112, 36), QString(30, QLatin1Char('p')) + QString(2, QChar(0x00E9)));
    QCOMPARE(r.mid(112 + 34, 2), QByteArray(2, '\0'));
    // 148 and 124 make 272: the stretch between password and user name is sent as zeros.
    QCOMPARE(r.mid(148, 124), QByteArray(124, '\0'));
    QCOMPARE(RecordBytes::text(r, 272, 36), t.user);
}

// Each entry is four bytes. A weekday moves the offset by 4 and a channel by 32, but where the
// areas begin depends on the number of channels, with 16 as the limit of the first layout.
void TestNetEmail::scheduleEntries_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("offset");
    // The area starts at 4: 4 + 3 * 32 + 2 * 4 = 108.
    QTest::newRow("16 channels, channel 3, weekday 2") << 0 << 16 << 3 << 2 << 108;
    // Above 16 channels another area is used, starting at 1064: 1064 + 3 * 32 + 2 * 4 = 1168.
    QTest::newRow("20 channels, channel 3, weekday 2") << 0 << 20 << 3 << 2 << 1168;
    QTest::newRow("second kind, 4 channels") << 1 << 4 << 1 << 6 << 516 + 32 + 24;
    // The highest entry of the larger layout: channel 31 adds 992 and weekday 6 adds 24.
    QTest::newRow("second kind, 32 channels, the last") << 1 << 32 << 31 << 6 << 2088 + 992 + 24;
    // The third kind belongs to the device, so channel 9 adds nothing and only the weekday counts.
    // It stays at 1028 with more than 16 channels too.
    QTest::newRow("third kind: the device's") << 2 << 20 << 9 << 6 << 1028 + 24;
    // Channels count from 0, so index 16 is the seventeenth. The answer is -1 and not an offset,
    // which would point into the next area.
    QTest::newRow("channel 17 of 16") << 0 << 16 << 16 << 0 << -1;
    // The record has room for 32 channels, so index 32 is refused even on a device that has 40.
    QTest::newRow("channel 33 of 40") << 0 << 40 << 32 << 0 << -1;
    QTest::newRow("an eighth weekday") << 2 << 4 << 0 << 7 << -1;
}

void TestNetEmail::scheduleEntries()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(int, channel);
    QFETCH(int, weekday);
    QFETCH(int, offset);
    QCOMPARE(EmailScheduleRules::entryAt(kind, channels, channel, weekday), offset);
}

void TestNetEmail::scheduleCopies()
{
    // The copies are compared with an untouched seeded record, so a copy that took its source
    // after changing it would be noticed.
    const QByteArray seeded = pagetest::patterned(EmailScheduleRules::RecordSize, kEmailSeed);
    // Channels 2 and 5 of 16 take channel 1's first and second kinds for
    // the whole week; the third kind and the other channels stay.
    QByteArray r = seeded;
    // The source channel is among its own targets, as a dialog might pass it, and that must change
    // nothing.
    EmailScheduleRules::copyChannels(r, 16, 1, {2, 5, 1});
    QVector<QPair<int, int>> copied;
    for (int c : {2, 5})
        for (int area : {4, 516}) {
            // For channel 2 the first kind is bytes 68-99, copied from 36-67: seven weekdays of
            // four bytes and the four bytes after them.
            QCOMPARE(r.mid(area + 32 * c, 32), seeded.mid(area + 32, 32));
            copied.append({area + 32 * c, 32});
        }
    // The ranges collected above are the only ones allowed to differ, so a copy that ran over into
    // another channel or into the third kind fails here.
    QCOMPARE(pagetest::differences(seeded, r, copied), QString());

    // Weekdays 1 and 4 take weekday 0's entries of channel 3 and of the
    // device; other channels stay.
    r = seeded;
    // Uses 20 channels, so the copy has to work in the areas of the larger layout, which
    // copyChannels() above did not reach.
    EmailScheduleRules::copyWeekdays(r, 20, 3, 0, {1, 4});
    QVector<QPair<int, int>> days;
    for (int d : {1, 4})
        for (int kind = 0; kind < 3; ++kind) {
            const int at = EmailScheduleRules::entryAt(kind, 20, 3, d);
            // For the third kind entryAt() ignores the channel, so this loop also checks that the
            // device's own entry is copied with the channel's.
            QCOMPARE(r.mid(at, 4), seeded.mid(EmailScheduleRules::entryAt(kind, 20, 3, 0), 4));
            days.append({at, 4});
        }
    QCOMPARE(pagetest::differences(seeded, r, days), QString());
}

// ---- the settings ----------------------------------------------------------

void TestNetEmail::eachControlWritesItsOwnBytes_data()
{
    // A row is one edit on one kind of device. The edit is stored as a function because the page
    // it works on is opened only when the row runs.
    QTest::addColumn<bool>("newSettings");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("preset");
    const QString dvr = QStringLiteral("dvr");
    // These controls exist in both generations, so each gets a row for either; the second and
    // third receiver and the user name follow for the newer one alone.
    for (bool flag : {true, false}) {
        const char* g = flag ? "newer" : "older";
        QTest::addRow("%s: enable", g) << flag << emailChoosing(&EmailPage::enable) << dvr;
        QTest::addRow("%s: encryption", g) << flag << emailChoosing(&EmailPage::encryption) << dvr;
        QTest::addRow("%s: interval", g) << flag << emailChoosing(&EmailPage::interval) << dvr;
        QTest::addRow("%s: port", g) << flag << emailTyping(&EmailPage::port, QStringLiteral("587")) << dvr;
        QTest::addRow("%s: server", g) << flag << emailTyping(&EmailPage::server, QStringLiteral("mx.example.net"))
                                       << dvr;
        QTest::addRow("%s: sender", g) << flag << emailTyping(&EmailPage::sender, QStringLiteral("cam@example.net"))
                                       << dvr;
        QTest::addRow("%s: password", g) << flag << emailTyping(&EmailPage::password, QStringLiteral("s3cret"))
                                         << dvr;
        QTest::addRow("%s: receiver 1", g)
            << flag << emailTyping(&EmailPage::receiver1, QStringLiteral("a@example.net")) << dvr;
    }
    QTest::newRow("newer: receiver 2") << true << emailTyping(&EmailPage::receiver2, QStringLiteral("b@example.net"))
                                       << dvr;
    QTest::newRow("newer: receiver 3") << true << emailTyping(&EmailPage::receiver3, QStringLiteral("c@example.net"))
                                       << dvr;
    QTest::newRow("newer: user") << true << emailTyping(&EmailPage::user, QStringLiteral("mailer")) << dvr;
    // 31 bytes and a character of two: it does not fit the 32 typed bytes
    // and goes whole or not at all.
    QTest::newRow("newer: a wide character at the limit")
        << true << Edit([](RecordPage* p) -> QVector<const QWidget*> {
               // 31 bytes are typed first, then a character of two bytes, which would make 33. It
               // must be dropped whole, as half of it would be broken text.
               auto* page = qobject_cast<EmailPage*>(p);
               pagetest::type(page->server, QString(31, QLatin1Char('s')));
               // The character has no key of its own, so the event carries it as text, the way an
               // input method would deliver it.
               QTest::sendKeyEvent(QTest::Click, page->server, Qt::Key_unknown, QString(QChar(0x00E9)),
                                   Qt::NoModifier);
               return {page->server};
           })
        << dvr;
    // Cameras hold the same record.
    QTest::newRow("camera: server") << false << emailTyping(&EmailPage::server, QStringLiteral("mx.example.net"))
                                    << QStringLiteral("camera");
    QTest::newRow("ipc: receiver 2") << true << emailTyping(&EmailPage::receiver2, QStringLiteral("b@example.net"))
                                     << QStringLiteral("ipc");
}

void TestNetEmail::eachControlWritesItsOwnBytes()
{
    // On the older generation every byte of receivers 2 and 3 (148-219) and
    // of the user (228-263) goes back as read: no control holds them.
    QFETCH(bool, newSettings);
    QFETCH(Edit, edit);
    QFETCH(QString, preset);
    // The schedule is turned off, so the write under test is that of the settings alone.
    EmailPage* page = start(emailDevice(newSettings, false), preset);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(changed), QString());
    // The limit counts bytes and not characters. The port is a number and has no such limit; lists
    // are passed over by the cast.
    for (const QWidget* w : changed)
        if (auto* field = qobject_cast<const QLineEdit*>(w); field && field != page->port)
            QVERIFY(field->text().toUtf8().size() <= EmailRules::TypedBytes);
}

// The generation decides three things at once: which fields are shown, how many encryptions there
// are, and which request the test sends.
void TestNetEmail::generationShapesThePage_data()
{
    QTest::addColumn<bool>("newSettings");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("encryptions");
    QTest::addColumn<quint16>("testType");
    QTest::newRow("newer settings") << true << "Encryption" << 4 << quint16(413);
    QTest::newRow("older settings") << false << "t52" << 2 << quint16(301);
}

void TestNetEmail::generationShapesThePage()
{
    QFETCH(bool, newSettings);
    QFETCH(QString, label);
    QFETCH(int, encryptions);
    QFETCH(quint16, testType);
    // The body is a four-byte code of 0 followed by the text OK and its NUL; the text is what the
    // status line shows in the end.
    EmailPage* page = start(both(emailDevice(newSettings, false), emailAnswer(QByteArray::fromHex("000000004f4b00"))));
    QVERIFY(page);
    QCOMPARE(page->encryptionLabel->text(), label);
    QCOMPARE(page->encryption->count(), encryptions);
    for (QWidget* w : {static_cast<QWidget*>(page->receiver2), static_cast<QWidget*>(page->receiver3),
                       static_cast<QWidget*>(page->user), static_cast<QWidget*>(page->cancelButton)})
        QCOMPARE(w->isVisibleTo(page), newSettings);
    // Switched off, the settings and the buttons take nothing; on, they do.
    pagetest::choose(page->enable, 0);
    for (QWidget* w : {static_cast<QWidget*>(page->group), static_cast<QWidget*>(page->testButton),
                       static_cast<QWidget*>(page->cancelButton), static_cast<QWidget*>(page->scheduleButton)})
        QVERIFY(!w->isEnabled());
    pagetest::choose(page->enable, 1);
    QVERIFY(page->group->isEnabled() && page->testButton->isEnabled());
    page->testButton->click();
    QTRY_COMPARE(m_f.trip->body()->statusLabel()->text(), QStringLiteral("OK"));
    // The page has already shown the answer, so the request is out; the wait only lets the log
    // catch up.
    QCOMPARE(emailTestRequests(m_f.trip->sim(), testType, 1), 1);
    // The other generation's request must not be sent as well, for instance as a second try. It is
    // counted at once, since the test is over by then.
    QCOMPARE(emailTestRequests(m_f.trip->sim(), testType == 413 ? 301 : 413), 0);
}

void TestNetEmail::builtInServiceTwice()
{
    // The edition's built-in service after a read keeps the account once;
    // chosen again after another choice it empties the account.
    emailSettings().bool_support_company_Tivok = true;
    EmailPage* page = start(emailDevice(true, false));
    QVERIFY(page);
    QCOMPARE(page->enable->count(), 3);
    QVERIFY(!page->testButton->isVisibleTo(page));
    const QString sender = page->sender->text();
    const QString receiver = page->receiver1->text();
    // Without this, empty seeded fields would let the comparison below succeed even if the account
    // had been wiped.
    QVERIFY(!sender.isEmpty());
    // The first choice after the read: host, port, encryption and interval are replaced and locked
    // or hidden where the operator has no say, while sender and receiver stay.
    pagetest::choose(page->enable, 2);
    QCOMPARE(page->port->text(), QStringLiteral("2525"));
    QCOMPARE(page->server->text(), QString::fromLatin1(EmailRules::BuiltInHost));
    // Keeps the built-in host inside a domain reserved for examples, so that this test program
    // cannot point at a real mail server.
    QVERIFY(QString::fromLatin1(EmailRules::BuiltInHost).endsWith(QLatin1String(".example.net")));
    QCOMPARE(page->encryption->currentIndex(), 0);
    QCOMPARE(page->interval->currentIndex(), 1);
    QVERIFY(!page->encryption->isEnabled() && !page->port->isEnabled());
    QVERIFY(!page->password->isVisibleTo(page));
    QCOMPARE(page->sender->text(), sender);
    QCOMPARE(page->receiver1->text(), receiver);
    // Leaving for the ordinary server and coming back is what empties the account; the first pass
    // above must not.
    pagetest::choose(page->enable, 1);
    pagetest::choose(page->enable, 2);
    for (LineEdit* field : {page->sender, page->password, page->receiver1, page->receiver2, page->user})
        QVERIFY(field->text().isEmpty());
    // Saved, the service's host and port go to the device.
    QVERIFY(m_f.save());
    const QByteArray written = toBytes(lastWrite(m_f.trip->sim(), 514)->block);
    QCOMPARE(RecordBytes::u8(written, 224), quint8(2));
    // Port 2525 as a four-byte number at offset 220. The operator typed neither this nor the host,
    // so the record must be built from what the choice filled in.
    QCOMPARE(RecordBytes::u32(written, 220), EmailRules::BuiltInPort);
    QCOMPARE(RecordBytes::text(written, 4, 36), QString::fromLatin1(EmailRules::BuiltInHost));
    QCOMPARE(RecordBytes::u8(written, 226), quint8(EmailRules::BuiltInInterval));
}

void TestNetEmail::testAnswerShows_data()
{
    // byte232 selects between the two ways of wording the same answer, so the first two rows send
    // identical bytes and expect different text.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("byte232");
    QTest::addColumn<QString>("shown");
    // The code is the first four bytes, lowest first: 0c 00 00 00 is 12. The text "no relay" and
    // its NUL follow.
    const QByteArray code12 = QByteArray::fromHex("0c0000006e6f2072656c617900");
    QTest::newRow("by code: 12") << code12 << 1 << "t1677";
    QTest::newRow("by text") << code12 << 0 << "no relay";
    // 63 00 00 00 is code 99, which has no message of its own and gets the general one.
    QTest::newRow("by code: unknown") << QByteArray::fromHex("63000000") << 1 << "t1687";
    // Three bytes are too few for a code. Reading it all the same would give 12 here, so t1687 in
    // place of t1677 shows that the length is checked.
    QTest::newRow("3 bytes, no NUL: no code, no text") << QByteArray::fromHex("0c0000") << 1 << "t1687";
}

void TestNetEmail::testAnswerShows()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, byte232);
    QFETCH(QString, shown);
    EmailPage* page = start(both(emailDevice(true, false), emailAnswer(answer, quint8(byte232))));
    QVERIFY(page);
    RemoteSetWidget* body = m_f.trip->body();
    page->testButton->click();
    // The answer can only arrive once events run, so directly after the click the waiting text
    // t657 must still stand.
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t657"));
    QTRY_COMPARE(body->statusLabel()->text(), shown);
    // The pending mark blocks reads while it is set. If it stayed after the answer, the page could
    // not be refreshed again, which the last check tries.
    QVERIFY(!page->remoteTest(RemoteTestKind::EmailTest)->answer().pending);
    QVERIFY(page->isEnabled());
    // A read after the answer reads again.
    QString why;
    QVERIFY2(m_f.trip->refresh(kEmail, &why), qPrintable(why));
}

void TestNetEmail::refusedTestShowsWhy_data()
{
    QTest::addColumn<int>("emptied");
    QTest::addColumn<QString>("toast");
    QTest::newRow("no port") << 0 << "t23";
    QTest::newRow("no server") << 1 << "t24";
    QTest::newRow("no sender") << 2 << "t25";
}

// A test with a missing value must end at once: message and status appear, nothing is left
// pending, and the device hears nothing.
void TestNetEmail::refusedTestShowsWhy()
{
    QFETCH(int, emptied);
    QFETCH(QString, toast);
    EmailPage* page = start(both(emailDevice(true, false), emailAnswer(QByteArray::fromHex("000000004f4b00"))));
    QVERIFY(page);
    // Empties one field and leaves the other two as seeded, so the message can only be about that
    // one.
    pagetest::type(emptied == 0 ? page->port : emptied == 1 ? page->server : page->sender, QString());
    // Has to exist before the click, because the message appears during it.
    ToastCounter toasts;
    page->testButton->click();
    QCOMPARE(toasts.texts(), QStringList{toast});
    QCOMPARE(m_f.trip->body()->statusLabel()->text(), QStringLiteral("t658"));
    QVERIFY(!page->remoteTest(RemoteTestKind::EmailTest)->answer().pending);
    QVERIFY(page->isEnabled());
    QCOMPARE(emailTestRequests(m_f.trip->sim(), 413), 0);
}

// The answer is held back for 1500 ms, which leaves time to try a refresh while the page is still
// waiting.
void TestNetEmail::noReadWhileTheTestWaits()
{
    // A read while the test waits for the device is refused and changes
    // nothing; once the answer showed, the next read reads again.
    EmailPage* page =
        start(both(emailDevice(true, false), emailAnswer(QByteArray::fromHex("000000004f4b00"), 0, 1500)));
    QVERIFY(page);
    RemoteSetWidget* body = m_f.trip->body();
    pagetest::type(page->server, QStringLiteral("typed.example.net"));
    page->testButton->click();
    QVERIFY(page->remoteTest(RemoteTestKind::EmailTest)->answer().pending);
    QString why;
    QVERIFY(!m_f.trip->refresh(kEmail, &why));
    // A read that got through would have replaced the typed server name, so the name still
    // standing proves that it was stopped before it touched the page.
    QCOMPARE(page->server->text(), QStringLiteral("typed.example.net"));
    // The wait is longer than the usual five seconds because the answer is delayed on purpose.
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("OK"), 10000);
    QVERIFY2(m_f.trip->refresh(kEmail, &why), qPrintable(why));
    // The text goes back to the seeded server at offset 4, so this read really replaced the page
    // and did not just report success.
    QCOMPARE(page->server->text(), RecordBytes::text(m_f.trip->seededBlock(ParamType::Email), 4, 36));
}

// ---- the schedule ----------------------------------------------------------

void TestNetEmail::scheduleCellsLandAtTheirEntry_data()
{
    // These are the offsets of channel 3 and weekday 2 from the table of entries, here reached
    // through the page: 4 + 96 + 8 and 1064 + 96 + 8.
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("offset");
    QTest::newRow("16 channels") << 16 << 108;
    QTest::newRow("20 channels") << 20 << 1168;
}

void TestNetEmail::scheduleCellsLandAtTheirEntry()
{
    // Channel 3, weekday 2, cells 8-17 of the first row: 0x0003FF00 at the
    // entry, and every other byte of the record as the device sent it, the
    // unused areas too.
    QFETCH(int, channels);
    QFETCH(int, offset);
    // Only the opening is checked; the page pointer is not needed, since openSchedule() finds the
    // container itself.
    QVERIFY(start(emailDevice(true, true, channels)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    QCOMPARE(schedule->channels->count(), channels);
    pagetest::choose(schedule->channels, 3);
    pagetest::choose(schedule->weekdays, 2);
    // The cells are pressed as on screen, so the dialog is shown first; the tests below that press
    // cells do the same.
    m_f.trip->dialog()->show();
    emailCheckCells(schedule->rows[0], 8, 17);
    QVERIFY(m_f.save());
    const QByteArray seeded = m_f.trip->seededBlock(ParamType::EmailSchedule);
    const QByteArray written = toBytes(lastWrite(m_f.trip->sim(), 528)->block);
    // Cell n is bit n of the entry: cells 8 to 17 give ten bits from bit 8, 0x3FF shifted left by
    // 8.
    QCOMPARE(RecordBytes::u32(written, offset), 0x0003FF00u);
    QCOMPARE(pagetest::differences(seeded, written, {{offset, 4}}), QString());
    // The schedule does not replace the settings: one Save sends both records.
    QVERIFY(lastWrite(m_f.trip->sim(), 514));
}

void TestNetEmail::aReadShowsChannelOneWithoutStoring()
{
    // Rows edited on channel 3 and then a Refresh: the fresh record is shown
    // from its first channel, and the stale rows are not stored into it.
    QVERIFY(start(emailDevice(true, true, 8)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    pagetest::choose(schedule->channels, 3);
    m_f.trip->dialog()->show();
    // All 24 cells of one row and four of another, so that storing them into the fresh record
    // would change it visibly.
    emailCheckCells(schedule->rows[0], 0, 23);
    emailCheckCells(schedule->rows[2], 0, 3);
    QString why;
    QVERIFY2(m_f.trip->refresh(kEmail, &why), qPrintable(why));
    QCOMPARE(schedule->channels->currentIndex(), 0);
    QCOMPARE(schedule->shownChannel(), 0);
    const QByteArray seeded = m_f.trip->seededBlock(ParamType::EmailSchedule);
    // Compared as hex text, so that a failure prints bytes that can be read.
    QCOMPARE(schedule->recordSets().front().block().toHex(' '), seeded.toHex(' '));
    const int at = EmailScheduleRules::entryAt(0, 8, 0, schedule->shownWeekday());
    // The row has 24 cells, but the seeded entry is 32 bits of pattern, so the bits without a cell
    // are masked off before comparing.
    QCOMPARE(quint32(schedule->rows[0]->getData()[0]), RecordBytes::u32(seeded, at) & EmailScheduleRules::HourBits);
}

// The third row shows the same entry for each channel and another one for each weekday. It is
// edited on one weekday and then looked at from another channel and from another day.
void TestNetEmail::thirdKindIsPerWeekday()
{
    QVERIFY(start(emailDevice(true, true, 4)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    pagetest::choose(schedule->weekdays, 2);
    m_f.trip->dialog()->show();
    emailCheckCells(schedule->rows[2], 20, 23);
    const quint32 shown = quint32(schedule->rows[2]->getData()[0]);
    // Cells 20 to 23 are bits 20 to 23, which is 0x00F00000.
    QCOMPARE(shown, 0x00F00000u);
    pagetest::choose(schedule->channels, 1);
    QCOMPARE(quint32(schedule->rows[2]->getData()[0]), shown);
    pagetest::choose(schedule->weekdays, 3);
    // Weekday 3 has its own seeded entry. Leaving weekday 2 also has to store its edit, or the
    // Save below would not contain it.
    QVERIFY(quint32(schedule->rows[2]->getData()[0]) != shown);
    QVERIFY(m_f.save());
    const QByteArray written = toBytes(lastWrite(m_f.trip->sim(), 528)->block);
    // Weekday 2 adds 8 to the area's start at 1028. The channel is 1 by now, which must not move
    // the entry.
    QCOMPARE(RecordBytes::u32(written, 1028 + 8), 0x00F00000u);
    QCOMPARE(pagetest::differences(m_f.trip->seededBlock(ParamType::EmailSchedule), written, {{1028 + 8, 4}}),
             QString());
}

void TestNetEmail::switchingChannelsKeepsTheirEdits()
{
    // Channel 1 edited, channel 2 edited, back to 1: its edit shows again;
    // a Save from channel 2 writes both.
    QVERIFY(start(emailDevice(true, true, 4)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    m_f.trip->dialog()->show();
    pagetest::choose(schedule->channels, 1);
    emailCheckCells(schedule->rows[0], 1, 2);
    pagetest::choose(schedule->channels, 2);
    emailCheckCells(schedule->rows[1], 5, 6);
    pagetest::choose(schedule->channels, 1);
    // Cells 1 and 2 are bits 1 and 2, which makes 0x6. The value has to come back from the record,
    // as the rows showed channel 2 in between.
    QCOMPARE(quint32(schedule->rows[0]->getData()[0]), 0x6u);
    // The Save is made from channel 2, so channel 1's edit can only get into the write from the
    // record and not from the rows.
    pagetest::choose(schedule->channels, 2);
    QVERIFY(m_f.save());
    const QByteArray written = toBytes(lastWrite(m_f.trip->sim(), 528)->block);
    // With four channels these are 4 + 32 = 36 for channel 1's first kind and 516 + 64 = 580 for
    // channel 2's second kind, both on weekday 0, which was never changed.
    const int first = EmailScheduleRules::entryAt(0, 4, 1, 0);
    const int second = EmailScheduleRules::entryAt(1, 4, 2, 0);
    QCOMPARE(RecordBytes::u32(written, first), 0x6u);
    QCOMPARE(RecordBytes::u32(written, second), 0x60u);
    QCOMPARE(pagetest::differences(m_f.trip->seededBlock(ParamType::EmailSchedule), written,
                                   {{first, 4}, {second, 4}}),
             QString());
}

// Runs both copies one after the other on a fresh edit. The rows must be stored before a copy is
// made, or the channels would receive the old entry and not the one on screen.
void TestNetEmail::copiesThroughTheDialogs()
{
    QVERIFY(start(emailDevice(true, true, 8)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    m_f.trip->dialog()->show();
    pagetest::choose(schedule->channels, 1);
    emailCheckCells(schedule->rows[0], 9, 10);
    schedule->copyChannelsButton->click();
    CopyWidget* channels = schedule->copyDialog().widget();
    QVERIFY(channels);
    // The source cannot be chosen as its own target in the dialog.
    QVERIFY(!channels->channelBoxes[1]->isEnabled());
    channels->channelBoxes[2]->setChecked(true);
    channels->channelBoxes[5]->setChecked(true);
    channels->okButton->click();
    schedule->copyWeekdaysButton->click();
    // Asked for again after the second button, since the earlier pointer belongs to the channel
    // copy.
    CopyWidget* days = schedule->copyDialog().widget();
    QVERIFY(days);
    days->weekBoxes[4]->setChecked(true);
    days->okButton->click();
    QVERIFY(m_f.save());
    const QByteArray seeded = m_f.trip->seededBlock(ParamType::EmailSchedule);
    const QByteArray written = toBytes(lastWrite(m_f.trip->sim(), 528)->block);
    QByteArray expected = seeded;
    // Repeats the operator's steps on the seeded record: cells 9 and 10 are 0x600, then the two
    // copies follow in the same order. With the order reversed, channels 2 and 5 would receive the
    // edited weekday 4 as well.
    RecordBytes::write(expected, EmailScheduleRules::entryAt(0, 8, 1, 0), 4, 0x600);
    EmailScheduleRules::copyChannels(expected, 8, 1, {2, 5});
    EmailScheduleRules::copyWeekdays(expected, 8, 1, 0, {4});
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestNetEmail::moreThan32ChannelsListsThe32()
{
    QVERIFY(start(emailDevice(true, true, 40)));
    EmailSchedulePage* schedule = openSchedule();
    QVERIFY(schedule);
    // The record has entries for 32 channels, so the list stops there although the device has 40;
    // the last entry stands for index 31.
    QCOMPARE(schedule->channels->count(), 32);
    QCOMPARE(schedule->channels->itemData(31).toInt(), 31);
}

void TestNetEmail::saveWritesTheScheduleOnlyOnceShown()
{
    // Before the schedule was shown a Save writes the settings alone, even
    // after Default loaded the schedule's factory record; once shown (and
    // left again) a Save writes both.
    EmailPage* page = start(emailDevice(true, true, 4));
    QVERIFY(page);
    // The schedule page exists before it has been shown, so its existence cannot be what makes a
    // Save include it.
    Email_And_EmailSchedulePage* holder = container();
    QVERIFY(holder && holder->schedulePage());
    m_f.trip->body()->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(m_f.save());
    QVERIFY(lastWrite(m_f.trip->sim(), 514));
    // The settings write above shows that the Save went through, so the absence of 528 means left
    // out and not failed.
    QVERIFY(!lastWrite(m_f.trip->sim(), 528));
    // The factory record switches mail off, and with it the button.
    QVERIFY(!page->scheduleButton->isEnabled());
    pagetest::choose(page->enable, 1);
    // Alerts switched on go out through a server (the factory record has none).
    pagetest::type(page->server, QStringLiteral("smtp.example.net"));
    page->scheduleButton->click();
    QVERIFY(holder->schedulePage()->isVisibleTo(holder) && !page->isVisibleTo(holder));
    qobject_cast<EmailSchedulePage*>(holder->schedulePage())->returnButton->click();
    QVERIFY(page->isVisibleTo(holder));
    // Writes up to this point are not counted below, so an earlier settings write cannot be
    // mistaken for this one.
    const size_t before = m_f.writes();
    // The edit is made on the settings page after leaving the schedule, so it is the earlier
    // showing that brings the schedule into this Save.
    pagetest::type(page->sender, QStringLiteral("late@example.net"));
    QVERIFY(m_f.save());
    QVERIFY(lastWrite(m_f.trip->sim(), 514, before));
    QVERIFY(lastWrite(m_f.trip->sim(), 528, before));
}

// schedule is the class name of the page expected, empty for none. The button has its own column
// because a page can be made without one.
void TestNetEmail::schedulePageByDevice_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<bool>("button");
    const auto variant = [](int v) { return [v](devsim::DeviceConfig& c) { c.profile.pokes[234] = uint8_t(v); }; };
    QTest::newRow("recorder, bits 7 and 8") << "dvr" << emailDevice(true, true) << "EmailSchedulePage" << true;
    // Capability bit 7 without bit 8 means no schedule page at all, not merely a hidden button.
    QTest::newRow("recorder, bit 7 alone") << "dvr" << both(emailDevice(true, false), [](devsim::DeviceConfig& c) {
        c.profile.capability |= 0x80;
    }) << "" << false;
    // Same capability as the first row; only the variant differs, and that is enough to change the
    // older schedule page for the week board.
    QTest::newRow("recorder of variant 2") << "dvr" << both(emailDevice(true, true), variant(2)) << "NewNVREmailSchedulePage"
                                           << true;
    QTest::newRow("recorder of variant 3") << "dvr" << both(emailDevice(true, true), variant(3)) << "NewNVREmailSchedulePage"
                                           << true;
    QTest::newRow("network recorder (class 3)") << "nvr" << Configure([](devsim::DeviceConfig& c) {
        c.profile.capability |= 0x180;
    }) << "NewNVREmailSchedulePage" << true;
    // The device supports a schedule, so the page is made, but the e-mail page does not offer a
    // way to it.
    QTest::newRow("camera: a schedule without a button") << "camera" << Configure([](devsim::DeviceConfig& c) {
        c.profile.capability |= 0x180;
    }) << "EmailSchedulePage" << false;
}

void TestNetEmail::schedulePageByDevice()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(QString, schedule);
    QFETCH(bool, button);
    // Which page is made, whether or not the device holds its records.
    QVERIFY(m_f.begin(preset, configure));
    // The page is opened by its button and without the checks of open(), since a device lacking
    // the records would fail those and the question here is only which class gets made.
    m_f.trip->body()->pageButton(kEmail)->click();
    QVERIFY(m_f.trip->settled());
    Email_And_EmailSchedulePage* holder = container();
    QVERIFY(holder);
    EmailPage* page = holder->emailPage();
    QCOMPARE(holder->schedulePage() ? QString::fromLatin1(holder->schedulePage()->metaObject()->className())
                                    : QString(),
             schedule);
    QCOMPARE(page->scheduleButton->isVisibleTo(page), button);
    // The inner page must answer to the container's index, so that its changes are counted for the
    // entry in the dialog the operator sees.
    if (holder->schedulePage())
        QCOMPARE(holder->schedulePage()->pageIndex(), kEmail);
}

void TestNetEmail::weekBoardSavesTheEmailSchedule()
{
    // The network recorder with e-mail schedules: the schedule button shows
    // the week board in e-mail mode, an edit there marks page 10, and Save
    // writes the settings and the board's records.
    QVERIFY(m_f.begin("nvr", [](devsim::DeviceConfig& c) { c.profile.capability |= 0x180; }));
    auto* page = qobject_cast<EmailPage*>(m_f.open(kEmail));
    QVERIFY(page);
    auto* board = qobject_cast<NewNVREmailSchedulePage*>(container()->schedulePage());
    QVERIFY(board);
    // The board class serves other schedules through its modes, so the class alone does not show
    // that this one edits the e-mail schedule.
    QCOMPARE(board->mode(), WeekSchedulePage::EmailMode);
    page->scheduleButton->click();
    QVERIFY(board->isVisibleTo(container()));
    m_f.trip->dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f.trip->dialog()));
    ScheduleBoard* cells = board->frame->board();
    // A drag is worked out from cell sizes, which are not there until the board has been laid out.
    // Dragging earlier would land on no cell or on the wrong one.
    QVERIFY(QTest::qWaitFor([cells] { return cells->cellWidth() > 1 && cells->rowHeight() > 1; }, 5000));
    const size_t before = m_f.writes();
    pagetest::dragCells(cells, 2, 10, 2, 12);
    QVERIFY(m_f.save());
    QVERIFY(lastWrite(m_f.trip->sim(), 514, before));
    // The board's records are type 578, not the 528 of the older schedule page.
    QVERIFY(lastWrite(m_f.trip->sim(), 578, before));
    board->backButton->click();
    QVERIFY(page->isVisibleTo(container()));
}

void TestNetEmail::innerPagesTakeTheNewHandle()
{
    // A reconnect brings a new session: the pages inside the container take
    // its handle, as the container does, and none while offline.
    QVERIFY(start(emailDevice(true, true, 4)));
    RemoteSetWidget* body = m_f.trip->body();
    Email_And_EmailSchedulePage* holder = container();
    QVERIFY(holder && holder->schedulePage());
    // Reports the connection as lost to the dialog body, which has to pass that on through the
    // container to both pages.
    body->deviceConnectStatus(false);
    QVERIFY(!holder->emailPage()->online() && !holder->schedulePage()->online());
    body->deviceConnectStatus(true);
    // Asked for after the reconnect, since the handle from before may no longer be the one in use.
    void* handle = m_f.trip->device()->devConnection();
    QVERIFY(handle);
    QVERIFY(holder->emailPage()->online() && holder->schedulePage()->online());
    // A page that kept the former handle would send its next request to a session that is gone, so
    // both are compared with the device's own.
    QCOMPARE(holder->emailPage()->pServerInfo->handle, handle);
    QCOMPARE(holder->schedulePage()->pServerInfo->handle, handle);
    // Lets what the reconnect set off come to an end before cleanup() takes the device away.
    QVERIFY(m_f.trip->settled());
}

void TestNetEmail::refusedReadAndDefaults()
{
    // A refused read says so and disables the settings until a later read
    // succeeds; Default loads both factory records and marks the page.
    QVERIFY(start(emailDevice(true, true, 4)));
    RemoteSetWidget* body = m_f.trip->body();
    Email_And_EmailSchedulePage* holder = container();
    QVERIFY(holder);
    // The same number is set back to 0 below, which lifts the refusal and lets the next read
    // succeed.
    m_f.trip->sim().faults().setRefusal(211, 1);
    QString why;
    QVERIFY(!m_f.trip->refresh(kEmail, &why));
    QVERIFY(body->statusLabel()->text().endsWith(QLatin1String("t4951")));
    QVERIFY(!holder->emailPage()->isEnabled());
    // The schedule was never opened, yet it shares the container's read and must be disabled along
    // with the settings.
    QVERIFY(!holder->schedulePage()->isEnabled());
    m_f.trip->sim().faults().setRefusal(211, 0);
    QVERIFY2(m_f.trip->refresh(kEmail, &why), qPrintable(why));
    QVERIFY(holder->emailPage()->isEnabled() && holder->schedulePage()->isEnabled());
    // A fresh read leaves nothing to save, so the offer seen after Default can only come from
    // Default.
    QVERIFY(!body->saveButton()->isEnabled());
    body->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(m_f.trip->saveOffered());
    QCOMPARE(holder->emailPage()->enable->currentIndex(), 0);
    QCOMPARE(holder->emailPage()->port->text(), QStringLiteral("25"));
    auto* schedule = qobject_cast<EmailSchedulePage*>(holder->schedulePage());
    QVERIFY(schedule);
    // A factory schedule has no cell set in any row, whereas the seeded record shown before had
    // some pattern in its entries.
    for (RecScheduleBox* row : schedule->rows)
        QCOMPARE(row->getData()[0], 0);
}

void TestNetEmail::demoDevicesOpenThePage_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("schedule");
    QTest::newRow("Demo DVR") << "Demo DVR" << "EmailSchedulePage";
    QTest::newRow("Demo NVR") << "Demo NVR" << "NewNVREmailSchedulePage";
    // The empty name only skips the checks on the schedule; that the camera has no schedule page
    // is not tested here.
    QTest::newRow("Demo Camera") << "Demo Camera" << "";
}

void TestNetEmail::demoDevicesOpenThePage()
{
    // The demo devices of scripts/run show the page with their records.
    QFETCH(QString, device);
    QFETCH(QString, schedule);
    QVERIFY(m_f.beginDemo(DEVSIM_DEMO_CONF, device));
    auto* page = qobject_cast<EmailPage*>(m_f.open(kEmail));
    QVERIFY(page);
    QCOMPARE(page->server->text(), QStringLiteral("smtp.example.net"));
    // The name of the class shows which schedule page the demo device's capability and class led
    // to, and the button has to be there to reach it.
    if (!schedule.isEmpty()) {
        QVERIFY(container()->schedulePage());
        QCOMPARE(QString::fromLatin1(container()->schedulePage()->metaObject()->className()), schedule);
        QVERIFY(page->scheduleButton->isVisibleTo(page));
    }
}

// Supplies main() with an application object, which the widgets need, and runs the private slots
// in the order they are declared.
QTEST_MAIN(TestNetEmail)
#include "tst_net_email.moc"
