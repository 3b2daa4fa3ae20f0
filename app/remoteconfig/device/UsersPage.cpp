/*
 * Shows and edits the accounts of a device: an admin login gets a list with an editor, another
 * login a read-only table and, on some recorders of IP channels, fields for its own password. A
 * query empties the page, reads the records and lets listAccounts fill it; that step also keeps
 * the received password switches and the first account's password, against which later edits are
 * checked. The editor holds one account at a time. Choosing another account or saving checks the
 * fields and stores them into the shown record first, so the records hold the accepted edits by
 * the time they are written to the device.
 */
#include "UsersPage.h"

#include <CXmlLanguage.h>
#include <CellWordsCodec.h>
#include <ConditionalCodec.h>
#include <FixedValueCodec.h>
#include <LimitedTextCodec.h>
#include <Model_MsgHelper.h>
#include <RecScheduleBox.h>
#include <RecordTable.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

using F = RecordBinder;

// Right word bits to their boxes, in the order the rights group shows them.
constexpr int kRightTexts[UserRules::RightBoxes] = {727, 730, 731, 728, 726, 729, 732, 733, 2124, 0};
// Per row (backup, preview, playback, PTZ): the row's box text.
constexpr int kRowTexts[UsersPage::Rows] = {735, 737, 738, 739};
const QString kAdmin = QStringLiteral("admin");

// A text field of the record, up to its NUL.
QString accountText(const QByteArray& r, const RecordField& f)
{
    // A field filled to its last byte has no NUL; its whole width is then the text.
    const QByteArray bytes = r.mid(f.offset, f.width);
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

int accountValue(const QByteArray& r, const RecordField& f)
{
    return int(RecordBytes::read(r, f.offset, f.width));
}

// The most bytes of a password a field takes: an 8-byte field may be full,
// a 32-byte one keeps its NUL.
int passwordRoom(const RecordField& f)
{
    return f.width == UserRecord::ShortPassword.width ? f.width : f.width - 1;
}

// A password field: the text's bytes NUL-padded to the field's width.
void putPassword(QByteArray& r, const RecordField& f, const QString& text)
{
    QByteArray bytes = LimitedTextCodec::cut(text, passwordRoom(f));
    // Padding to the exact width keeps the record's length, and with it the offsets of the fields
    // behind. A password of 5 bytes gets 3 NULs in an 8-byte field and 27 in a 32-byte one.
    bytes.append(QByteArray(f.width - bytes.size(), '\0'));
    r.replace(f.offset, f.width, bytes);
}

} // namespace

