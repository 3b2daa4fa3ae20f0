/*
 * Decides what the users page shows, enables, refuses and asks, from values the page gathers into
 * plain structs. Nothing is kept between calls, so the page has to pass both the editor's current
 * values and those received from the device whenever a rule compares the two.
 */
#include "UserRules.h"

#include <DevicePasswordRules.h>
#include <TQDeviceKind.h>

namespace UserRules {

namespace {
const QString kAdmin = QStringLiteral("admin");
} // namespace

Limit passwordLimit(const Device& d)
{
    const bool newer = d.variant == 2 || d.variant == 3;
    const bool classThree = d.deviceClass == DeviceKind::IpChannelRecorder;
    Limit l;
    // The first match wins, so the order counts: the edition branches further down are reached by
    // newer variants, class 3 devices and the tavol and shared editions, as others stop here.
    // Without a match the defaults stand, 8 bytes and text 723.
    if (!newer && !classThree && !d.editions.tavol && !d.editions.shared)
        l = {6, 722, {}};
    else if (d.editions.shared && d.deviceClass == DeviceKind::Recorder && !newer)
        l = {6, 722, {}};
    else if (d.editions.zyvcms || d.editions.telvora)
        l = {13, 0, QStringLiteral("Input 8-13 characters")};
    else if (d.editions.mudrek || d.editions.pekro)
        l = {16, 0, QStringLiteral("Input 8-16 characters")};
    else if (d.editions.qj)
        l = {13, 0, QStringLiteral("Input 6-13 characters")};
    // Limits of 13 and 16 fall to 8 here, while a limit of 6 stays.
    if (!(d.capability & LongPasswords) && l.bytes > 8)
        l.bytes = 8;
    return l;
}

bool rightShown(int bit, const Device& d)
{
    const bool camera = d.deviceClass == DeviceKind::IpCamera;
    const bool classThree = d.deviceClass == DeviceKind::IpChannelRecorder;
    switch (bit) {
    case 0: return true;
    case 5: return !camera && !classThree && !d.editions.brelvane;
    case 6: return !camera && !classThree;
    case 8: return false;
    case 9: return d.editions.vantriks;
    // Reached by bits 1 to 4 and 7, and by numbers out of range, which are hidden. A camera
    // therefore shows bit 0, and bit 9 with the vantriks edition.
    default: return bit >= 1 && bit <= 7 && !camera;
    }
}

bool classThreeRules(const Device& d)
{
    return d.deviceClass == DeviceKind::IpChannelRecorder && !d.editions.brelvane && !d.editions.shared;
}

bool oldPasswordOffered(const Device& d)
{
    return !(d.deviceClass == DeviceKind::Recorder || d.editions.brelvane
             || (d.deviceClass == DeviceKind::IpChannelRecorder && d.editions.shared));
}

State controls(bool passwordOn, const QString& name, bool adminLogin, bool firstAccount)
{
    State s;
    s.passwords = passwordOn;
    // Disabled in one case: an admin login editing an account of another name whose password is
    // on.
    s.oldPassword = !passwordOn || name == kAdmin || !adminLogin;
    s.rights = !(adminLogin && firstAccount);
    return s;
}

bool nameAllowed(const QString& name)
{
    return DevicePasswordRules::CheckPassword(name);
}

bool nameUnique(const QStringList& names, int selected, const QString& name)
{
    // The selected row is skipped, as an unchanged name would otherwise clash with itself.
    for (int i = 0; i < names.size(); ++i)
        if (i != selected && names[i] == name)
            return false;
    return true;
}

int storeRefusal(const Edit& e, const Device& d)
{
    if (e.name.isEmpty() || !nameUnique(e.names, e.selected, e.name))
        return -1;
    if (e.passwordOn && e.password != e.confirmation)
        return 656;
    if (classThreeRules(d)) {
        // Switching the password of admin needs the login's password in the old-password field. If
        // the first account came with switch 0 and it is now on, 1 differs from 0 and the
        // comparison decides.
        if (e.adminLogin && e.name == kAdmin && int(e.passwordOn) != e.firstSwitchReceived
            && e.oldPassword != e.loginPassword)
            return 1791;
        if (e.passwordOn && e.password.isEmpty() && !e.firstPasswordReceived.isEmpty())
            return 788;
    }
    return 0;
}

bool mustAsk(const Shown& s)
{
    if (s.firstSwitchReceived == 0)
        return false;
    // Nothing needs asking when switches and name equal the record and the password does too. The
    // caller fills both stored forms, so a match with either one counts.
    if (s.userSwitch == s.recordUserSwitch && s.passwordSwitch == s.recordPasswordSwitch && s.name == s.recordName) {
        if (s.name == kAdmin ? s.password == s.firstPasswordReceived
                             : (s.password == s.recordShortPassword || s.password == s.recordLongPassword))
            return false;
    }
    return true;
}

} // namespace UserRules
