// CNetStreamPlay: views, on-screen texts, snapshots, sound and the message
// sink.
#include "NetStreamPlay.h"

#include "Audio/BaseAudio.h"
#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"
#include "Video/BaseRender.h"
#include "Video/PictureSaver.h"
#include "Video/RenderFactory.h"

#include <cstring>
#include <new>

int CNetStreamPlay::AddPlayWnd(void* view, int)
{
    if (!view)
        return -1;
    // A view has at most one renderer, so an earlier one goes first; it stays gone if creating the
    // new one fails. DelPlayWnd takes m_renderMutex itself, which is why the lock below comes
    // later.
    DelPlayWnd(view);
    CBaseRender* r = TQCreateRender(view);
    if (!r)
        return -1;
    tq_lock_guard<tq_mutex> lock(m_renderMutex);
    m_renders.push_back(r);
    // Kept equal to the list's size under the mutex, so that RePaint can read it without locking.
    m_nRenders = int(m_renders.size());
    return 0;
}

int CNetStreamPlay::DelPlayWnd(void* view)
{
    CBaseRender* gone = nullptr;
    {
        tq_lock_guard<tq_mutex> lock(m_renderMutex);
        for (auto it = m_renders.begin(); it != m_renders.end(); ++it) {
            if ((*it)->View() == view) {
                // Once out of the list the renderer can't be reached by UpdateRenders, which walks
                // it under the same mutex; only then may it be deleted.
                gone = *it;
                m_renders.erase(it);
                break;
            }
        }
        m_nRenders = int(m_renders.size());
    }
    // Destroyed outside the mutex: a view layer may need its GUI thread for
    // that, and the GUI thread may be waiting for this mutex.
    delete gone;
    return gone ? 0 : -1;
}

// The first renderer's operations; -1 without one.
#define FIRST_RENDER(call)                                                                         \
    do {                                                                                           \
        tq_lock_guard<tq_mutex> lock(m_renderMutex);                                               \
        if (m_renders.empty())                                                                     \
            return -1;                                                                             \
        return m_renders.front()->call;                                                            \
    } while (0)

int CNetStreamPlay::SetOsdString(int index, const __osd_info_t& item)
{
    // The macro returns on both of its paths, so no return follows it. It holds m_renderMutex
    // during the renderer's call, so DelPlayWnd can't destroy the renderer meanwhile. When the
    // first renderer is removed, the next in the list becomes the target.
    FIRST_RENDER(SetOsdString(index, item));
}

int CNetStreamPlay::RemoveOsdstring(int index)
{
    FIRST_RENDER(RemoveOsdstring(index));
}

int CNetStreamPlay::GetAllOsdstring(__osd_info_t* items, bool* used)
{
    FIRST_RENDER(GetAllOsdstring(items, used));
}

int CNetStreamPlay::AdjustViewArea(int left, int right, int top, int bottom)
{
    FIRST_RENDER(AdjustViewArea(left, right, top, bottom));
}

int CNetStreamPlay::SetRenderEffect(int effect)
{
    FIRST_RENDER(SetRenderEffect(effect));
}

int CNetStreamPlay::RenderActualProportion(int mode)
{
    FIRST_RENDER(RenderActualProportion(mode));
}

int CNetStreamPlay::RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view)
{
    tq_lock_guard<tq_mutex> lock(m_renderMutex);
    if (m_renders.empty())
        return -1;
    // Without a view the first renderer takes the callback; with one, only the renderer drawing
    // into that view does, and an unknown view ends in -1.
    if (!view)
        return m_renders.front()->RegisterDrawFun(callback, user, nullptr);
    for (CBaseRender* r : m_renders)
        if (r->View() == view)
            return r->RegisterDrawFun(callback, user, view);
    return -1;
}

int CNetStreamPlay::RegisterDecCallback(TQPlayDecCallback callback, void* user)
{
    tq_lock_guard<tq_mutex> lock(m_renderMutex);
    if (m_renders.empty())
        return -1;
    // Sound and picture decoding report to the same callback. With no renderer the function has
    // already returned -1, leaving the audio's callback as it was.
    m_pAudio->m_pDecCallback = callback;
    m_pAudio->m_pDecUser = user;
    m_renders.front()->RegisterDecCallback(callback, user);
    return 0;
}

