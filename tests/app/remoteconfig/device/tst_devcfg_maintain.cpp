// The maintenance page: the month day's coding, the 12-hour form, the
// restart-user list and the IP cameras a recorder may reboot as tables;
// against simulated devices, each control's own bytes, the bytes nobody
// touched going back as received, and the reboots with their password,
// question and answer, also when the answer carries nothing or comes after
// the page went.
#include "DeviceQuestions.h"

#include <DevicePages.h>
#include <MaintainPage.h>
#include <MaintainRules.h>
#include <PageRoundTrip.h>

#include <ChangeControls.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The page number that show() and open() pass to the round trip. kAnswerMs bounds the waits in
// milliseconds: 30 seconds, so a scripted answer meant never to come in time has to be delayed
// beyond that.
constexpr int kMaintain = 29;
constexpr int kAnswerMs = 30000;
constexpr quint32 kSeed = 0x525;

using Record = std::function<void(QByteArray&)>;

// Changes the time the way a user would, between gaining and losing the focus. sendEvent delivers
// both events before it returns, so the window needs no real focus and the edit is complete when
// the function ends.
void setTime(TimeEdit* edit, const QTime& time)
{
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(edit, &in);
    edit->setTime(time);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
}

// A record whose interpreted fields the controls can show: a weekly reboot
// (or monthly on the 20th), the restart user offered with slots 0 and 3.
void validMaintain(QByteArray& r, bool camera)
{
    // The bytes arrive with arbitrary values and are brought into range by modulo: an hour byte of
    // 200 becomes 200 % 24 = 8. The cast to quint8 comes first because char may be signed, and 200
    // read as -56 would leave a negative remainder.
    r[4] = char(quint8(r[4]) % 24);
    r[5] = char(quint8(r[5]) % 60);
    r[6] = char(quint8(r[6]) % 60);
    r[8] = char(quint8(r[8]) % 2);
    // Mode 1 is the weekly one and byte 10 its day. Rows that need another mode or day overwrite
    // these bytes later.
    r[9] = 1;
    r[10] = 3;
    // The chosen user is stored as slot number plus one, so 4 means slot 3. Byte 12 has one bit
    // per slot, and 0x09 sets bits 0 and 3; the choice therefore names a slot that exists.
    r[11] = 4;
    r[12] = 0x09;
    // Byte 13 decides whether a restart user is offered at all; with 0 the page hides the list.
    r[13] = 1;
    // Byte 14 selects the 12-hour form. Only the camera gets it here, which is why the AM/PM rows
    // run with the "ipc" preset alone.
    r[14] = camera ? 1 : 0;
    // Each name has 32 bytes from offset 16, so slot 3 occupies bytes 112 to 143. The name is
    // padded to the full 32 bytes first, since replacing 32 bytes by a shorter array would shrink
    // the record and shift what follows.
    for (int slot : {0, 3}) {
        QByteArray name = QByteArray("user") + char('0' + slot);
        name.append(QByteArray(32 - name.size(), '\0'));
        r.replace(16 + 32 * slot, 32, name);
    }
}

// Collects the masks of the camera reboots the simulator logged, one per request, so that a
// comparison with a list checks both the number of requests and their content.
QList<quint32> rebootMasks(devsim::SimDevice& sim)
{
    QList<quint32> masks;
    for (const Json::Value& e : sim.log().find(devsim::RequestLog::ofType(MaintainPage::RebootIpcType)))
        masks << e["fields"]["cameraMask"].asUInt();
    return masks;
}

} // namespace

class TestDeviceMaintain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls this after every test function and after every data row, so no row inherits a
    // dialog or an edition from the one before.
    void cleanup();

    void monthDayCoding_data();
    void monthDayCoding();
    void twelveHourForm_data();
    void twelveHourForm();
    void restartUsers_data();
    void restartUsers();
    void cameraBoxes_data();
    void cameraBoxes();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void untouchedBytesGoBack_data();
    void untouchedBytesGoBack();
    void defaultsMarkThePageEdited();

    void deviceRebootAsksAndWaitsForItsAnswer();
    void declinedRebootSendsNothing_data();
    void declinedRebootSendsNothing();
    void answerWithoutDataEndsTheWait();
    void camerasRebootByTheirMask();
    void stopWithdrawsBothReboots();
    void closingWhileWaitingIsSafe();

