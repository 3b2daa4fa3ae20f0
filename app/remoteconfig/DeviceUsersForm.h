// What the dialog reads of the device users page to check a new password
// before the page is saved. The users page implements it beside ParamDlg.
#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

class DeviceUsersForm
{
public:
    virtual ~DeviceUsersForm() = default;

    virtual QString accountName() const = 0;
    // Index 1: the account uses a password.
    virtual QComboBox* passwordSwitch() const = 0;
    virtual QLineEdit* passwordField() const = 0;
    virtual QLineEdit* confirmationField() const = 0;
    // The logged-in account's password as the operator types it.
    virtual QLineEdit* currentPasswordField() const = 0;
    // The administrator account's (the first account's) password switch, as
    // the page last queried it and as it is now.
    virtual int firstAccountSwitchQueried() const = 0;
    virtual int firstAccountSwitchNow() const = 0;

    // True when saving may go on: asks for the current password where the
    // edit needs it.
    virtual bool CheckOldPassword() = 0;
    // The page's query disconnects its account list; this connects it again.
    virtual void connectUserListSlot() = 0;
};
