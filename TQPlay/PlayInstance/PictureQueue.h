// The decoded pictures of a stream play instance that wait for their time,
// oldest first, and how many may wait. A live picture is due within a frame
// of being decoded, and the cushion waits as frames, which are a hundredth of
// the size: one picture waiting beside the one shown keeps the pace.
// Playback looks further ahead for its fast modes, and a render wakes its
// decoder only once three pictures have room, which it then decodes one
// after another: one wake-up for three pictures instead of one each, and a
// stream's frames decoded while its pictures are still in the cache. The
// picture that still waits leaves the decoder two frame times for the first
// of them.
//
// Guarded by the instance's queue mutex; the pictures belong to its picture
// store.
#pragma once

#include "PictureStore.h"

#include <cstddef>
#include <deque>

class CPictureQueue {
public:
    using Picture = CPictureStore::Picture;

    // A new stream's bounds, by whether it is live; every picture waiting
    // goes back to store.
    void Clear(bool live, CPictureStore& store)
    {
        for (Picture*& p : m_pictures)
            store.Free(p);
        m_pictures.clear();
        m_nLimit = live ? 1 : 4;
        m_nDecodeRoom = live ? 1 : 3;
    }

    void Push(Picture* picture) { m_pictures.push_back(picture); }
    bool Empty() const { return m_pictures.empty(); }
    size_t Size() const { return m_pictures.size(); }
    // The frame of the oldest picture; the queue must not be empty.
    const __TQ_FRAME_S__& FrontHead() const { return m_pictures.front()->data()->head; }
    // The oldest picture, which waits no more; null when none waits.
    Picture* Take()
    {
        if (m_pictures.empty())
            return nullptr;
        Picture* p = m_pictures.front();
        m_pictures.pop_front();
        return p;
    }

    // Another picture may be decoded.
    bool HasRoom() const { return m_pictures.size() < m_nLimit; }
    // After a picture was taken: enough room to wake the decoder for.
    bool WakesDecoder() const { return m_pictures.size() + m_nDecodeRoom <= m_nLimit; }

private:
    std::deque<Picture*> m_pictures;
    size_t m_nLimit = 4;
    size_t m_nDecodeRoom = 1;
};