UsersPage::UsersPage(QWidget* parent)
    : RecordPage(parent),
      accountList(new QListWidget(this)),
      userGroup(new QGroupBox(this)),
      name(new LineEdit(userGroup, 8)),
      passwordChoice(new ComboBox(userGroup)),
      userChoice(new ComboBox(userGroup)),
      oldPassword(new QLineEdit(userGroup)),
      password(new LineEdit(userGroup, 8)),
      confirmation(new LineEdit(userGroup, 8)),
      rightsGroup(new QGroupBox(this)),
      box615(new CheckBox(rightsGroup)),
      channelGroup(new QGroupBox(this)),
      m_users(addRecords(ParamType::UserInfo, ParamRecords::list(RecordSize, BlockSize))),
      m_grid(new QGridLayout),
      m_oldLabel(new QLabel(LoadStringFromID(1792), userGroup)),
      m_switchLabel(new QLabel(LoadStringFromID(718), userGroup))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(716));
    m_users.setRequest(ParamRecords::Request::None);

    userGroup->setTitle(LoadStringFromID(724));
    userGroup->setFixedHeight(150);
    accountList->setFixedWidth(120);
    accountList->setMinimumHeight(118);
    // The casts give the braced list a single element type, as the pointers are of different
    // classes.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(passwordChoice),
                       static_cast<QWidget*>(userChoice), static_cast<QWidget*>(oldPassword),
                       static_cast<QWidget*>(password), static_cast<QWidget*>(confirmation)})
        w->setFixedHeight(23);
    m_grid->addWidget(new QLabel(LoadStringFromID(717), userGroup), 0, 0);
    m_grid->addWidget(name, 0, 1);
    m_grid->addWidget(m_switchLabel, 0, 2);
    m_grid->addWidget(passwordChoice, 0, 3);
    m_grid->addWidget(new QLabel(LoadStringFromID(719), userGroup), 1, 0);
    m_grid->addWidget(userChoice, 1, 1);
    m_grid->addWidget(m_oldLabel, 1, 2);
    m_grid->addWidget(oldPassword, 1, 3);
    m_grid->addWidget(new QLabel(LoadStringFromID(720), userGroup), 2, 0);
    m_grid->addWidget(password, 2, 1);
    m_grid->addWidget(new QLabel(LoadStringFromID(721), userGroup), 3, 0);
    m_grid->addWidget(confirmation, 3, 1);
    auto* user = new QHBoxLayout(userGroup);
    user->addWidget(accountList);
    user->addLayout(m_grid);

    rightsGroup->setTitle(LoadStringFromID(725));
    rightsGroup->setFixedHeight(80);
    auto* rights = new QGridLayout(rightsGroup);
    // The index of a box is its bit in the rights word; bindRecord hands the array to the mask in
    // this order, so boxes must not be swapped here to change the layout. The order table below is
    // the place for that.
    for (int bit = 0; bit < UserRules::RightBoxes; ++bit) {
        rightBoxes[bit] = new CheckBox(rightsGroup);
        // A text number of 0 means that there is none, and the box of bit 9 takes the fixed
        // caption.
        rightBoxes[bit]->setText(kRightTexts[bit] ? LoadStringFromID(kRightTexts[bit]) : QStringLiteral("Audio Right"));
    }
    // Rows of the group: 726, 727, 728, 729, audio / 730, 731, 732, 733 / 2124, 615.
    const int order[3][5] = {{4, 0, 3, 5, 9}, {1, 2, 6, 7, -1}, {8, -1, -1, -1, -1}};
    // The table holds bit numbers, with -1 for a free cell. Bit 4, with text 726, comes first in
    // the first row; box615 takes the free cell in the third row's second column.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            if (order[row][col] >= 0)
                rights->addWidget(rightBoxes[order[row][col]], row, col);
    box615->setText(LoadStringFromID(615));
    rights->addWidget(box615, 2, 1);
    // Both start hidden. OnInitDlg shows box615 on cameras, while rightShown refuses bit 8 on each
    // device.
    rightBoxes[8]->hide();
    box615->hide();

    channelGroup->setTitle(LoadStringFromID(734));
    channelGroup->setFixedHeight(220);
    auto* channelRows = new QGridLayout(channelGroup);
    for (int k = 0; k < Rows; ++k) {
        rowBoxes[k] = new CheckBox(channelGroup);
        rowBoxes[k]->setText(LoadStringFromID(kRowTexts[k]));
        rows[k] = new RecScheduleBox(channelGroup, 1, false);
        rows[k]->setStartIndex(1);
        rows[k]->setDragButtonSize(30, 20);
        rows[k]->setFirstButtonText(LoadStringFromID(682));
        rows[k]->setFirstButtonWidth(30);
        rows[k]->setStyleSheet(QStringLiteral(":checked {background-color: rgb(0, 147, 220); color: black;}"));
        channelRows->addWidget(rowBoxes[k], k, 0);
        channelRows->addWidget(rows[k], k, 1);
        // The clicked signal comes from the operator and not from setChecked, so filling the boxes
        // from a record does not run the update once per row; recordsShown runs it at its end.
        connect(rowBoxes[k], &QCheckBox::clicked, this, &UsersPage::UpdateCtrlsState);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addSpacing(5);
    page->addWidget(userGroup);
    page->addSpacing(20);
    page->addWidget(rightsGroup);
    page->addSpacing(15);
    page->addWidget(channelGroup);
    page->addStretch();

    // Must come after the loops above, which create the right boxes, the row boxes and the cells
    // that get bound.
    bindRecord();

    connect(name, &QLineEdit::editingFinished, this, &UsersPage::OnEnKillfocusEditUsername);
    connect(userChoice, qOverload<int>(&QComboBox::currentIndexChanged), this, &UsersPage::OnCbnSelchangeComboUse);
    connect(passwordChoice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UsersPage::OnCbnSelchangeComboUsepsw);
    // textEdited is sent for typing but not for setText, so putting a stored password into the
    // fields does not mark it as typed. That flag decides whether password bytes are written back.
    for (QLineEdit* field : {static_cast<QLineEdit*>(password), static_cast<QLineEdit*>(confirmation)})
        connect(field, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
}

void UsersPage::bindRecord()
{
    using namespace UserRecord;
    binder().choice(userChoice, F::item(m_users, UserOn));
    binder().choice(passwordChoice, F::item(m_users, PasswordOn));
    binder().text(name, F::item(m_users, Name));
    // The password shows in both fields (the confirmation takes it in
    // recordsShown); each goes to its own bytes, the long ones on devices
    // that keep 32-byte passwords, and only once the operator has typed a
    // password for the account or switched its password on or off: what a
    // device stores there is its own, and bytes a field cannot show as they
    // are would otherwise go back as something else.
    const auto shortForm = [this] { return !longPasswords(); };
    // The rules are lambdas so that the capability is looked up whenever a record is shown or
    // stored; the binding itself is made in the constructor.
    const auto longForm = [this] { return longPasswords(); };
    const auto never = [] { return false; };
    const auto bindPassword = [this](LineEdit* edit, const RecordField& f, ConditionalCodec::Rule shown, bool longOne) {
        binder().bind(std::make_shared<ConditionalCodec>(
                          std::make_shared<LimitedTextCodec>(edit, passwordRoom(f)), std::move(shown),
                          [this, longOne] { return longPasswords() == longOne && passwordEdited(); }),
                      F::item(m_users, f));
    };
    // Two fields serve four places in the record, and longPasswords picks the pair in use. On a
    // device with long passwords, LongPassword is shown, and after an edit LongPassword and
    // LongConfirmation are written, while the bindings of the short pair write nothing.
    bindPassword(password, ShortPassword, shortForm, false);
    bindPassword(password, LongPassword, longForm, true);
    bindPassword(confirmation, ShortConfirmation, never, false);
    bindPassword(confirmation, LongConfirmation, never, true);

    // The rights word is rebuilt from its ten boxes whenever an account is
    // stored: bits 10 to 31 go as zero.
    binder().mask(QVector<QAbstractButton*>(std::begin(rightBoxes), std::end(rightBoxes)), F::item(m_users, Rights));
    binder().bind(std::make_shared<FixedValueCodec>(0), F::item(m_users, RightsUnused));

    binder().check(box615, F::item(m_users, Box615));
    for (int k = 0; k < Rows; ++k) {
        binder().check(rowBoxes[k], F::item(m_users, RowSwitch[k]));
        // Words 1 to 7 of the row's cells lie apart from its first.
        binder().bind(std::make_shared<CellWordsCodec>(rows[k], 0), F::item(m_users, RowCells[k]));
        binder().bind(std::make_shared<CellWordsCodec>(rows[k], 1), F::item(m_users, RowMoreCells[k]));
    }
}

UserRules::Device UsersPage::device() const
{
    // Put together afresh on each call, so the rules work with the facts the page holds at that
    // moment.
    UserRules::Device d;
    d.deviceClass = deviceClass;
    d.variant = analysisVariant;
    d.capability = facts().capability;
    d.editions = facts().editions;
    return d;
}

bool UsersPage::passwordEdited()
{
    // Switching the password on or off counts as an edit even if nothing was typed, so the fields'
    // text is then stored along with the new switch.
    return m_passwordTyped || binder().changed(passwordChoice);
}

bool UsersPage::longPasswords() const
{
    return facts().capability & UserRules::LongPasswords;
}

QString UsersPage::recordPassword(const QByteArray& record) const
{
    // Reads just the form the device keeps; a text left in the other field of the record is not
    // looked at.
    return accountText(record, longPasswords() ? UserRecord::LongPassword : UserRecord::ShortPassword);
}

void UsersPage::OnInitDlg()
{
    const UserRules::Device d = device();
    // The number of cells follows the channel count, which is why it is set here and not where the
    // rows are created.
    for (RecScheduleBox* cells : rows)
        cells->setDragButtonCount(channelCount);
    for (QLineEdit* field : {oldPassword, static_cast<QLineEdit*>(password), static_cast<QLineEdit*>(confirmation)})
        field->setEchoMode(QLineEdit::Password);
    for (ComboBox* choice : {userChoice, passwordChoice})
        choice->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    userChoice->setCurrentIndex(0);
    passwordChoice->setCurrentIndex(d.editions.pekro ? 1 : 0);
    if (d.editions.pekro) {
        m_switchLabel->hide();
        passwordChoice->hide();
    }
    if (!UserRules::oldPasswordOffered(d)) {
        m_oldLabel->hide();
        oldPassword->hide();
    }
    // Another login gets the table in place of the editor. The editor's controls still exist, so
    // the binder and the slots can go on using them while their groups are hidden.
    if (!adminLogin()) {
        userGroup->hide();
        rightsGroup->hide();
        channelGroup->hide();
        makeAccountsTable();
        // The cast relies on the constructor having installed a QVBoxLayout on the page. Position
        // 1 lies directly below the info label.
        auto* page = static_cast<QVBoxLayout*>(layout());
        page->insertWidget(1, accountsTable);
        if (deviceClass == DeviceKind::IpChannelRecorder && !d.editions.brelvane && !d.editions.shared) {
            // The own password, under the table.
            const QList<QWidget*> moved{m_switchLabel, passwordChoice, m_oldLabel, oldPassword, password, confirmation};
            for (QWidget* w : moved) {
                // The controls have to leave userGroup, since a child of a hidden widget cannot be
                // seen. setParent hides a widget as well, hence the show calls once the new layout
                // is in place.
                m_grid->removeWidget(w);
                w->setParent(this);
            }
            auto* own = new QFormLayout;
            own->addRow(m_switchLabel, passwordChoice);
            own->addRow(m_oldLabel, oldPassword);
            own->addRow(LoadStringFromID(720), password);
            own->addRow(LoadStringFromID(721), confirmation);
            page->insertLayout(2, own);
            for (QWidget* w : moved)
                w->show();
        }
    }
    // rightShown decides for all ten boxes, so this also overrides the visibility left by the
    // constructor.
    for (int bit = 0; bit < UserRules::RightBoxes; ++bit)
        rightBoxes[bit]->setVisible(UserRules::rightShown(bit, d));
    if (deviceClass == DeviceKind::IpCamera) {
        channelGroup->hide();
        box615->show();
    }
    setShownRow(0);
    // Replaces the limit of 8 that the constructor gave both fields, now that class, variant and
    // editions are known. Both need the same limit, or a confirmation could not match a longer
    // password.
    const UserRules::Limit limit = UserRules::passwordLimit(d);
    for (LineEdit* field : {password, confirmation}) {
        field->setMax(limit.bytes);
        field->setPlaceholderText(limit.placeholder ? LoadStringFromID(limit.placeholder) : limit.placeholderText);
    }
}

// ---- the query ----------------------------------------------------------------

void UsersPage::reset()
{
    // The slot stores the account being left. It has to be off before the list is emptied and
    // filled again, or old editor values could go into records that have just been replaced.
    if (m_listConnected) {
        disconnect(accountList, &QListWidget::currentRowChanged, this, &UsersPage::OnLbnSelchangeListUser);
        m_listConnected = false;
    }
    {
        QSignalBlocker block(accountList);
        accountList->clear();
    }
    if (accountsTable)
        accountsTable->setRowCount(0);
    // The next answer starts with the first account, whichever was shown before; a row kept from a
    // longer list might not exist any more.
    setShownRow(0);
}

void UsersPage::startQuery(Done done)
{
    reset();
    // The list is filled before done is called, so the caller finds it ready. After a failure it
    // stays as empty as reset left it, and the result is passed on.
    RecordPage::startQuery([this, done](PageResult result) {
        if (result == PageResult::Done)
            listAccounts(false);
        done(result);
    });
}

void UsersPage::startQueryDefault(Done done)
{
    reset();
    RecordPage::startQueryDefault([this, done](PageResult result) {
        // As in startQuery, but the list's slot is connected as well. That comes after the
        // filling, so a change of row during it cannot be taken for the operator's choice.
        if (result == PageResult::Done) {
            listAccounts(true);
            connectUserListSlot();
        }
        done(result);
    });
}

void UsersPage::listAccounts(bool)
{
    m_switches.clear();
    if (adminLogin()) {
        // Accounts past the seventh are neither listed nor sent back.
        while (m_users.count() > UserRules::MaxAccounts)
            m_users.remove(m_users.count() - 1);
        // Adding entries and setting the current row would send currentRowChanged; the blocker
        // holds it back until the list is complete.
        QSignalBlocker block(accountList);
        // One entry per record in the same order: a row of the list is the index of its record,
        // and the code that stores, shows and checks accounts relies on it.
        for (const QByteArray& r : m_users.items()) {
            auto* item = new QListWidgetItem(accountText(r, UserRecord::NameSlot), accountList);
            item->setSizeHint(QSize(60, 18));
        }
        accountList->setCurrentRow(0);
    } else {
        showOwnPassword();
    }
    // Taken as received, before an edit is stored, because the rules compare the first switch with
    // the operator's choice. The bound of seven is needed for a login that is no admin, as its
    // records were not trimmed above.
    for (int n = 0; n < m_users.count() && n < UserRules::MaxAccounts; ++n)
        m_switches.append(accountValue(*m_users.item(n), UserRecord::PasswordOn));
    // Stays at the received value while edits are stored, so it remains the password the device
    // knew at the last read. It is empty when there are no accounts.
    m_firstPassword = m_users.count() > 0 ? recordPassword(*m_users.item(0)) : QString();
    UpdateCtrlsState();
}

void UsersPage::makeAccountsTable()
{
    accountsTable = new QTableWidget(0, 4, this);
    accountsTable->setHorizontalHeaderLabels(
        {LoadStringFromID(740), LoadStringFromID(717), LoadStringFromID(720), LoadStringFromID(741)});
    accountsTable->setFixedSize(450, 300);
    accountsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    accountsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountsTable->verticalHeader()->hide();

    // Serves two columns. Under the heading that the password field's label uses, the table shows
    // whether the password is switched on and not the password itself.
    const auto yesNo = [](const FieldBytes& f) { return LoadStringFromID(f.value() != 0 ? 1494 : 1493); };
    m_accounts = std::make_shared<RecordTable>(accountsTable, m_users);
    m_accounts->place(0, [](const RowPlace& p) { return QString::number(p.row + 1); }, RecordTable::Selected)
        .text(1, UserRecord::NameSlot)
        .shown(2, UserRecord::PasswordOn, yesNo)
        .shown(3, UserRecord::UserOn, yesNo)
        .aligned(Qt::AlignCenter);
    // A recorder of IP channels lists the login's own account, found by its name, in at most one
    // row. That row is the one showOwnPassword displays and normalCustomSaveParam changes. Without
    // pServerInfo no row matches.
    if (deviceClass == DeviceKind::IpChannelRecorder) {
        m_accounts->rowsWhere(UserRecord::NameSlot, [this](const FieldBytes& f) {
                      return pServerInfo && f.text() == pServerInfo->userName;
                  })
            .atMostRows(1);
    } else {
        // Other devices list each account except those without a name and one named user7.
        m_accounts->rowsWhere(UserRecord::NameSlot, [](const FieldBytes& f) {
            return !f.text().isEmpty() && f.text() != QLatin1String("user7");
        });
    }
    binder().table(m_accounts);
}

void UsersPage::showOwnPassword()
{
    // The table filters the records, so its row 0 need not be record 0: if the login's name is in
    // the third record, itemOfRow gives index 2. Without a table or a matching account there is
    // nothing to show.
    const QByteArray* own = m_accounts ? m_users.item(m_accounts->itemOfRow(0)) : nullptr;
    if (deviceClass != DeviceKind::IpChannelRecorder || !own)
        return;
    const QString text = recordPassword(*own);
    const bool on = accountValue(*own, UserRecord::PasswordOn);
    password->setText(text);
    confirmation->setText(text);
    password->setEnabled(on);
    confirmation->setEnabled(on);
    // The switch is set from the record and not by the operator, so its slot must not run.
    // listAccounts updates the controls after this call anyway.
    QSignalBlocker block(passwordChoice);
    passwordChoice->setCurrentIndex(on ? 1 : 0);
}

void UsersPage::connectUserListSlot()
{
    // A second connection would run the slot twice for each change of row; the flag, which reset
    // clears, makes repeated calls harmless.
    if (m_listConnected)
        return;
    connect(accountList, &QListWidget::currentRowChanged, this, &UsersPage::OnLbnSelchangeListUser);
    m_listConnected = true;
}

// ---- the shown account --------------------------------------------------------

void UsersPage::recordsShown()
{
    // The confirmation is not bound for showing, so it is copied here. Left with the previous
    // account's text, it would fail the comparison in storeRefusal even without an edit.
    confirmation->setText(password->text());
    // Each account starts as untyped. If the flag stayed set from the previous one, storing this
    // account would rewrite password bytes that nobody has changed.
    m_passwordTyped = false;
    oldPassword->clear();
    UpdateCtrlsState();
}

bool UsersPage::IsAdmin(const QString&) const
{
    // The name passed in is ignored: what counts is an admin login with the first account shown,
    // whatever that account is called.
    return adminLogin() && shownChannel() == 0;
}

QString UsersPage::accountName() const
{
    return name->text();
}

int UsersPage::firstAccountSwitchNow() const
{
    // For the shown account the editor may be ahead of the record, so the control answers. For
    // another one the stored switch does, with 0 when there is no first record.
    if (shownChannel() == 0)
        return passwordChoice->currentIndex();
    const QByteArray* first = m_users.item(0);
    return first ? accountValue(*first, UserRecord::PasswordOn) : 0;
}

QStringList UsersPage::names() const
{
    // Read from the list, whose entries are renamed as accounts are stored. The result holds
    // accepted names, not one still being typed, and keeps the row order that nameUnique needs to
    // skip the selected row.
    QStringList list;
    for (int i = 0; i < accountList->count(); ++i)
        list << accountList->item(i)->text();
    return list;
}

void UsersPage::EnableAllCtrls(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(passwordChoice), static_cast<QWidget*>(oldPassword),
                       static_cast<QWidget*>(password), static_cast<QWidget*>(confirmation)})
        w->setEnabled(on);
    // Stops before bits 8 and 9, whose boxes keep their own state; the state of rightsGroup still
    // applies to them.
    for (int bit = 0; bit < 8; ++bit)
        rightBoxes[bit]->setEnabled(on);
    for (int k = 0; k < Rows; ++k) {
        rowBoxes[k]->setEnabled(on);
        rows[k]->setEnabled(on);
    }
}

