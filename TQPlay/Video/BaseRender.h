// A renderer shows the pictures of one play instance in one view. This base
// keeps what the play instance sets from any thread (on-screen texts, the
// overlay draw callback, crop margins, aspect mode) and the picture size, and
// computes where the picture goes in the view. Drawing belongs to the
// subclass; the core has none that needs a window system.
#pragma once

#include "Decoder/HeldPicture.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>

struct TQRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const TQRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const TQRect& o) const { return !(*this == o); }
};

constexpr int TQ_OSD_SLOTS = 36;

// Everything a draw needs, copied as one value so that the drawing thread
// never reads fields a caller is writing.
struct TQRenderSettings {
    bool osdUsed[TQ_OSD_SLOTS] = {};
    __osd_info_t osd[TQ_OSD_SLOTS] = {};
    // Removals of each slot so far: a view that reads the settings once a
    // pass still sees a remove followed by a set between two passes.
    uint32_t osdRemovals[TQ_OSD_SLOTS] = {};
    TQPlayDrawCallback drawFun = nullptr;
    void* drawUser = nullptr;
    bool crop = false;
    int cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0; // margins, picture pixels
    int aspect = 0; // 0 stretch, 1 the picture's own proportion, 2 4:3, 3 16:9
    int effect = 0;
    int picWidth = 0;
    int picHeight = 0;
};

// Orthographic projection bounds for glOrtho(left, right, bottom, top).
struct TQProjection {
    double left, right, bottom, top;
};

class CBaseRender {
public:
    explicit CBaseRender(void* view) : m_pView(view) {}
    virtual ~CBaseRender() = default;
    CBaseRender(const CBaseRender&) = delete;
    CBaseRender& operator=(const CBaseRender&) = delete;

    void* View() const { return m_pView; }

    // One picture from the play instance's render work item (a pool thread).
    // The planes are only valid during the call. 0, or -1 when it was skipped.
    virtual int Update(__TQ_DEC_FRAME_S__* picture) = 0;
    // The same for a picture whose planes stay valid while hold lives: a
    // renderer that draws later may keep the hold instead of copying the
    // planes. By default the planes are copied as for Update.
    virtual int UpdateHeld(__TQ_DEC_FRAME_S__* picture, const CHeldPictureRef& hold)
    {
        (void)hold;
        return Update(picture);
    }

    int SetOsdString(int index, const __osd_info_t& item);
    int RemoveOsdstring(int index);
    int GetAllOsdstring(__osd_info_t* items, bool* used);
    // A non-null view other than this renderer's is refused.
    int RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view);
    int RegisterDecCallback(TQPlayDecCallback callback, void* user);
    // Margins in picture pixels; a rectangle covering the whole picture given
    // as coordinates (right - left = width, bottom - top = height) ends cropping.
    int AdjustViewArea(int left, int right, int top, int bottom);
    int SetRenderEffect(int effect);
    int RenderActualProportion(int mode);

    void GetPicSize(int& width, int& height);

    // Copies the settings when they changed since version; true when copied.
    bool CopySettings(TQRenderSettings& out, uint64_t& version);

    // Where the (cropped) picture lies and where it is drawn in the view.
    static void GetPicRectAndBltRect(const TQRenderSettings& s, TQRect& picRect, TQRect& bltRect,
                                     const TQRect& viewRect);
    // The projection that enlarges the cropped part picRect of a picW x picH
    // picture to a W x H view (the digital zoom); the plain view when nothing
    // is cropped or the picture size is unknown.
    static TQProjection ZoomProjection(const TQRect& picRect, int picW, int picH, int W, int H);

protected:
    // Called by subclasses when a picture of another size arrives.
    void SetPicSize(int width, int height);
    // A setting changed; a subclass asks its view to redraw. Called without the
    // settings lock held.
    virtual void OnSettingsChanged() {}

private:
    void changed();

    void* const m_pView;
    tq_mutex m_mutex;
    TQRenderSettings m_settings;
    uint64_t m_version = 1;
    TQPlayDecCallback m_pDecCallback = nullptr;
    void* m_pDecUser = nullptr;
};
