// One fixed-size item from the device: a LAN search answer (event 1001) or a
// record-search item (1003, 1004). The item is copied; an item that is
// missing or longer than MaxLength gives an event without data or user (the
// form of the end-of-search event).
#pragma once

#include <QByteArray>
#include <QEvent>

#include <cstdint>

class QDevDataEvent : public QEvent {
public:
    static constexpr uint32_t MaxLength = 1023;

    QDevDataEvent(int type, const void* data, uint32_t length, void* user);

    const char* data() const { return m_data.isNull() ? nullptr : m_data.constData(); }
    uint32_t length() const { return uint32_t(m_data.size()); }
    void* user() const { return m_user; }

private:
    QByteArray m_data;
    void* m_user = nullptr;
};