void UsersPage::UpdateCtrlsState()
{
    // Everything is enabled first and then restricted, so a restriction from the previous account
    // or choice cannot linger. The lines below must therefore stay behind this call.
    EnableAllCtrls(true);
    // Example: an admin login showing the second account, with the password on and a name other
    // than admin, can use the password fields and the rights but not the old password. Switching
    // the password off reverses the two kinds of password field.
    const UserRules::State s =
        UserRules::controls(passwordChoice->currentIndex() == 1, name->text(), adminLogin(), shownChannel() == 0);
    password->setEnabled(s.passwords);
    confirmation->setEnabled(s.passwords);
    oldPassword->setEnabled(s.oldPassword);
    // A row's cells can be used when its box is checked.
    for (int k = 0; k < Rows; ++k)
        rows[k]->setEnabled(rowBoxes[k]->isChecked());
    userChoice->setEnabled(s.rights);
    // Disabling a group disables the controls in it too, so the first account's rows stay locked
    // under an admin login even if their boxes are checked.
    rightsGroup->setEnabled(s.rights);
    channelGroup->setEnabled(s.rights);
}

void UsersPage::OnCbnSelchangeComboUse()
{
    UpdateCtrlsState();
}

void UsersPage::OnCbnSelchangeComboUsepsw()
{
    const UserRules::Device d = device();
    // Takes the list's row and not shownChannel: while another account is being shown, the list
    // already stands on the new row. OnInitDlg also triggers this slot when it fills the choice,
    // before there are records, hence the check for null below.
    const QByteArray* shown = m_users.item(accountList->currentRow());
    // The notice is for a switch that differs from the stored one on the admin account of a full
    // list of seven. Showing a record sets the choice to its stored value, which does not count as
    // a change.
    if (deviceClass == DeviceKind::IpChannelRecorder && m_users.count() == UserRules::MaxAccounts
        && !d.editions.brelvane && !d.editions.shared && shown
        && passwordChoice->currentIndex() != accountValue(*shown, UserRecord::PasswordOn) && name->text() == kAdmin)
        Msg() << LoadStringFromID(1830);
    UpdateCtrlsState();
}

