/*
 * Hands each picture to a list of renderers, one per view, and passes settings to the first
 * renderer, or a draw callback to the renderer of the view named. One mutex guards the list and
 * stays held while a renderer is called, so none is deleted in the middle of a call. Renderers
 * leave the list under that mutex and are deleted after it is released. m_nCount follows the
 * list's size, so that Count needs no lock.
 */
#include "ViewSet.h"

#include "Video/BaseRender.h"
#include "Video/RenderFactory.h"

#include <cstring>

CViewSet::CViewSet()
{
    // 32 x 32 black: Y 0 (not 16, as the original shows it), U and V 128.
    std::memset(m_blackPixels, 0, 32 * 32);
    std::memset(m_blackPixels + 32 * 32, 128, 2 * 16 * 16);
    m_blackPicture.y = m_blackPixels;
    // U starts at byte 1024 and V at 1280, each 256 bytes long, so the picture ends at 1536, the
    // size of m_blackPixels. The pointers lead into this object itself, so a plain member copy
    // would point at the source's pixels.
    m_blackPicture.u = m_blackPixels + 32 * 32;
    m_blackPicture.v = m_blackPixels + 32 * 32 + 16 * 16;
    m_blackPicture.width = 32;
    m_blackPicture.height = 32;
    m_blackPicture.yPitch = 32;
    m_blackPicture.uvPitch = 16;
}

CViewSet::~CViewSet()
{
    Clear();
}

int CViewSet::Add(void* view)
{
    if (!view)
        return -1;
    // The old renderer goes first, so when no new one can be made the view is left without any.
    Remove(view);
    CBaseRender* r = TQCreateRender(view);
    if (!r)
        return -1;
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_renders.push_back(r);
    m_nCount = int(m_renders.size());
    return 0;
}

int CViewSet::Remove(void* view)
{
    CBaseRender* gone = nullptr;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        for (auto it = m_renders.begin(); it != m_renders.end(); ++it) {
            if ((*it)->View() == view) {
                gone = *it;
                m_renders.erase(it);
                break;
            }
        }
        m_nCount = int(m_renders.size());
    }
    // Destroyed outside the mutex: a view layer may need its GUI thread for
    // that, and the GUI thread may be waiting for this mutex.
    delete gone;
    return gone ? 0 : -1;
}

void CViewSet::Clear()
{
    std::vector<CBaseRender*> renders;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        // The swap empties the shared list in one step, and the deletes then run without the
        // mutex, as in Remove.
        renders.swap(m_renders);
        m_nCount = 0;
    }
    for (CBaseRender* r : renders)
        delete r;
}

void CViewSet::Show(__TQ_DEC_FRAME_S__* picture, const CHeldPictureRef* hold)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    for (CBaseRender* r : m_renders) {
        if (hold)
            r->UpdateHeld(picture, *hold);
        else
            r->Update(picture);
    }
}

int CViewSet::RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (m_renders.empty())
        return -1;
    if (!view)
        return m_renders.front()->RegisterDrawFun(callback, user, nullptr);
    for (CBaseRender* r : m_renders)
        if (r->View() == view)
            return r->RegisterDrawFun(callback, user, view);
    return -1;
}

int CViewSet::SetOsdString(int index, const __osd_info_t& item)
{
    return OnFirst([&](CBaseRender& r) { return r.SetOsdString(index, item); });
}

int CViewSet::RemoveOsdstring(int index)
{
    return OnFirst([&](CBaseRender& r) { return r.RemoveOsdstring(index); });
}

int CViewSet::GetAllOsdstring(__osd_info_t* items, bool* used)
{
    return OnFirst([&](CBaseRender& r) { return r.GetAllOsdstring(items, used); });
}

int CViewSet::AdjustViewArea(int left, int right, int top, int bottom)
{
    return OnFirst([&](CBaseRender& r) { return r.AdjustViewArea(left, right, top, bottom); });
}

int CViewSet::SetRenderEffect(int effect)
{
    return OnFirst([&](CBaseRender& r) { return r.SetRenderEffect(effect); });
}

int CViewSet::RenderActualProportion(int mode)
{
    return OnFirst([&](CBaseRender& r) { return r.RenderActualProportion(mode); });
}

int CViewSet::PictureSize(int* width, int* height)
{
    int w = 0;
    int h = 0;
    // The lambda returns 0, so -1 means there is no view; width and height are then left
    // untouched.
    if (OnFirst([&](CBaseRender& r) {
            r.GetPicSize(w, h);
            return 0;
        }) != 0)
        return -1;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}
