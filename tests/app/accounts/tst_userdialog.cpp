// The add and modify user dialog over a real database: what each user may
// grant, the checks of Save, what Save stores, and the passwords.
#include "UserRightsEnv.h"

#include "ui_Widget_Account_Add.h"

#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQDevicesModel.h>
#include <TQGroupChannel.h>
#include <TQPasswordHash.h>
#include <Widget_Account_Add.h>

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

using Edition = UserRightsEnv::Edition;

// Gives the entries in their shown order, so a comparison checks the order as well as the set; a
// box without entries gives an empty list, which is what the rows with no user type on offer
// expect.
QStringList comboTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Text numbers in the table rows, read once the language is loaded.
QStringList texts(std::initializer_list<int> numbers)
{
    // Keeps the numbers as strings, because a table row is built before its test has made the
    // environment; loaded() turns them into words inside the test.
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out;
}

// Looks each number up in the order given, so the result can be compared directly with
// comboTexts(). Call it after the test has built its UserRightsEnv.
QStringList loaded(const QStringList& numbers)
{
    QStringList out;
    for (const QString& n : numbers)
        out << LoadStringFromID(n.toInt());
    return out;
}

// Searches all levels, since groups, devices and channels are nested in one tree. The first exact
// match wins and an unknown name gives null; most callers use the result unchecked, so the name
// has to exist in the fixture.
QTreeWidgetItem* treeItem(const Widget_Account_Add& dialog, const QString& name)
{
    const auto found = dialog.form()->m_pTreeGroup->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The counterpart of treeItem() for the flat device list: exact text, first match, null when no
// device has that name.
QListWidgetItem* deviceItem(const Widget_Account_Add& dialog, const QString& name)
{
    for (QListWidgetItem* item : dialog.deviceItems())
        if (item->text() == name)
            return item;
    return nullptr;
}

// The channels shown checked, and those enabled, in the view of the tree.
QString channelView(const Widget_Account_Add& dialog, bool enabled)
{
    // Collects channel names in the order of channelItems(), joined by single spaces, so one
    // string such as "D1-1 D1-2" states the whole view. Checked and enabled are asked separately
    // because a channel can be checked and yet disabled, as when a user modifies itself.
    QStringList out;
    for (const QTreeWidgetItem* item : dialog.channelItems()) {
        const bool on = enabled ? bool(item->flags() & Qt::ItemIsEnabled) : item->checkState(0) == Qt::Checked;
        if (on)
            out << item->text(0);
    }
    return out.join(QLatin1Char(' '));
}

// Writes the same password into both boxes, so the confirmation check passes. Tests that need two
// different texts, or need to see the effect of typing, set the boxes themselves.
void fill(Ui_Widget_Account_Add* ui, const QString& name, const QString& password)
{
    ui->m_pEdtUserName->setText(name);
    ui->m_pEdtPassword->setText(password);
    ui->m_pEdtConfirm->setText(password);
}

// Clicks a row of a list at its check box (or its text), as the operator.
void clickRow(QListWidget* list, QListWidgetItem* item, bool atCheckBox)
{
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list. Ten pixels in from the left edge falls on the check box; 40 to the right of
    // the centre stays clear of it, so that click changes the current row and leaves the check
    // state alone.
    const QRect r = list->visualItemRect(item);
    const QPoint p = atCheckBox ? QPoint(r.left() + 10, r.center().y()) : QPoint(r.center().x() + 40, r.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
}

// Changes a tree item's check box as a click on it would.
void toggle(QTreeWidgetItem* item)
{
    // A partially checked item becomes checked, not unchecked: a group of which one part is on is
    // filled by the first toggle and emptied by the second.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Keeps a dialog together with the user it edits. The dialog is given a bare pointer to that user,
// so the order of the members matters: they are destroyed in reverse, the dialog first and the
// user after it. Returning the struct by value moves the pointers but leaves both objects at their
// addresses.
struct Opened
{
    std::unique_ptr<TQUser> edited;
    std::unique_ptr<Widget_Account_Add> dialog;
};

// Logs in first, because what the dialog offers depends on the logged-in user, and that login
// stays in force after the call. With an empty edit name the dialog gets null and adds a user. A
// failed login leaves the dialog null, which callers may check before using it.
Opened open(const QString& login, const QString& edit = QString())
{
    Opened o;
    if (!UserRightsEnv::login(login))
        return o;
    if (!edit.isEmpty()) {
        // The dialog works on a copy of the listed user, so the entry in the model can be deleted
        // while the dialog is open; modifyOfAUserNoLongerListed() relies on this. A name that is
        // not listed leaves the pointer null, and the dialog then opens as for adding.
        for (TQUser* u : UserRightsEnv::users()->tolist())
            if (u->Name == edit)
                o.edited = std::make_unique<TQUser>(*u);
    }
    o.dialog = std::make_unique<Widget_Account_Add>(o.edited.get());
    o.dialog->show();
    return o;
}

} // namespace

// Drives the real dialog and then reads back what Save left in the database. Each test builds its
// own UserRightsEnv, opens the dialog through open(), changes check boxes or texts, clicks Save
// and compares the stored rows. Channel rights are read as eight digits, of which the first is
// live view, the second PTZ, the third capture, the fifth playback and the sixth download; device
// rights are two digits, configuration and two-way talk.
class TestUserDialog : public QObject
{
    Q_OBJECT
private slots:
    void initialState_data();
    void initialState();
    void rowsOfTheEditions();
    void saveRefuses_data();
    void saveRefuses();
    void aRefusedNameKeepsTheDialogOpen();
    void passwords();
    void superUserGrantsWhatIsShown();
    void administratorGrantsOnlyWhatItHolds();
    void limitsOutliveTheHeldRights();
    void defaultButtonAndDeviceRights();
    void rowSummaryFollowsTheChangedDevice();
    void twoLevelStoresNoManagementRights();
    void vupoRowGrantsPlaybackAndDownload();
    void modifyingNarrowsTheChildren();
    void modifyOfAUserNoLongerListed();
    void newUserLogsInWithWhatWasGranted();
};

void TestUserDialog::initialState_data()
{
    // One row is one combination of edition, logged-in user and edited user; an empty edit means
    // adding. The live columns describe the channel tree as it first opens, and configEnabled the
    // device list after the configuration row is chosen.
    QTest::addColumn<bool>("twoLevel");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("passwordOnly");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("liveChecked");
    QTest::addColumn<QString>("liveEnabled");
    QTest::addColumn<QString>("configEnabled");

    const QString all = QStringLiteral("D1-1 D1-2 D2-1 D2-2 D3-1");
    QTest::newRow("super user adds") << false << "super" << "" << texts({803, 790}) << false << 17 << all << all
                                     << "D1 D2 D3";
    // Nothing the administrator lacks is offered: D2 and D3 stay disabled.
    QTest::newRow("administrator adds") << false << "admin" << "" << texts({790}) << false << 17
                                        << "D1-1 D1-2" << "D1-1 D1-2" << "D1";
    // An operator can still open the dialog but has no user type to give, so the box is empty, and
    // no device is offered for configuration.
    QTest::newRow("operator adds") << false << "oper" << "" << QStringList() << false << 17 << "D1-1" << "D1-1"
                                   << "";
    // The limit is the creator's (the administrator's), not the super user's.
    QTest::newRow("super user modifies the administrator's operator")
        << false << "super" << "oper" << texts({790}) << false << 17 << "D1-1" << "D1-1 D1-2" << "D1";
    // The checks show what the administrator holds now, the enabled items what it could be given.
    // Here the two differ: two channels are checked, but all five can be ticked, since the creator
    // is the super user.
    QTest::newRow("super user modifies the administrator")
        << false << "super" << "admin" << texts({803}) << false << 17 << "D1-1 D1-2" << all << "D1 D2 D3";
    // Editing oneself puts the dialog in its password-only mode: the rights are shown as they
    // stand, and no channel or device is enabled.
    QTest::newRow("administrator modifies itself") << false << "admin" << "admin" << texts({803}) << true << 17
                                                   << "D1-1 D1-2" << "" << "";
    QTest::newRow("super user modifies itself") << false << "super" << "super" << texts({780}) << true << 17 << all
                                                << "" << "";
    // The edition with two levels has 15 rows instead of 17 and one type to offer, with a text of
    // its own (778 where the other edition shows 790 for an operator).
    QTest::newRow("two levels: super user adds") << true << "super" << "" << texts({778}) << false << 15 << all
                                                 << all << "D1 D2 D3";
    QTest::newRow("two levels: administrator adds") << true << "admin" << "" << QStringList() << false << 15
                                                    << "D1-1 D1-2" << "D1-1 D1-2" << "D1";
    // Password-only mode is not limited to oneself: with two levels an administrator gets it for
    // its operator too, while the super user, in the next row, may still change that operator's
    // rights.
    QTest::newRow("two levels: administrator modifies its operator")
        << true << "admin" << "oper" << texts({778}) << true << 15 << "D1-1" << "" << "";
    QTest::newRow("two levels: super user modifies an operator")
        << true << "super" << "oper" << texts({778}) << false << 15 << "D1-1" << "D1-1 D1-2" << "D1";
}

void TestUserDialog::initialState()
{
    QFETCH(bool, twoLevel);
    QFETCH(QString, login);
    QFETCH(QString, edit);
    UserRightsEnv env(Edition{twoLevel, false});
    Opened o = open(login, edit);
    QVERIFY(o.dialog);
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();

    QFETCH(QStringList, types);
    QCOMPARE(comboTexts(ui->m_pCbUserType), loaded(types));

    // QTEST compares with the column of that name in the current table row, so these columns need
    // no QFETCH.
    QTEST(d.passwordOnly(), "passwordOnly");
    QTEST(ui->m_pListPrivilege->count(), "rows");
    QCOMPARE(ui->m_pListPrivilege->currentRow(), 0);
    // The live view row opens as the current one but is disabled, so its check box cannot be
    // clicked; it reports the state of the channel tree. rowSummaryFollowsTheChangedDevice() tries
    // that click.
    QVERIFY(!(ui->m_pListPrivilege->item(0)->flags() & Qt::ItemIsEnabled));
    QVERIFY(ui->m_pTreeGroup->isVisible());
    QVERIFY(!d.deviceList()->isVisible());
    QTEST(channelView(d, false), "liveChecked");
    QTEST(channelView(d, true), "liveEnabled");
    // Name and type are fixed once a user exists, so both are editable only while adding.
    QCOMPARE(ui->m_pEdtUserName->isEnabled(), edit.isEmpty());
    QCOMPARE(ui->m_pCbUserType->isEnabled(), edit.isEmpty());
    // A stored password is never shown: the boxes start empty.
    QVERIFY(ui->m_pEdtPassword->text().isEmpty());
    QVERIFY(ui->m_pEdtConfirm->text().isEmpty());
    // In password-only mode there is nothing to save until something is typed; passwords() follows
    // the button from there.
    QCOMPARE(ui->m_pBtnSave->isEnabled(), !d.passwordOnly());
    const QString lastText = ui->m_pListPrivilege->item(ui->m_pListPrivilege->count() - 1)->text();
    QCOMPARE(lastText, LoadStringFromID(2092));
    // The last row is present in this edition but hidden, so it still counts towards the expected
    // 17 or 15. rowsOfTheEditions() covers the edition that shows it.
    QVERIFY(ui->m_pListPrivilege->item(ui->m_pListPrivilege->count() - 1)->isHidden());

    // The device configuration view.
    ui->m_pListPrivilege->setCurrentItem(d.rowOfText(799));
    // The current row decides which view is shown: the channel tree for a channel right, the
    // device list for a device right and the blank list for a right of the user as a whole. Just
    // one of tree and device list may be visible at a time.
    QVERIFY(d.deviceList()->isVisible());
    QVERIFY(!ui->m_pTreeGroup->isVisible());
    QStringList enabled;
    for (QListWidgetItem* item : d.deviceItems())
        if (item->flags() & Qt::ItemIsEnabled)
            enabled << item->text();
    QTEST(enabled.join(QLatin1Char(' ')), "configEnabled");
    // This right belongs to neither channels nor devices, so the blank list takes the place of
    // both.
    ui->m_pListPrivilege->setCurrentItem(d.rowOfText(791));
    QVERIFY(d.blankList()->isVisible());
}

void TestUserDialog::rowsOfTheEditions()
{
    {
        UserRightsEnv env(Edition{false, true});
        Opened o = open(QStringLiteral("super"));
        QListWidget* list = o.dialog->form()->m_pListPrivilege;
        // Hidden rows are left out, since this edition keeps them in the list. What remains is one
        // row that joins playback and download under a text made of 786, a comma and 797, and the
        // row with text 2092.
        QStringList visible;
        for (int r = 0; r < list->count(); ++r)
            if (!list->item(r)->isHidden())
                visible << list->item(r)->text();
        QCOMPARE(visible, QStringList({LoadStringFromID(786) + ',' + LoadStringFromID(797), LoadStringFromID(2092)}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(o.dialog->form()->m_pTreeGroup->isVisible());
    }
}

void TestUserDialog::saveRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    // Text number of the expected refusal; 0 means that Save succeeds, and then the focus column
    // is not used.
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("focus");

    QTest::newRow("no name") << "" << "secret1" << "secret1" << 773 << "name";
    QTest::newRow("no password") << "new" << "" << "" << 788 << "password";
    // With the row of six characters below, this pins the shortest password: five are refused with
    // text 787, six are stored. An empty password has its own text, 788, so it must be caught
    // before the length is looked at.
    QTest::newRow("five characters") << "new" << "12345" << "12345" << 787 << "password";
    QTest::newRow("confirmation differs") << "new" << "123456" << "123457" << 794 << "password";
    QTest::newRow("name in the list") << "oper" << "123456" << "123456" << 772 << "name";
    // The administrator does not see this user in its list, yet the name is taken: names have to
    // be unique over the whole database, not just among the users on view.
    QTest::newRow("name of another's user") << "other" << "123456" << "123456" << 772 << "name";
    QTest::newRow("six characters") << "new" << "123456" << "123456" << 0 << "";
    QTest::newRow("name of any length") << QString(200, 'n') << "123456" << "123456" << 0 << "";
}

void TestUserDialog::saveRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(int, text);
    QFETCH(QString, focus);
    UserRightsEnv env;
    // A user the administrator does not see.
    UserRightsEnv::addUser(QStringLiteral("other"), QStringLiteral("other-pass"), TQUser::Administrator, env.superId);
    Opened o = open(QStringLiteral("admin"));
    Ui_Widget_Account_Add* ui = o.dialog->form();
    // The dialog asks to be closed through this signal, so a count of 1 means that Save went
    // through and 0 that it was refused.
    QSignalSpy done(o.dialog.get(), &Widget_DialogBase::doneRequest);
    ui->m_pEdtUserName->setText(name);
    ui->m_pEdtPassword->setText(password);
    ui->m_pEdtConfirm->setText(confirm);
    const int rowsBefore = UserRightsEnv::users()->rowCount();
    // Clears the tip of an earlier row, so that the text read after the click comes from this
    // refusal.
    QToolTip::hideText();
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);

    if (text == 0) {
        QCOMPARE(done.count(), 1);
        // Both the model and the database have to know the new user: one row more in the list, and
        // a positive id for the name.
        QCOMPARE(UserRightsEnv::users()->rowCount(), rowsBefore + 1);
        QVERIFY(UserRightsEnv::userId(name) > 0);
        return;
    }
    QCOMPARE(done.count(), 0);
    QCOMPARE(UserRightsEnv::users()->rowCount(), rowsBefore);
    QTRY_COMPARE(QToolTip::text(), LoadStringFromID(text));
    QWidget* expected = focus == QLatin1String("name") ? static_cast<QWidget*>(ui->m_pEdtUserName)
                                                       : static_cast<QWidget*>(ui->m_pEdtPassword);
    // Asks the dialog which of its children has the focus, which does not depend on the window
    // being the active one.
    QCOMPARE(o.dialog->focusWidget(), expected);
}

void TestUserDialog::aRefusedNameKeepsTheDialogOpen()
{
    // The users model refuses a name stored after the dialog looked: the
    // dialog stays open and stores no rights for anyone.
    UserRightsEnv env;
    Opened o = open(QStringLiteral("admin"));
    Ui_Widget_Account_Add* ui = o.dialog->form();
    QSignalSpy done(o.dialog.get(), &Widget_DialogBase::doneRequest);
    fill(ui, QStringLiteral("late"), QStringLiteral("123456"));
    // Set up after the dialog is open and filled. The name "late" is free, so the dialog's own
    // check passes, and the refusal comes from the database at the insert itself.
    RawSql().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TUser BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const int rightRows = env.scalar(QStringLiteral("SELECT COUNT(*) FROM TChannelRight")).toInt();
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    QCOMPARE(done.count(), 0);
    QTRY_COMPARE(QToolTip::text(), LoadStringFromID(772));
    // Rights are stored for a user id, so the insert has to succeed first; after a refusal the
    // table must have as many rows as before.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TChannelRight")).toInt(), rightRows);
    QVERIFY(o.dialog->isVisible());
}

void TestUserDialog::passwords()
{
    UserRightsEnv env;
    // A genuine hash of "whatever", used below as a typed password. If Save took it for an already
    // hashed value and stored it as it is, "whatever" would open the account.
    const QString hashShaped = TQPasswordHash::hash(QStringLiteral("whatever"));
    {
        // Empty boxes keep the stored password.
        Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
        // Made after open(), so it counts just what the click on Save brings about.
        QSignalSpy done(o.dialog.get(), &Widget_DialogBase::doneRequest);
        QTest::mouseClick(o.dialog->form()->m_pBtnSave, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QVERIFY(std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("admin"), QStringLiteral("admin-pass"))));
    }
    {
        // A typed one replaces it; a typed hash-shaped text is a password
        // like any other.
        Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
        o.dialog->form()->m_pEdtPassword->setText(hashShaped);
        o.dialog->form()->m_pEdtConfirm->setText(hashShaped);
        QTest::mouseClick(o.dialog->form()->m_pBtnSave, Qt::LeftButton);
        QVERIFY(!std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("admin"), QStringLiteral("admin-pass"))));
        QVERIFY(!std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("admin"), QStringLiteral("whatever"))));
        // login() hands over a new user, or null when the password is wrong; the unique_ptr frees
        // it and serves as the yes or no.
        QVERIFY(std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("admin"), hashShaped)));
    }
    {
        // Oneself: Save waits for a typed password and needs one.
        Opened o = open(QStringLiteral("oper"), QStringLiteral("oper"));
        Ui_Widget_Account_Add* ui = o.dialog->form();
        QVERIFY(o.dialog->passwordOnly());
        QVERIFY(!ui->m_pBtnSave->isEnabled());
        // Real key presses rather than setText(), as the button has to react to what the operator
        // types.
        QTest::keyClicks(ui->m_pEdtPassword, QStringLiteral("n"));
        QVERIFY(ui->m_pBtnSave->isEnabled());
        ui->m_pEdtPassword->clear();
        QVERIFY(ui->m_pBtnSave->isEnabled()); // never disabled again
        QSignalSpy done(o.dialog.get(), &Widget_DialogBase::doneRequest);
        QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
        // An enabled button is no promise that Save succeeds: the click finds an empty password
        // and refuses with 788. For another user, as in the first block, empty boxes mean "keep
        // it" and are accepted.
        QCOMPARE(done.count(), 0);
        QTRY_COMPARE(QToolTip::text(), LoadStringFromID(788));
        ui->m_pEdtPassword->setText(QStringLiteral("new-oper"));
        ui->m_pEdtConfirm->setText(QStringLiteral("new-oper"));
        // Rights changed in the view are not stored in this mode.
        ui->m_pListPrivilege->setCurrentItem(o.dialog->rowOfText(786));
        QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QVERIFY(std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("oper"), QStringLiteral("new-oper"))));
        // The operator's rights are the same as before the password was changed: live view and
        // playback on D1-1.
        QCOMPARE(env.channelRights(env.operId).value("D1-1"), QStringLiteral("10001000"));
    }
}

