// Snapshots of decoded pictures as PNG (BT.601 video range to 8-bit RGB),
// whatever the file name's suffix.
#pragma once

#include "TQPlay.h"

#include <vector>

namespace tqplay {

// False when the picture is empty or the file could not be written.
bool SaveImageWithoutLock(const __TQ_DEC_FRAME_S__* picture, const char* path);

// The PNG bytes of the picture in out (its capacity is reused); false on failure.
bool SaveImageWithoutLockBuf(const __TQ_DEC_FRAME_S__* picture, std::vector<unsigned char>& out);

} // namespace tqplay
