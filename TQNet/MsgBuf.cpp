/*
 * Keeps the extension and body of one message in the inline array up to 102400 bytes, and in a
 * heap block of up to 2097152 above that. A set m_heap makes Data() use the block, so freeing it
 * also switches back to the inline array.
 */
#include "MsgBuf.h"

#include "TQNetLog.h"

#include <cstdlib>
#include <cstring>
#include <new>

MsgBuf::~MsgBuf()
{
    FreeHeap();
}

MsgBuf::MsgBuf(const MsgBuf& other)
{
    *this = other;
}

MsgBuf& MsgBuf::operator=(const MsgBuf& other)
{
    if (this == &other)
        return *this;
    m_head = other.m_head;
    FreeHeap();
    // Only the bytes the header declares are copied; the clamps below keep a header that claims
    // more than its area holds from reading past it.
    uint32_t len = other.m_head.ExtLen() + other.m_head.MsgSize;
    if (other.m_heap) {
        m_heap = static_cast<uint8_t*>(malloc(other.m_heapLen));
        if (!m_heap) {
            // Out of memory: keep the header but no body rather than overrun.
            m_head.MsgSize = 0;
            return *this;
        }
        m_heapLen = other.m_heapLen;
        if (len > m_heapLen)
            len = m_heapLen;
        memcpy(m_heap, other.m_heap, len);
    } else {
        if (len > kInlineSize)
            len = kInlineSize;
        memcpy(m_inline, other.m_inline, len);
    }
    return *this;
}

bool MsgBuf::InitForMoreData(uint32_t len)
{
    if (len <= kInlineSize)
        return true;
    if (len > kMaxSize) {
        TQNET_TRACE(NetErr, "message of %u bytes is over the limit\n", unsigned(len));
        return false;
    }
    TQNET_TRACE(MsgStatus, "message of %u bytes takes a heap buffer\n", unsigned(len));
    FreeHeap();
    m_heap = static_cast<uint8_t*>(calloc(len, 1));
    if (!m_heap)
        return false;
    m_heapLen = len;
    return true;
}

void MsgBuf::Clear()
{
    m_head = MsgHeadWrap();
    FreeHeap();
}

void MsgBuf::FreeHeap()
{
    free(m_heap);
    m_heap = nullptr;
    m_heapLen = 0;
}