void TestUserDialog::superUserGrantsWhatIsShown()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    fill(ui, QStringLiteral("new"), QStringLiteral("123456"));
    // The super user is offered two types, administrator at index 0 and operator at index 1; the
    // stored type is checked against this below.
    ui->m_pCbUserType->setCurrentIndex(1);
    // Live view off on D2-1 in the tree, then another row: the view is
    // stored when the row changes.
    toggle(treeItem(d, "D2-1"));
    // One of D2's two channels is off, so D2 shows partial, and so does the group G1 that contains
    // it.
    QCOMPARE(treeItem(d, "D2")->checkState(0), Qt::PartiallyChecked);
    QCOMPARE(treeItem(d, "G1")->checkState(0), Qt::PartiallyChecked);
    // A click on the text makes the row current without changing its check box. Leaving the live
    // view row is what stores the change to D2-1.
    clickRow(ui->m_pListPrivilege, d.rowOfText(785), false);
    QCOMPARE(ui->m_pListPrivilege->currentItem(), d.rowOfText(785));
    // PTZ off everywhere by its row's check box.
    clickRow(ui->m_pListPrivilege, d.rowOfText(785), true);
    // The box of a channel right's row acts on all its channels at once, so the tree goes blank
    // with it.
    QCOMPARE(d.rowOfText(785)->checkState(), Qt::Unchecked);
    QCOMPARE(channelView(d, false), QString());
    // Capture: the row is current, its view changed, and Save stores it.
    clickRow(ui->m_pListPrivilege, d.rowOfText(801), false);
    toggle(treeItem(d, "G2"));
    QCOMPARE(treeItem(d, "D3-1")->checkState(0), Qt::Unchecked);
    // A user right: the row's own check box.
    clickRow(ui->m_pListPrivilege, d.rowOfText(796), true);
    QCOMPARE(d.rowOfText(796)->checkState(), Qt::Unchecked);
    QSignalSpy done(&d, &Widget_DialogBase::doneRequest);
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    QCOMPARE(done.count(), 1);

    const qint64 id = UserRightsEnv::userId("new");
    std::unique_ptr<TQUser> stored(TQUserTable().getUser(quint64(id)));
    QCOMPARE(int(stored->Type), int(TQUser::Operator));
    QCOMPARE(stored->ParentUserID, env.superId);
    const auto rights = env.channelRights(id);
    // Everything starts granted, so each zero is one step of this test. D1-1 lost PTZ, the second
    // digit; D2-1 lost live view as well, the first; D3-1 lost PTZ and, through its group G2,
    // capture, the third.
    QCOMPARE(rights.value("D1-1"), QStringLiteral("10111111"));
    QCOMPARE(rights.value("D2-1"), QStringLiteral("00111111"));
    QCOMPARE(rights.value("D3-1"), QStringLiteral("10011111"));
    QCOMPARE(env.deviceRights(id).value("D2"), QStringLiteral("11"));
    std::unique_ptr<TQUserBaseRight> base(TQUserBaseRightTable().getUserBaseRight(stored.get()));
    // Just the right whose row was unticked is gone; the other rights of the user keep their
    // initial grant.
    QVERIFY(!base->EmapOP);
    QVERIFY(base->LogOP && base->DeviceOP && base->GroupOP && base->GetReportOP);
}

