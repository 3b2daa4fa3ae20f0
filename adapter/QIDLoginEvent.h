// The answer of a device-ID lookup (event 1013): the address text (at most
// 31 characters) and the device's media and HTTP ports.
#pragma once

#include <QEvent>

#include <cstdint>

class QIDLoginEvent : public QEvent {
public:
    QIDLoginEvent(int type, const char* ip, uint16_t mediaPort, uint16_t httpPort);

    const char* ip() const { return m_ip; }
    uint16_t mediaPort() const { return m_mediaPort; }
    uint16_t httpPort() const { return m_httpPort; }

private:
    char m_ip[32];
    uint16_t m_mediaPort;
    uint16_t m_httpPort;
};
