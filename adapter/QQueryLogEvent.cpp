/*
 * Copies a log part into an event; length 0 keeps the user but leaves data() null.
 */
#include "QQueryLogEvent.h"

QQueryLogEvent::QQueryLogEvent(int type, const char* data, uint32_t length, void* user)
    : QEvent(QEvent::Type(type))
{
    if (!data || length > MaxLength)
        return;
    m_user = user;
    if (length > 0)
        m_data = QByteArray(data, qsizetype(length));
}
