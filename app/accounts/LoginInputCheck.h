// The checks a login or unlock runs on its input before the users model is
// asked: a password must have at least six characters, except for the
// built-in super user of the editions that create one, whose password may be
// empty.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace LoginInputCheck {

enum Result {
    Pass,          // ask the users model
    EmptyPassword, // refuse: no password
    ShortPassword, // refuse: 1 to 5 characters
};

Result check(bool autoCreateSuper, const QString& userName, const QString& password);

// Passwords shorter than this are refused before the database is asked.
constexpr int kMinPasswordLength = 6;

// Refuses an input: gives box the keyboard focus and shows text as a tool
// tip at the box's top-left corner.
void refuse(QWidget* box, const QString& text);
// The same with the focus in one box and the tip at another's corner.
void refuse(QWidget* focus, QWidget* at, const QString& text);

// The login of the login dialog and the lock screen: the checks, then the
// users model. A refusal shows its text at the password box (cleared when
// the users model refused). True when the user is logged in.
struct Texts
{
    QString empty;
    QString tooShort;
    QString refused;
};
bool logIn(const QString& userName, QLineEdit* passwordBox, const Texts& texts);

} // namespace LoginInputCheck
