// The rules a device account's new password must pass before the users page
// is saved. They depend on the device class, the edition and who is logged
// in to the device; check() is a pure function of those inputs, and the
// dialog body shows its verdict.
#pragma once

#include "Editions.h"

#include <QString>

namespace DevicePasswordRules {

struct Input
{
    int deviceClass = 0;      // class 6 counted as 0
    int hybrid = 0;
    int analysisVariant = 0;
    Editions editions;
    bool switchOn = false;    // the account uses a password
    QString accountName;
    QString password;
    QString confirmation;
    QString currentPassword;  // what the operator typed as the logged-in account's password
    QString sessionUser;      // what the client logged in with
    QString sessionPassword;
    int firstSwitchQueried = 0; // the administrator account's switch as queried ...
    int firstSwitchNow = 0;     // ... and as it is now
};

enum class Rule { None, ClearAndGo, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10 };
// What a refusal puts the focus on when the operator answers yes.
enum class Field { Password, Confirmation, CurrentPassword };

struct Verdict
{
    Rule rule = Rule::None;
    QString message;  // the refusal's text
    bool refused() const { return rule != Rule::None && rule != Rule::ClearAndGo; }
    Field focus() const;
};

// The length a password must have.
int requiredLength(const Input& in);
// At least one ASCII letter, digit or underscore.
bool CheckPassword(const QString& password);
Verdict check(const Input& in);

} // namespace DevicePasswordRules
