/*
 * Stores a box's tick in its field as 1 or 0.
 */
#include "SentCheckCodec.h"

#include <QAbstractButton>

void SentCheckCodec::store(FieldBytes& field)
{
    field.setValue(m_box->isChecked() ? 1u : 0u);
}
