// What the operator typed into a page's line edits, checked as Save begins.
// A text that is not what its field's label or record allows is never turned
// into another value: no validator or length limit takes a key back unseen
// (300.1.2.3 must not become 30.1.2.3, 1500 not 150), and no store cuts or
// wraps a number. Save names the first such field in a box, puts the focus
// there and writes nothing.
//
// Only fields the operator changed since the page showed the device's bytes
// are held to their check: a value the device sent goes back as it came, also
// one outside the field's range.
//
//   m_typed.number(port, LoadStringFromID(353), 1, 65535);
//   m_typed.address(dns1, LoadStringFromID(360));
//   m_typed.email(receiver, LoadStringFromID(57));
//   PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }
#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class PageQuestions;
class QLineEdit;
class RecordBinder;

class TypedInput
{
public:
    // The message naming the field, or "" when the text is accepted.
    using Check = std::function<QString(const QString& text)>;

    // A check of the field's text; always: also when the operator left the
    // field as the device sent it.
    void add(QLineEdit* field, Check check, bool always = false);
    // A whole decimal number from low to high.
    void number(QLineEdit* field, const QString& label, qint64 low, qint64 high);
    // Four dotted decimal numbers of 0 to 255.
    void address(QLineEdit* field, const QString& label);
    // An e-mail address; an empty field is accepted.
    void email(QLineEdit* field, const QString& label);

    // The first field, in the order declared, whose check refuses its text,
    // with the message; null when every text is accepted.
    QLineEdit* refusing(const RecordBinder& binder, QString* message) const;
    // refusing(); when a field refuses, its message told through the
    // questions of the field's page and the focus on the field. True when
    // Save must stop.
    bool refused(const RecordBinder& binder) const;

    // The rules, for the pages' own checks and the tests' tables.
    // The value of a whole decimal number (blanks around it allowed).
    static std::optional<qint64> wholeNumber(const QString& text);
    // Four dotted decimal numbers of 0 to 255, each of one to three digits
    // (blanks around a part allowed; "010" is ten, never octal).
    static std::optional<std::array<quint8, 4>> addressOctets(const QString& text);
    // name@domain: one "@", no blanks, a domain of dotted parts.
    static bool isEmailAddress(const QString& text);
    // How a message calls a field: its label without the closing colon.
    static QString fieldName(const QString& label);

    static QString outOfRange(const QString& label, qint64 low, qint64 high);
    static QString notAnAddress(const QString& label);
    static QString notAnEmail(const QString& label);
    // The field must not be empty while the switch named is on.
    static QString emptyWhileOn(const QString& label, const QString& switchLabel);

    // A refusal told through questions (title text 1631), then the focus
    // on the field with its text selected.
    static void refuse(PageQuestions& questions, QLineEdit* field, const QString& message);

private:
    struct Entry
    {
        QLineEdit* field;
        Check check;
        bool always;
    };
    QVector<Entry> m_entries;
};
