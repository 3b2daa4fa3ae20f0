/*
 * Compares by the control's value, not the flag's, so that an edit of the control decides whether
 * the flag is stored.
 */
#include "ChangeFlagCodec.h"

#include "FunctionCodec.h"

QVariant ChangeFlagCodec::value() const
{
    return FunctionCodec::plainValue(m_control);
}
