/*
 * Decides whether a new device password may be saved, as a chain of tests where the first failure
 * gives the verdict. Length rules by device class and edition come first, then the current
 * password, then the case where no password is kept, and last the content and confirmation of the
 * new one. The order matters, since later tests rely on earlier ones having returned. Nothing here
 * touches the form: the verdict carries the rule and its text, and focus() derives the field to
 * mend from the rule.
 */
#include "DevicePasswordRules.h"

#include <CXmlLanguage.h>
#include <TQDeviceKind.h>

namespace DevicePasswordRules {

namespace {

// Compared by range so that only ASCII counts: an accented letter, which QChar::isLetter would
// accept, does not.
bool asciiLetter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool asciiDigit(QChar c) { return c >= '0' && c <= '9'; }

QString lengthMessage(int length, const Editions& e)
{
    if (length == 6)
        return LoadStringFromID(653);
    if (length == 8)
        return LoadStringFromID(1796);
    // Reached for length 13, which only zyvcms or qj give; qj's text wins when both are set.
    return e.qj ? QStringLiteral("Password must be 6-13 digits!") : QStringLiteral("Password must be 8-13 digits!");
}

Verdict refuse(Rule rule, const QString& message) { return Verdict{rule, message}; }

} // namespace

Field Verdict::focus() const
{
    if (rule == Rule::R9)
        return Field::Confirmation;
    // R6 and R7 are the two refusals that concern the current password; the remaining ones fall
    // through to the new password.
    if (rule == Rule::R6 || rule == Rule::R7)
        return Field::CurrentPassword;
    return Field::Password;
}

int requiredLength(const Input& in)
{
    const Editions& e = in.editions;
    // Later assignments override earlier ones, so the order is the precedence: analysis variant 2
    // gives 8, but with qj also set the result is 13.
    int length = 6;
    if (in.analysisVariant == 2 || e.tavol)
        length = 8;
    if (e.shared || e.juq)
        length = 8;
    if (e.zyvcms || e.qj)
        length = 13;
    return length;
}

bool CheckPassword(const QString& password)
{
    // One matching character anywhere is enough: "!a!" passes, "!!!" and an empty text do not.
    for (QChar c : password)
        if (asciiLetter(c) || asciiDigit(c) || c == '_')
            return true;
    return false;
}

Verdict check(const Input& in)
{
    const Editions& e = in.editions;
    const int length = requiredLength(in);
    const int n = in.password.size();
    const bool adminMode = e.brelvane || (in.deviceClass == DeviceKind::IpChannelRecorder && e.shared);

    if (in.deviceClass == DeviceKind::Recorder && in.switchOn) {
        // qj sets only a lower bound here, others need the exact length: with a required length of
        // 6, both 5 and 7 characters are wrong.
        bool wrongLength = e.qj ? n < 6 : n != length;
        if (in.hybrid != 1 && !e.shared && wrongLength)
            return refuse(Rule::R1, lengthMessage(length, e));
        if (e.zyvcms && n < 8)
            return refuse(Rule::R2, QStringLiteral("Password must be 8-13 digits!"));
        if (e.shared && n < 6)
            return refuse(Rule::R3, lengthMessage(length, e));
    }
    // This mode takes the place of R5 to R7, so the current password is not compared in it.
    if (adminMode) {
        if (in.switchOn && n != length)
            return refuse(Rule::R4, LoadStringFromID(1796));
    } else if (in.deviceClass == DeviceKind::IpChannelRecorder) {
        if (in.switchOn && n == 0)
            return refuse(Rule::R5, LoadStringFromID(1782));
        bool currentWrong = in.currentPassword != in.sessionPassword;
        // For the "admin" account a wrong current password is let through only when nothing
        // changes: the first account's switch is as queried and the new password equals the
        // session's.
        if (in.accountName == QLatin1String("admin") && currentWrong
            && (in.firstSwitchNow != in.firstSwitchQueried || in.password != in.sessionPassword))
            return refuse(Rule::R6, LoadStringFromID(1791));
        // A session of another user must give the current password whatever was edited.
        if (in.sessionUser != QLatin1String("admin") && currentWrong)
            return refuse(Rule::R7, LoadStringFromID(1791));
    }

    // A class-3 recorder lets a user other than "admin" set a password with
    // the switch off; everywhere else the switch off means no password.
    bool keepsPassword = in.deviceClass == DeviceKind::IpChannelRecorder && !in.password.isEmpty() && in.sessionUser != QLatin1String("admin");
    // Placed after R6 and R7, so that dropping a password on that recorder class also has to pass
    // the current password test first.
    if (in.password.isEmpty() || (!in.switchOn && !keepsPassword))
        return Verdict{Rule::ClearAndGo, QString()};

    if (!CheckPassword(in.password))
        return refuse(Rule::R8, LoadStringFromID(655));
    if (in.confirmation != in.password)
        return refuse(Rule::R9, LoadStringFromID(656));
    if (e.zyvcms) {
        // Both kinds are needed, and other characters are allowed beside them: "abc_1234" passes,
        // "abcdefgh" and "12345678" are refused.
        bool letter = false, digit = false;
        for (QChar c : in.password) {
            letter = letter || asciiLetter(c);
            digit = digit || asciiDigit(c);
        }
        if (!letter || !digit)
            return refuse(Rule::R10, QStringLiteral("Password must contains number and character"));
    }
    return Verdict{};
}

} // namespace DevicePasswordRules
