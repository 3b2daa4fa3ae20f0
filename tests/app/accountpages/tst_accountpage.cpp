// The user page over a real database: its buttons by the current user's
// rights and the selection, deleting with confirmation, the dialogs it
// opens, and the page reached from the main window's control panel.
#include "NextModal.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Account_Add.h"
#include "ui_Widget_AccountManagement.h"

#include <AccountPages.h>
#include <Dialog_Base.h>
#include <PageCatalog.h>
#include <TQCurUserRight.h>
#include <TQToolButton.h>
#include <TabBar.h>
#include <ToolButton.h>
#include <Widget_Account_Add.h>
#include <Widget_AccountManagement.h>
#include <Widget_ConfirmBox.h>
#include <Widget_ControlPanel.h>
#include <Window_Main.h>

#include <QItemSelectionModel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Edition = UserRightsEnv::Edition;

// Picks a button of the confirmation box held as the dialog's main widget. It runs from a
// NextModal handler, because the box exists only while the dialog is open. A dialog with other
// content fails the cast and with it the test.
void answer(Dialog_Base* frame, bool yes)
{
    auto* box = qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget());
    QVERIFY(box);
    (yes ? box->yesButton() : box->cancelButton())->click();
}

// Replaces the table's selection with the rows whose column 1 shows one of the names. It goes
// through the selection model, so the page need not be shown. Names without a row are ignored, and
// an empty list leaves nothing selected.
void select(Widget_AccountManagement& page, const QStringList& names)
{
    QTableView* table = page.form()->m_pTableUser;
    table->clearSelection();
    QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Select without Clear adds to what is already selected, so several names build up one
        // selection; Rows widens the index in column 0 to its whole row.
        if (names.contains(model->index(row, 1).data().toString()))
            table->selectionModel()->select(model->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Names in the user list as the current login sees it, in list order. The list depends on who is
// logged in: an operator gets only "oper" where the super user gets "super", "admin", "oper".
QStringList listed()
{
    QStringList names;
    for (const TQUser* u : UserRightsEnv::users()->tolist())
        names << u->Name;
    return names;
}

} // namespace

// Each test builds its own UserRightsEnv before any page or window, so users and rights start
// afresh, and the environment, declared first, is destroyed last.
class TestAccountPage : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void slotsKeepTheRulesOfTheirButtons();
    void deleteAsksAndDeletesTheSubtree();
    void doubleClickOpensTheModifyDialog();
    void controlPanelAddsAUserWhoLogsIn();
};

// The rows pin three rules. Modify needs exactly one selected row. Delete needs a selection
// without the user's own row. Add depends on the login and the edition, not on the selection. So
// "super" with "super" and "admin" selected gets neither Modify (two rows) nor Delete (own row
// among them), but keeps Add.
void TestAccountPage::buttons_data()
{
    QTest::addColumn<bool>("twoLevel");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("remove");

    QTest::newRow("super user, nothing selected") << false << "super" << QStringList() << true << false << false;
    QTest::newRow("super user, own row") << false << "super" << QStringList{"super"} << true << true << false;
    QTest::newRow("super user, own and another") << false << "super" << QStringList{"super", "admin"} << true
                                                 << false << false;
    QTest::newRow("super user, two others") << false << "super" << QStringList{"admin", "oper"} << true << false
                                            << true;
    QTest::newRow("administrator, own row") << false << "admin" << QStringList{"admin"} << true << true << false;
    QTest::newRow("administrator, its operator") << false << "admin" << QStringList{"oper"} << true << true << true;
    QTest::newRow("operator, own row") << false << "oper" << QStringList{"oper"} << false << true << false;
    // Same login and selection as the row before the operator's, but with two levels: only Add
    // changes, from true to false.
    QTest::newRow("two levels: administrator, its operator") << true << "admin" << QStringList{"oper"} << false
                                                             << true << true;
    QTest::newRow("two levels: super user, two others") << true << "super" << QStringList{"admin", "oper"} << true
                                                        << false << true;
}