void TestUserDialog::administratorGrantsOnlyWhatItHolds()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    fill(ui, QStringLiteral("new"), QStringLiteral("123456"));
    // Ticking a whole group reaches only the channels it may grant.
    toggle(treeItem(d, "G1"));
    // G1 also contains D2, whose channels are disabled for this administrator; checking the group
    // must pass them by.
    QCOMPARE(channelView(d, false), QStringLiteral("D1-1 D1-2"));
    // The Default button grants what the administrator holds and nothing
    // it lacks.
    QTest::mouseClick(ui->m_pDefault, Qt::LeftButton);
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);

    const qint64 id = UserRightsEnv::userId("new");
    QVERIFY(id > 0);
    const auto rights = env.channelRights(id);
    // Channels the administrator has no right on get no row at all, rather than a row of zeros.
    // D1-1 receives live view and playback, D1-2 live view alone, exactly as the administrator
    // holds them.
    QCOMPARE(rights.keys(), QStringList({"D1-1", "D1-2"}));
    QCOMPARE(rights.value("D1-1"), QStringLiteral("10001000"));
    QCOMPARE(rights.value("D1-2"), QStringLiteral("10000000"));
    QCOMPARE(env.deviceRights(id), (QMap<QString, QString>{{"D1", "10"}}));
    // What the administrator lacks, the new user lacks too.
    UserRightsEnv::login(QStringLiteral("new"));
    // Logging in as the new user reads the stored rights back the way the program does, instead of
    // from the tables.
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    QVERIFY(right->isPermissionLogOP());
    QVERIFY(!right->isPermissionEmapOP());
    QVERIFY(!right->isPermissionDevOP());
}

