// The device users page: its rules as tables (password limits, the rights a
// device shows, which controls are enabled, the checks before an account is
// stored, when the current password is asked for); against simulated
// devices, one right of one account changed and every other account sent
// back byte for byte, the channel rights of 16 and 40 channels, the camera's
// preview box, an eighth account, stored passwords the fields cannot show
// going back as they came, the dialog's own password rule refusing a Save,
// logins that are not the administrator, and a login after a save.
#include <DevicePages.h>
#include <PageRoundTrip.h>
#include <UserRules.h>
#include <UsersPage.h>

#include <AnsweringQuestions.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The number the users page goes by in the device window: PageRoundTrip::show() takes it, and so
// do pageButton() and page() where a test opens the page itself.
constexpr int kUsers = 23;
// Base of the record contents. Some tests add 1, 2, 3 or 5 to it, so a test must not count on a
// seeded bit being on or off unless validAccount() fixes it.
constexpr quint32 kSeed = 505505;
// Upper limit in milliseconds for one answer of the simulated device. QTest::qWaitFor() returns as
// soon as its condition holds, so the full time passes only when a test is about to fail.
constexpr int kAnswerMs = 30000;

// Makes a deep copy with an explicit length, so zero bytes inside a record are kept and the result
// outlives the list of writes it was taken from.
QByteArray toBytes(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// The first account's name on the simulated device.
QByteArray firstName = "admin";

// Accounts a device could hold: unique names, switches 0 or 1, rights
// within the ten boxes, enable bytes 0 or 1, passwords of six letters, and
// the login's own account first.
void validAccount(ParamType type, RecordBinder::Part part, int n, QByteArray& r)
{
    // The callback gets records of other types and other parts too; those must stay as the seed
    // made them.
    if (type != ParamType::UserInfo || part != RecordBinder::Part::Item)
        return;
    // Pads with zeros and cuts to the field's width, so the replacement is as long as what it
    // replaces and no later offset moves. "user3" in the name's 10 bytes becomes five letters and
    // five zeros.
    auto put = [&r](int at, const QByteArray& text, int width) {
        r.replace(at, width, text.leftJustified(width, '\0', true));
    };
    const QByteArray name = n == 0 ? firstName : QByteArray("user") + QByteArray::number(n);
    put(24, name, 10);
    // The first account keeps the password the simulated login uses. The others differ in the last
    // letter: n = 2 gives "abc12c". "sim-pass" has 8 letters and so fills the short field with no
    // zero after it.
    const QByteArray password = n == 0 ? QByteArray("sim-pass") : QByteArray("abc12") + char('a' + n);
    // Password and confirmation are stored twice, 8 bytes wide at 8 and 16 and 32 bytes wide at 80
    // and 112. Filling both pairs alike gives the page a matching pair whichever width the device
    // uses.
    put(8, password, 8);
    put(16, password, 8);
    put(80, password, 32);
    put(112, password, 32);
    // Byte 34 is the password switch, on for each account here. Byte 35 is the user switch and
    // follows the row's parity: off for accounts 0, 2 and 4, on for 1 and 3.
    r[34] = char(1);
    r[35] = char(n % 2);
    // Keeps bits 0 to 9 of the seeded rights. The page drops higher bits when it writes, so one
    // left in the seed would show up as a difference no edit had made.
    RecordBytes::write(r, 40, 4, RecordBytes::u32(r, 40) & 0x3FFu);
    // A check box can give back only 0 or 1. Reducing the four enable bytes to their lowest bit,
    // 0x37 to 1 for instance, lets an untouched box return the very byte it was loaded from.
    for (int at = 60; at < 64; ++at)
        r[at] = char(quint8(r[at]) & 1);
}

// Compares the last write with the seeded records and returns the problems as text, empty when
// there are none. Only the selected account may differ, and only in the bytes bound to the given
// controls, so the edited row must still be selected when this is called.
QString onlyItemChanged(pagetest::PageRoundTrip& trip, UsersPage* page, const QVector<const QWidget*>& controls, int count)
{
    const auto writes = trip.sim().params().writes();
    // Only the last write counts, and it must be the account list, parameter type 505. The empty
    // check comes first because back() on an empty list is undefined.
    if (writes.empty() || writes.back().paramType != 505)
        return QStringLiteral("no account write");
    const auto& items = writes.back().items;
    if (int(items.size()) != count)
        return QStringLiteral("%1 accounts written").arg(items.size());
    // The permitted bytes come from the page's own binder, so a test names controls and need not
    // repeat record offsets. One control may be bound to several ranges.
    QVector<QPair<int, int>> allowed;
    for (const QWidget* c : controls)
        for (const RecordBinder::Range& range : page->binder().rangesOf(c))
            allowed.append({range.offset, range.width});
    QStringList problems;
    bool changed = false;
    for (int n = 0; n < count; ++n) {
        const QByteArray seeded = trip.seededItem(ParamType::UserInfo, n);
        const QByteArray written = toBytes(items[size_t(n)]);
        // Accounts other than the selected one get an empty list of permitted ranges: a single
        // differing byte there is reported.
        const QString d = pagetest::differences(seeded, written, n == page->selectedRow() ? allowed : QVector<QPair<int, int>>{});
        if (!d.isEmpty())
            problems << QStringLiteral("account %1: %2").arg(n).arg(d);
        // Remembers whether the edit reached the record at all. Without it, an edit that did
        // nothing would pass, since unchanged records show no differences.
        changed = changed || (n == page->selectedRow() && seeded != written);
    }
    if (!changed)
        problems << QStringLiteral("the shown account went back unchanged");
    return problems.join(QStringLiteral("; "));
}

} // namespace

