/*
 * Checks the report before taking anything from it, so a refused one keeps the members' default
 * values.
 */
#include "QAlaramEvent.h"

QAlaramEvent::QAlaramEvent(int type, uint16_t code, const char* data, uint32_t length, void* user)
    : QEvent(QEvent::Type(type))
{
    if (!data || length > MaxLength)
        return;
    m_code = code;
    m_user = user;
    if (length > 0)
        m_data = QByteArray(data, qsizetype(length));
}