private:
    // Opens the page on a seeded record: validMaintain() makes it presentable, then the row's own
    // function changes single bytes. Save can afterwards be compared with that record.
    MaintainPage* show(const QString& preset, Record more = {}, std::function<void(devsim::DeviceConfig&)> configure = {});
    // Opens the page without seeding a record, for the reboot tests, which look at requests and
    // answers and not at bytes. Both functions return null on failure, so callers check the result
    // before using it.
    MaintainPage* open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});
    // Presses a reboot button with the replies to the password check and the question already
    // prepared. An answer of 0 agrees and 1 cancels; a null password cancels the check itself.
    bool clickReboot(QPushButton* button, const QString& password, int answer, QString* asked = nullptr);

    // Declared before m_trip so that it is destroyed after it: members go in reverse order, and a
    // dialog still open at the end keeps its environment.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceMaintain::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

void TestDeviceMaintain::cleanup()
{
    // The dialog goes first, while the edition flags it was opened with still hold. The flags live
    // in a singleton that outlasts the test, so they are cleared here and not by the tests that
    // set them.
    m_trip.reset();
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_Tavol = false;
    s->bool_support_company_Brelvane = false;
    s->bool_support_company_JUQ = false;
    s->bool_support_company_Jorvek = false;
}

void TestDeviceMaintain::monthDayCoding_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<bool>("ipc0406");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("day");
    // The older recorders store a month day with 6 added: 15 is byte 21, 1 is byte 7 and 31 is
    // byte 37. A day of 0 in these rows means that the byte names none.
    QTest::newRow("older recorder: 21 is the 15th") << 0 << 0 << false << 21 << 15;
    QTest::newRow("older recorder: 7 is the 1st") << 0 << 0 << false << 7 << 1;
    QTest::newRow("older recorder: 37 is the 31st") << 0 << 0 << false << 37 << 31;
    // One below the first valid byte: 6 - 6 = 0, which is no day of a month.
    QTest::newRow("older recorder: 6 is no day") << 0 << 0 << false << 6 << 0;
    // From here on the byte is the day itself. Class 4, class 3, the hybrid flag and the 0406 flag
    // are each enough for that, so each is set alone in one row.
    QTest::newRow("camera: 15 is the 15th") << 4 << 0 << false << 15 << 15;
    QTest::newRow("IP-channel recorder: 15 is the 15th") << 3 << 0 << false << 15 << 15;
    QTest::newRow("hybrid recorder: 15 is the 15th") << 0 << 1 << false << 15 << 15;
    QTest::newRow("0406 family: 15 is the 15th") << 0 << 0 << true << 15 << 15;
    QTest::newRow("camera: 0 is no day") << 4 << 0 << false << 0 << 0;
    // Above the last day of any month. Together with the row for 0 this covers both ends of the
    // plain coding.
    QTest::newRow("camera: 40 is no day") << 4 << 0 << false << 40 << 0;
}

void TestDeviceMaintain::monthDayCoding()
{
    QFETCH(int, deviceClass);
    QFETCH(int, hybrid);
    QFETCH(bool, ipc0406);
    QFETCH(int, byte);
    QFETCH(int, day);
    const MaintainRules::Device d{deviceClass, hybrid, ipc0406};
    QCOMPARE(MaintainRules::monthDay(byte, d), day);
    // The way back is checked only for real days. Several bytes, such as 0 and 40, all read as day
    // 0, so there is no single byte to return to.
    if (day > 0)
        QCOMPARE(MaintainRules::monthDayByte(day, d), byte);
}

void TestDeviceMaintain::twelveHourForm_data()
{
    QTest::addColumn<int>("hour24");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("pm");
    // The two hours where the form is easiest to get wrong are 0 and 12: both show 12 and differ
    // only in the AM/PM flag. From 13 on the hour shown is the hour minus 12, so 18 gives 6 PM.
    QTest::newRow("midnight is 12 AM") << 0 << 12 << false;
    QTest::newRow("1 is 1 AM") << 1 << 1 << false;
    QTest::newRow("11 is 11 AM") << 11 << 11 << false;
    QTest::newRow("noon is 12 PM") << 12 << 12 << true;
    QTest::newRow("13 is 1 PM") << 13 << 1 << true;
    QTest::newRow("18 is 6 PM") << 18 << 6 << true;
    QTest::newRow("23 is 11 PM") << 23 << 11 << true;
}

void TestDeviceMaintain::twelveHourForm()
{
    QFETCH(int, hour24);
    QFETCH(int, shown);
    QFETCH(bool, pm);
    const MaintainRules::Hour12 h = MaintainRules::toHour12(hour24);
    QCOMPARE(h.hour, shown);
    QCOMPARE(h.pm, pm);
    // Stored back unchanged, whatever the hour.
    QCOMPARE(MaintainRules::fromHour12(h.hour, h.pm), hour24);
}