void TestAccountPage::buttons()
{
    QFETCH(bool, twoLevel);
    QFETCH(QString, login);
    QFETCH(QStringList, selected);
    UserRightsEnv env(Edition{twoLevel, false});
    QVERIFY(UserRightsEnv::login(login));
    Widget_AccountManagement page;
    Ui_Widget_AccountManagement* ui = page.form();
    // A new page has no selection, so both buttons must start disabled; otherwise the checks after
    // select() could pass on a leftover state.
    QVERIFY(!ui->m_pBtnModify->isEnabled());
    QVERIFY(!ui->m_pBtnDelete->isEnabled());
    select(page, selected);
    QTEST(ui->m_pBtnAdd->isEnabled(), "add");
    QTEST(ui->m_pBtnModify->isEnabled(), "modify");
    QTEST(ui->m_pBtnDelete->isEnabled(), "remove");
    // A login of the same user again clears the selection's buttons.
    QVERIFY(UserRightsEnv::login(login));
    // Nothing was called on the page since the login, so it has to notice the login by itself.
    QVERIFY(!ui->m_pBtnModify->isEnabled());
    QVERIFY(!ui->m_pBtnDelete->isEnabled());
}

// Calls the slots directly, since a click on a disabled button would never reach them. An empty
// NextModal title afterwards means no dialog opened. Each block ends its page and handlers before
// the next login.
void TestAccountPage::slotsKeepTheRulesOfTheirButtons()
{
    UserRightsEnv env;
    {
        // The operator may neither add nor delete, whatever reaches the slots.
        QVERIFY(UserRightsEnv::login(QStringLiteral("oper")));
        Widget_AccountManagement page;
        select(page, {QStringLiteral("oper")});
        NextModal add([](Dialog_Base* frame) { frame->closeDialog(); });
        page.addAccountResponse();
        QCOMPARE(add.title, QString());
        // Answers yes on purpose: if the box did open, the deletion would go through and show in
        // the list below as well.
        NextModal remove([](Dialog_Base* frame) { answer(frame, true); });
        page.deleteAccountResponse();
        QCOMPARE(remove.title, QString());
        QCOMPARE(listed(), QStringList({"oper"}));
    }
    {
        // The super user's own row is never deleted with others.
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        Widget_AccountManagement page;
        select(page, {QStringLiteral("super"), QStringLiteral("oper")});
        NextModal remove([](Dialog_Base* frame) { answer(frame, true); });
        page.deleteAccountResponse();
        QCOMPARE(remove.title, QString());
        QCOMPARE(listed(), QStringList({"super", "admin", "oper"}));
        // The list is held in memory, so the table is counted too: super, admin and oper make 3.
        QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TUser")).toInt(), 3);
    }
    {
        // Two levels: an administrator adds no one.
        Model_ServiceLocator::getSettings()->twoLevelPermission.setValue(true);
        QVERIFY(UserRightsEnv::login(QStringLiteral("admin")));
        Widget_AccountManagement page;
        NextModal add([](Dialog_Base* frame) { frame->closeDialog(); });
        page.addAccountResponse();
        QCOMPARE(add.title, QString());
    }
}

void TestAccountPage::deleteAsksAndDeletesTheSubtree()
{
    UserRightsEnv env;
    // Puts a user below "oper", giving the chain super, admin, oper, sub. Deleting "admin" must
    // then reach two levels further down.
    UserRightsEnv::addUser(QStringLiteral("sub"), QStringLiteral("sub-pass"), TQUser::Operator, env.operId);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_AccountManagement page;
    QCOMPARE(listed(), QStringList({"super", "admin", "oper", "sub"}));
    select(page, {QStringLiteral("admin")});

    // The handler must be in place before the click, because the dialog is answered while the
    // click is still being handled.
    NextModal cancel([](Dialog_Base* frame) { answer(frame, false); });
    QTest::mouseClick(page.form()->m_pBtnDelete, Qt::LeftButton);
    QCOMPARE(cancel.title, LoadStringFromID(1633));
    QCOMPARE(listed(), QStringList({"super", "admin", "oper", "sub"}));

    NextModal yes([](Dialog_Base* frame) {
        QCOMPARE(qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget())->messageLabel()->text(),
                 LoadStringFromID(769));
        answer(frame, true);
    });
    // The row is not selected again, so the selection has to survive the cancelled attempt.
    QTest::mouseClick(page.form()->m_pBtnDelete, Qt::LeftButton);
    QCOMPARE(yes.title, LoadStringFromID(1633));
    QCOMPARE(listed(), QStringList({"super"}));
    // Four users less admin, oper and sub leave 1, checked in the list, the database and the
    // page's table.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TUser")).toInt(), 1);
    QCOMPARE(page.form()->m_pTableUser->model()->rowCount(), 1);
}