void UsersPage::OnEnKillfocusEditUsername()
{
    const QString typed = name->text();
    const bool allowed = UserRules::nameAllowed(typed);
    // The shown row is left out of the comparison, so confirming an unchanged name passes.
    if (allowed && UserRules::nameUnique(names(), shownChannel(), typed))
        return;
    // A name that is allowed but taken gives 744, an empty one 742, and one without a letter,
    // digit or underscore 743.
    const int text = allowed ? 744 : (typed.isEmpty() ? 742 : 743);
    questions().tell(LoadStringFromID(text), LoadStringFromID(1631));
    // Goes back to the name last stored in the record, which may already be an edited one, and to
    // an empty field if there is no record.
    const QByteArray* shown = m_users.item(shownChannel());
    name->setText(shown ? accountText(*shown, UserRecord::NameSlot) : QString());
    name->setFocus();
}

void UsersPage::OnLbnSelchangeListUser(int row)
{
    const int previous = shownChannel();
    // Skips the -1 of a list without a current row, the account already shown, and a row without a
    // record.
    if (row < 0 || row == previous || !m_users.item(row))
        return;
    const UserRules::Device d = device();
    // These editions ask for the current password, where mustAsk calls for it, before the edits of
    // the account being left are stored.
    if ((d.editions.brelvane || d.editions.shared) && !CheckOldPassword())
        return;
    if (!SelectCtrlsDataChange(previous)) {
        // Back to the account still shown, without running the rules again.
        QSignalBlocker block(accountList);
        accountList->setCurrentRow(previous);
        return;
    }
    // Comes last because showing a row replaces the editor's contents, and the previous account
    // has to be stored from them first.
    showRow(row);
}

