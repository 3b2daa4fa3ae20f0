// The rules a device account's new password must pass before the users
// page is saved.
#include <DevicePasswordRules.h>

#include <QtTest>

using namespace DevicePasswordRules;

// Lets QtTest keep these types in data columns; the macro has to stand at global scope, hence the
// full names.
Q_DECLARE_METATYPE(DevicePasswordRules::Input)
Q_DECLARE_METATYPE(DevicePasswordRules::Rule)

namespace {

// An entry that is in order apart from what the row varies: the switch is on and the current
// password typed matches the session's. Leaving out the confirmation repeats the password. The
// test is isNull, not isEmpty, so an explicit "" stays an empty confirmation and would differ from
// a non-empty password.
Input entry(int deviceClass, const QString& password, const QString& confirmation = QString())
{
    Input in;
    in.deviceClass = deviceClass;
    in.switchOn = true;
    in.accountName = QStringLiteral("user1");
    in.password = password;
    in.confirmation = confirmation.isNull() ? password : confirmation;
    in.sessionUser = QStringLiteral("admin");
    in.sessionPassword = QStringLiteral("secret1");
    in.currentPassword = QStringLiteral("secret1");
    return in;
}

// Works on its own copy, so it can wrap an entry() call inside a row.
Input shared(Input in)
{
    in.editions.shared = true;
    return in;
}

} // namespace

class TestRemotePassword : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void checkPassword_data();
    void checkPassword();
};

void TestRemotePassword::rules_data()
{
    QTest::addColumn<Input>("in");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("message");

    // Five, six and seven letters stand on both sides of the exact length, so a limit moved by one
    // fails a row.
    QTest::newRow("class 0, length 6: five refused") << entry(0, "abcde") << Rule::R1 << "653";
    QTest::newRow("class 0, length 6: six pass") << entry(0, "abcdef") << Rule::None << "";
    QTest::newRow("class 0, length 6: seven refused") << entry(0, "abcdefg") << Rule::R1 << "653";
    QTest::newRow("class 0 hybrid skips the exact length") << [] { auto in = entry(0, "abcdefg"); in.hybrid = 1; return in; }()
                                                         << Rule::None << "";
    // The same five letters as in the first row, but the flag moves the refusal from R1 to R3.
    QTest::newRow("class 0, shared flag: five refused with length 8's text") << shared(entry(0, "abcde")) << Rule::R3 << "1796";
    QTest::newRow("class 0, shared flag: six pass") << shared(entry(0, "abcdef")) << Rule::None << "";
    // A row stores a copy of the input, so the same variable can be changed afterwards for the
    // next row.
    Input qj = entry(0, "abcde");
    qj.editions.qj = true;
    QTest::newRow("class 0, QJ: five refused") << qj << Rule::R1 << "Password must be 6-13 digits!";
    // Password and confirmation change together, or the row would also hold a mismatch, which is
    // R9's case.
    qj.password = qj.confirmation = "abcdef";
    QTest::newRow("class 0, QJ: six pass") << qj << Rule::None << "";
    Input zy = shared(entry(0, "abcdefgh"));
    zy.editions.zyvcms = true;
    QTest::newRow("ZYVCMS: eight letters lack a digit") << zy << Rule::R10 << "Password must contains number and character";
    zy.password = zy.confirmation = "abcdefg1";
    QTest::newRow("ZYVCMS: seven letters and a digit pass") << zy << Rule::None << "";
    // Letters and a digit are both present, so the seven characters alone cause the refusal; the
    // eight letters above have the length and lack the digit.
    zy.password = zy.confirmation = "abcdef1";
    QTest::newRow("ZYVCMS: seven characters refused") << zy << Rule::R2 << "Password must be 8-13 digits!";
    // Six letters pass for a plain class 0 entry, so the edition flag alone turns this row into a
    // refusal.
    Input tavol = entry(0, "abcdef");
    tavol.editions.tavol = true;
    QTest::newRow("Tavol asks for eight") << tavol << Rule::R1 << "1796";
    // Eight letters would break the exact length of six, so passing shows that the variant changes
    // the length asked for.
    Input variant = entry(0, "abcdefgh");
    variant.analysisVariant = 2;
    QTest::newRow("analysis variant 2 asks for eight") << variant << Rule::None << "";

    QTest::newRow("class 3 administrator mode: nine refused") << shared(entry(3, "abcdefghi")) << Rule::R4 << "1796";
    QTest::newRow("class 3 administrator mode: eight pass") << shared(entry(3, "abcdefgh")) << Rule::None << "";
    // Neither class 3 nor the shared flag is set here, yet the expected rule is R4 as in the
    // nine-letter row.
    Input brelvane = entry(4, "abcdefg");
    brelvane.editions.brelvane = true;
    QTest::newRow("Brelvane is administrator mode on any class") << brelvane << Rule::R4 << "1796";

    // Password and confirmation are both empty and so agree, which leaves the missing password as
    // the reason.
    Input empty = entry(3, "");
    QTest::newRow("class 3: switch on and no password") << empty << Rule::R5 << "1782";
    // The account is the session user and the password equals the session's "secret1", so nothing
    // changes and the wrong current password does not matter.
    Input admin = entry(3, "secret1");
    admin.accountName = "admin";
    admin.currentPassword = "wrong";
    QTest::newRow("class 3: admin's own password unchanged passes whatever is typed") << admin << Rule::None << "";
    admin.password = admin.confirmation = "newpass";
    QTest::newRow("class 3: admin's password changed needs the current one") << admin << Rule::R6 << "1791";
    admin.password = admin.confirmation = "secret1";
    // The password is back to the unchanged one, so the switch alone must bring on R6.
    admin.firstSwitchNow = 1;
    QTest::newRow("class 3: admin's switch changed needs the current one") << admin << Rule::R6 << "1791";
    // The session belongs to guest while the account is user1; the wrong current password now
    // gives R7 instead of R6.
    Input other = entry(3, "abcdef");
    other.sessionUser = "guest";
    other.currentPassword = "nope";
    QTest::newRow("class 3: a user other than admin must type the session password") << other << Rule::R7 << "1791";
    other.currentPassword = "secret1";
    QTest::newRow("class 3: ... and passes with it") << other << Rule::None << "";
    // Copied once the current password is right again, so the switch is the sole difference from
    // the passing row.
    Input offKept = other;
    offKept.switchOn = false;
    QTest::newRow("class 3: switch off still checks a user's typed password") << offKept << Rule::None << "";
    offKept.password = "!!!!!!";
    offKept.confirmation = "!!!!!!";
    QTest::newRow("class 3: ... and refuses a bad one") << offKept << Rule::R8 << "655";

    // Three letters are too short for class 0, yet the result is ClearAndGo: with the switch off
    // the length is not held against the entry. The class 3 rows above still check what was typed.
    Input off = entry(0, "abc");
    off.switchOn = false;
    QTest::newRow("switch off clears the fields and goes on") << off << Rule::ClearAndGo << "";
    // Six symbols have the right length, so R8 is about their kind; in the next row one letter
    // among five symbols is enough.
    QTest::newRow("only symbols are refused") << entry(0, "!@#$%^") << Rule::R8 << "655";
    QTest::newRow("one letter among symbols passes") << entry(0, "!@#$%a") << Rule::None << "";
    QTest::newRow("confirmation differs") << entry(0, "abcdef", "abcdeg") << Rule::R9 << "656";
}

