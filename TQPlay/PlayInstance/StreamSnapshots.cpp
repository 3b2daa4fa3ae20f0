/*
 * Turns pictures into PNG output along two paths. Decoded encodes on its caller's thread while a
 * callback is set; Save and SaveToBuffer go through CopyShown first, so that encoding works on a
 * local copy.
 */
#include "StreamSnapshots.h"

#include "Video/PictureSaver.h"

void CStreamSnapshots::SetCallback(TQPlayCapturePictureCallback callback, void* user)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_callback = callback;
    m_user = user;
}

bool CStreamSnapshots::Decoded(const __TQ_DEC_FRAME_S__& pic, uint64_t time)
{
    m_bDecoded = true;
    TQPlayCapturePictureCallback callback;
    void* user;
    {
        // Both are read under one lock, so a concurrent SetCallback cannot pair an old callback
        // with a new user. One just replaced may still run once.
        tq_lock_guard<tq_mutex> lock(m_mutex);
        callback = m_callback;
        user = m_user;
    }
    if (!callback)
        return false;
    std::vector<unsigned char> png;
    if (tqplay::SaveImageWithoutLockBuf(&pic, png))
        callback(png.data(), int(png.size()), time, user);
    // True even when the encoding failed and the callback was not called: the picture is still
    // withheld from the views.
    return true;
}

bool CStreamSnapshots::CopyShown(bool playing, std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic)
{
    if (!playing || !m_bDecoded.load())
        return false;
    switch (m_pictures.CopyShown(store, pic)) {
    case CPictureStore::Copy::Made:
        return true;
    case CPictureStore::Copy::OutOfMemory:
        // Only a failed allocation counts as a shortage; having nothing shown fails without
        // counting.
        m_shortages.fetch_add(1);
        return false;
    case CPictureStore::Copy::NothingShown:
        break;
    }
    return false;
}

int CStreamSnapshots::Save(const char* path, bool playing)
{
    if (!path)
        return -1;
    std::vector<unsigned char> store;
    __TQ_DEC_FRAME_S__ pic{};
    if (!CopyShown(playing, store, pic))
        return -1;
    return tqplay::SaveImageWithoutLock(&pic, path) ? 0 : -1;
}

int CStreamSnapshots::SaveToBuffer(TQPlayCaptureBufCallback callback, void* user, int value, bool playing)
{
    if (!callback)
        return -1;
    std::vector<unsigned char> store;
    __TQ_DEC_FRAME_S__ pic{};
    if (!CopyShown(playing, store, pic))
        return -1;
    std::vector<unsigned char> png;
    if (!tqplay::SaveImageWithoutLockBuf(&pic, png))
        return -1;
    callback(png.data(), unsigned(png.size()), value, user);
    return 0;
}
