// The receive buffer of one message: header, then extension and body in an
// inline area, or in a heap area when they do not fit.
#pragma once

#include "MsgHeadWrap.h"

#include <cstdint>

class MsgBuf {
public:
    static constexpr uint32_t kInlineSize = 102400;
    static constexpr uint32_t kMaxSize = 2097152;

    MsgBuf() = default;
    ~MsgBuf();
    MsgBuf(const MsgBuf& other);
    MsgBuf& operator=(const MsgBuf& other);

    MsgHeadWrap& Head() { return m_head; }
    const MsgHeadWrap& Head() const { return m_head; }

    // Extension followed by the body.
    uint8_t* Data() { return m_heap ? m_heap : m_inline; }
    const uint8_t* Data() const { return m_heap ? m_heap : m_inline; }
    uint8_t* Body() { return Data() + m_head.ExtLen(); }
    const uint8_t* Body() const { return Data() + m_head.ExtLen(); }
    uint32_t BodySize() const { return m_head.MsgSize; }
    bool OnHeap() const { return m_heap != nullptr; }

    // Makes room for len bytes of extension and body: false above 2 MiB.
    bool InitForMoreData(uint32_t len);
    // Forgets the message (header zeroed, heap area freed).
    void Clear();

private:
    void FreeHeap();

    MsgHeadWrap m_head;
    uint8_t m_inline[kInlineSize];
    uint8_t* m_heap = nullptr;
    uint32_t m_heapLen = 0;
};