// Runs each row through check() and compares the rule first, so a wrong rule is reported before
// its text.
void TestRemotePassword::rules()
{
    QFETCH(Input, in);
    QFETCH(Rule, rule);
    QFETCH(QString, message);
    Verdict v = check(in);
    QCOMPARE(v.rule, rule);
    // Without a language file the numbered texts are empty: compare literal
    // messages only.
    bool numbered = !message.isEmpty() && message.at(0).isDigit();
    // An empty expected message is compared too, so a row that passes must also leave the verdict
    // without text.
    if (!numbered)
        QCOMPARE(v.message, message);
    // ClearAndGo carries a rule but lets the save go on, so it must not count as a refusal.
    QCOMPARE(v.refused(), rule != Rule::None && rule != Rule::ClearAndGo);
}

// One ASCII letter, digit or underscore is enough: "--7--" passes on its 7, while accented letters
// do not count.
void TestRemotePassword::checkPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("underscore") << "_" << true;
    QTest::newRow("non-ASCII letters only") << QString::fromUtf8("ééé") << false;
    QTest::newRow("a digit") << "--7--" << true;
}

void TestRemotePassword::checkPassword()
{
    QFETCH(QString, password);
    // QTEST fetches the expected value from the "ok" column itself, so that column needs no
    // QFETCH.
    QTEST(CheckPassword(password), "ok");
}

// The rules work on plain values with no widgets or events, so no application object is created.
QTEST_APPLESS_MAIN(TestRemotePassword)
#include "tst_remote_password.moc"
