/*
 * Copies one device item into an event; length 0 with data gives an empty, non-null copy.
 */
#include "QDevDataEvent.h"

QDevDataEvent::QDevDataEvent(int type, const void* data, uint32_t length, void* user)
    : QEvent(QEvent::Type(type))
{
    if (data && length <= MaxLength) {
        m_data = QByteArray(static_cast<const char*>(data), qsizetype(length));
        m_user = user;
    }
}
