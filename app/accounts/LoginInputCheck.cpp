/*
 * Tests a user name and password before the users model sees them, and shows a refusal as a tool
 * tip. logIn() runs check() first and the model's login second, and sends each refusal through
 * refuse().
 */
#include "LoginInputCheck.h"
#include "BuiltInSuperUser.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQUsersModel.h>

#include <QLineEdit>
#include <QToolTip>
#include <QWidget>

namespace LoginInputCheck {

Result check(bool autoCreateSuper, const QString& userName, const QString& password)
{
    // Has to come before the length tests, so that an empty or short password passes for this
    // name. The users model still decides on the login.
    if (autoCreateSuper && userName == BuiltInSuperUser::name())
        return Pass;
    if (password.isEmpty())
        return EmptyPassword;
    // Five characters are refused, six pass.
    if (password.size() < kMinPasswordLength)
        return ShortPassword;
    return Pass;
}

void refuse(QWidget* box, const QString& text)
{
    box->setFocus();
    QToolTip::showText(box->mapToGlobal(QPoint(0, 0)), text, box);
}

void refuse(QWidget* focus, QWidget* at, const QString& text)
{
    focus->setFocus(Qt::OtherFocusReason);
    QToolTip::showText(at->mapToGlobal(QPoint(0, 0)), text);
}

bool logIn(const QString& userName, QLineEdit* passwordBox, const Texts& texts)
{
    const QString password = passwordBox->text();
    switch (check(Model_ServiceLocator::getSettings()->autoCreateSuper.value(), userName, password)) {
    case EmptyPassword:
        refuse(passwordBox, texts.empty);
        return false;
    case ShortPassword:
        refuse(passwordBox, texts.tooShort);
        return false;
    case Pass:
        break;
    }
    TQUsersModel* users = Model_ServiceLocator::getUsers();
    // A missing users model is treated like a refused login.
    if (!users || !users->login(userName, password)) {
        passwordBox->clear();
        refuse(passwordBox, texts.refused);
        return false;
    }
    return true;
}

} // namespace LoginInputCheck
