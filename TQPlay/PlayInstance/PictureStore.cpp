/*
 * Builds picture records, gives them back to the pool and keeps the one being shown. Make either
 * moves the decoder's hold in behind the record or copies the planes there. No flag records which:
 * HoldOf tells by whether the luma pointer leads right behind the record, and Free relies on that
 * to end a hold. Replacing and copying the shown picture take the same mutex, so it can't be freed
 * during a copy.
 */
#include "PictureStore.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// A held picture's record is followed by its hold.
constexpr size_t kHeldRecord = sizeof(__TQ_PICTURE_S__) + sizeof(CHeldPictureRef);
static_assert(sizeof(__TQ_PICTURE_S__) % alignof(CHeldPictureRef) == 0, "the hold follows the record aligned");

size_t chromaRows(uint64_t height)
{
    // Rounded up for odd heights: 1079 gives 540.
    return size_t((height + 1) / 2);
}

} // namespace

CPictureStore::~CPictureStore()
{
    // Runs while m_pool still exists, as members are destroyed after this body.
    ReplaceShown(nullptr);
}

CHeldPictureRef* CPictureStore::HoldOf(Picture* picture)
{
    // A copied picture's planes begin right behind its record.
    if (picture->data()->pic.y == picture->bytes() + sizeof(__TQ_PICTURE_S__))
        return nullptr;
    return std::launder(reinterpret_cast<CHeldPictureRef*>(picture->bytes() + sizeof(__TQ_PICTURE_S__)));
}

CPictureStore::Picture* CPictureStore::Make(const __TQ_FRAME_S__& head, const __TQ_DEC_FRAME_S__& pic,
                                            CBaseDecoder* decoder)
{
    // No decoder, or one that returns an empty hold, leads to the copy below.
    if (CHeldPictureRef held = decoder ? decoder->HoldPicture() : nullptr) {
        Picture* buf = m_pool.alloc(int(kHeldRecord));
        if (!buf)
            return nullptr;
        __TQ_PICTURE_S__* p = buf->data();
        p->head = head;
        p->valid = 1;
        p->pic = pic;
        // The pool's bytes hold no object yet, so the hold is constructed in place; Free must call
        // its destructor by hand.
        new (buf->bytes() + sizeof(__TQ_PICTURE_S__)) CHeldPictureRef(std::move(held));
        return buf;
    }
    const size_t ySize = size_t(pic.height) * size_t(pic.yPitch);
    const size_t cSize = chromaRows(pic.height) * size_t(pic.uvPitch);
    const size_t total = sizeof(__TQ_PICTURE_S__) + ySize + 2 * cSize;
    // The pool takes its size as an int, so a larger total must not reach the cast.
    if (total > size_t(INT32_MAX))
        return nullptr;
    Picture* buf = m_pool.alloc(int(total));
    if (!buf)
        return nullptr;
    __TQ_PICTURE_S__* p = buf->data();
    unsigned char* planes = buf->bytes() + sizeof(__TQ_PICTURE_S__);
    p->head = head;
    p->valid = 1;
    p->pic = pic;
    p->pic.y = planes;
    p->pic.u = planes + ySize;
    p->pic.v = planes + ySize + cSize;
    std::memcpy(p->pic.y, pic.y, ySize);
    std::memcpy(p->pic.u, pic.u, cSize);
    std::memcpy(p->pic.v, pic.v, cSize);
    return buf;
}

void CPictureStore::Free(Picture*& picture)
{
    if (picture)
        if (CHeldPictureRef* hold = HoldOf(picture))
            hold->~CHeldPictureRef();
    // Comes last, because the hold lives inside the record's memory.
    m_pool.free(picture);
}

void CPictureStore::ReplaceShown(Picture* picture)
{
    tq_lock_guard<tq_mutex> lock(m_shownMutex);
    Free(m_pShown);
    m_pShown = picture;
    m_bHasShown = picture != nullptr;
}

CPictureStore::Copy CPictureStore::CopyShown(std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic)
{
    tq_lock_guard<tq_mutex> lock(m_shownMutex);
    if (!m_pShown)
        return Copy::NothingShown;
    const __TQ_DEC_FRAME_S__& cur = m_pShown->data()->pic;
    const size_t ySize = size_t(cur.height) * size_t(cur.yPitch);
    const size_t cSize = chromaRows(cur.height) * size_t(cur.uvPitch);
    try {
        store.resize(ySize + 2 * cSize);
    } catch (const std::bad_alloc&) {
        return Copy::OutOfMemory;
    }
    pic = cur;
    pic.y = store.data();
    pic.u = store.data() + ySize;
    pic.v = store.data() + ySize + cSize;
    std::memcpy(pic.y, cur.y, ySize);
    std::memcpy(pic.u, cur.u, cSize);
    std::memcpy(pic.v, cur.v, cSize);
    return Copy::Made;
}