int CNetStreamPlay::GetPlayPicSize(int* width, int* height)
{
    // Read into locals under the mutex, so the caller may pass null for a size it doesn't want,
    // and neither output is touched on -1.
    int w = 0;
    int h = 0;
    {
        tq_lock_guard<tq_mutex> lock(m_renderMutex);
        if (m_renders.empty())
            return -1;
        m_renders.front()->GetPicSize(w, h);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}

bool CNetStreamPlay::RePaint()
{
    // Draws nothing: it tells whether there is both a view and a picture to show.
    return m_nRenders.load() > 0 && m_bHasCurPicture.load();
}

bool CNetStreamPlay::NSynchroRePaint()
{
    // A shortcut without the mutex: a paused instance redraws itself from the timer, and a
    // scheduled render will show the picture anyway. The flag is tested again under the mutex,
    // because another thread may schedule a render in between.
    if (m_nPlayMode.load() == TQ_MODE_PAUSE || m_bRenderScheduled.load())
        return true;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    // A member of a synchronised playback is redrawn by its owner alone.
    if (!m_pSyncOwner && m_bPlaying.load() && m_bHasCurPicture.load() &&
        !m_bRenderScheduled.load()) {
        CSysMMTimerMngr* timer = Singleton<CSysMMTimerMngr>::instance();
        if (!timer->failed()) {
            // Set together with adding the timer entry, so TriggerRenderWithoutLock adds no second
            // render; RenderOne clears it when the render is done.
            m_bRenderScheduled = true;
            timer->AddTimer(tq::monotonic_ms() + TQ_HOLD_REDRAW_MS,
                            &CNetStreamPlay::TimeLineRenderWorkItem, this);
        }
    }
    // True even when nothing was scheduled, as for a synchronised member or a failed timer.
    return true;
}

void CNetStreamPlay::RenderWithBlack()
{
    // A scheduled render would soon draw over the black. The current picture is left in place, so
    // a later render can show it again.
    if (!m_bRenderScheduled.load())
        UpdateRenders(&m_blackPicture);
}

// ---- Snapshots ---------------------------------------------------------------

bool CNetStreamPlay::CopyCurrentPicture(std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic)
{
    // Held until the planes are copied, since ReplaceCurrentPicture frees the picture under this
    // mutex.
    tq_lock_guard<tq_mutex> lock(m_curPicMutex);
    if (!m_pCurPicture)
        return false;
    const __TQ_DEC_FRAME_S__& cur = m_pCurPicture->data()->pic;
    const size_t ySize = size_t(cur.height) * size_t(cur.yPitch);
    // Chroma has half the rows, rounded up so that an odd height keeps its last row: 1079 rows
    // give 540. With height 1080 and pitches 1920 and 960, ySize is 2073600, cSize 518400 and the
    // store 3110400 bytes.
    const size_t cSize = size_t((cur.height + 1) / 2) * size_t(cur.uvPitch);
    try {
        store.resize(ySize + 2 * cSize);
    } catch (const std::bad_alloc&) {
        // Running out of memory is counted and costs only this snapshot.
        s_lack_resource.fetch_add(1);
        return false;
    }
    // Takes over sizes and pitches, and the plane pointers too, which must then be turned to the
    // store. From there pic is valid only as long as store lives and isn't resized.
    pic = cur;
    pic.y = store.data();
    pic.u = store.data() + ySize;
    pic.v = store.data() + ySize + cSize;
    std::memcpy(pic.y, cur.y, ySize);
    std::memcpy(pic.u, cur.u, cSize);
    std::memcpy(pic.v, cur.v, cSize);
    return true;
}

int CNetStreamPlay::CapturePicture(const char* path)
{
    // Cheap early refusals read without a lock; CopyCurrentPicture still checks under its mutex
    // that there is a picture.
    if (!path || !m_bPlaying.load() || !m_bFirstPicDecoded.load())
        return -1;
    std::vector<unsigned char> store;
    __TQ_DEC_FRAME_S__ pic{};
    if (!CopyCurrentPicture(store, pic))
        return -1;
    // Works on the private copy with m_curPicMutex released, so a slow disk doesn't hold up the
    // render.
    return tqplay::SaveImageWithoutLock(&pic, path) ? 0 : -1;
}

int CNetStreamPlay::CapturePictureBuf(TQPlayCaptureBufCallback callback, void* user, int value)
{
    if (!callback || !m_bPlaying.load() || !m_bFirstPicDecoded.load())
        return -1;
    std::vector<unsigned char> store;
    __TQ_DEC_FRAME_S__ pic{};
    if (!CopyCurrentPicture(store, pic))
        return -1;
    std::vector<unsigned char> png;
    if (!tqplay::SaveImageWithoutLockBuf(&pic, png))
        return -1;
    // Runs on the caller's thread before this function returns. The buffer is a local, so the
    // callback must copy what it wants to keep.
    callback(png.data(), unsigned(png.size()), value, user);
    return 0;
}

int CNetStreamPlay::SetCapturePictureCallback(TQPlayCapturePictureCallback callback, void* user,
                                              int value)
{
    // The callback and its two arguments change together under the mutex, so a reader holding it
    // never sees a mix of old and new.
    tq_lock_guard<tq_mutex> lock(m_sinkMutex);
    m_pCaptureCallback = callback;
    m_pCaptureUser = user;
    m_nCaptureValue = value;
    return 0;
}

// ---- Sound -----------------------------------------------------------------

int CNetStreamPlay::OpenSound()
{
    // Under the queue mutex: the decode work item feeds the output under it,
    // so a start or stop never runs beside an Update.
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    // A repeated call succeeds without starting the output twice.
    if (m_bSoundOn.load())
        return 0;
    // On failure the flag stays off, so a later call tries again.
    if (m_pAudio->Start() != 0)
        return -1;
    m_bSoundOn = true;
    return 0;
}

int CNetStreamPlay::CloseSound()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_bSoundOn.load()) {
        m_bSoundOn = false;
        m_pAudio->Stop();
    }
    return 0;
}

