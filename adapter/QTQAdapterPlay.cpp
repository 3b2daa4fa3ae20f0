// Controls of a play instance: time, mode, redraw, overlays, sound,
// on-screen text, zoom and pictures.
#include "QTQAdapter.h"

#include "QTQAdapter_p.h"

using namespace qtq;

namespace {

// Fetches the table anew for each call instead of keeping a reference, so a table that a test puts
// in place takes effect from the next call on.
const QTQSdkTable& sdk()
{
    return QTQSdk();
}

// Completion of a picture request: the caller's allocator made the image
// and keeps it, so there is nothing left to do here.
void PictureDone(void*, uint32_t, int, void*) {}

} // namespace

// A refused call yields 0, which the caller cannot tell from a played time of 0.
uint64_t QTQAdapterGetCurPlayedTime(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayGetCurPlayedTime(Instance(play)) : 0;
}

int QTQAdapterSetPlayMode(void* handle, unsigned long play, int mode, int, int, int value)
{
    return CanPlay(handle, play) ? sdk().TQPlaySetPlayMode(Instance(play), mode, value) : 1;
}

// Refusal is -1 here, not the 1 the setters use, so it cannot be taken for mode 0 or 1.
int QTQAdapterGetPlayMode(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayGetPlayMode(Instance(play)) : -1;
}

// Without an instance there is nothing to redraw, and the result is 0 rather than the setters' 1.
int QTQAdapterPlayRePaint(void* handle, unsigned long play)
{
    return CanPlay(handle, play) ? sdk().TQPlayRePaint(Instance(play)) : 0;
}

int QTQAdapterPlayNSynchroRePaint(void* handle, unsigned long play)
{
    return CanPlay(handle, play) ? sdk().TQPlayNSynchroRePaint(Instance(play)) : 0;
}

// Besides the handle and play only the widget is checked; a null callback goes on to the SDK as it
// is.
int QTQAdapterPlayRegisterDrawFun(void* handle, unsigned long play, QTQDrawCallback callback,
                                  void* user, void* widget)
{
    if (!CanPlay(handle, play) || !widget)
        return 1;
    return sdk().TQPlayRegisterDrawFun_s(Instance(play), callback, user, widget);
}

// Takes no handle: context is the first argument of a running QTQDrawCallback, so this belongs
// inside that callback.
bool QTQAdapterPlayDrawLines(void* context, const float* ends, const unsigned char* colours, int count)
{
    return sdk().TQPlayQtViewDrawLines(context, ends, colours, count);
}

int QTQAdapterPlayOpenSound(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayOpenSound(Instance(play)) : 1;
}

int QTQAdapterPlayCloseSound(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayCloseSound(Instance(play)) : 1;
}

int QTQAdapterSetPlayVolume(void* handle, unsigned long play, int volume, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlaySetPlayVolume_s(Instance(play), volume) : 1;
}

int QTQAdapterGetPlayVolume(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayGetPlayVolume_s(Instance(play)) : 0;
}

int QTQAdapterPlaySetMute(void* handle, unsigned long play, int mute, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlaySetMute_s(Instance(play), mute != 0) : 1;
}

int QTQAdapterPlayGetMute(void* handle, unsigned long play, int, int)
{
    return CanPlay(handle, play) ? sdk().TQPlayGetMute_s(Instance(play)) : 0;
}

int QTQAdapterSetOsdString(void* handle, unsigned long play, int index, __osd_info_t* item)
{
    if (!CanPlay(handle, play) || !item)
        return 1;
    return sdk().TQPlaySetOsdString(Instance(play), index, item);
}

int QTQAdapterRemoveOsdstring(void* handle, unsigned long play, int index)
{
    return CanPlay(handle, play) ? sdk().TQPlayRemoveOsdstring(Instance(play), index) : 1;
}

// The SDK entry returns nothing, so 0 tells only that the call was made, not that the mode took
// effect.
int QTQAdapterVideoDisplayscale(void* handle, unsigned long play, int mode)
{
    if (!CanPlay(handle, play))
        return 1;
    sdk().TQPlayRenderActualProportion(Instance(play), mode);
    return 0;
}

// Turns a zoom rectangle in widget pixels into crop margins in picture pixels. For an 800x600
// widget, a 1920x1080 picture and the rectangle left 200, top 150, right 600, bottom 450, the
// margins are 480 left, 480 right, 270 top and 270 bottom. With a width or height of 0 the
// rectangle is taken to hold margins already, so four zeros crop nothing.
int QTQAdapterSetViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height,
                          int)
{
    if (!CanPlay(handle, play))
        return 1;
    void* instance = Instance(play);
    // The play SDK takes crop margins in picture pixels: left, right, top, bottom.
    if (width == 0 || height == 0)
        return sdk().TQPlayAdjustViewArea(instance, rect.left, rect.right, rect.top, rect.bottom);
    int pw = 0;
    int ph = 0;
    sdk().TQPlayGetPlayPicSize(instance, &pw, &ph);
    // A size still unknown counts as 1. Fractions below 1 then truncate to a margin of 0, so a
    // rectangle inside the widget crops nothing.
    if (pw == 0)
        pw = 1;
    if (ph == 0)
        ph = 1;
    // Doubles keep the divisions below from being integer ones, where 200 / 800 would give 0.
    const double w = width;
    const double h = height;
    return sdk().TQPlayAdjustViewArea(instance, int(rect.left / w * pw),
                                      int((1.0 - rect.right / w) * pw), int(rect.top / h * ph),
                                      int((1.0 - rect.bottom / h) * ph));
}

int QTQAdapterGetImageInfo(void* handle, unsigned long play, int& width, int& height, int& bits,
                           int)
{
    if (!CanPlay(handle, play))
        return 1;
    // 0 is success here. Any other result goes back to the caller unchanged, with bits left as it
    // was.
    const int result = sdk().TQPlayGetPlayPicSize(Instance(play), &width, &height);
    if (result != 0)
        return result;
    // Decoded pictures are always drawn as 32-bit RGB.
    bits = 32;
    return 0;
}

int QTQAdapterGetPosImageData(void* handle, unsigned long play, uint64_t time,
                              ImageHandle* (*allocator)(int, int, void*), void* user, int)
{
    if (!CanPlay(handle, play) || !allocator)
        return 1;
    // The record lives on this stack frame, so its address is good only until the SDK call
    // returns. Fields not set below stay zero.
    IMAGE_INFO info{};
    info.allocator = allocator;
    info.completion = &PictureDone;
    info.user = user;
    info.context = user;
    return sdk().TQPlayGetPosImage(Instance(play), time, &info);
}
