// A report from the device with its type: an alarm or state report (event
// 1006) or a device-side test's answer (1010). The bytes are copied, so the
// network SDK may reuse its buffer at once. A report without data or longer
// than MaxLength gives an event with code 0 and neither data nor user.
#pragma once

#include <QByteArray>
#include <QEvent>

#include <cstdint>

class QAlaramEvent : public QEvent {
public:
    static constexpr uint32_t MaxLength = 0xFFFFF;

    QAlaramEvent(int type, uint16_t code, const char* data, uint32_t length, void* user);

    uint16_t code() const { return m_code; }
    void* user() const { return m_user; }
    // Null when nothing was copied (also for an accepted report of length 0).
    const char* data() const { return m_data.isNull() ? nullptr : m_data.constData(); }
    uint32_t length() const { return uint32_t(m_data.size()); }

protected:
    QByteArray m_data;

private:
    uint16_t m_code = 0;
    void* m_user = nullptr;
};