using Users = QVector<MaintainRules::UserEntry>;
// QtTest keeps the table's cells in QVariants, which need the type declared to the meta-object
// system. The declaration has to stand at global scope and before the first addColumn or QFETCH
// that uses it.
Q_DECLARE_METATYPE(Users)

void TestDeviceMaintain::restartUsers_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<Users>("users");
    QByteArray r(MaintainRules::RecordSize, '\0');
    r[12] = char(0x0B); // slots 0, 1 and 3
    // Five bytes replace five, so the record keeps its length; the zero behind them ends the name.
    // Slot 3 starts at 16 + 3 * 32 = 112, written below as 16 + 96.
    r.replace(16, 5, "admin");
    r.replace(16 + 96, 4, "ops1");
    // The entry that heads every list: value 0, a text number, no name and no slot number. The
    // expected entries after it carry slot plus one as their value.
    const MaintainRules::UserEntry none{0, 1492, QString(), -1};
    // The mask 0x0B gives slots 0, 1 and 3. Slots 0 and 3 have names, so their text number is 0;
    // slot 1 has none and gets text 1501 with its number 1. Slot 2 is skipped, and the values run
    // 1, 2, 4, not 1, 2, 3.
    QTest::newRow("named and unnamed slots")
        << r << "" << Users{none, {1, 0, "admin", -1}, {2, 1501, QString(), 1}, {4, 0, "ops1", -1}};
    QByteArray unnamed(MaintainRules::RecordSize, '\0');
    unnamed[12] = char(0x01);
    // An unnamed slot 0 has a text of its own, 1500, and no number, unlike the other unnamed
    // slots.
    QTest::newRow("empty name of slot 0") << unnamed << "" << Users{none, {1, 1500, QString(), -1}};
    QByteArray full = unnamed;
    // Slot 0 is filled to its last byte, so no zero ends the name, and slot 1 follows directly at
    // 48 with "tail". A reader that looks only for a zero would run on into it. Slot 1's bit is
    // clear, so it adds no entry.
    full.replace(16, 32, QByteArray(32, 'x'));
    full.replace(48, 4, "tail");
    QTest::newRow("a full slot stops at its end") << full << "" << Users{none, {1, 0, QString(32, 'x'), -1}};
    QByteArray empty(MaintainRules::RecordSize, '\0');
    QTest::newRow("no slots") << empty << "" << Users{none};
    // The same record as in the first row, with three slots and two names, yields just one fixed
    // user in these editions: neither the mask nor the names count.
    for (const char* edition : {"JUQ", "Tavol", "Jorvek"})
        QTest::newRow(edition) << r << edition << Users{none, {1, 1500, QString(), -1}};
}

void TestDeviceMaintain::restartUsers()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, edition);
    QFETCH(Users, users);
    // The row's text switches on at most one edition; an empty text matches none of the three and
    // leaves the ordinary list.
    Editions e;
    e.juq = edition == "JUQ";
    e.tavol = edition == "Tavol";
    e.jorvek = edition == "Jorvek";
    const Users got = MaintainRules::restartUsers(record, e);
    // The sizes come first because a failed QCOMPARE returns at once. The loop can then index both
    // lists by the same number.
    QCOMPARE(got.size(), users.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].value, users[i].value);
        QCOMPARE(got[i].text, users[i].text);
        QCOMPARE(got[i].name, users[i].name);
        QCOMPARE(got[i].number, users[i].number);
    }
}

void TestDeviceMaintain::cameraBoxes_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    // Channels count from 1, and the recorder in every row has 8. State 2 is connected; -1 stands
    // for a channel of which no record came, which is shown but disabled like an offline one.
    QTest::newRow("connected channel 1") << 1 << 2 << true << true;
    QTest::newRow("channel 8 of 8") << 8 << 2 << true << true;
    QTest::newRow("offline channel") << 3 << 0 << true << false;
    QTest::newRow("no channel record") << 4 << -1 << true << false;
    // Beyond the recorder's channels a box is hidden even when its state says connected, so the
    // channel count is decided before the state.
    QTest::newRow("channel 9 of 8") << 9 << 2 << false << false;
    QTest::newRow("channel 32 of 8") << 32 << 2 << false << false;
}

