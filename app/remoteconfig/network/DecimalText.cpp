/*
 * Ties decimal text in a line edit to a number in the record: show() writes the number as text,
 * and store() goes through the static value(), leaving the bytes unchanged when it finds none.
 */
#include "DecimalText.h"

#include <TypedInput.h>

#include <QLineEdit>

std::optional<quint32> DecimalText::value(const QString& text, int width)
{
    const std::optional<qint64> v = TypedInput::wholeNumber(text);
    // Widths 1 and 2 allow up to 255 and 65535.
    const qint64 most = width >= 4 ? 0xFFFFFFFFLL : (1LL << (8 * width)) - 1;
    if (!v || *v > most)
        return std::nullopt;
    return quint32(*v);
}

RecordBinder::Binding& DecimalText::bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes)
{
    return binder.bind(std::make_shared<DecimalText>(field), bytes);
}

QWidget* DecimalText::control() const
{
    return m_field;
}

void DecimalText::show(const FieldBytes& field)
{
    m_field->setText(QString::number(field.value()));
}

QVariant DecimalText::value() const
{
    return m_field->text();
}

void DecimalText::store(FieldBytes& field)
{
    if (const std::optional<quint32> v = value(m_field->text(), field.field().width))
        field.setValue(*v);
}
