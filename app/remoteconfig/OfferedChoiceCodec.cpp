/*
 * Passes show() on to ChoiceCodec except for one field value, which leaves the list alone.
 */
#include "OfferedChoiceCodec.h"

OfferedChoiceCodec::OfferedChoiceCodec(QComboBox* control, quint32 notOffered)
    : ChoiceCodec(control, Form::Position), m_notOffered(notOffered)
{
}

void OfferedChoiceCodec::show(const FieldBytes& field)
{
    if (field.value() != m_notOffered)
        ChoiceCodec::show(field);
}
