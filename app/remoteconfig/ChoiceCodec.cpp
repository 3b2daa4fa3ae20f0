/*
 * Translates between a field's number and a combo box entry. codeAt() is the one way from a
 * position to its code, so value(), fits() and store() agree on what the current entry means.
 * show() goes the other way, by searching for the code or by asking the rule.
 */
#include "ChoiceCodec.h"

#include <CXmlLanguage.h>

#include <QComboBox>

ChoiceCodec::ChoiceCodec(QComboBox* control, Form form) : m_combo(control), m_form(form) {}

ChoiceCodec::ChoiceCodec(QComboBox* control, Rule rule) : m_combo(control), m_form(Form::Rule), m_rule(std::move(rule)) {}

QWidget* ChoiceCodec::control() const
{
    return m_combo;
}

qint64 ChoiceCodec::codeAt(int position) const
{
    // Covers the index of -1 that the box has while no entry is chosen.
    if (position < 0 || position >= m_combo->count())
        return -1;
    switch (m_form) {
    case Form::Position:
        return position;
    case Form::Data: {
        bool ok = false;
        const qlonglong v = m_combo->itemData(position).toLongLong(&ok);
        // Item data that is missing, not a number or negative gives no code.
        return ok && v >= 0 ? v : -1;
    }
    case Form::Rule:
        return m_rule.code ? m_rule.code(position) : -1;
    }
    return -1;
}

void ChoiceCodec::show(const FieldBytes& field)
{
    const quint32 v = field.value();
    int position = -1;
    if (m_form == Form::Rule) {
        position = m_rule.position ? m_rule.position(v) : -1;
    } else {
        // The first match wins when two entries carry the same code.
        for (int i = 0; i < m_combo->count() && position < 0; ++i)
            if (codeAt(i) == qint64(v))
                position = i;
    }
    // A rule may answer a position past the end of the current list, which shows no entry as well.
    m_combo->setCurrentIndex(position >= 0 && position < m_combo->count() ? position : -1);
}

QVariant ChoiceCodec::value() const
{
    const qint64 code = codeAt(m_combo->currentIndex());
    return code < 0 ? QVariant() : QVariant(code);
}

bool ChoiceCodec::fits(const QString& name, QString* why) const
{
    const qint64 code = codeAt(m_combo->currentIndex());
    // Having no code (-1) passes here too, since store() then writes nothing.
    if (code <= qint64(m_fieldTop))
        return true;
    if (why)
        *why = LoadStringFromID(4853).arg(name);
    return false;
}

void ChoiceCodec::store(FieldBytes& field)
{
    // Nothing chosen (or an entry without a code): the value read stays.
    const qint64 code = codeAt(m_combo->currentIndex());
    if (code >= 0 && code <= qint64(field.field().top()))
        field.setValue(quint32(code));
}
