/*
 * Moves text between a record field and a line edit; fits reports a text too long before store
 * writes it.
 */
#include "TextCodec.h"

#include <CXmlLanguage.h>

#include <QLineEdit>

TextCodec::TextCodec(QLineEdit* control) : m_edit(control) {}

QWidget* TextCodec::control() const
{
    return m_edit;
}

void TextCodec::show(const FieldBytes& field)
{
    m_edit->setText(field.text());
}

QVariant TextCodec::value() const
{
    return m_edit->text();
}

bool TextCodec::fits(const QString& name, QString* why) const
{
    // Bytes are compared, not characters: with width 9, room is 8, so accented letters use it up
    // sooner.
    if (FieldBytes::encoded(m_edit->text()).size() <= room())
        return true;
    if (why)
        *why = LoadStringFromID(4851).arg(name, QString::number(room()));
    return false;
}

void TextCodec::store(FieldBytes& field)
{
    field.setText(m_edit->text());
}
