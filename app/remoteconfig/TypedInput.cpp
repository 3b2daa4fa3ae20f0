/*
 * Checks the texts typed into line edits and leads the operator to the first one refused. Fields
 * are registered through number, address, email or add, each with a function that returns an empty
 * text to accept or the message to show. refused runs these through refusing in the order of
 * registration, then tells the message and moves the focus. The static rules keep no state and can
 * be called alone.
 */
#include "TypedInput.h"

#include "PageQuestions.h"
#include "ParamDlg.h"
#include "RecordBinder.h"

#include <CXmlLanguage.h>

#include <QLineEdit>
#include <QStringList>

namespace {

// Message texts: the field's name, then what it takes.
constexpr int kOutOfRange = 4900;
constexpr int kNotAnAddress = 4901;
constexpr int kNotAnEmail = 4902;
constexpr int kEmptyWhileOn = 4903;
constexpr int kNotice = 1631;

} // namespace

void TypedInput::add(QLineEdit* field, Check check, bool always)
{
    m_entries.append({field, std::move(check), always});
}

void TypedInput::number(QLineEdit* field, const QString& label, qint64 low, qint64 high)
{
    // The label and limits are captured by value because the check runs long after this call has
    // returned.
    add(field, [label, low, high](const QString& text) {
        const std::optional<qint64> v = wholeNumber(text);
        return v && *v >= low && *v <= high ? QString() : outOfRange(label, low, high);
    });
}

void TypedInput::address(QLineEdit* field, const QString& label)
{
    add(field, [label](const QString& text) { return addressOctets(text) ? QString() : notAnAddress(label); });
}

void TypedInput::email(QLineEdit* field, const QString& label)
{
    add(field, [label](const QString& text) {
        return text.isEmpty() || isEmailAddress(text) ? QString() : notAnEmail(label);
    });
}

QLineEdit* TypedInput::refusing(const RecordBinder& binder, QString* message) const
{
    for (const Entry& e : m_entries) {
        if (!e.always && !binder.changed(e.field))
            continue;
        const QString why = e.check(e.field->text());
        if (why.isEmpty())
            continue;
        // The message is written only on a refusal; otherwise the caller's string stays as it was.
        if (message)
            *message = why;
        return e.field;
    }
    return nullptr;
}

bool TypedInput::refused(const RecordBinder& binder) const
{
    QString message;
    QLineEdit* field = refusing(binder, &message);
    if (!field)
        return false;
    refuse(ParamDlg::questionsOf(field), field, message);
    return true;
}

void TypedInput::refuse(PageQuestions& questions, QLineEdit* field, const QString& message)
{
    // Setting the focus after tell keeps a focus change during that call from undoing it.
    questions.tell(message, LoadStringFromID(kNotice));
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

std::optional<qint64> TypedInput::wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Eighteen digits stay below the qint64 limit of about 9.2e18, so the conversion below cannot
    // overflow. Leading zeros count towards the eighteen.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    // Just the ASCII digits pass, so a sign is refused too: "-5" gives no value, and neither does
    // "+5".
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong(nullptr, 10);
}

std::optional<std::array<quint8, 4>> TypedInput::addressOctets(const QString& text)
{
    // Empty parts are kept by split: "1.2.3.4." has five parts and fails the count, "1..2.3" has
    // four and fails at the empty one.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<quint8, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<qint64> v = wholeNumber(parts[i]);
        // The length test refuses "0001", whose value alone would pass.
        if (!v || *v > 255 || parts[i].trimmed().size() > 3)
            return std::nullopt;
        octets[size_t(i)] = quint8(*v);
    }
    return octets;
}

bool TypedInput::isEmailAddress(const QString& text)
{
    const int at = int(text.indexOf(QLatin1Char('@')));
    // An index of -1 means no at sign, 0 means nothing stands before it.
    if (at <= 0 || text.count(QLatin1Char('@')) != 1)
        return false;
    for (QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    // "a@b" gives one part and is refused here; "a@b..c" gives an empty part, refused in the loop
    // below.
    const QStringList domain = text.mid(at + 1).split(QLatin1Char('.'));
    if (domain.size() < 2)
        return false;
    for (const QString& part : domain)
        if (part.isEmpty() || part.startsWith(QLatin1Char('-')) || part.endsWith(QLatin1Char('-')))
            return false;
    return true;
}

QString TypedInput::fieldName(const QString& label)
{
    QString name = label.trimmed();
    // 0xFF1A is the full-width colon. For "Port :" the loop leaves "Port " and the last trim
    // removes the blank.
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name.trimmed();
}

QString TypedInput::outOfRange(const QString& label, qint64 low, qint64 high)
{
    return LoadStringFromID(kOutOfRange).arg(fieldName(label)).arg(low).arg(high);
}

QString TypedInput::notAnAddress(const QString& label)
{
    return LoadStringFromID(kNotAnAddress).arg(fieldName(label));
}

QString TypedInput::notAnEmail(const QString& label)
{
    return LoadStringFromID(kNotAnEmail).arg(fieldName(label));
}

QString TypedInput::emptyWhileOn(const QString& label, const QString& switchLabel)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the first name is not
    // replaced by the second.
    return LoadStringFromID(kEmptyWhileOn).arg(fieldName(label), fieldName(switchLabel));
}