// Two kinds of test share this class. Those up to currentPasswordAsked() call UserRules directly
// and need no device; the later ones open the page against a simulated device held in m_trip. Qt
// Test runs the private slots itself and pairs a slot with the one of the same name ending in
// _data, once for each row.
class TestDeviceUsers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void passwordLimits_data();
    void passwordLimits();
    void rightsShownByDevice_data();
    void rightsShownByDevice();
    void controlsEnabled_data();
    void controlsEnabled();
    void accountNames_data();
    void accountNames();
    void storeRefusals_data();
    void storeRefusals();
    void currentPasswordAsked_data();
    void currentPasswordAsked();

    void oneRightOfOneAccount_data();
    void oneRightOfOneAccount();
    void channelRightsOf40Channels();
    void firstAccountHasNoRights();
    void cameraPreviewBox();
    void eighthAccountNotSentBack();
    void storedPasswordBytesKept_data();
    void storedPasswordBytesKept();
    void dialogRefusesAShortPassword();
    void otherLogins_data();
    void otherLogins();
    void loginAfterASave();
    void newAccountInAFreeSlot_data();
    void newAccountInAFreeSlot();

private:
    // Starts a device of the given preset and opens the page on seeded accounts. Returns null
    // after logging the reason, so callers check the pointer first. The page must not be used once
    // m_trip is reset or replaced. The default of 7 accounts is the number the page lists.
    UsersPage* show(const QString& preset, int accounts = 7, quint32 seed = kSeed,
                    std::function<void(devsim::DeviceConfig&)> configure = {});

    // Declared before m_trip, so it is destroyed after it: members go in reverse order, and a trip
    // still open never outlasts its environment.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // The device and page of the running test. It is replaced by the next trip and dropped in
    // cleanup().
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// Runs once before the first test, so the environment stands and the pages are installed before a
// trip tries to open one.
void TestDeviceUsers::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

// Qt Test calls this after each test function and each data row, also when a QVERIFY returned
// early. The next row therefore starts without the device, page or writes of the last one.
void TestDeviceUsers::cleanup()
{
    m_trip.reset();
}

// The rows come in near pairs that differ in one input. Variant 2 in place of 0 raises class 0
// from 6 bytes to 8; capability 0x8 raises a class 3 ZYVCMS from 8 to 13 and a MUDREK from 8 to
// 16. The last row shows that class 3 gives 8 even with variant 0.
void TestDeviceUsers::passwordLimits_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("variant");
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<int>("bytes");
    QTest::newRow("older recorder, no edition") << 0 << 0 << 0u << "" << 6;
    QTest::newRow("newer firmware") << 0 << 2 << 0u << "" << 8;
    QTest::newRow("shared flag, class 0") << 0 << 0 << 0u << "shared" << 6;
    QTest::newRow("ZYVCMS with long passwords") << 3 << 2 << 0x8u << "zyvcms" << 13;
    QTest::newRow("ZYVCMS without: cut to 8") << 3 << 2 << 0u << "zyvcms" << 8;
    QTest::newRow("MUDREK with long passwords") << 3 << 2 << 0x8u << "mudrek" << 16;
    QTest::newRow("MUDREK without: cut to 8") << 3 << 2 << 0u << "mudrek" << 8;
    QTest::newRow("QJ with long passwords") << 4 << 3 << 0x8u << "qj" << 13;
    QTest::newRow("recorder of IP channels") << 3 << 0 << 0u << "" << 8;
}

void TestDeviceUsers::passwordLimits()
{
    QFETCH(int, deviceClass);
    QFETCH(int, variant);
    QFETCH(quint32, capability);
    QFETCH(QString, edition);
    QFETCH(int, bytes);
    UserRules::Device d;
    d.deviceClass = deviceClass;
    d.variant = variant;
    d.capability = capability;
    // The edition text switches on at most one flag; the empty text leaves the four of them off.
    d.editions.shared = edition == "shared";
    d.editions.zyvcms = edition == "zyvcms";
    d.editions.mudrek = edition == "mudrek";
    d.editions.qj = edition == "qj";
    QCOMPARE(UserRules::passwordLimit(d).bytes, bytes);
}

// The character at position n of the expected text stands for right bit n. The camera's
// "1000000000" thus shows bit 0 alone, and the older recorder's "1111111100" shows bits 0 to 7.
// Bit 8 has no box in any of these rows.
void TestDeviceUsers::rightsShownByDevice_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("brelvane");
    QTest::addColumn<bool>("vantriks");
    QTest::addColumn<QString>("shown"); // bits 0 to 9
    QTest::newRow("older recorder") << 0 << false << false << "1111111100";
    // Compared with the older recorder, class 3 loses bits 5 and 6 and keeps bit 7.
    QTest::newRow("recorder of IP channels") << 3 << false << false << "1111100100";
    QTest::newRow("camera") << 4 << false << false << "1000000000";
    // The two editions are tried on class 0, so each differs from the first row in one place:
    // Brelvane loses bit 5, VANTRIKS gains bit 9.
    QTest::newRow("Brelvane hides 729") << 0 << true << false << "1111101100";
    QTest::newRow("VANTRIKS has audio") << 0 << false << true << "1111111101";
}

