/*
 * Gathers what the users form, the edition flags and the session hold into one Input, and turns
 * the rules' verdict on it into what the operator sees. The caller takes the snapshot with inputOf
 * and hands it to refuses, which runs the rules and then changes the form itself: fields, switch,
 * focus and status text. The snapshot does not follow those changes, so a later attempt needs a
 * new one.
 */
#include "DevicePasswordCheck.h"

#include "DeviceUsersForm.h"
#include "PageQuestions.h"
#include "ServerInfo.h"

#include <CXmlLanguage.h>
#include <TQAppSettings.h>

#include <QComboBox>
#include <QLineEdit>

namespace DevicePasswordCheck {

DevicePasswordRules::Input inputOf(const DeviceUsersForm& users, int deviceClass, int hybrid, int variant,
                                   const TQAppSettings* settings, const _SERVER_INFO_& session)
{
    DevicePasswordRules::Input in;
    in.deviceClass = deviceClass;
    in.hybrid = hybrid;
    in.analysisVariant = variant;
    in.editions = Editions::read(settings);
    // Only index 1 counts as on; a combo box with no entry chosen (-1) reads as off.
    in.switchOn = users.passwordSwitch()->currentIndex() == 1;
    in.accountName = users.accountName();
    in.password = users.passwordField()->text();
    in.confirmation = users.confirmationField()->text();
    in.currentPassword = users.currentPasswordField()->text();
    in.sessionUser = session.userName;
    in.sessionPassword = session.password;
    in.firstSwitchQueried = users.firstAccountSwitchQueried();
    in.firstSwitchNow = users.firstAccountSwitchNow();
    return in;
}

bool refuses(DeviceUsersForm& users, const DevicePasswordRules::Input& in, PageQuestions& questions,
             const std::function<void(const QString&)>& showStatus)
{
    const DevicePasswordRules::Verdict verdict = DevicePasswordRules::check(in);
    // No password is to be kept, so leftover entries are wiped without a question and false lets
    // the save go on.
    if (verdict.rule == DevicePasswordRules::Rule::ClearAndGo) {
        users.passwordField()->clear();
        users.confirmationField()->clear();
        users.passwordField()->setFocus();
        showStatus(QString());
        return false;
    }
    if (!verdict.refused()) {
        showStatus(QString());
        return false;
    }

    const bool yes = questions.ask(verdict.message, LoadStringFromID(1631));
    using DevicePasswordRules::Field;
    if (yes) {
        QLineEdit* focus = verdict.focus() == Field::Confirmation      ? users.confirmationField()
                           : verdict.focus() == Field::CurrentPassword ? users.currentPasswordField()
                                                                       : users.passwordField();
        focus->setFocus();
        showStatus(LoadStringFromID(794));
    } else {
        // A wrong current password says nothing against the new one, so after R6 or R7 the new
        // entries stay.
        if (verdict.focus() != Field::CurrentPassword) {
            users.passwordField()->clear();
            users.confirmationField()->clear();
        }
        users.passwordSwitch()->setCurrentIndex(0);
        showStatus(QString());
    }
    // True after either answer: even when the operator gives up the password, this save stops.
    return true;
}

} // namespace DevicePasswordCheck