// The limits come from the rights the logged-in administrator holds, which
// are freed when their channels go while the dialog is open: the dialog
// must have read them, not kept them.
void TestUserDialog::limitsOutliveTheHeldRights()
{
    UserRightsEnv env;
    // The logged-in user outlives the fixture; logging in as another user
    // afterwards makes the next test read the administrator's rights afresh.
    const auto relogin = qScopeGuard([] { UserRightsEnv::login(QStringLiteral("super")); });
    // Declared after the environment and the guard, so at the end the dialog goes first, then the
    // guard logs in as the super user, and the database fixture goes last, still there for that
    // login.
    Opened o = open(QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    TQCurUserRight* held = Model_ServiceLocator::getCurUserRight();
    for (const QTreeWidgetItem* item : d.channelItems())
        held->delChannelRight(Widget_Account_Add::channelData(item)->object);
    // Makes sure that the held rights are really gone; otherwise the rest would pass without
    // testing anything.
    QVERIFY(held->getchannlesRight().isEmpty());
    // Memory the freed records held is likely handed out again here.
    std::vector<std::unique_ptr<TQChannelRight>> reuse;
    // These new records overwrite memory a stale pointer might still refer to, so a dialog that
    // kept one would probably read other flags and fail the comparison below.
    for (int i = 0; i < 16; ++i)
        reuse.push_back(std::make_unique<TQChannelRight>());

    Ui_Widget_Account_Add* ui = d.form();
    fill(ui, QStringLiteral("new"), QStringLiteral("123456"));
    QTest::mouseClick(ui->m_pDefault, Qt::LeftButton);
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    const qint64 id = UserRightsEnv::userId("new");
    QVERIFY(id > 0);
    const auto rights = env.channelRights(id);
    // The same result as in administratorGrantsOnlyWhatItHolds(), although the rights it was
    // derived from no longer exist.
    QCOMPARE(rights.keys(), QStringList({"D1-1", "D1-2"}));
    QCOMPARE(rights.value("D1-1"), QStringLiteral("10001000"));
    QCOMPARE(rights.value("D1-2"), QStringLiteral("10000000"));
}

void TestUserDialog::defaultButtonAndDeviceRights()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    // Two-way talk on D2 in the device list, stored when the row changes.
    clickRow(ui->m_pListPrivilege, d.rowOfText(779), false);
    QVERIFY(d.deviceList()->isVisible());
    // The change is made in the view alone; the click on another row below moves it into the
    // rights that Save writes.
    deviceItem(d, "D2")->setCheckState(Qt::Checked);
    clickRow(ui->m_pListPrivilege, d.rowOfText(786), false);
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    // The digits are independent: D2 gains talk without configuration ("01"), and D1 keeps its
    // configuration without talk ("10").
    QCOMPARE(env.deviceRights(env.adminId).value("D2"), QStringLiteral("01"));
    QCOMPARE(env.deviceRights(env.adminId).value("D1"), QStringLiteral("10"));

    // The Default button grants all the super user's creation may hold.
    Opened again = open(QStringLiteral("super"), QStringLiteral("admin"));
    QTest::mouseClick(again.dialog->form()->m_pDefault, Qt::LeftButton);
    QCOMPARE(again.dialog->form()->m_pListPrivilege->currentRow(), 0);
    // The button also returns to the first row and redraws its tree, so the new grants show at
    // once.
    QCOMPARE(channelView(*again.dialog, false), QStringLiteral("D1-1 D1-2 D2-1 D2-2 D3-1"));
    QTest::mouseClick(again.dialog->form()->m_pBtnSave, Qt::LeftButton);
    for (const QString& flags : env.channelRights(env.adminId))
        QCOMPARE(flags, QStringLiteral("11111111"));
    QCOMPARE(env.deviceRights(env.adminId).value("D3"), QStringLiteral("11"));
}