void TestDeviceUsers::rightsShownByDevice()
{
    QFETCH(int, deviceClass);
    QFETCH(bool, brelvane);
    QFETCH(bool, vantriks);
    QFETCH(QString, shown);
    UserRules::Device d;
    d.deviceClass = deviceClass;
    d.editions.brelvane = brelvane;
    d.editions.vantriks = vantriks;
    QString got;
    // Builds one digit per box, so a failing row prints both patterns and the position of the
    // wrong digit is the bit concerned.
    for (int bit = 0; bit < UserRules::RightBoxes; ++bit)
        got += UserRules::rightShown(bit, d) ? '1' : '0';
    QCOMPARE(got, shown);
}

// The three digits are read in the order of the column's comment. "110" for the administrator's
// first account means password fields on, old password on, rights off: that account's rights
// cannot be edited.
void TestDeviceUsers::controlsEnabled_data()
{
    QTest::addColumn<bool>("passwordOn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("adminLogin");
    QTest::addColumn<bool>("firstAccount");
    QTest::addColumn<QString>("enabled"); // passwords, old password, rights
    QTest::newRow("first account of an administrator") << true << "admin" << true << true << "110";
    QTest::newRow("another account") << true << "user1" << true << false << "101";
    // Switching the password off disables the two password fields but enables the old password,
    // the reverse of the row above.
    QTest::newRow("passwords off") << false << "user1" << true << false << "011";
    QTest::newRow("not an administrator") << true << "user1" << false << false << "111";
}

void TestDeviceUsers::controlsEnabled()
{
    QFETCH(bool, passwordOn);
    QFETCH(QString, name);
    QFETCH(bool, adminLogin);
    QFETCH(bool, firstAccount);
    QFETCH(QString, enabled);
    const UserRules::State s = UserRules::controls(passwordOn, name, adminLogin, firstAccount);
    QCOMPARE(QString("%1%2%3").arg(int(s.passwords)).arg(int(s.oldPassword)).arg(int(s.rights)), enabled);
}

// The two checks are independent and each row states both: "****" and the empty name are not
// allowed, yet count as unique because no other row has them.
void TestDeviceUsers::accountNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("unique");
    QTest::newRow("asterisks") << "****" << false << true;
    QTest::newRow("one letter in front") << "a****" << true << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("another row's name") << "user1" << true << false;
    // Names are compared with case, so "User1" does not clash with "user1".
    QTest::newRow("its case differs") << "User1" << true << true;
    QTest::newRow("the row's own name") << "user2" << true << true;
}

void TestDeviceUsers::accountNames()
{
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QFETCH(bool, unique);
    QCOMPARE(UserRules::nameAllowed(name), allowed);
    // The 2 is the row being edited. Its own entry "user2" is left out of the comparison;
    // otherwise an account could not be stored without renaming it.
    QCOMPARE(UserRules::nameUnique({"admin", "user1", "user2"}, 2, name), unique);
}

// A refusal of 0 means the account may be stored; any other value refuses it. The rows pair an
// accepted entry with a refused one that differs in a single input, such as the password switch or
// the device class.
void TestDeviceUsers::storeRefusals_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("passwordOn");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<int>("refusal");
    // Differing passwords matter only while the password switch is on: the same "abc" and "xyz"
    // pass here and are refused in the next row.
    QTest::newRow("mismatch with passwords off") << 0 << false << "user1" << false << "abc" << "xyz" << "" << 0;
    QTest::newRow("mismatch with passwords on") << 0 << false << "user1" << true << "abc" << "xyz" << "" << 656;
    QTest::newRow("empty name") << 0 << false << "" << false << "" << "" << "" << -1;
    QTest::newRow("a name taken") << 0 << false << "user2" << false << "" << "" << "" << -1;
    // Passwords are off in the entry while the test body says the device sent the switch as on, so
    // this counts as switching it. The old password must then be "login".
    QTest::newRow("class 3: admin switched, old password wrong") << 3 << false << "admin" << false << "" << "" << "nope" << 1791;
    QTest::newRow("class 3: admin switched, old password right") << 3 << false << "admin" << false << "" << "" << "login" << 0;
    // An empty password equals its empty confirmation, so the mismatch check lets it through and
    // the rule of class 3 is what refuses it. The two rows below have the same entry and are
    // accepted.
    QTest::newRow("class 3: password on and empty") << 3 << false << "user1" << true << "" << "" << "" << 788;
    QTest::newRow("class 3, shared flag: no class-3 rules") << 3 << true << "user1" << true << "" << "" << "" << 0;
    QTest::newRow("class 0: no class-3 rules") << 0 << false << "user1" << true << "" << "" << "" << 0;
}

void TestDeviceUsers::storeRefusals()
{
    QFETCH(int, deviceClass);
    QFETCH(bool, shared);
    QFETCH(QString, name);
    QFETCH(bool, passwordOn);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, oldPassword);
    QFETCH(int, refusal);
    UserRules::Device d;
    d.deviceClass = deviceClass;
    d.editions.shared = shared;
    UserRules::Edit e;
    e.name = name;
    e.names = {"admin", "user1", "user2"};
    // Any name but "admin" is entered in row 1. That makes "user1" the row's own name and "user2"
    // the name of another row, which is what the row "a name taken" relies on.
    e.selected = name == "admin" ? 0 : 1;
    e.passwordOn = passwordOn;
    e.password = password;
    e.confirmation = confirmation;
    e.oldPassword = oldPassword;
    e.loginPassword = "login";
    // The administrator's switch as the device sent it, on. With passwordOn false, the admin rows
    // are therefore a change of that switch.
    e.firstSwitchReceived = 1;
    e.firstPasswordReceived = "login";
    QCOMPARE(UserRules::storeRefusal(e, d), refusal);
}