void TestDeviceMaintain::cameraBoxes()
{
    QFETCH(int, channel);
    QFETCH(int, state);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    const MaintainRules::CameraBox b = MaintainRules::cameraBox(channel, 8, state);
    QCOMPARE(b.shown, shown);
    QCOMPARE(b.enabled, enabled);
    // Camera n sets bit n - 1, so 1 and 3 give 1 + 4 = 5. These checks do not depend on the row
    // and are simply repeated with each.
    QCOMPARE(MaintainRules::cameraMask({1, 3}), 0x5u);
    // Camera 32 takes the highest of the 32 bits. Camera 33 has no bit and is left out; it must
    // not wrap round to bit 0.
    QCOMPARE(MaintainRules::cameraMask({32, 33}), 0x80000000u);
    const QByteArray request = MaintainRules::rebootIpcRequest(0x5);
    // The request is 48 bytes: four zero bytes, the mask with its low byte first, then 40 zero
    // bytes, written here as 80 hex digits.
    QCOMPARE(request.toHex(), QByteArray("00000000" "05000000") + QByteArray(80, '0'));
}

MaintainPage* TestDeviceMaintain::show(const QString& preset, Record more, std::function<void(devsim::DeviceConfig&)> configure)
{
    // configure changes the simulated device before it starts. A start that fails is reported as a
    // warning and null, since a QVERIFY in this helper could not end the calling test.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    const bool camera = preset == "ipc";
    // The callback sees every record that is seeded and leaves all but the maintenance one alone.
    // validMaintain() runs before the row's function, so a row can undo part of it, such as the
    // user offered in byte 13.
    auto* page = m_trip->show<MaintainPage>(kMaintain, kSeed, &why,
                                            [camera, more](ParamType t, RecordBinder::Part, int, QByteArray& r) {
                                                if (t != ParamType::Maintain)
                                                    return;
                                                validMaintain(r, camera);
                                                if (more)
                                                    more(r);
                                            });
    if (!page)
        qWarning() << why;
    return page;
}

using Edit = std::function<QVector<const QWidget*>(MaintainPage*)>;
// An edit returns the widgets it touched, and onlyChanged() later takes that list as the permitted
// differences. A widget that is changed but not returned would make the test fail.
Q_DECLARE_METATYPE(Edit)

void TestDeviceMaintain::eachControlWritesItsOwnBytes_data()
{
    using namespace pagetest;
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    const QList<std::pair<const char*, Edit>> edits = {
        {"the minute", [](MaintainPage* p) -> QVector<const QWidget*> {
             const QTime t = p->time->time();
             // Adding 7 modulo 60 changes the minute whatever was seeded, 55 becoming 2, and
             // leaves the hour alone because nothing is carried.
             setTime(p->time, QTime(t.hour(), (t.minute() + 7) % 60, t.second(), t.msec()));
             return {p->time};
         }},
        {"the switch", [](MaintainPage* p) -> QVector<const QWidget*> {
             choose(p->onOff, 1 - p->onOff->currentIndex());
             return {p->onOff};
         }},
        {"the mode, which refills the days", [](MaintainPage* p) -> QVector<const QWidget*> {
             // The seeded switch byte may be 0 or 1, so it is set to on explicitly and named among
             // the changed controls. The day is named too, because another mode replaces its
             // entries and with them its value.
             choose(p->onOff, 1);
             choose(p->mode, 2);
             return {p->onOff, p->mode, p->day};
         }},
        {"the weekday", [](MaintainPage* p) -> QVector<const QWidget*> {
             choose(p->onOff, 1);
             choose(p->day, 5);
             return {p->onOff, p->day};
         }},
        {"the restart user", [](MaintainPage* p) -> QVector<const QWidget*> {
             // The seeded record selects value 4, the third entry after "none" and slot 0. Entry 1
             // has the value 1, so this really changes the byte.
             choose(p->user, 1);
             return {p->user};
         }},
    };
    // Every edit runs against a recorder and a camera, whose records differ in the 12-hour byte;
    // the row's name joins both so that a failure tells which one it was.
    for (const char* preset : {"dvr", "ipc"})
        for (const auto& [name, edit] : edits)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(preset, name))) << QString::fromLatin1(preset) << edit;
    QTest::newRow("ipc: AM/PM") << "ipc" << Edit([](MaintainPage* p) -> QVector<const QWidget*> {
        choose(p->amPm, 1 - p->amPm->currentIndex());
        return {p->amPm};
    });
}

void TestDeviceMaintain::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    MaintainPage* page = show(preset);
    QVERIFY(page);
    // The edit runs on the open page, then the page is saved and the bytes written are compared
    // with those seeded. An empty text from onlyChanged() means that no byte outside the named
    // controls differs.
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