void TestUserDialog::rowSummaryFollowsTheChangedDevice()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    QListWidgetItem* live = d.rowOfText(793);
    QCOMPARE(live->checkState(), Qt::Checked);
    // D2's channels are off already; a check and a clear there count only D2.
    toggle(treeItem(d, "D2-1"));
    QCOMPARE(live->checkState(), Qt::Checked);
    toggle(treeItem(d, "D2-1"));
    // The row follows the device changed last. Both channels of D2 are off now, so the row is
    // cleared although D1-1 is still checked; it is not a sum over all devices.
    QCOMPARE(live->checkState(), Qt::Unchecked);
    QCOMPARE(treeItem(d, "D1-1")->checkState(0), Qt::Checked);
    // Live view cannot be toggled from its row.
    clickRow(ui->m_pListPrivilege, live, true);
    QCOMPARE(live->checkState(), Qt::Unchecked);
}

void TestUserDialog::twoLevelStoresNoManagementRights()
{
    UserRightsEnv env(Edition{true, false});
    Opened o = open(QStringLiteral("super"));
    Ui_Widget_Account_Add* ui = o.dialog->form();
    fill(ui, QStringLiteral("new"), QStringLiteral("123456"));
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    std::unique_ptr<TQUser> stored(TQUserTable().getUser(QStringLiteral("new")));
    QCOMPARE(int(stored->Type), int(TQUser::Operator));
    std::unique_ptr<TQUserBaseRight> base(TQUserBaseRightTable().getUserBaseRight(stored.get()));
    // The type was left at its default, which with two levels is an operator. Such a user gets log
    // and alarm configuration rights but none to manage devices or groups.
    QVERIFY(!base->DeviceOP && !base->GroupOP);
    QVERIFY(base->LogOP && base->AlarmConfig);

    // An administrator of two levels adds no one, whatever is typed.
    Opened admin = open(QStringLiteral("admin"));
    Ui_Widget_Account_Add* aui = admin.dialog->form();
    // Name and password are valid, so the refusal can only come from the empty list of types.
    fill(aui, QStringLiteral("new2"), QStringLiteral("123456"));
    QSignalSpy done(admin.dialog.get(), &Widget_DialogBase::doneRequest);
    QTest::mouseClick(aui->m_pBtnSave, Qt::LeftButton);
    QCOMPARE(done.count(), 0);
    QCOMPARE(UserRightsEnv::userId("new2"), qint64(-1));
}

