#include "QFileEvent.h"

#include <cstring>

QFileEvent::QFileEvent(int type, uint32_t status, void* data, void* user, uint32_t extra)
    : QEvent(QEvent::Type(type)), m_status(int(status)), m_user(user), m_extra(extra)
{
    if (status != ChannelUpgradeReport) {
        m_value = int(reinterpret_cast<intptr_t>(data));
        return;
    }
    // The report record: u32 channel word at 4, then the channel's status and
    // progress as signed bytes at 8 and 9. A missing record keeps status 402.
    if (!data)
        return;
    const auto* report = static_cast<const unsigned char*>(data);
    uint32_t word = 0;
    std::memcpy(&word, report + 4, sizeof word);
    m_status = int(int8_t(report[8]));
    m_value = int(int8_t(report[9]));
    m_second = int(word);
}
