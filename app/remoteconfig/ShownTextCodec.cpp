/*
 * Fills a line edit from a field: through the word function when one was given, else as plain
 * text.
 */
#include "ShownTextCodec.h"

#include <QLineEdit>

ShownTextCodec::ShownTextCodec(QLineEdit* edit, Words words) : m_edit(edit), m_words(std::move(words)) {}

ShownTextCodec::ShownTextCodec(QLineEdit* edit) : m_edit(edit) {}

void ShownTextCodec::show(const FieldBytes& field)
{
    m_edit->setText(m_words ? m_words(field.value()) : field.text());
}
