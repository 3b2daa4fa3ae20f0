/*
 * Keeps a lookup's answer; the zeroed buffer terminates a cut address and makes a null one empty.
 */
#include "QIDLoginEvent.h"

#include <cstring>

QIDLoginEvent::QIDLoginEvent(int type, const char* ip, uint16_t mediaPort, uint16_t httpPort)
    : QEvent(QEvent::Type(type)), m_mediaPort(mediaPort), m_httpPort(httpPort)
{
    std::memset(m_ip, 0, sizeof m_ip);
    if (ip)
        std::strncpy(m_ip, ip, sizeof m_ip - 1);
}