// ---- storing and saving -------------------------------------------------------

bool UsersPage::SelectCtrlsDataChange(int row)
{
    // The row is that of the account in the editor; without its record there is nothing to store
    // into, and the caller is told so.
    if (!m_users.item(row))
        return false;
    const UserRules::Device d = device();
    UserRules::Edit e;
    e.name = name->text();
    e.names = names();
    // Lets the name check skip this account's own entry in the list.
    e.selected = row;
    e.passwordOn = passwordChoice->currentIndex() == 1;
    e.password = password->text();
    e.confirmation = confirmation->text();
    e.oldPassword = oldPassword->text();
    e.adminLogin = adminLogin();
    // Without server data the login password is taken as empty, and the old-password rule compares
    // with that.
    e.loginPassword = pServerInfo ? pServerInfo->password : QString();
    // value(0) gives 0 when no account was received, where an index would read past the end.
    e.firstSwitchReceived = m_switches.value(0);
    e.firstPasswordReceived = m_firstPassword;
    // All checks run before the store below, so a refused edit leaves the record as it was and the
    // fields as they were typed.
    const int refusal = UserRules::storeRefusal(e, d);
    if (refusal > 0)
        Msg() << LoadStringFromID(refusal);
    if (refusal != 0) {
        // The name's refusal has no box of its own (the name field said so
        // as it was typed): the status line says it.
        setNotice(LoadStringFromID(refusal > 0 ? refusal : e.name.isEmpty() ? 742 : 744));
        return false;
    }
    if (UserRules::classThreeRules(d) && e.name != kAdmin)
        oldPassword->setEnabled(false);
    // Writes the bound controls into the record. The password bytes are included if passwordEdited
    // says so; otherwise they keep what the device sent.
    binder().store(row);
    // The entry follows the stored name, since names() reads the list and the next uniqueness
    // check has to see it.
    if (QListWidgetItem* item = accountList->item(row))
        item->setText(name->text());
    return true;
}

