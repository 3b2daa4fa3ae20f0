// The login dialog and the first super user dialog against a real database:
// which input is refused with which text before the database is asked, what
// a successful login stores, and what the first super user dialog hands over.
#include "AccountsTestEnv.h"

#include <Dialog_Base.h>
#include <TQAutoLoginToken.h>
#include <Widget_Account_AddSupper.h>
#include <Widget_Account_Login.h>
#include <ui_Widget_Account_AddSupper.h>
#include <ui_Widget_Account_Login.h>

#include <QSignalSpy>
#include <QtTest>

// Fills in the login dialog and the first super user dialog as an operator would and checks what
// they refuse, store and hand back. init() gives every test, and every data row, a new database
// with alice as super user and bob as operator. Tests of refusals click or press a key directly
// and watch doneRequest, which must stay silent, whereas tests of the result code queue the click
// and run the frame's exec(). Outcomes are read from the tooltip, the settings, the current user
// and the database. The settings object is shared by the whole process, so init() resets the
// values that the logins depend on.
class TestLoginDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loginInput_data();
    void loginInput();
    void loginStoresAutoLoginAndLogRow_data();
    void loginStoresAutoLoginAndLogRow();
    void returnKeyRunsTheLogin();
    void switchUserLeavesOutTheCurrentUser();
    void prefilledPasswordOfTheBuiltInSuperUser();
    void firstSuperUserInput_data();
    void firstSuperUserInput();
    void firstSuperUserIsStoredAndLoggedIn();
    void firstSuperUserWithATakenNameHandsOverTheLoggedInUser();
    void cancelEndsWithoutAnObject();

private:
    std::unique_ptr<AccountsTestEnv> m_env;
};

void TestLoginDialogs::initTestCase()
{
    m_env = std::make_unique<AccountsTestEnv>();
}

void TestLoginDialogs::init()
{
    // Qt Test calls init() before each data row too, so the login counters and log rows checked
    // below start from zero.
    m_env->freshDatabase();
    AccountsTestEnv::settings()->autoCreateSuper.setValue(false);
    // A successful login writes this setting, so the name left by an earlier test has to be
    // removed.
    AccountsTestEnv::settings()->autoLoginUserName.setValue(QString());
    AccountsTestEnv::addUser("alice", "secret1", TQUser::SuperUser);
    AccountsTestEnv::addUser("bob", "hunter22", TQUser::Operator);
    QToolTip::hideText();
}

// Each row names the one text expected in the tooltip. The refusals 822 and 823 come from checking
// the input and leave the password standing; 825 comes from the failed login and clears it.
void TestLoginDialogs::loginInput_data()
{
    QTest::addColumn<bool>("autoCreate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusal"); // text number; 0: logged in
    QTest::addColumn<bool>("cleared");

    QTest::newRow("empty password") << false << "alice" << "" << 823 << false;
    QTest::newRow("five characters, right ones") << false << "alice" << "secre" << 822 << false;
    // One character longer than the row above, which is enough to pass the length check and reach
    // the comparison with the stored password.
    QTest::newRow("six characters, wrong") << false << "alice" << "secret" << 825 << true;
    QTest::newRow("empty name") << false << "" << "secret1" << 825 << true;
    QTest::newRow("unknown name") << false << "carol" << "secret1" << 825 << true;
    QTest::newRow("name case differs") << false << "Alice" << "secret1" << 825 << true;
    QTest::newRow("right password") << false << "alice" << "secret1" << 0 << false;
    QTest::newRow("built-in admin, empty, edition off") << false << "admin" << "" << 823 << false;
    // The exemption for the built-in name is case sensitive: "Admin" is treated like any other
    // name, so its empty password is refused at once.
    QTest::newRow("built-in name case differs") << true << "Admin" << "" << 823 << false;
    QTest::newRow("built-in admin, empty password") << true << "admin" << "" << 0 << false;
    // A single character would be too short for other users. Here it gets 825 and not 822, so the
    // length check is skipped for the built-in admin while the edition is on.
    QTest::newRow("built-in admin, wrong password") << true << "admin" << "x" << 825 << true;
}