void TestAccountPage::doubleClickOpensTheModifyDialog()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("admin")));
    Widget_AccountManagement page;
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableView* table = page.form()->m_pTableUser;
    // Row 1 is "oper", as the administrator's own row comes first. The rectangle is only
    // meaningful once the page is laid out, hence the wait for exposure.
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    QString shownName;
    NextModal modify([&shownName](Dialog_Base* frame) {
        auto* content = qobject_cast<Widget_Account_Add*>(frame->getMainWidget());
        QVERIFY(content);
        shownName = content->form()->m_pEdtUserName->text();
        frame->closeDialog();
    });
    // A double-click is a press and a release, then the double-click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // Adding and modifying share the Widget_Account_Add content, so the title tells them apart:
    // 766 here, 770 when adding.
    QCOMPARE(modify.title, LoadStringFromID(766));
    QCOMPARE(shownName, QStringLiteral("oper"));
}

void TestAccountPage::controlPanelAddsAUserWhoLogsIn()
{
    UserRightsEnv env;
    AccountPages::install();
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Window_Main main;
    // Brings the panel's buttons in line with the user who has just logged in.
    main.controlPanel()->refreshAvailability();
    TQToolButton* accounts = main.controlPanel()->buttons().at(3);
    // The button is taken by position, so its caption confirms that it is the right one.
    QCOMPARE(accounts->caption()->text(), LoadStringFromID(913));
    QVERIFY(accounts->isEnabled());
    QTest::mouseClick(accounts->button(), Qt::LeftButton);

    TabBar* bar = main.tabBar();
    auto* page = qobject_cast<Widget_AccountManagement*>(bar->pageAt(bar->currentIndex()));
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("account"));
    QCOMPARE(bar->tabText(bar->currentIndex()), LoadStringFromID(1310));
    QCOMPARE(PageCatalog::host(page), &main);
    const int tabs = bar->count();
    QTest::mouseClick(accounts->button(), Qt::LeftButton);
    // A second click must return to the open page, not add another tab.
    QCOMPARE(bar->count(), tabs);

    // Add through the dialog's own widgets: an operator with live view on
    // D3-1 only, and the log right.
    NextModal add([&env](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_Account_Add*>(frame->getMainWidget());
        QVERIFY(d);
        Ui_Widget_Account_Add* ui = d->form();
        // Index 1 is the operator type, as the check of the logged-in user's Type confirms.
        ui->m_pCbUserType->setCurrentIndex(1);
        QTest::keyClicks(ui->m_pEdtUserName, QStringLiteral("watcher"));
        QTest::keyClicks(ui->m_pEdtPassword, QStringLiteral("watch-1"));
        QTest::keyClicks(ui->m_pEdtConfirm, QStringLiteral("watch-1"));
        ui->m_pTreeGroup->findItems(QStringLiteral("G1"), Qt::MatchExactly)
            .first()
            ->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
        Q_UNUSED(env);
    });
    QTest::mouseClick(page->form()->m_pBtnAdd, Qt::LeftButton);
    QCOMPARE(add.title, LoadStringFromID(770));
    QVERIFY(listed().contains(QStringLiteral("watcher")));

    // Logs in with the password typed into the dialog, which shows that the saved account really
    // works.
    QVERIFY(UserRightsEnv::users()->login(QStringLiteral("watcher"), QStringLiteral("watch-1")));
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    QCOMPARE(int(Model_ServiceLocator::getCurUser()->Type), int(TQUser::Operator));
    QVERIFY(right->isPermissionLogOP());
    QVERIFY(!right->isPermissionAddUser());
    const auto rights = env.channelRights(UserRightsEnv::userId(QStringLiteral("watcher")));
    // Unchecking G1 cleared only the first flag of D1-1; D3-1 keeps all eight.
    QCOMPARE(rights.value("D1-1"), QStringLiteral("01111111"));
    QCOMPARE(rights.value("D3-1"), QStringLiteral("11111111"));
    // The page follows the new user: an operator adds no one.
    QVERIFY(!page->form()->m_pBtnAdd->isEnabled());
}

QTEST_MAIN(TestAccountPage)
#include "tst_accountpage.moc"