// The question depends on what changed against the record. With the first account's switch off,
// even a new password does not lead to it; with it on, a new password or a flipped password switch
// does, while an unchanged one does not.
void TestDeviceUsers::currentPasswordAsked_data()
{
    QTest::addColumn<int>("firstSwitch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("passwordSwitch");
    QTest::addColumn<bool>("asked");
    QTest::newRow("administrator's password off on the device") << 0 << "user1" << "new" << 0 << false;
    QTest::newRow("only the rights changed") << 1 << "user1" << "short1" << 1 << false;
    // An entry that equals either stored form, short or long, counts as unchanged: "short1" in the
    // row above and "long-one" here.
    QTest::newRow("long password unchanged") << 1 << "user1" << "long-one" << 1 << false;
    QTest::newRow("a new password") << 1 << "user1" << "new" << 1 << true;
    QTest::newRow("password switched") << 1 << "user1" << "short1" << 0 << true;
    // For "admin" the entry is measured against the first account's received password, "first".
    // The next row enters "short1", equal to the record's short password, and is asked all the
    // same.
    QTest::newRow("admin with its own password") << 1 << "admin" << "first" << 1 << false;
    QTest::newRow("admin with another") << 1 << "admin" << "short1" << 1 << true;
}

void TestDeviceUsers::currentPasswordAsked()
{
    QFETCH(int, firstSwitch);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, passwordSwitch);
    QFETCH(bool, asked);
    UserRules::Shown s;
    s.firstSwitchReceived = firstSwitch;
    s.firstPasswordReceived = "first";
    // User switch and name are the same on both sides, so only the password and its switch can
    // make a row ask.
    s.userSwitch = s.recordUserSwitch = 1;
    s.passwordSwitch = passwordSwitch;
    s.recordPasswordSwitch = 1;
    s.name = s.recordName = name;
    s.password = password;
    s.recordShortPassword = "short1";
    s.recordLongPassword = "long-one";
    QCOMPARE(UserRules::mustAsk(s), asked);
}

// Puts the steps in the order they depend on: the trip takes the configuration, the device starts,
// the account count is set, and only then is the page opened to read the accounts. A failure at
// either fallible step is logged, because the callers see no more than a null pointer.
UsersPage* TestDeviceUsers::show(const QString& preset, int accounts, quint32 seed,
                                 std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    m_trip->setListCount(ParamType::UserInfo, accounts);
    auto* page = m_trip->show<UsersPage>(kUsers, seed, &why, validAccount);
    if (!page)
        qWarning() << why;
    return page;
}

using Edit = std::function<QVector<const QWidget*>(UsersPage*)>;
// Lets the function type travel through a test table, which stores its cells as QVariant. An Edit
// operates the page as a user would and returns the controls it touched; their record ranges are
// the only ones onlyItemChanged() then accepts as different.
Q_DECLARE_METATYPE(Edit)

void TestDeviceUsers::oneRightOfOneAccount_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    // The same five edits run on both recorder presets, ten rows in all. The lambdas capture
    // nothing and get the page as an argument, since it does not exist yet while the table is
    // built.
    for (const char* preset : {"dvr", "nvr"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1: a right box").arg(preset))) << QString(preset) << Edit([](UsersPage* p) -> QVector<const QWidget*> {
            pagetest::click(p->rightBoxes[0]);
            return {p->rightBoxes[0]};
        });
        QTest::newRow(qPrintable(QStringLiteral("%1: the user switch").arg(preset))) << QString(preset) << Edit([](UsersPage* p) -> QVector<const QWidget*> {
            // Picks the other of the two entries, so the edit is a change whatever the record
            // held.
            pagetest::choose(p->userChoice, 1 - p->userChoice->currentIndex());
            return {p->userChoice};
        });
        QTest::newRow(qPrintable(QStringLiteral("%1: a channel right row").arg(preset))) << QString(preset) << Edit([](UsersPage* p) -> QVector<const QWidget*> {
            // Clicked (twice when the seed checked it): an edit, and the
            // row switched on.
            pagetest::click(p->rowBoxes[UsersPage::Playback]);
            if (!p->rowBoxes[UsersPage::Playback]->isChecked())
                pagetest::click(p->rowBoxes[UsersPage::Playback]);
            // Bits 0 and 2, that is channels 1 and 3.
            int words[RecScheduleBox::Words] = {0x5, 0, 0, 0, 0, 0, 0, 0};
            p->rows[UsersPage::Playback]->setData(words);
            // Both controls are named, because the edit may change the row's enable byte as well
            // as its channel words.
            return {p->rowBoxes[UsersPage::Playback], p->rows[UsersPage::Playback]};
        });
        QTest::newRow(qPrintable(QStringLiteral("%1: the name").arg(preset))) << QString(preset) << Edit([](UsersPage* p) -> QVector<const QWidget*> {
            pagetest::type(p->name, "guard");
            return {p->name};
        });
        QTest::newRow(qPrintable(QStringLiteral("%1: a new password").arg(preset))) << QString(preset) << Edit([](UsersPage* p) -> QVector<const QWidget*> {
            // Both fields get the same text: with the password switch on, a mismatch would be
            // refused and nothing written.
            pagetest::type(p->password, "qwerty9");
            pagetest::type(p->confirmation, "qwerty9");
            return {p->password, p->confirmation};
        });
    }
}

