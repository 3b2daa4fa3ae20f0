// The received frames a stream play instance keeps until they are decoded:
// copies from the store's pool, each followed by zeros, since the decoders
// read a little past the end of their input.
#pragma once

#include "BufferMng.h"
#include "TQPlay.h"

#include <cstdint>

class CFrameStore {
public:
    using Frame = CBuffer<__TQ_FRAME_S__>;

    // What length bytes handed in at frame hold: a whole frame, whose
    // header's payload length (the device's word) fits them; a chain of
    // packs to join; or nothing to take.
    enum class Form { Whole, Chain, Unusable };
    static Form FormOf(const __TQ_FRAME_S__* frame, int length);

    // A copy of length bytes of frame; null when memory runs out.
    Frame* Copy(const __TQ_FRAME_S__* frame, int length);
    // One frame joined from a chain of packs, each a 12-byte head whose
    // bytes 10 and 11 give the size of the part that follows. Null when
    // memory runs out, or with malformed set when the joined bytes are no
    // whole frame.
    Frame* Join(const unsigned char* chain, int length, bool& malformed);
    void Free(Frame*& frame) { m_pool.free(frame); }

    int64_t PoolBytes() const { return m_pool.heldBytes(); }

private:
    CBufferMng<__TQ_FRAME_S__> m_pool;
};