bool UsersPage::CheckOldPassword()
{
    const QByteArray* shown = m_users.item(shownChannel());
    // Sets the editor's values against the record's. Without a shown record the record side keeps
    // its defaults, zeros and empty texts.
    UserRules::Shown s;
    s.firstSwitchReceived = m_switches.value(0);
    s.firstPasswordReceived = m_firstPassword;
    s.userSwitch = userChoice->currentIndex();
    s.passwordSwitch = passwordChoice->currentIndex();
    s.name = name->text();
    s.password = password->text();
    if (shown) {
        s.recordUserSwitch = accountValue(*shown, UserRecord::UserOn);
        s.recordPasswordSwitch = accountValue(*shown, UserRecord::PasswordOn);
        s.recordName = accountText(*shown, UserRecord::NameSlot);
        s.recordShortPassword = accountText(*shown, UserRecord::ShortPassword);
        s.recordLongPassword = accountText(*shown, UserRecord::LongPassword);
    }
    if (!UserRules::mustAsk(s))
        return true;
    // An empty answer ends the check without a message, while a wrong password also tells the
    // operator.
    const std::optional<QString> typed = questions().askCurrentPassword();
    if (!typed)
        return false;
    // Compared with the first account's password as last read. If the operator has changed it on
    // the page since, the earlier one is still what must be typed.
    if (*typed == m_firstPassword)
        return true;
    Msg() << QStringLiteral("There was an error with your current password. Please re-enter your password.");
    return false;
}