// Edits account 2, away from the first account, whose rights are disabled, and with neighbours on
// both sides whose bytes must come back as they were.
void TestDeviceUsers::oneRightOfOneAccount()
{
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    UsersPage* page = show(preset);
    QVERIFY(page);
    QCOMPARE(page->accountList->count(), 7);
    page->accountList->setCurrentRow(2);
    QCOMPARE(page->selectedRow(), 2);
    // Shows that selecting the row loaded its record into the fields. An edit made on the wrong
    // account would otherwise be hard to tell from a wrong write.
    QCOMPARE(page->name->text(), QStringLiteral("user2"));
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(onlyItemChanged(*m_trip, page, changed, 7), QString());
    // The accounts go without their block.
    QVERIFY(m_trip->sim().params().writes().back().block.size() <= 4);
}

// A row's channel bits lie in two places: word 0 at offset 56, words 1 to 7 from offset 240 on,
// four bytes each. With 40 channels the row reaches into the second place, so both reading and
// writing are checked across the gap.
void TestDeviceUsers::channelRightsOf40Channels()
{
    UsersPage* page = show(QStringLiteral("nvr"), 7, kSeed + 1, [](devsim::DeviceConfig& c) { c.profile.channels = 40; });
    QVERIFY(page);
    QCOMPARE(page->rows[UsersPage::Ptz]->count(), 40);
    page->accountList->setCurrentRow(3);
    const QByteArray seeded = m_trip->seededItem(ParamType::UserInfo, 3);
    // Channels 33 to 40 come from the first extension word.
    const int* shown = page->rows[UsersPage::Ptz]->getData();
    QCOMPARE(quint32(shown[0]), RecordBytes::u32(seeded, 56));
    // Only the low 8 bits are compared: 40 channels less the 32 of word 0 leave 8, and the seed
    // may have set bits for channels this device does not have.
    QCOMPARE(quint32(shown[1]) & 0xFFu, RecordBytes::u32(seeded, 240) & 0xFFu);
    pagetest::click(page->rowBoxes[UsersPage::Ptz]);
    if (!page->rowBoxes[UsersPage::Ptz]->isChecked())
        pagetest::click(page->rowBoxes[UsersPage::Ptz]);
    // Bit n of word w is channel 32 * w + n + 1, so 0x80, bit 7 of word 1, is 32 + 7 + 1 = 40.
    int words[RecScheduleBox::Words] = {0x1, 0x80, 0, 0, 0, 0, 0, 0}; // channels 1 and 40
    page->rows[UsersPage::Ptz]->setData(words);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().items[3]);
    QCOMPARE(RecordBytes::u32(written, 56), 0x1u);
    QCOMPARE(RecordBytes::u32(written, 240), 0x80u);
    // The row's remaining words, at 244 to 264, are written as zero, although the seed had filled
    // them and the device has no such channels.
    for (int w = 1; w < 7; ++w)
        QCOMPARE(RecordBytes::u32(written, 240 + 4 * w), 0u);
    // Word 7 of the extension is not the row's.
    QCOMPARE(RecordBytes::u32(written, 268), RecordBytes::u32(seeded, 268));
}

// The page opens on account 0, where rights, channels and the user switch are disabled; moving to
// account 1 must enable the groups again. The edit then made there checks the whole rights word.
void TestDeviceUsers::firstAccountHasNoRights()
{
    UsersPage* page = show(QStringLiteral("dvr"), 7, kSeed + 2, [](devsim::DeviceConfig& c) { c.profile.channels = 16; });
    QVERIFY(page);
    QCOMPARE(page->selectedRow(), 0);
    QVERIFY(!page->rightsGroup->isEnabled());
    QVERIFY(!page->channelGroup->isEnabled());
    QVERIFY(!page->userChoice->isEnabled());
    page->accountList->setCurrentRow(1);
    QVERIFY(page->rightsGroup->isEnabled());
    QVERIFY(page->channelGroup->isEnabled());
    // Bit 8 has no box shown, yet travels; bits above 9 go.
    pagetest::click(page->rightBoxes[3]);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_trip->seededItem(ParamType::UserInfo, 1);
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().items[1]);
    // Box 3 flips bit 3 and nothing else: a seeded 0x155 has to come back as 0x15D. Comparing all
    // 32 bits also covers bit 8, whose box is not shown.
    QCOMPARE(RecordBytes::u32(written, 40), RecordBytes::u32(seeded, 40) ^ 0x8u);
}

// A camera has one preview box in place of the channel rows. Account 1 is used because the first
// account's rights cannot be edited.
void TestDeviceUsers::cameraPreviewBox()
{
    UsersPage* page = show(QStringLiteral("ipc"));
    QVERIFY(page);
    QVERIFY(page->channelGroup->isHidden());
    QVERIFY(!page->box615->isHidden());
    page->accountList->setCurrentRow(1);
    pagetest::click(page->box615);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(onlyItemChanged(*m_trip, page, {page->box615}, 7), QString());
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().items[1]);
    // The comparison above only shows that the change lies within the box's own range. This fixes
    // the place and the value: byte 60, 1 when checked and 0 when not.
    QCOMPARE(int(written[60]), page->box615->isChecked() ? 1 : 0);
}

// The device holds 8 accounts, but the page lists 7 and writes 7. The count handed to
// onlyItemChanged() makes a write of 8 items fail.
void TestDeviceUsers::eighthAccountNotSentBack()
{
    UsersPage* page = show(QStringLiteral("dvr"), 8);
    QVERIFY(page);
    QCOMPARE(page->accountList->count(), 7);
    page->accountList->setCurrentRow(4);
    pagetest::click(page->rightBoxes[1]);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(onlyItemChanged(*m_trip, page, {page->rightBoxes[1]}, 7), QString());
}

