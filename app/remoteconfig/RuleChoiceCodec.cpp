/*
 * Stores the code a page's rule gives for a list's current entry; showing the record is left to
 * the page's rules.
 */
#include "RuleChoiceCodec.h"

#include "FunctionCodec.h"

#include <QComboBox>

RuleChoiceCodec::RuleChoiceCodec(QComboBox* control, Code code) : m_combo(control), m_code(std::move(code)) {}

QWidget* RuleChoiceCodec::control() const
{
    return m_combo;
}

void RuleChoiceCodec::show(const FieldBytes& field)
{
    // The page's rules show the record (its recordsShown).
    Q_UNUSED(field);
}

QVariant RuleChoiceCodec::value() const
{
    return FunctionCodec::plainValue(m_combo);
}

void RuleChoiceCodec::store(FieldBytes& field)
{
    const qint64 code = m_code ? m_code() : -1;
    // The -1 of a missing rule and codes above the field's top() leave the field untouched.
    if (code >= 0 && code <= qint64(field.field().top()))
        field.setValue(quint32(code));
}