int CNetStreamPlay::SetVolume_s(int volume)
{
    // Goes straight to the output, whether or not sound is on, and without the queue mutex.
    return m_pAudio->SetVolume_s(volume);
}

int CNetStreamPlay::GetVolume_s()
{
    return m_pAudio->GetVolume_s();
}

int CNetStreamPlay::SetMute_s(bool mute)
{
    return m_pAudio->SetMute_s(mute);
}

int CNetStreamPlay::GetMute_s()
{
    return m_pAudio->GetMute_s();
}

// ---- Played time, statistics, message sink ---------------------------------

uint64_t CNetStreamPlay::GetCurPlayedTime()
{
    // The mutex UpdateStatistics writes under, so the time is never read half updated.
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nCurPlayedTime;
}

int CNetStreamPlay::GetFrameRate(signed char on)
{
    if (!on)
        return 0;
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nFrameRate;
}

int CNetStreamPlay::GetBitRate(signed char on)
{
    if (!on)
        return 0;
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nBitRate;
}

int CNetStreamPlay::SetCallbackMessage(void* window, unsigned number, void* user)
{
    m_messages.SetWindow(window, number, user);
    return 0;
}

int CNetStreamPlay::SetCallbackMessageEx(TQPlayMessageCallback callback, void* user)
{
    m_messages.SetCallback(callback, user);
    return 0;
}

int CNetStreamPlay::SetCrossDayCallbackMessageEx(TQPlayMessageCallback callback, void* user)
{
    // Callback and user pointer are replaced as a pair under the mutex.
    tq_lock_guard<tq_mutex> lock(m_sinkMutex);
    m_pCrossDayCallback = callback;
    m_pCrossDayUser = user;
    return 0;
}