using Check = std::function<void(MaintainPage*)>;
// The checks use QVERIFY and QCOMPARE inside a lambda, where a failure returns from the lambda
// only. The test counts as failed but still goes on to its edit and save.
Q_DECLARE_METATYPE(Check)

void TestDeviceMaintain::untouchedBytesGoBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<Record>("record");
    QTest::addColumn<Check>("check");
    // With mode 0 the day has no meaning and its list is hidden. The value 40 fits no day list, so
    // it survives only if the page does not store the hidden control.
    QTest::newRow("every day keeps the day byte") << "dvr" << "" << Record([](QByteArray& r) {
        r[9] = 0;
        r[10] = 40;
    }) << Check([](MaintainPage* p) { QVERIFY(p->day->isHidden()); });
    QTest::newRow("a mode no entry names") << "dvr" << "" << Record([](QByteArray& r) { r[9] = char(200); })
                                           << Check([](MaintainPage* p) { QCOMPARE(p->mode->currentIndex(), -1); });
    // Mode 2 is monthly, and on this recorder byte 3 would be day 3 - 6 = -3. The list shows no
    // entry, and saving must not turn that into one.
    QTest::newRow("a month day no entry names") << "dvr" << "" << Record([](QByteArray& r) {
        r[9] = 2;
        r[10] = 3;
    }) << Check([](MaintainPage* p) { QCOMPARE(p->day->currentIndex(), -1); });
    // The same 15th as in the camera row below, stored as 15 + 6 = 21 here and as plain 15 there.
    QTest::newRow("month day 15 on an older recorder") << "dvr" << "" << Record([](QByteArray& r) {
        r[9] = 2;
        r[10] = 21;
    }) << Check([](MaintainPage* p) { QCOMPARE(p->day->currentText(), QStringLiteral("15")); });
    QTest::newRow("month day 15 on a camera") << "ipc" << "" << Record([](QByteArray& r) {
        r[9] = 2;
        r[10] = 15;
    }) << Check([](MaintainPage* p) { QCOMPARE(p->day->currentText(), QStringLiteral("15")); });
    // Hour 18 appears as 6 with the second AM/PM entry. The save must join both again to 18,
    // although only the minute is edited.
    QTest::newRow("12-hour 18:00") << "ipc" << "" << Record([](QByteArray& r) { r[4] = 18; })
                                   << Check([](MaintainPage* p) {
                                          QCOMPARE(p->time->time().hour(), 6);
                                          QCOMPARE(p->amPm->currentIndex(), 1);
                                          QVERIFY(!p->amPm->isHidden());
                                      });
    QTest::newRow("12-hour midnight") << "ipc" << "" << Record([](QByteArray& r) { r[4] = 0; })
                                      << Check([](MaintainPage* p) {
                                             QCOMPARE(p->time->time().hour(), 12);
                                             QCOMPARE(p->amPm->currentIndex(), 0);
                                         });
    QTest::newRow("12-hour noon") << "ipc" << "" << Record([](QByteArray& r) { r[4] = 12; })
                                  << Check([](MaintainPage* p) {
                                         QCOMPARE(p->time->time().hour(), 12);
                                         QCOMPARE(p->amPm->currentIndex(), 1);
                                     });
    // The camera's record still asks for the 12-hour form in byte 14, but this edition shows the
    // hour as stored and hides the AM/PM list.
    QTest::newRow("Brelvane shows 18 without AM/PM") << "ipc" << "Brelvane" << Record([](QByteArray& r) { r[4] = 18; })
                                                     << Check([](MaintainPage* p) {
                                                            QCOMPARE(p->time->time().hour(), 18);
                                                            QVERIFY(p->amPm->isHidden());
                                                        });
    // The 77 belongs to no entry and its list is hidden, so it has to come back exactly as it was
    // received.
    QTest::newRow("no restart user offered") << "dvr" << "" << Record([](QByteArray& r) {
        r[13] = 0;
        r[11] = 77;
    }) << Check([](MaintainPage* p) { QVERIFY(p->user->isHidden()); });
    // The entries have the values 0, 1 and 4. For 9 the page shows the first entry, yet the byte
    // must go back as 9 and not as that entry's 0.
    QTest::newRow("a restart user no slot has") << "dvr" << "" << Record([](QByteArray& r) { r[11] = 9; })
                                                << Check([](MaintainPage* p) {
                                                       QVERIFY(!p->user->isHidden());
                                                       QCOMPARE(p->user->currentIndex(), 0);
                                                   });
    // This edition lists two entries, "none" and one fixed user, whatever the slot mask says; byte
    // 1 selects the second.
    QTest::newRow("Jorvek chooses by the byte") << "dvr" << "Jorvek" << Record([](QByteArray& r) { r[11] = 1; })
                                                << Check([](MaintainPage* p) {
                                                       QCOMPARE(p->user->count(), 2);
                                                       QCOMPARE(p->user->currentIndex(), 1);
                                                   });
    // A switch byte other than 0 and 1 is shown as on. The save must return the 3 and not the 1 of
    // the entry shown.
    QTest::newRow("a switch byte of 3") << "dvr" << "" << Record([](QByteArray& r) { r[8] = 3; })
                                        << Check([](MaintainPage* p) { QCOMPARE(p->onOff->currentIndex(), 1); });
}

