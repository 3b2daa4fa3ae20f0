// Snapshots of what a stream play instance shows: the picture shown now,
// written to a file or handed over as PNG bytes; and, while a capture
// callback is set, each decoded picture as a PNG in place of the views.
//
// A snapshot is taken of a playing instance's decoded picture only, never of
// the black one a stream shows before its first: the part is told of each
// picture decoded and of each new stream. Any thread. The callback is
// guarded by a mutex of its own, taken with none of the instance's held and
// released before the callback runs.
#pragma once

#include "PictureStore.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CStreamSnapshots {
public:
    // Out of memory for a copy counts one more shortage in shortages.
    CStreamSnapshots(CPictureStore& pictures, std::atomic<int64_t>& shortages)
        : m_pictures(pictures), m_shortages(shortages)
    {
    }
    CStreamSnapshots(const CStreamSnapshots&) = delete;
    CStreamSnapshots& operator=(const CStreamSnapshots&) = delete;

    // The API's value that comes with the callback means nothing to a
    // stream instance: it is not kept.
    void SetCallback(TQPlayCapturePictureCallback callback, void* user);
    // A picture of the stream was decoded (its frame's time is time): from
    // now on snapshots may be taken. True when a capture callback is set: it
    // was handed the picture as a PNG, and the views are not given it.
    bool Decoded(const __TQ_DEC_FRAME_S__& pic, uint64_t time);
    // A new stream: no picture of it decoded yet.
    void Restart() { m_bDecoded = false; }

    // The shown picture as a PNG file at path; 0, or -1 when nothing is to
    // be taken or the file could not be written.
    int Save(const char* path, bool playing);
    // The shown picture's PNG bytes to callback, with value and user.
    int SaveToBuffer(TQPlayCaptureBufCallback callback, void* user, int value, bool playing);

private:
    bool CopyShown(bool playing, std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic);

    CPictureStore& m_pictures;
    std::atomic<int64_t>& m_shortages;
    std::atomic<bool> m_bDecoded{false};

    tq_mutex m_mutex;
    TQPlayCapturePictureCallback m_callback = nullptr;
    void* m_user = nullptr;
};