// What the operator does before saving: nothing, an edit of a different account, or a new password
// for the account under test.
enum class PasswordEdit { None, OtherAccount, Typed };
// Needed, as for Edit, so that the table can hold the value and QFETCH can take it out.
Q_DECLARE_METATYPE(PasswordEdit)

void TestDeviceUsers::storedPasswordBytesKept_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("longPasswords");
    QTest::addColumn<PasswordEdit>("edit");
    // The lengths are given because the bytes contain zeros, at which a plain C string would end.
    // In the first entry the literal is split before "12": a hex escape takes all the hex digits
    // that follow it, so "\xE912" would be read as one character.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool longPasswords;
    } passwords[] = {
        {"not ASCII", QByteArray("\xE9t\xE9" "12\0\0\0", 8), false},
        {"no terminator", QByteArray("pass\xA0\xB1\xC2\xD3", 8), false},
        {"8 ASCII letters", QByteArray("abcd1234", 8), false},
        {"empty, bytes after its end", QByteArray("\0junk\x7F\x01\x02", 8), false},
        {"long, not ASCII, no terminator", QByteArray(32, '\xA5'), true},
    };
    const struct
    {
        const char* name;
        PasswordEdit edit;
    } edits[] = {
        {"untouched Save", PasswordEdit::None},
        {"another account edited", PasswordEdit::OtherAccount},
        {"its password typed", PasswordEdit::Typed},
    };
    // Each of the 5 stored passwords meets each of the 3 edits, 15 rows in all.
    for (const auto& p : passwords)
        for (const auto& e : edits)
            QTest::addRow("%s, %s", p.name, e.name) << p.bytes << p.longPasswords << e.edit;
}

// What a device stores as an account's password is its own: bytes the
// fields cannot show as they are go back as they came unless the operator
// types a new password for that account.
void TestDeviceUsers::storedPasswordBytesKept()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, longPasswords);
    QFETCH(PasswordEdit, edit);
    constexpr int kAccount = 2, kOther = 4;
    // Where the device keeps the pair: 80 and 112 with long passwords, 8 and 16 without. The
    // stored bytes fill a field exactly, so their size, 32 or 8, serves as the field's width
    // below.
    const int password = longPasswords ? 80 : 8, confirmation = longPasswords ? 112 : 16;
    const int width = stored.size();

    // Opens the page without show(), which always passes validAccount; this test needs its own
    // rules on top of those.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"), [longPasswords](devsim::DeviceConfig& c) {
        if (longPasswords)
            c.profile.capability |= UserRules::LongPasswords;
    });
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    m_trip->setListCount(ParamType::UserInfo, 7);
    m_trip->sentWithoutBlock(ParamType::UserInfo);
    // Runs validAccount() first and then overwrites account 2. The other way round, the ordinary
    // password and a switch of 1 would replace the bytes under test.
    const auto fix = [&](ParamType type, RecordBinder::Part part, int n, QByteArray& r) {
        validAccount(type, part, n, r);
        if (type != ParamType::UserInfo || part != RecordBinder::Part::Item || n != kAccount)
            return;
        // The same bytes go into password and confirmation, so the two agree and the stored value
        // itself is all that is unusual.
        r.replace(password, width, stored);
        r.replace(confirmation, width, stored);
        r[34] = char(0); // its password switched off: no length rule applies
    };
    auto* page = m_trip->show<UsersPage>(kUsers, kSeed + 5, &why, fix);
    QVERIFY2(page, qPrintable(why));
    // Selecting the account puts its bytes into the text fields. This is where a conversion to
    // text and back could lose them, so even the untouched case begins here.
    page->accountList->setCurrentRow(kAccount);
    QCOMPARE(page->selectedRow(), kAccount);
    const QByteArray seeded = m_trip->seededItem(ParamType::UserInfo, kAccount);
    // Checks the set-up: the odd bytes really are in the seeded record, otherwise the cases below
    // would prove nothing.
    QCOMPARE(seeded.mid(password, width), stored);

    switch (edit) {
    case PasswordEdit::None:
        QCOMPARE(m_trip->untouchedSave(), QString());
        return;
    case PasswordEdit::OtherAccount: {
        // Leaving the account and editing another sends the whole list, with account 2 in it. Its
        // record must equal the seeded one in full, not just in the password.
        page->accountList->setCurrentRow(kOther);
        QCOMPARE(page->selectedRow(), kOther);
        pagetest::click(page->rightBoxes[1]);
        QVERIFY2(m_trip->save(&why), qPrintable(why));
        QCOMPARE(m_trip->writtenItem(kAccount), seeded);
        // Makes sure the save carried the edit, so the equality above is not that of a write in
        // which nothing was changed.
        QVERIFY(m_trip->writtenItem(kOther) != m_trip->seededItem(ParamType::UserInfo, kOther));
        return;
    }
    case PasswordEdit::Typed: {
        // The account was seeded with its password switched off, so it is switched on first; the
        // written byte 34 is checked for 1 below.
        pagetest::choose(page->passwordChoice, 1);
        pagetest::type(page->password, "new12a");
        pagetest::type(page->confirmation, "new12a");
        QVERIFY2(m_trip->save(&why), qPrintable(why));
        const QByteArray written = m_trip->writtenItem(kAccount);
        // The typed password with zeros up to the field's width, 2 of them in the short field and
        // 26 in the long one. No byte of the old password may remain behind the new one.
        const QByteArray typed = QByteArray("new12a").leftJustified(width, '\0');
        QCOMPARE(written.mid(password, width), typed);
        QCOMPARE(written.mid(confirmation, width), typed);
        QCOMPARE(int(written[34]), 1);
        // The fields of the other width are not the device's password.
        const int other = longPasswords ? 8 : 80, otherWidth = longPasswords ? 8 : 32;
        QCOMPARE(written.mid(other, otherWidth), seeded.mid(other, otherWidth));
        return;
    }
    }
}