void TestDeviceMaintain::untouchedBytesGoBack()
{
    QFETCH(QString, preset);
    QFETCH(QString, edition);
    QFETCH(Record, record);
    QFETCH(Check, check);
    // The editions are set before show(), so the dialog and the page see them from the start.
    // cleanup() resets them.
    TQAppSettings::instance()->bool_support_company_Brelvane = edition == "Brelvane";
    TQAppSettings::instance()->bool_support_company_Jorvek = edition == "Jorvek";
    MaintainPage* page = show(preset, record);
    QVERIFY(page);
    check(page);
    // Another control's edit: every byte but its own goes back as received.
    const QTime t = page->time->time();
    // Something must be edited for the save to go out. One minute more, with 59 becoming 0 and no
    // carry, limits the difference to byte 5.
    setTime(page->time, QTime(t.hour(), (t.minute() + 1) % 60, t.second(), t.msec()));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_trip->seededBlock(ParamType::Maintain);
    const auto writes = m_trip->sim().params().writes();
    // Checked before the last write is taken, as an empty list has no last element.
    QVERIFY(!writes.empty());
    const QByteArray written(reinterpret_cast<const char*>(writes.back().block.data()), int(writes.back().block.size()));
    // The last argument permits one difference, one byte at offset 5, the minute. Any other
    // differing byte is named in the text returned.
    QCOMPARE(pagetest::differences(seeded, written, {{5, 1}}), QString());
}

void TestDeviceMaintain::defaultsMarkThePageEdited()
{
    MaintainPage* page = show(QStringLiteral("ipc"));
    QVERIFY(page);
    RemoteSetWidget* body = m_trip->body();
    QVERIFY(!body->defaultButton()->isHidden() || !TQAppSettings::instance()->bool_support_company_Brelvane);
    body->defaultParameter();
    // The factory record arrives asynchronously. The wait keeps the event loop running, without
    // which the answer could not be handled.
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    // Values loaded as defaults are not yet stored in the device, so Save has to be available
    // without a further edit.
    QTRY_VERIFY(body->saveButton()->isEnabled());
    // The factory record: off, every day at 00:00.
    QCOMPARE(page->onOff->currentIndex(), 0);
    // The record was seeded with mode 1, so entry 0 shows that the factory record has replaced it.
    QCOMPARE(page->mode->currentIndex(), 0);
}

MaintainPage* TestDeviceMaintain::open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The page reads the recorder's IP-channel states when it is made.
    TQDevice* d = m_trip->device();
    // State 2 is connected. The channel information comes in after the start and its pointer is
    // null until then, hence the test of the pointer before the byte. A page made too early would
    // show the cameras as offline.
    if (preset == "nvr"
        && !QTest::qWaitFor([d] { return d->channelInfo(0) && d->channelInfo(0)->bytes[DevChnInfo::ConnectState] == 2; },
                            kAnswerMs))
        return nullptr;
    auto* page = qobject_cast<MaintainPage*>(m_trip->open(kMaintain, &why));
    if (!page)
        qWarning() << why;
    return page;
}

bool TestDeviceMaintain::clickReboot(QPushButton* button, const QString& password, int answer, QString* asked)
{
    // The helper that replies to the boxes has to exist before the click, because the boxes come
    // up while the click is handled. It stays alive until the function returns, and what was asked
    // is read before that.
    AnsweredPages answered(m_trip->body());
    answerPasswordThenQuestion(answered.answers, password, answer);
    button->click();
    if (asked)
        *asked = questionAsked(answered.answers);
    return true;
}

