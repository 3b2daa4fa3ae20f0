#include "ViewSet.h"

#include "Video/BaseRender.h"
#include "Video/RenderFactory.h"

CViewSet::~CViewSet()
{
    Clear();
}

int CViewSet::Add(void* view)
{
    if (!view)
        return -1;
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