void TestLoginDialogs::loginInput()
{
    QFETCH(bool, autoCreate);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, refusal);
    QFETCH(bool, cleared);
    // Stored for every row, so that "admin" is refused because of the setting and not because the
    // user is missing.
    AccountsTestEnv::addUser("admin", "", TQUser::Administrator);
    AccountsTestEnv::settings()->autoCreateSuper.setValue(autoCreate);

    auto* login = new Widget_Account_Login;
    Dialog_Base frame(login, "login");
    QSignalSpy done(login, &Widget_DialogBase::doneRequest);
    // The box is editable, so names that are not in the list, such as "carol", can be entered as
    // well.
    login->form()->m_CbUserName->setEditText(name);
    login->form()->m_pEdtPassword->setText(password);
    login->form()->m_pBtnLogin->click();

    if (refusal == 0) {
        QCOMPARE(done.count(), 1);
        // The signal carries the result as its first argument; the frame is not executed here, so
        // this is the only place to see it.
        QCOMPARE(done.first().at(0).value<ResultType>(), ResultAccepted);
        QVERIFY(Model_ServiceLocator::getCurUser());
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, name);
        return;
    }
    QCOMPARE(done.count(), 0);
    QCOMPARE(QToolTip::text(), LoadStringFromID(refusal));
    QCOMPARE(frame.focusWidget(), login->form()->m_pEdtPassword);
    // An empty password box is empty afterwards in any case, so those rows cannot tell whether it
    // was cleared.
    QCOMPARE(login->form()->m_pEdtPassword->text().isEmpty(), cleared || password.isEmpty());
    // A refusal before the database is asked counts no login.
    if (refusal != 825)
        QCOMPARE(m_env->scalar("SELECT LoginTimes FROM TUser WHERE Name = 'alice'").toInt(), 0);
}

void TestLoginDialogs::loginStoresAutoLoginAndLogRow_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestLoginDialogs::loginStoresAutoLoginAndLogRow()
{
    QFETCH(bool, ticked);
    // Starts with a foreign name, so the unticked row shows that a login erases the stored name
    // instead of leaving it alone.
    AccountsTestEnv::settings()->autoLoginUserName.setValue("someone");
    auto* login = new Widget_Account_Login;
    Dialog_Base frame(login, "login");
    QVERIFY(!login->form()->m_pCbAuto->isChecked()); // whatever is stored
    login->form()->m_CbUserName->setEditText("bob");
    login->form()->m_pEdtPassword->setText("hunter22");
    login->form()->m_pCbAuto->setChecked(ticked);
    // Queued before exec() blocks; the click is delivered once the dialog's event loop runs.
    QTimer::singleShot(0, login->form()->m_pBtnLogin, &QPushButton::click);
    QCOMPARE(frame.exec(), int(ResultAccepted));
    QCOMPARE(AccountsTestEnv::settings()->autoLoginUserName.value(), ticked ? QString("bob") : QString());
    // Name and token have to agree: ticked leaves both for bob, unticked leaves neither.
    QCOMPARE(TQAutoLoginToken::matches("bob"), ticked);
    QCOMPARE(m_env->systemRows(1), 1);
    // The row must carry the ID of the user who has just logged in.
    QCOMPARE(m_env->scalar("SELECT UserID FROM TSystemLog WHERE LogType = 1").toLongLong(),
             Model_ServiceLocator::getCurUser()->ID);
}

// Return and the keypad's Enter are different key codes in Qt, so each is pressed once: Return
// with a password that is too short, Enter with the right one.
void TestLoginDialogs::returnKeyRunsTheLogin()
{
    auto* login = new Widget_Account_Login;
    Dialog_Base frame(login, "login");
    QSignalSpy done(login, &Widget_DialogBase::doneRequest);
    login->form()->m_CbUserName->setEditText("alice");
    login->form()->m_pEdtPassword->setText("abc");
    QTest::keyClick(login->form()->m_pEdtPassword, Qt::Key_Return);
    QCOMPARE(QToolTip::text(), LoadStringFromID(822));
    login->form()->m_pEdtPassword->setText("secret1");
    QTest::keyClick(login->form()->m_pEdtPassword, Qt::Key_Enter);
    // Exactly one signal in total, so the refused attempt sent none.
    QCOMPARE(done.count(), 1);
}