void TestDeviceMaintain::deviceRebootAsksAndWaitsForItsAnswer()
{
    MaintainPage* page = open(QStringLiteral("ipc"), [](devsim::DeviceConfig& c) {
        // Four zero bytes and the nine letters of "rebooting" make 13. The length is given because
        // the leading zeros would otherwise end the text at once. The page is expected to show
        // only what follows the first four bytes.
        QByteArray text("\0\0\0\0rebooting", 13);
        // The delay of 1500 leaves time to observe the page while it still waits; an immediate
        // answer would make the checks on the pending state a matter of luck.
        c.replies.push_back({MaintainPage::RebootType, -1, {{0, devsim::Bytes(text.begin(), text.end()), 1500}}});
    });
    QVERIFY(page);
    QVERIFY(!page->rebootButton->isHidden());
    RemoteSetWidget* body = m_trip->body();
    QString asked;
    clickReboot(page->rebootButton, QStringLiteral("sim-pass"), 0, &asked);
    // Texts appear as "t" and their number in this environment, so the question can be compared
    // without depending on a language.
    QCOMPARE(asked, QStringLiteral("t304"));
    // The request goes out on the dialog's worker.
    QVERIFY(page->answer().pending);
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t306"), kAnswerMs);
    QVERIFY(page->answer().pending);
    QTRY_COMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(MaintainPage::RebootType)).size(), size_t(1));

    // Until the answer, Refresh finds the page waiting and reads nothing.
    const size_t queries = m_trip->sim().log().find(devsim::RequestLog::ofType(211, 525)).size();
    body->brush();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(211, 525)).size(), queries);

    QTRY_VERIFY_WITH_TIMEOUT(!page->answer().pending, kAnswerMs);
    QCOMPARE(page->answer().text, QStringLiteral("rebooting"));
    QCOMPARE(page->answer().type, quint16(MaintainPage::RebootType));
    QVERIFY(page->isEnabled());
    // With the answer in, the same Refresh reads again: exactly one query more than the baseline.
    // This shows that it was the waiting that held the first one back.
    body->brush();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(211, 525)).size(), queries + 1);
}

void TestDeviceMaintain::declinedRebootSendsNothing_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer");
    // The null password cancels at the first box, so the question is never reached and its answer,
    // -1, is not used.
    QTest::newRow("password check cancelled") << QString() << -1;
    QTest::newRow("question cancelled") << QStringLiteral("sim-pass") << 1;
}

void TestDeviceMaintain::declinedRebootSendsNothing()
{
    QFETCH(QString, password);
    QFETCH(int, answer);
    MaintainPage* page = open(QStringLiteral("ipc"));
    QVERIFY(page);
    clickReboot(page->rebootButton, password, answer);
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t307"));
    QVERIFY(!page->answer().pending);
    QVERIFY(!page->answer().running);
    // Lets events already queued run once, so that a request posted by mistake would have its
    // chance to go out before the log is counted.
    QTest::qWait(0);
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(MaintainPage::RebootType)).size(), size_t(0));
}

