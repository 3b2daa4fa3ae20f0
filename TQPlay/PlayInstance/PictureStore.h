// The decoded pictures of a stream play instance. A queued picture is a
// record from the store's pool that either holds the decoder's own picture
// (the hold right behind the record, nothing copied) or carries a copy of
// its planes. One of them is the picture shown now: the views are given it
// again on a redraw, and snapshots copy it.
#pragma once

#include "BufferMng.h"
#include "Decoder/BaseDecoder.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CPictureStore {
public:
    using Picture = CBuffer<__TQ_PICTURE_S__>;

    CPictureStore() = default;
    ~CPictureStore();
    CPictureStore(const CPictureStore&) = delete;
    CPictureStore& operator=(const CPictureStore&) = delete;

    // A picture to queue: the decoder's own where the decoder can hold it,
    // else a copy of its planes. Null when memory runs out.
    Picture* Make(const __TQ_FRAME_S__& head, const __TQ_DEC_FRAME_S__& pic, CBaseDecoder* decoder);
    // Back to the pool, letting go of the decoder's picture it may hold.
    void Free(Picture*& picture);

    // The shown picture becomes picture (null: none), and the one before
    // goes back to the pool.
    void ReplaceShown(Picture* picture);
    bool HasShown() const { return m_bHasShown.load(); }
    // Calls show(picture, hold) with the shown picture under the store's
    // lock; hold is null for a copied picture. False, without a call, when
    // none is shown.
    template <class Show>
    bool WithShown(Show&& show)
    {
        tq_lock_guard<tq_mutex> lock(m_shownMutex);
        if (!m_pShown)
            return false;
        show(*m_pShown->data(), HoldOf(m_pShown));
        return true;
    }

    enum class Copy { Made, NothingShown, OutOfMemory };
    // The shown picture with its planes copied into store.
    Copy CopyShown(std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic);

    int64_t PoolBytes() const { return m_pool.heldBytes(); }

private:
    static CHeldPictureRef* HoldOf(Picture* picture);

    CBufferMng<__TQ_PICTURE_S__> m_pool;
    mutable tq_mutex m_shownMutex;
    Picture* m_pShown = nullptr;
    std::atomic<bool> m_bHasShown{false};
};
