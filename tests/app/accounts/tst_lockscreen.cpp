// The lock screen: only a stored user's successful login ends it; Escape,
// a close request and the missing close button do not.
#include "AccountsTestEnv.h"

#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <Widget_Account_Lock.h>
#include <ui_Widget_Account_Lock.h>

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Drives the lock widget inside its dialog frame against a database that is refilled before each
// test. The environment is built once, and init() then stores alice and bob and logs alice in, so
// each lock screen opens with a current user. The tests judge an attempt by the frame's result
// code, the tooltip text, the current user and the rows of TSystemLog. Settings and users model
// are shared by all tests, so init() must set again whatever an earlier one changed.
class TestLockScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void survivesEscapeAndClose();
    void listsExactlyTheStoredUsers();
    void unlockInput_data();
    void unlockInput();
    void unlockAsAnotherUserSwitches();

private:
    // The lock screen in its frame as the window's lock opens it.
    struct Locked
    {
        // Must stay declared before the frame, whose initializer reads it.
        Widget_Account_Lock* lock = new Widget_Account_Lock;
        Dialog_Base frame{lock, "locked"};
        Locked()
        {
            frame.m_bCloseLocked = true;
            frame.setCloseEnabled(false);
        }
    };
    std::unique_ptr<AccountsTestEnv> m_env;
};

void TestLockScreen::initTestCase()
{
    m_env = std::make_unique<AccountsTestEnv>();
}

void TestLockScreen::init()
{
    m_env->freshDatabase();
    AccountsTestEnv::settings()->autoCreateSuper.setValue(false);
    AccountsTestEnv::addUser("alice", "secret1", TQUser::SuperUser);
    AccountsTestEnv::addUser("bob", "hunter22", TQUser::Operator);
    QVERIFY(AccountsTestEnv::users()->login("alice", "secret1"));
    QToolTip::hideText();
}

void TestLockScreen::survivesEscapeAndClose()
{
    Locked l;
    QCOMPARE(m_env->systemRows(3), 1); // the lock row, written when built
    bool stillOpen = false;
    bool closeButtonShown = true;
    // exec() blocks, so the attempts are queued first and run inside its event loop. Without the
    // successful login at their end, exec() would not return.
    QTimer::singleShot(0, [&] {
        closeButtonShown = l.frame.titleBar()->closeButton()->isVisible();
        QTest::keyClick(&l.frame, Qt::Key_Escape);
        QTest::keyClick(l.lock->form()->m_pEdtPassword, Qt::Key_Escape);
        l.frame.close();
        l.frame.reject();
        // Read here because the frame is closed by the time exec() returns.
        stillOpen = l.frame.isVisible();
        // Then the only way out.
        l.lock->form()->m_pEdtPassword->setText("secret1");
        l.lock->form()->m_pBtnLogin->click();
    });
    QCOMPARE(l.frame.exec(), int(ResultAccepted));
    QVERIFY(stillOpen);
    QVERIFY(!closeButtonShown);
    QCOMPARE(m_env->systemRows(4), 1);
}

void TestLockScreen::listsExactlyTheStoredUsers()
{
    Locked l;
    TqComboBox* box = l.lock->form()->m_pComboUserName;
    QVERIFY(!box->isEditable());
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    // The last to log in comes first.
    QCOMPARE(names, (QStringList{"alice", "bob"}));
}

void TestLockScreen::unlockInput_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusal");
    // Three stages of refusal: "secre" is the right password cut to five characters and fails on
    // length, while "secret2" is long enough and fails only on comparison.
    QTest::newRow("empty") << "" << 816;
    QTest::newRow("five characters") << "secre" << 815;
    QTest::newRow("wrong") << "secret2" << 819;
}

void TestLockScreen::unlockInput()
{
    QFETCH(QString, password);
    QFETCH(int, refusal);
    Locked l;
    QSignalSpy done(l.lock, &Widget_DialogBase::doneRequest);
    l.lock->form()->m_pEdtPassword->setText(password);
    QTest::keyClick(l.lock->form()->m_pEdtPassword, Qt::Key_Return);
    QCOMPARE(done.count(), 0);
    QCOMPARE(QToolTip::text(), LoadStringFromID(refusal));
    // Asks the frame, not the application, because the frame is never shown here and so holds no
    // active focus.
    QCOMPARE(l.frame.focusWidget(), l.lock->form()->m_pEdtPassword);
    QCOMPARE(m_env->systemRows(4), 0); // failed attempts write nothing
}

void TestLockScreen::unlockAsAnotherUserSwitches()
{
    TQUser* before = Model_ServiceLocator::getCurUser();
    {
        Locked l;
        // No name is chosen, so the preselected alice is used.
        l.lock->form()->m_pEdtPassword->setText("secret1");
        l.lock->form()->m_pBtnLogin->click();
        QCOMPARE(Model_ServiceLocator::getCurUser(), before); // same user: same object
    }
    Locked l;
    // The box is not editable, so this only works for a listed name.
    l.lock->form()->m_pComboUserName->setCurrentText("bob");
    l.lock->form()->m_pEdtPassword->setText("hunter22");
    l.lock->form()->m_pBtnLogin->click();
    QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QString("bob"));
    // One row from alice's unlock in the inner block and one from bob's.
    QCOMPARE(m_env->systemRows(4), 2);
}

QTEST_MAIN(TestLockScreen)
#include "tst_lockscreen.moc"
