/*
 * Maps a stored number to a checked state and back. Each constructor sets one of m_button and
 * m_group, and the null test on m_group picks the widget to call.
 */
#include "CheckCodec.h"

#include <QAbstractButton>
#include <QGroupBox>

CheckCodec::CheckCodec(QAbstractButton* control, Values values) : m_control(control), m_button(control), m_values(values)
{
}

CheckCodec::CheckCodec(QGroupBox* control, Values values) : m_control(control), m_group(control), m_values(values) {}

bool CheckCodec::checked() const
{
    return m_group ? m_group->isChecked() : m_button->isChecked();
}

void CheckCodec::setChecked(bool on)
{
    if (m_group)
        m_group->setChecked(on);
    else
        m_button->setChecked(on);
}

void CheckCodec::show(const FieldBytes& field)
{
    // With on = 1 and off = 0, a stored 2 shows checked, but unchecked under onlyOn.
    setChecked(m_values.onlyOn ? field.value() == m_values.on : field.value() != m_values.off);
}

void CheckCodec::store(FieldBytes& field)
{
    field.setValue(checked() ? m_values.on : m_values.off);
}
