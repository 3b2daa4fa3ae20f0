// The device's own user accounts (parameter 505: a 48-byte block and up to
// seven 272-byte accounts). An administrator login edits them in a list and
// an editor whose rows are the accounts; any other login sees a table, and
// on recorders of IP channels may change its own password. The dialog
// checks a new password through DeviceUsersForm before the page saves.
#pragma once

#include "UserRules.h"

#include <ChangeControls.h>
#include <DeviceUsersForm.h>
#include <RecordPage.h>
#include <UserRecord.h>

#include <QStringList>

#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QTableWidget;
class RecScheduleBox;
class RecordTable;

class UsersPage : public RecordPage, public DeviceUsersForm
{
    Q_OBJECT
public:
    static constexpr int BlockSize = UserRecord::BlockSize;
    static constexpr int RecordSize = UserRecord::Size;
    // The channel-right rows, in their order on the page.
    enum Row { Backup, Preview, Playback, Ptz, Rows };

    explicit UsersPage(QWidget* parent);
    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void startSave(Done done) override;

    // DeviceUsersForm
    QString accountName() const override;
    QComboBox* passwordSwitch() const override { return passwordChoice; }
    QLineEdit* passwordField() const override { return password; }
    QLineEdit* confirmationField() const override { return confirmation; }
    QLineEdit* currentPasswordField() const override { return oldPassword; }
    int firstAccountSwitchQueried() const override { return m_switches.value(0); }
    int firstAccountSwitchNow() const override;
    bool CheckOldPassword() override;
    void connectUserListSlot() override;

    bool IsAdmin(const QString& name) const;
    bool SelectCtrlsDataChange(int row);
    bool normalCustomSaveParam();
    int selectedRow() const { return shownChannel(); }
    int accountCount() const { return m_users.count(); }

    QListWidget* accountList;
    QGroupBox* userGroup;
    LineEdit* name;
    ComboBox* passwordChoice;
    ComboBox* userChoice;
    QLineEdit* oldPassword;
    LineEdit* password;
    LineEdit* confirmation;
    QGroupBox* rightsGroup;
    CheckBox* rightBoxes[UserRules::RightBoxes];
    CheckBox* box615;
    QGroupBox* channelGroup;
    CheckBox* rowBoxes[Rows];
    RecScheduleBox* rows[Rows];
    QTableWidget* accountsTable = nullptr;

public slots:
    void OnCbnSelchangeComboUse();
    void OnCbnSelchangeComboUsepsw();
    void OnLbnSelchangeListUser(int row);
    void OnEnKillfocusEditUsername();
    void UpdateCtrlsState();

protected:
    void recordsShown() override;

private:
    void bindRecord();
    void reset();
    void listAccounts(bool defaults);
    // The other logins' table: the accounts in use, or on recorders of IP
    // channels the login's own account.
    void makeAccountsTable();
    // The login's own password under the table, from its account's row.
    void showOwnPassword();
    UserRules::Device device() const;
    bool adminLogin() const { return ParamDlg::IsAdmin(); }
    bool longPasswords() const;
    // The operator typed a password for the account shown, or switched its
    // password on or off.
    bool passwordEdited();
    QString recordPassword(const QByteArray& record) const;
    QStringList names() const;
    void EnableAllCtrls(bool on);

    ParamRecords& m_users;
    std::shared_ptr<RecordTable> m_accounts;
    QGridLayout* m_grid;
    QLabel* m_oldLabel;
    QLabel* m_switchLabel;
    QVector<int> m_switches;     // byte 34 of the first seven accounts as received
    QString m_firstPassword;     // the first account's password as received
    bool m_listConnected = false;
    bool m_passwordTyped = false; // typed into the password fields since the account was shown
};