void TestUserDialog::vupoRowGrantsPlaybackAndDownload()
{
    UserRightsEnv env(Edition{false, true});
    Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    QListWidgetItem* row4 = ui->m_pListPrivilege->item(4);
    // Choosing the row is enough to matter: D1-1 is not touched afterwards, yet Save gives it
    // download next to the playback it had ("10001000" becomes "10001100"). D1-2, ticked by hand,
    // gains both.
    clickRow(ui->m_pListPrivilege, row4, false);
    QCOMPARE(treeItem(d, "D1-1")->checkState(0), Qt::Checked);
    toggle(treeItem(d, "D1-2"));
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    const auto rights = env.channelRights(env.adminId);
    QCOMPARE(rights.value("D1-1"), QStringLiteral("10001100"));
    QCOMPARE(rights.value("D1-2"), QStringLiteral("10001100"));
    QCOMPARE(rights.value("D2-1"), QStringLiteral("00000000"));

    // Within the limit only: the administrator's operator gets no download
    // the administrator lacks.
    Opened oper = open(QStringLiteral("super"), QStringLiteral("oper"));
    clickRow(oper.dialog->form()->m_pListPrivilege, oper.dialog->form()->m_pListPrivilege->item(4), false);
    QTest::mouseClick(oper.dialog->form()->m_pBtnSave, Qt::LeftButton);
    // The administrator received download in the step above, so it is now within the operator's
    // limit and may be granted.
    QCOMPARE(env.channelRights(env.operId).value("D1-1"), QStringLiteral("10001100"));
    // Takes download from both users behind the dialog's back. The same clicks as before now have
    // to stop at playback, because the operator's limit is what its administrator holds.
    RawSql().exec(QStringLiteral("UPDATE TChannelRight SET DownloadRecord = 0 WHERE UserID = ?"), {env.adminId});
    RawSql().exec(QStringLiteral("UPDATE TChannelRight SET DownloadRecord = 0 WHERE UserID = ?"), {env.operId});
    Opened narrowed = open(QStringLiteral("super"), QStringLiteral("oper"));
    clickRow(narrowed.dialog->form()->m_pListPrivilege, narrowed.dialog->form()->m_pListPrivilege->item(4), false);
    QTest::mouseClick(narrowed.dialog->form()->m_pBtnSave, Qt::LeftButton);
    QCOMPARE(env.channelRights(env.operId).value("D1-1"), QStringLiteral("10001000"));
}

