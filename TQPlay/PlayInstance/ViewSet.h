// The views a stream play instance shows its pictures in, one renderer each,
// and the black picture they show before a stream's first and while it is
// paused. Any thread. The first view's renderer also keeps what the instance
// sets for its views: on-screen texts, crop margins, aspect and effect; the
// calls for those answer -1 without a view.
#pragma once

#include "Decoder/HeldPicture.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <vector>

class CBaseRender;

class CViewSet {
public:
    CViewSet();
    ~CViewSet();
    CViewSet(const CViewSet&) = delete;
    CViewSet& operator=(const CViewSet&) = delete;

    // A renderer for view, in place of one it had; -1 without a view or
    // when no renderer can be made for it.
    int Add(void* view);
    // -1 when the view was not shown.
    int Remove(void* view);
    // Every renderer goes.
    void Clear();
    int Count() const { return m_nCount.load(); }

    // One picture to every view; hold: its planes stay valid while the hold
    // lives (null for planes valid only during the call).
    void Show(__TQ_DEC_FRAME_S__* picture, const CHeldPictureRef* hold = nullptr);
    void ShowBlack() { Show(&m_blackPicture); }

    // Calls call(renderer) on the first view's renderer under the set's lock
    // and returns its result; -1 without a view.
    template <class Call>
    int OnFirst(Call&& call)
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        if (m_renders.empty())
            return -1;
        return call(*m_renders.front());
    }

    // The overlay draw callback of view, or of the first view for none.
    int RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view);

    int SetOsdString(int index, const __osd_info_t& item);
    int RemoveOsdstring(int index);
    int GetAllOsdstring(__osd_info_t* items, bool* used);
    int AdjustViewArea(int left, int right, int top, int bottom);
    int SetRenderEffect(int effect);
    int RenderActualProportion(int mode);
    // The size of the pictures the first view shows; a size not asked for
    // may be null.
    int PictureSize(int* width, int* height);

private:
    tq_mutex m_mutex;
    std::vector<CBaseRender*> m_renders;
    std::atomic<int> m_nCount{0};

    unsigned char m_blackPixels[32 * 32 * 3 / 2];
    __TQ_DEC_FRAME_S__ m_blackPicture{};
};
