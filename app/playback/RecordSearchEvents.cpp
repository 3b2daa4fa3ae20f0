/*
 * Sorts the answers of a running search into ruler rows and marked days. Only events between begin
 * and end are used, but a dropped answer still counts as handled, so the caller gets false just
 * for other event types.
 */
#include "RecordSearchEvents.h"

#include "Widget_Playback_TimeCtrl.h"

#include <QDevDataEvent.h>

#include <cstring>

namespace
{
constexpr int kRecordDetail = 1003;
constexpr int kDayOutline = 1004;
constexpr uint32_t kOutlineDateEnd = 8; // u16 year at 4, month at 6, day at 7
} // namespace

RecordSearchEvents::RecordSearchEvents(Widget_Playback_TimeCtrl* ruler, std::function<void(const QDate&)> markDay)
    : m_ruler(ruler), m_markDay(std::move(markDay))
{
}

void RecordSearchEvents::begin(int target)
{
    m_running = true;
    m_target = target;
}

void RecordSearchEvents::end() { m_running = false; }

bool RecordSearchEvents::handle(QEvent* event)
{
    const int type = event->type();
    if (type != kRecordDetail && type != kDayOutline)
        return false;
    // The cast itself checks nothing; it relies on the type test above.
    const auto* e = static_cast<QDevDataEvent*>(event);
    if (!m_running || !e->data())
        return true;
    if (type == kRecordDetail) {
        if (e->length() < sizeof(RecordDetailRsp) || !m_ruler || m_target < 0 || m_target >= m_ruler->windowCount())
            return true;
        RecordDetailRsp item;
        // Copied out, so the event's bytes need no particular alignment.
        std::memcpy(&item, e->data(), sizeof item);
        m_ruler->AddWndRecTime(m_target, PlaybackRecord::fromSearchItem(item));
        return true;
    }
    if (e->length() < kOutlineDateEnd)
        return true;
    const auto* b = reinterpret_cast<const uint8_t*>(e->data());
    // Low byte first: E8 07 at 4 and 5 gives 2024.
    const QDate day(b[4] | b[5] << 8, b[6], b[7]);
    if (day.isValid() && m_markDay)
        m_markDay(day);
    return true;
}
