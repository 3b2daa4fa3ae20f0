#include "ResumeFilter.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t TimeOf(const uint8_t* h)
{
    uint64_t t;
    memcpy(&t, h + 16, sizeof t);
    return t;
}

std::pair<uint8_t, uint32_t> IdOf(const uint8_t* h)
{
    uint32_t seq;
    memcpy(&seq, h + 8, sizeof seq);
    return {h[4], seq};
}

} // namespace

void ResumeFilter::Delivered(const uint8_t* h)
{
    const uint64_t t = TimeOf(h);
    if (!m_have || t > m_last) {
        m_have = true;
        m_last = t;
        m_atLast.clear();
    }
    // A device stamping every frame alike must not grow this without end;
    // past the bound a repeat may get through, nothing is lost.
    if (t == m_last && m_atLast.size() < kMaxAtLast)
        m_atLast.push_back(IdOf(h));
}

bool ResumeFilter::Skip(const uint8_t* h)
{
    if (!m_armed)
        return false;
    const uint64_t t = TimeOf(h);
    if (t < m_last)
        return true;
    if (t == m_last)
        return std::find(m_atLast.begin(), m_atLast.end(), IdOf(h)) != m_atLast.end();
    m_armed = false;
    return false;
}

void ResumeFilter::Clear()
{
    m_have = false;
    m_armed = false;
    m_last = 0;
    m_atLast.clear();
}