void TestLoginDialogs::switchUserLeavesOutTheCurrentUser()
{
    QVERIFY(AccountsTestEnv::users()->login("alice", "secret1"));
    auto* login = new Widget_Account_Login;
    Dialog_Base frame(login, "switch");
    QStringList listed;
    for (int i = 0; i < login->form()->m_CbUserName->count(); ++i)
        listed << login->form()->m_CbUserName->itemText(i);
    // alice is logged in and therefore left out, which leaves bob as the only entry.
    QCOMPARE(listed, QStringList{"bob"});
    // The current user can still be typed, and logging in again keeps it.
    TQUser* before = Model_ServiceLocator::getCurUser();
    login->form()->m_CbUserName->setEditText("alice");
    login->form()->m_pEdtPassword->setText("secret1");
    login->form()->m_pBtnLogin->click();
    // Compares the pointers, not the names: code that holds the current user's object can keep
    // using it after the same user logs in again.
    QCOMPARE(Model_ServiceLocator::getCurUser(), before);
    // alice has logged in twice by now, once on the model and once in the dialog, yet only one
    // login row is expected.
    QCOMPARE(m_env->systemRows(1), 1);
}

void TestLoginDialogs::prefilledPasswordOfTheBuiltInSuperUser()
{
    // The password moved to a setting keeps the edition's value as default.
    TQAppSettings* settings = AccountsTestEnv::settings();
    // Set before the dialog is built, because the prefilled text is already expected right after
    // construction.
    settings->bool_support_company_VANTRIKS = true;
    auto* vantriks = new Widget_Account_Login;
    Dialog_Base a(vantriks, "login");
    QCOMPARE(vantriks->form()->m_pEdtPassword->text(), QString("531642"));
    // Taken back before the second dialog is built; the flag lives in the shared settings and
    // init() does not reset it.
    settings->bool_support_company_VANTRIKS = false;

    auto* plain = new Widget_Account_Login;
    Dialog_Base b(plain, "login");
    QVERIFY(plain->form()->m_pEdtPassword->text().isEmpty());
}

// The name "root" is not stored in the database, so no refusal can stem from a taken name. The
// last column names the edit box that must receive the focus.
void TestLoginDialogs::firstSuperUserInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("box");

    QTest::newRow("empty name") << "" << "secret1" << "secret1" << 805 << "m_pEdtUserName";
    QTest::newRow("empty password") << "root" << "" << "" << 811 << "m_pEdtPassword";
    QTest::newRow("five characters") << "root" << "abcde" << "abcde" << 809 << "m_pEdtPassword";
    // Both entries have six characters and differ only in the last, so neither the empty nor the
    // length check can catch them.
    QTest::newRow("confirmation differs") << "root" << "abcdef" << "abcdeg" << 810 << "m_pEdtConfirm";
}

void TestLoginDialogs::firstSuperUserInput()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(int, refusal);
    QFETCH(QString, box);
    auto* content = new Widget_Account_AddSupper;
    Dialog_Base frame(content, "first");
    QSignalSpy done(content, &Widget_DialogBase::doneRequest);
    content->form()->m_pEdtUserName->setText(name);
    content->form()->m_pEdtPassword->setText(password);
    content->form()->m_pEdtConfirm->setText(confirm);
    // Return in the confirmation box stands for the register button.
    QTest::keyClick(content->form()->m_pEdtConfirm, Qt::Key_Return);
    QCOMPARE(done.count(), 0);
    QCOMPARE(QToolTip::text(), LoadStringFromID(refusal));
    // Maps the names in the data rows to the widgets of this dialog, which do not exist yet when
    // the rows are built.
    const QHash<QString, QLineEdit*> boxes{{"m_pEdtUserName", content->form()->m_pEdtUserName},
                                           {"m_pEdtPassword", content->form()->m_pEdtPassword},
                                           {"m_pEdtConfirm", content->form()->m_pEdtConfirm}};
    QCOMPARE(frame.focusWidget(), boxes.value(box));
    // Still only alice and bob, so a refused entry has stored nothing.
    QCOMPARE(m_env->scalar("SELECT COUNT(*) FROM TUser").toInt(), 2);
}