// Account 1 has its password switched on by validAccount(), so the length rule applies, and the
// two fields agree, so only the length of five letters is left to refuse.
void TestDeviceUsers::dialogRefusesAShortPassword()
{
    UsersPage* page = show(QStringLiteral("dvr"));
    QVERIFY(page);
    page->accountList->setCurrentRow(1);
    pagetest::type(page->password, "abcde");
    pagetest::type(page->confirmation, "abcde");
    // Counted before the save, because opening the page might already have caused writes; only the
    // difference tells whether the refused save sent anything.
    const size_t writes = m_trip->sim().params().writes().size();
    // Must exist before save(), since the dialog puts its question while saving and would
    // otherwise find no one to answer it.
    AnsweredPages answered(m_trip->body());
    QString why;
    QVERIFY(!m_trip->save(&why));
    QCOMPARE(answered.answers.asked().size(), 1);
    const QString shown = answered.answers.asked().front();
    QVERIFY2(shown.startsWith(QStringLiteral("ask t653")) && shown.endsWith(QStringLiteral(" | t1631")),
             qPrintable(shown));
    QCOMPARE(m_trip->sim().params().writes().size(), writes);
}

void TestDeviceUsers::otherLogins_data()
{
    QTest::addColumn<QString>("preset");
    // This is the name given to the first account on the device. The last row calls it "root", so
    // the list holds root and user1 to user6, and none of them is the login's.
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<bool>("written");
    QTest::newRow("older recorder: a table, nothing sent") << "dvr" << "admin" << 7 << false;
    QTest::newRow("recorder of IP channels: its own row") << "nvr" << "admin" << 1 << true;
    QTest::newRow("no account of the login's name") << "nvr" << "root" << 0 << false;
}