void TestUserDialog::modifyingNarrowsTheChildren()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"), QStringLiteral("admin"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    clickRow(ui->m_pListPrivilege, d.rowOfText(786), false);
    toggle(treeItem(d, "D1-1"));
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    QCOMPARE(env.channelRights(env.adminId).value("D1-1"), QStringLiteral("10000000"));
    // The administrator's operator loses what its creator lost.
    QCOMPARE(env.channelRights(env.operId).value("D1-1"), QStringLiteral("10000000"));
}

void TestUserDialog::modifyOfAUserNoLongerListed()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"), QStringLiteral("oper"));
    QList<TQUser*> gone;
    for (TQUser* u : UserRightsEnv::users()->tolist())
        if (u->Name == QLatin1String("oper"))
            gone << u;
    // The user goes while its dialog is open; the dialog still has its own copy to work with.
    UserRightsEnv::users()->deleteuser(gone);
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM TChannelRight WHERE UserID = %1").arg(env.operId);
    // Counted after the deletion, so the comparison shows what Save adds and not what the deletion
    // removed.
    const int before = env.scalar(rows).toInt();
    QSignalSpy done(o.dialog.get(), &Widget_DialogBase::doneRequest);
    QTest::mouseClick(o.dialog->form()->m_pBtnSave, Qt::LeftButton);
    // Save ends without complaint and closes the dialog, but must not write rights for an id that
    // no longer has a user.
    QCOMPARE(done.count(), 1);
    QCOMPARE(env.scalar(rows).toInt(), before);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight WHERE UserID = %1").arg(env.operId)).toInt(),
             0);
}

