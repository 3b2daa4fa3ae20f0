/*
 * Holds the settings of one renderer behind a mutex and computes where its picture is drawn.
 * Changes that a view must notice raise a version number under the lock; CopySettings compares
 * that number with the one its caller last saw, so a drawing thread copies the whole set only when
 * something is new and then works on its own copy. The geometry functions are static and use only
 * their arguments, so they need no lock and can run on such a copy.
 */
#include "BaseRender.h"

#include <cstring>

int CBaseRender::SetOsdString(int index, const __osd_info_t& item)
{
    if (index < 0 || index >= TQ_OSD_SLOTS)
        return -1;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        __osd_info_t& slot = m_settings.osd[index];
        slot = item;
        // The strings come from the caller's fixed fields: never trust them to
        // be terminated.
        slot.fontName[sizeof(slot.fontName) - 1] = '\0';
        slot.text[sizeof(slot.text) - 1] = '\0';
        m_settings.osdUsed[index] = true;
        ++m_version;
    }
    // The lock ended with the block above. CopySettings takes the same non-recursive mutex, so an
    // override calling it from here would otherwise block on itself.
    OnSettingsChanged();
    return 0;
}

// Clears only the flag; the old text stays in the slot, so readers must check osdUsed before using
// an entry.
int CBaseRender::RemoveOsdstring(int index)
{
    if (index < 0 || index >= TQ_OSD_SLOTS)
        return -1;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_settings.osdUsed[index] = false;
        ++m_settings.osdRemovals[index];
        ++m_version;
    }
    OnSettingsChanged();
    return 0;
}

// Either pointer may be null; an array that is given needs room for TQ_OSD_SLOTS entries. One lock
// over both copies keeps texts and flags matching.
int CBaseRender::GetAllOsdstring(__osd_info_t* items, bool* used)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (items)
        std::memcpy(items, m_settings.osd, sizeof(m_settings.osd));
    if (used)
        std::memcpy(used, m_settings.osdUsed, sizeof(m_settings.osdUsed));
    return 0;
}

int CBaseRender::RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view)
{
    if (view && view != m_pView)
        return -1;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        // Function and user pointer change under one lock, so a settings copy never pairs a new
        // callback with the old user pointer.
        m_settings.drawFun = callback;
        m_settings.drawUser = user;
        ++m_version;
    }
    OnSettingsChanged();
    return 0;
}

int CBaseRender::RegisterDecCallback(TQPlayDecCallback callback, void* user)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_pDecCallback = callback;
    m_pDecUser = user;
    return 0;
}

int CBaseRender::AdjustViewArea(int left, int right, int top, int bottom)
{
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        TQRenderSettings& s = m_settings;
        s.cropLeft = left;
        s.cropTop = top;
        s.cropRight = right;
        s.cropBottom = bottom;
        // With a 1920x1080 picture, left 0, right 1920, top 0, bottom 1080 turns cropping off,
        // while margins of 100 on each side give differences of 0 and turn it on.
        s.crop = !(right - left == s.picWidth && bottom - top == s.picHeight);
        ++m_version;
    }
    OnSettingsChanged();
    return 0;
}

int CBaseRender::SetRenderEffect(int effect)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_settings.effect = effect;
    return 0;
}

int CBaseRender::RenderActualProportion(int mode)
{
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_settings.aspect = mode;
        ++m_version;
    }
    OnSettingsChanged();
    return 0;
}

void CBaseRender::GetPicSize(int& width, int& height)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    width = m_settings.picWidth;
    height = m_settings.picHeight;
}

bool CBaseRender::CopySettings(TQRenderSettings& out, uint64_t& version)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    // m_version starts at 1, so a caller that starts with 0 gets its first copy at once.
    if (version == m_version)
        return false;
    out = m_settings;
    version = m_version;
    return true;
}

void CBaseRender::SetPicSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    tq_lock_guard<tq_mutex> lock(m_mutex);
    // An unchanged size keeps the version, so a run of equal pictures causes no new settings
    // copies.
    if (m_settings.picWidth == width && m_settings.picHeight == height)
        return;
    m_settings.picWidth = width;
    m_settings.picHeight = height;
    ++m_version;
}

void CBaseRender::GetPicRectAndBltRect(const TQRenderSettings& s, TQRect& picRect,
                                       TQRect& bltRect, const TQRect& viewRect)
{
    const int width = s.picWidth;
    const int height = s.picHeight;
    picRect = TQRect{0, 0, width, height};
    int w = width;
    int h = height;
    if (s.crop) {
        if (s.cropLeft > 0 && s.cropLeft < width) {
            picRect.left = s.cropLeft;
            w -= s.cropLeft;
        }
        // Tested against what the left margin left over, so the rectangle never becomes empty: at
        // width 1920 with both margins 1000, 920 columns remain and the right margin is ignored.
        if (s.cropRight > 0 && w - s.cropRight > 0) {
            picRect.right = width - s.cropRight;
            w -= s.cropRight;
        }
        if (s.cropTop > 0 && s.cropTop < height) {
            picRect.top = s.cropTop;
            h -= s.cropTop;
        }
        if (s.cropBottom > 0 && h - s.cropBottom > 0) {
            picRect.bottom = height - s.cropBottom;
            h -= s.cropBottom;
        }
    }

    bltRect = viewRect;
    const int vw = viewRect.width();
    const int vh = viewRect.height();
    int rw = 0; // the proportion to keep, rw : rh
    int rh = 0;
    switch (s.aspect) {
    case 1:
        rw = w;
        rh = h;
        break;
    case 2:
        rw = 4;
        rh = 3;
        break;
    case 3:
        rw = 16;
        rh = 9;
        break;
    default:
        return;
    }
    if (rw <= 0 || rh <= 0 || vw <= 0 || vh <= 0)
        return;
    // 64-bit products: a 1080p picture times a large view overflows 32 bits.
    if (int64_t(vh) * rw > int64_t(vw) * rh) {
        // The view is too tall for the proportion: 16:9 in 800x800 gives a height of 450 and a
        // margin of 175, so the picture runs from 175 to 625.
        const int fitted = int(int64_t(vw) * rh / rw);
        const int margin = (vh - fitted) / 2;
        bltRect.top += margin;
        bltRect.bottom -= margin;
    } else {
        const int fitted = int(int64_t(vh) * rw / rh);
        const int margin = (vw - fitted) / 2;
        bltRect.left += margin;
        bltRect.right -= margin;
    }
}

TQProjection CBaseRender::ZoomProjection(const TQRect& adj, int picW, int picH, int W, int H)
{
    if (adj.left == adj.right || adj.top == adj.bottom || picW <= 0 || picH <= 0)
        return TQProjection{0, double(W), 0, double(H)};
    const double pw = picW;
    const double ph = picH;
    // Picture rows count downwards but the projection upwards, hence the 1.0 minus. For rows 270
    // to 810 of 1080 and H 600, bottom is 150 and top 450.
    return TQProjection{adj.left / pw * W, W * (adj.right / pw), (1.0 - adj.bottom / ph) * H,
                        H * (1.0 - adj.top / ph)};
}