void TestDeviceUsers::otherLogins()
{
    QFETCH(QString, preset);
    QFETCH(QString, login);
    QFETCH(int, tableRows);
    QFETCH(bool, written);
    // validAccount() reads this global while show() seeds the records, so it is set just before.
    // It is put back before the first check: a failing QVERIFY returns at once and would leave the
    // changed name to later tests.
    firstName = login.toLatin1();
    UsersPage* page = show(preset, 7, kSeed + 3, [](devsim::DeviceConfig& c) { c.profile.administrator = 0; });
    firstName = "admin";
    QVERIFY(page);
    QVERIFY(page->accountsTable);
    QVERIFY(page->userGroup->isHidden());
    QCOMPARE(page->accountsTable->rowCount(), tableRows);
    if (tableRows == 1) {
        // The login's own account, numbered as the table's first row.
        QCOMPARE(page->accountsTable->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(page->accountsTable->item(0, 1)->text(), login);
    }
    // Taken before the edits, so the check after the click can say exactly one write or none.
    const size_t writes = m_trip->sim().params().writes().size();
    if (preset == "nvr") {
        QVERIFY(!page->password->isHidden());
        // The dialog's rule wants the login's own password for a change.
        page->oldPassword->setText(QStringLiteral("sim-pass"));
        // Eight letters, the limit of this recorder, which fill the 8-byte field without a zero
        // behind them.
        pagetest::type(page->password, "sim-pas2");
        pagetest::type(page->confirmation, "sim-pas2");
    } else {
        pagetest::choose(page->passwordChoice, 0); // nothing it could change
    }
    // click() calls the button's slots directly, ahead of the event queue. Events the edits have
    // posted are delivered first, so the save works on the finished entry.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    m_trip->body()->saveButton()->click();
    // The save runs on after click() returns. The page is idle again once waiting() is false, and
    // only then are the writes and the status complete.
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    QCOMPARE(m_trip->sim().params().writes().size(), writes + (written ? 1 : 0));
    if (written) {
        const QByteArray own = toBytes(m_trip->sim().params().writes().back().items[0]);
        QCOMPARE(own.mid(8, 8), QByteArray("sim-pas2"));
        QCOMPARE(own.mid(16, 8), QByteArray("sim-pas2"));
        // Although this login sees only its own row, the device receives the whole list; accounts
        // 1 to 6 have to go back byte for byte.
        for (int n = 1; n < 7; ++n)
            QCOMPARE(toBytes(m_trip->sim().params().writes().back().items[size_t(n)]), m_trip->seededItem(ParamType::UserInfo, n));
    } else if (tableRows == 0) {
        QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t613 t650"));
    }
}

// Saves the account the login itself uses and then opens a second session with the old password. A
// save that cut or altered the stored password would lock the operator out, which the written
// bytes alone would not show as directly.
void TestDeviceUsers::loginAfterASave()
{
    // The simulator's own accounts: the login's password is 8 letters, which
    // a recorder of IP channels takes.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("nvr"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    // Opened by its button and not through show(), so nothing is seeded and the page reads the
    // simulator's own records.
    m_trip->body()->pageButton(kUsers)->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    auto* page = qobject_cast<UsersPage*>(m_trip->body()->page(kUsers));
    QVERIFY(page);
    // All 8 letters are shown. Were the field to cut the password, the save below would store the
    // shortened one.
    QCOMPARE(page->password->text(), QStringLiteral("sim-pass"));
    pagetest::choose(page->passwordChoice, 1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const size_t writes = m_trip->sim().params().writes().size();
    m_trip->body()->saveButton()->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    QCOMPARE(m_trip->sim().params().writes().size(), writes + 1);
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t613 %1 t651, t652").arg(page->pageName()));
    // The same password still opens the device.
    TQDevice again;
    again.Address = QStringLiteral("127.0.0.1");
    again.Port = m_trip->sim().port();
    again.User = QStringLiteral("admin");
    again.Password = QStringLiteral("sim-pass");
    again.login();
    // login() does not wait for the device, so the status is polled. The object lives to the end
    // of the test and outlasts the lambda that refers to it.
    QVERIFY(QTest::qWaitFor([&again] { return again.devStatus() == TQDevice::DEV_ONLINE; }, kAnswerMs));
    again.logout(false);
}

// The simulated recorder's own records: a free slot becomes an account with
// a password that matches its confirmation, which is written and read back
// switched on. A password the dialog refuses keeps its switch when the
// operator answers Yes; Cancel resets the entry to no password (switch off,
// fields empty), which the next Save writes as such: that is the dialog's
// answer to Cancel, not the device's doing.
void TestDeviceUsers::newAccountInAFreeSlot_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer"); // to the dialog's refusal: 1 Yes, 0 Cancel, -1 none comes
    QTest::addColumn<int>("switchAfter");
    QTest::addColumn<QString>("written"); // the record's password after a second Save, "-" nothing
    QTest::newRow("matching, of the recorder's length") << "abc123" << -1 << 1 << "abc123";
    QTest::newRow("too short, refusal answered Yes") << "abc" << 1 << 1 << "-";
    // The first Save is refused and Cancel empties the entry; the second Save then writes switch 0
    // and eight zero bytes, which are read back as an empty text.
    QTest::newRow("too short, refusal cancelled") << "abc" << 0 << 0 << "";
}

// Fills slot 1 as an operator would, saves, compares the record the device got, and reads the list
// again. It opens the page by its button because the simulator's own free slots are wanted, not
// seeded accounts.
void TestDeviceUsers::newAccountInAFreeSlot()
{
    QFETCH(QString, password);
    QFETCH(int, answer);
    QFETCH(int, switchAfter);
    QFETCH(QString, written);

    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    m_trip->body()->pageButton(kUsers)->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    auto* page = qobject_cast<UsersPage*>(m_trip->body()->page(kUsers));
    QVERIFY(page);
    QCOMPARE(page->accountList->count(), 7);
    QCOMPARE(page->accountList->item(1)->text(), QStringLiteral("user1"));
    page->accountList->setCurrentRow(1);
    // The slot starts with its password off. Without this check the later comparison of the switch
    // could pass on a value that had been there from the start.
    QCOMPARE(page->passwordChoice->currentIndex(), 0);
    pagetest::type(page->name, "alice");
    pagetest::choose(page->userChoice, 1);
    pagetest::choose(page->passwordChoice, 1);
    pagetest::type(page->password, password);
    pagetest::type(page->confirmation, password);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();

    const size_t writes = m_trip->sim().params().writes().size();
    AnsweredPages answered(m_trip->body());
    // One prepared answer: true for Yes, false for Cancel. In the row with -1 it stays unused, as
    // the check below expects no question at all.
    answered.answers.yes = {answer == 1};
    m_trip->body()->saveButton()->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    QCOMPARE(answered.answers.asked().size(), answer >= 0 ? 1 : 0);
    QCOMPARE(page->passwordChoice->currentIndex(), switchAfter);
    if (answer == 0) {
        QCOMPARE(page->password->text(), QString());
        QCOMPARE(page->confirmation->text(), QString());
        // The operator saves again: the entry as the answer left it.
        QCOMPARE(m_trip->sim().params().writes().size(), writes);
        m_trip->body()->saveButton()->click();
        QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    }
    // After Yes the entry stays as typed and nothing has been sent, so there is no record to
    // compare or read back.
    if (written == QLatin1String("-")) {
        QCOMPARE(m_trip->sim().params().writes().size(), writes);
        return;
    }
    // One write in both remaining rows: from the first Save when the password is accepted, from
    // the second when the refusal was cancelled.
    QCOMPARE(m_trip->sim().params().writes().size(), writes + 1);
    const QByteArray alice = toBytes(m_trip->sim().params().writes().back().items[1]);
    // Six bytes, so the zero that ends the name is checked along with its five letters.
    QCOMPARE(alice.mid(24, 6), QByteArray("alice\0", 6));
    QCOMPARE(int(alice[34]), switchAfter);
    QCOMPARE(int(alice[35]), 1);
    // "abc123" is followed by two zeros; the empty password becomes eight zeros, leaving nothing
    // of the refused "abc".
    QCOMPARE(alice.mid(8, 8), written.toLatin1().leftJustified(8, '\0'));

    // Read back from the device, the account shows what was saved.
    m_trip->body()->refreshButton()->click();
    // The list is loaded afresh before it is compared, so the values come from the device and not
    // from what was typed. The row is selected again to bring its record into the fields.
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    QCOMPARE(page->accountList->item(1)->text(), QStringLiteral("alice"));
    page->accountList->setCurrentRow(1);
    QCOMPARE(page->passwordChoice->currentIndex(), switchAfter);
    QCOMPARE(page->password->text(), written);
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDeviceUsers)
#include "tst_devcfg_users.moc"