void TestLoginDialogs::firstSuperUserIsStoredAndLoggedIn()
{
    // Replaces the database filled by init() with an empty one, so the new user is the only row
    // and the queries below need no WHERE.
    m_env->freshDatabase();
    auto* content = new Widget_Account_AddSupper;
    Dialog_Base frame(content, "first");
    content->form()->m_pEdtUserName->setText("root");
    content->form()->m_pEdtPassword->setText("s3cret!");
    content->form()->m_pEdtConfirm->setText("s3cret!");
    content->form()->m_pCkbAutoLogin->setChecked(true);
    QTimer::singleShot(0, content->form()->m_pBtnRegister, &QPushButton::click);
    QCOMPARE(frame.exec(), int(ResultAccepted));
    QVERIFY(frame.m_pResult);

    QCOMPARE(m_env->scalar("SELECT COUNT(*) FROM TUser").toInt(), 1);
    // Type 0 is the super user.
    QCOMPARE(m_env->scalar("SELECT Type FROM TUser").toInt(), 0);
    QCOMPARE(m_env->scalar("SELECT Name FROM TUser").toString(), QString("root"));
    // Registering also logs the user in, which is counted like any other login.
    QCOMPARE(m_env->scalar("SELECT LoginTimes FROM TUser").toInt(), 1);
    QVERIFY(!m_env->scalar("SELECT LastLoginTime FROM TUser").toString().isEmpty());
    // Stored hashed, never as typed.
    QVERIFY(m_env->scalar("SELECT Password FROM TUser").toString() != "s3cret!");
    QCOMPARE(AccountsTestEnv::settings()->autoLoginUserName.value(), QString("root"));
    QVERIFY(TQAutoLoginToken::matches("root"));
    QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QString("root"));
    QCOMPARE(m_env->systemRows(1), 1);
}

void TestLoginDialogs::firstSuperUserWithATakenNameHandsOverTheLoggedInUser()
{
    // "bob" exists as an operator: the model refuses the new record and
    // releases it; the login with bob's own password still succeeds.
    auto* content = new Widget_Account_AddSupper;
    Dialog_Base frame(content, "first");
    content->form()->m_pEdtUserName->setText("bob");
    content->form()->m_pEdtPassword->setText("hunter22");
    content->form()->m_pEdtConfirm->setText("hunter22");
    QTimer::singleShot(0, content->form()->m_pBtnRegister, &QPushButton::click);
    QCOMPARE(frame.exec(), int(ResultAccepted));
    // The result is the very object the model holds as current user, not a second copy of bob.
    QCOMPARE(frame.m_pResult, static_cast<QObject*>(Model_ServiceLocator::getCurUser()));
    // Only alice is a super user; bob's record keeps its operator type although he went through
    // this dialog.
    QCOMPARE(m_env->scalar("SELECT COUNT(*) FROM TUser WHERE Type = 0").toInt(), 1);

    // A taken name with another password: nothing is logged in, no object.
    auto* second = new Widget_Account_AddSupper;
    Dialog_Base other(second, "first");
    second->form()->m_pEdtUserName->setText("alice");
    // Long enough and confirmed correctly, so the input checks let it pass and only the taken name
    // and the failed login remain.
    second->form()->m_pEdtPassword->setText("another1");
    second->form()->m_pEdtConfirm->setText("another1");
    QTimer::singleShot(0, second->form()->m_pBtnRegister, &QPushButton::click);
    // The frame still reports acceptance, so a caller must test m_pResult for null and not rely on
    // the result code. bob is still logged in from the first part and is not handed over in
    // alice's place.
    QCOMPARE(other.exec(), int(ResultAccepted));
    QVERIFY(!other.m_pResult);
}

// Both dialogs must report ResultCancel, which sets a cancelled registration apart from an
// accepted one without an object.
void TestLoginDialogs::cancelEndsWithoutAnObject()
{
    auto* login = new Widget_Account_Login;
    Dialog_Base a(login, "login");
    QTimer::singleShot(0, login->form()->m_pBtnCancel, &QPushButton::click);
    QCOMPARE(a.exec(), int(ResultCancel));

    auto* first = new Widget_Account_AddSupper;
    Dialog_Base b(first, "first");
    QTimer::singleShot(0, first->form()->m_pBtnCancel, &QPushButton::click);
    QCOMPARE(b.exec(), int(ResultCancel));
    QVERIFY(!b.m_pResult);
}

QTEST_MAIN(TestLoginDialogs)
#include "tst_login_dialogs.moc"