void TestUserDialog::newUserLogsInWithWhatWasGranted()
{
    UserRightsEnv env;
    Opened o = open(QStringLiteral("super"));
    Widget_Account_Add& d = *o.dialog;
    Ui_Widget_Account_Add* ui = d.form();
    fill(ui, QStringLiteral("new"), QStringLiteral("new-pass"));
    // G2 is cleared in the live view row, so D3-1 loses live view and keeps its other rights, PTZ
    // among them.
    toggle(treeItem(d, "G2"));
    QTest::mouseClick(ui->m_pBtnSave, Qt::LeftButton);
    // Fetched before the login, since they are needed after it. A QPointer turns null if the login
    // deletes the channel, which the check below would report instead of using a dead pointer.
    QPointer<TQGroupChannel> d11 = Widget_Account_Add::channelData(treeItem(d, "D1-1"))->object;
    QPointer<TQGroupChannel> d31 = Widget_Account_Add::channelData(treeItem(d, "D3-1"))->object;
    QVERIFY(UserRightsEnv::users()->login(QStringLiteral("new"), QStringLiteral("new-pass")));
    // The type was not chosen, so the first entry offered to the super user, administrator,
    // applies.
    QCOMPARE(int(Model_ServiceLocator::getCurUser()->Type), int(TQUser::Administrator));
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    QVERIFY(d11 && d31);
    QVERIFY(right->isPermissionChannelLiveview(d11));
    QVERIFY(!right->isPermissionChannelLiveview(d31));
    QVERIFY(right->isPermissionChannelPTZCtrl(d31));
    QVERIFY(right->isPermissionDevDualtalk(Model_ServiceLocator::getDevices()->toDeviceList().first()));
}

QTEST_MAIN(TestUserDialog)
#include "tst_userdialog.moc"