void TestDeviceMaintain::answerWithoutDataEndsTheWait()
{
    // The simulator answers a reboot with nothing, as a device does whose
    // connection ends as it reboots.
    MaintainPage* page = open(QStringLiteral("ipc"));
    QVERIFY(page);
    clickReboot(page->rebootButton, QStringLiteral("sim-pass"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("t306"), kAnswerMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page->answer().pending, kAnswerMs);
    // The type is filled in although the length is 0. That tells an answer without data from no
    // answer at all.
    QCOMPARE(page->answer().type, quint16(MaintainPage::RebootType));
    QCOMPARE(page->answer().length, 0);
    QVERIFY(page->isEnabled());
    RemoteSetWidget* body = m_trip->body();
    // After the empty answer the dialog must work as before: a Refresh completes and leaves the
    // page enabled.
    body->brush();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    QVERIFY(page->isEnabled());
}

void TestDeviceMaintain::camerasRebootByTheirMask()
{
    TQAppSettings::instance()->bool_support_company_Tavol = true;
    // The entry with index 1 is the second camera. Switched off, it gives one disabled box among
    // connected neighbours.
    MaintainPage* page = open(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) { c.ipChannels[1].state = 0; });
    QVERIFY(page);
    QVERIFY(!page->channelGroup->isHidden());
    QVERIFY(!page->rebootIpcButton->isHidden());
    // The page has 32 boxes whatever the device; the simulated recorder has 8 channels, so boxes 9
    // to 32 are hidden.
    for (int n = 1; n <= 32; ++n)
        QCOMPARE(page->channelBoxes[n - 1]->isHidden(), n > 8);
    QVERIFY(!page->channelBoxes[1]->isEnabled());
    QVERIFY(page->channelBoxes[0]->isEnabled());

    // None ticked: refused without a question.
    page->rebootIpcButton->click();
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t305"));

    // Boxes 0 and 2 are cameras 1 and 3, hence bits 0 and 2 and the mask 0x5 expected below.
    page->channelBoxes[0]->setChecked(true);
    page->channelBoxes[2]->setChecked(true);
    clickReboot(page->rebootIpcButton, QStringLiteral("sim-pass"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("t306"), kAnswerMs);
    QTRY_COMPARE(rebootMasks(m_trip->sim()), QList<quint32>{0x5u});
    // The device's answer ends the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!page->answer().pending, kAnswerMs);
    QCOMPARE(page->answer().type, quint16(MaintainPage::RebootIpcType));
}

void TestDeviceMaintain::stopWithdrawsBothReboots()
{
    // Both reboots wait for answers that come late; the dialog's stop
    // withdraws the page from both, so the late ones find no receiver.
    TQAppSettings::instance()->bool_support_company_Tavol = true;
    MaintainPage* page = open(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        // A delay of 60000 is twice the longest single wait here, so neither answer is expected
        // while the test still looks at the waiting state.
        c.replies.push_back({MaintainPage::RebootType, -1, {{0, devsim::Bytes(8, 0), 60000}}});
        c.replies.push_back({MaintainPage::RebootIpcType, -1, {{0, devsim::Bytes(8, 0), 60000}}});
    });
    QVERIFY(page);
    clickReboot(page->rebootButton, QStringLiteral("sim-pass"), 0);
    page->channelBoxes[0]->setChecked(true);
    clickReboot(page->rebootIpcButton, QStringLiteral("sim-pass"), 0);
    // The camera reboot is sent second. Waiting for it in the log makes sure that the stop comes
    // after the request and not before it.
    QTRY_COMPARE(rebootMasks(m_trip->sim()).size(), 1);
    QVERIFY(page->answer().running);
    m_trip->body()->stopTest();
    // The page drops its own state at once, while the adapter's entries are released later on the
    // worker. That is why the entries are polled below and this is not.
    QVERIFY(!page->answer().running);
    void* handle = m_trip->device()->devConnection();
    QObject other;
    // An entry without receiver takes a new one: both were withdrawn (on
    // the dialog's worker, after the requests). Taking one binds it: each is
    // asked until it is taken, once.
    auto taken = [&](int type) {
        // The call succeeds only on an entry without a receiver, and qWaitFor stops at its first
        // success. The entry is thus taken once and not asked for again after it belongs to the
        // new receiver.
        return QTest::qWaitFor([&] { return QTQAdapterGetRemoteTestNotify(handle, &other, &other, type); }, kAnswerMs);
    };
    QVERIFY(taken(MaintainPage::RebootType));
    QVERIFY(taken(MaintainPage::RebootIpcType));
    // The two entries now name a local object as receiver. They are ended here, before that object
    // is destroyed at the end of the function.
    QTQAdapterRemoteTestStop(handle, MaintainPage::RebootType);
    QTQAdapterRemoteTestStop(handle, MaintainPage::RebootIpcType);
}

void TestDeviceMaintain::closingWhileWaitingIsSafe()
{
    MaintainPage* page = open(QStringLiteral("ipc"), [](devsim::DeviceConfig& c) {
        c.replies.push_back({MaintainPage::RebootType, -1, {{0, devsim::Bytes(8, 0), 60000}}});
    });
    QVERIFY(page);
    clickReboot(page->rebootButton, QStringLiteral("sim-pass"), 0);
    QVERIFY(page->answer().running);
    // The page is closed only after the request has reached the device, so that an answer is truly
    // outstanding at that moment.
    QTRY_COMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(MaintainPage::RebootType)).size(), size_t(1));
    // The handle belongs to the device, which the dialog's closing does not end, so it is fetched
    // first and used afterwards.
    void* handle = m_trip->device()->devConnection();
    m_trip->closeDialog();
    // The page went: its answer arrives to no one, and a dialog opened
    // again may take the wait over.
    QObject other;
    // Asked once and without polling: by the time closeDialog() returns, the entry must already be
    // free for another receiver.
    QVERIFY(QTQAdapterGetRemoteTestNotify(handle, &other, &other, MaintainPage::RebootType));
    QTQAdapterRemoteTestStop(handle, MaintainPage::RebootType);
}

// Supplies main() and runs the class above. The .moc include after it is needed because a class
// with Q_OBJECT is declared in a .cpp; without it the meta-object code would be missing at link
// time.
QTEST_MAIN(TestDeviceMaintain)
#include "tst_devcfg_maintain.moc"
