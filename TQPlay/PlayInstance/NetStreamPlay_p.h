// Internal to CNetStreamPlay: the layout of a queued picture, shared by the
// decoding that makes it and the render that shows it.
#pragma once

#include "BufferMng.h"
#include "Decoder/HeldPicture.h"
#include "TQPlay.h"

#include <cstddef>
#include <new>

namespace tqplay::netstream {

// A queued picture whose planes stay in the decoder's buffer carries the hold
// on them right behind its record.
constexpr size_t kHeldRecord = sizeof(__TQ_PICTURE_S__) + sizeof(CHeldPictureRef);
static_assert(sizeof(__TQ_PICTURE_S__) % alignof(CHeldPictureRef) == 0, "the hold follows the record aligned");

inline bool isHeld(CBuffer<__TQ_PICTURE_S__>* p)
{
    return p->data()->pic.y != p->bytes() + sizeof(__TQ_PICTURE_S__);
}

inline CHeldPictureRef* holdOf(CBuffer<__TQ_PICTURE_S__>* p)
{
    return std::launder(reinterpret_cast<CHeldPictureRef*>(p->bytes() + sizeof(__TQ_PICTURE_S__)));
}

} // namespace tqplay::netstream
