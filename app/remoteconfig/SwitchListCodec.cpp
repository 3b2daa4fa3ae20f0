/*
 * Maps a switch value to one of two list entries and stores the picked position.
 */
#include "SwitchListCodec.h"

#include "FunctionCodec.h"

#include <QComboBox>

SwitchListCodec::SwitchListCodec(QComboBox* control) : m_combo(control) {}

QWidget* SwitchListCodec::control() const
{
    return m_combo;
}

void SwitchListCodec::show(const FieldBytes& field)
{
    m_combo->setCurrentIndex(field.value() != 0 ? 1 : 0);
}

QVariant SwitchListCodec::value() const
{
    return FunctionCodec::plainValue(m_combo);
}

void SwitchListCodec::store(FieldBytes& field)
{
    // With nothing selected the index is -1, which would wrap to a huge unsigned value.
    if (m_combo->currentIndex() >= 0)
        field.setValue(quint32(m_combo->currentIndex()));
}
