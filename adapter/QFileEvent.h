// Firmware-upgrade (event 1007) and record-download (1008) status. For the
// per-channel upgrade report (status 402) the fields come from the network
// SDK's report record; for every other status, value is the progress or
// position that the SDK passes in place of a pointer, and second is -1.
#pragma once

#include <QEvent>

#include <cstdint>

class QFileEvent : public QEvent {
public:
    static constexpr uint32_t ChannelUpgradeReport = 402;

    QFileEvent(int type, uint32_t status, void* data, void* user, uint32_t extra);

    int status() const { return m_status; }
    int value() const { return m_value; }
    int second() const { return m_second; }
    void* user() const { return m_user; }
    uint32_t extra() const { return m_extra; }

private:
    int m_status;
    int m_value = 0;
    int m_second = -1;
    void* m_user;
    uint32_t m_extra;
};