bool UsersPage::normalCustomSaveParam()
{
    // The account of the login's name that the table shows; none among the
    // first seven: nothing could be written.
    const int item = m_accounts ? m_accounts->itemOfRow(0) : -1;
    if (item < 0 || item >= UserRules::MaxAccounts)
        return false;
    // A reference into the record list: the changes below are made in place, and startSave then
    // writes that list.
    QByteArray& r = *m_users.item(item);
    // The stored password goes back as it came unless the login typed its
    // own or switched it.
    const bool switchNow = passwordChoice->currentIndex() == 1;
    if (m_passwordTyped || switchNow != (accountValue(r, UserRecord::PasswordOn) != 0)) {
        if (longPasswords()) {
            putPassword(r, UserRecord::LongPassword, password->text());
            putPassword(r, UserRecord::LongConfirmation, confirmation->text());
        } else {
            putPassword(r, UserRecord::ShortPassword, password->text());
            putPassword(r, UserRecord::ShortConfirmation, confirmation->text());
        }
    }
    // Written in both cases, as 0 or 1; any stored value other than 0 counted as on in the
    // comparison above.
    RecordBytes::write(r, UserRecord::PasswordOn, quint32(switchNow));
    return true;
}

void UsersPage::startSave(Done done)
{
    saveStarts();
    // Without a completed read there are no records to write back, so the save fails before a
    // check runs.
    if (!m_users.loaded()) {
        done(PageResult::Failed);
        return;
    }
    if (!adminLogin()) {
        // Only a recorder of IP channels lets such a login change anything:
        // elsewhere no record can change, and nothing is sent.
        if (deviceClass != DeviceKind::IpChannelRecorder) {
            done(PageResult::Done);
            return;
        }
        // This login has no list or editor to store from; its few changes go directly into its own
        // record.
        if (!normalCustomSaveParam()) {
            done(PageResult::Failed);
            return;
        }
    } else if (!SelectCtrlsDataChange(shownChannel())) {
        // The other accounts were stored when the operator left them, so the shown one is the last
        // whose edits may still be in the controls. A refusal ends the save before anything is
        // sent.
        done(PageResult::Failed);
        return;
    }
    // The accounts go without the parameter block.
    m_users.block().clear();
    // From here the exchange takes over done; each earlier exit has called it once and returned.
    exchange({{&m_users, Step::Write}}, done);
}
