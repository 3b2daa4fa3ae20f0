/*
 * Keeps the object type and stores check states without passing them on.
 */
#include "TQModel_Base.h"

TQModel_Base::TQModel_Base(int type, QObject* parent)
    : QObject(parent)
    , m_type(type)
{
}

bool TQModel_Base::setCheckState(uchar state)
{
    m_checkState = state;
    return true;
}
