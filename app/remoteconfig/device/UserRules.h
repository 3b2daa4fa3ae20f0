// The rules of the device users page as pure functions: the password
// fields' limit, which rights boxes a device shows, which editor controls
// are enabled, the checks before an account's edits are stored and whether
// the current password must be asked for.
#pragma once

#include "Editions.h"

#include <QString>
#include <QStringList>

namespace UserRules {

constexpr int MaxAccounts = 7;
constexpr quint32 LongPasswords = 0x8; // capability word bit
constexpr int RightBoxes = 10;          // bits 0 to 9 of the rights word

struct Device
{
    int deviceClass = 0;
    int variant = 0;
    quint32 capability = 0;
    Editions editions;
};

// Bytes the password fields take and their placeholder (a text number, or
// 0 with placeholderText). A device without long passwords keeps 8 bytes:
// a longer limit would be cut on the wire and lock the account out.
struct Limit
{
    int bytes = 8;
    int placeholder = 723;
    QString placeholderText;
};
Limit passwordLimit(const Device& d);

// Whether the rights box of bit n (0 to 9) is shown; bit 8's never is.
bool rightShown(int bit, const Device& d);
// Rule 4.4 and the old-password field apply: class 3, neither Brelvane nor
// the shared flag.
bool classThreeRules(const Device& d);
// The old-password field is offered at all.
bool oldPasswordOffered(const Device& d);

// Which editor controls are enabled for the shown account.
struct State
{
    bool passwords = true;   // password and confirmation
    bool oldPassword = true;
    bool rights = true;      // user switch, rights and channel rights
};
State controls(bool passwordOn, const QString& name, bool adminLogin, bool firstAccount);

// An account name holds at least one ASCII letter, digit or underscore.
bool nameAllowed(const QString& name);
// No other row of the list bears the name (case counts).
bool nameUnique(const QStringList& names, int selected, const QString& name);

// Why an account's edits may not be stored (text number), 0 when they may;
// -1 refuses without a message.
struct Edit
{
    QString name;
    QStringList names;
    int selected = 0;
    bool passwordOn = false;
    QString password, confirmation, oldPassword;
    bool adminLogin = true;
    QString loginPassword;
    int firstSwitchReceived = 0;
    QString firstPasswordReceived;
};
int storeRefusal(const Edit& e, const Device& d);

// Whether saving or changing the account must ask for the current password.
struct Shown
{
    int firstSwitchReceived = 0;
    QString firstPasswordReceived;
    int userSwitch = 0, passwordSwitch = 0;       // the editor's choices
    int recordUserSwitch = 0, recordPasswordSwitch = 0;
    QString name, recordName;
    QString password;                               // the editor's password field
    QString recordShortPassword, recordLongPassword;
};
bool mustAsk(const Shown& s);

} // namespace UserRules
