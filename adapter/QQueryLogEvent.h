// A part of a device's log (event 1017), copied; data missing or longer than
// MaxLength gives an event without data or user.
#pragma once

#include <QByteArray>
#include <QEvent>

#include <cstdint>

class QQueryLogEvent : public QEvent {
public:
    static constexpr uint32_t MaxLength = 0xFFFFF;

    QQueryLogEvent(int type, const char* data, uint32_t length, void* user);

    void* user() const { return m_user; }
    const char* data() const { return m_data.isNull() ? nullptr : m_data.constData(); }
    uint32_t length() const { return uint32_t(m_data.size()); }

private:
    void* m_user = nullptr;
    QByteArray m_data;
};
