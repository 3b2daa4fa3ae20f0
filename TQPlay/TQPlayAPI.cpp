// The C interface of the play SDK: each function checks the handle and
// forwards to one operation of the instance.
#include "TQPlay.h"

#include "Decoder/FFmpegDecoder.h"
#include "Decoder/Hisi265Decoder.h"
#include "PlayInstance/DualTalk.h"
#include "PlayInstance/LocalFilePlay.h"
#include "PlayInstance/NetFilePlay.h"
#include "PlayInstance/NetStreamPlay.h"
#include "PlayInstance/SyncPlay.h"
#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> g_HardWareDecode{false};

// h must be null or a live handle from TQPlayCreatePlayInstance. The cast checks nothing; it is
// right because creation converts each object to CPlayInstance* before it becomes a void*.
inline CPlayInstance* I(void* h)
{
    return static_cast<CPlayInstance*>(h);
}

} // namespace

// A null handle gives -1; otherwise the call's own result.
#define FORWARD(h, call) return (h) ? I(h)->call : -1

extern "C" {

// Sets state shared by the whole process, not by one handle. The first argument is ignored, and
// the result is 0 whatever the two decoder loads did.
int TQPlayInitPlayLib(void*, int drawType, const char* path)
{
    // A choice made with TQPlaySetHardWareDecode before this call is lost; make it afterwards.
    g_HardWareDecode = false;
    CNetStreamPlay::s_nDrawType = drawType;
    CFFmpegDecoder::LoadDll(path);
    CHisi265Decoder::LoadDll(path);
    return 0;
}

int TQPlayDeinitPlayLib(void)
{
    CFFmpegDecoder::UnLoadDll();
    CHisi265Decoder::UnLoadDll();
    // Deletes the timer manager if one was created. Its destructor waits for the timer thread to
    // leave its loop, so this can block while a callback is still running. A later instance()
    // would create a new manager with a new thread.
    Singleton<CSysMMTimerMngr>::destroy();
    g_HardWareDecode = false;
    return 0;
}

int TQPlayGetSDKVesion(char* buffer)
{
    if (!buffer)
        return -1;
    static const char kVersion[] = "1.UV_VERSION_MINOR.2.45";
    // The text has 23 characters and its terminator makes 24, so it just fits: one character more
    // stops the build instead of writing past the caller's buffer.
    static_assert(sizeof(kVersion) <= 24, "version fits the caller's 24 bytes");
    std::memcpy(buffer, kVersion, sizeof(kVersion));
    return 0;
}

void TQPlayClearFlag(int flags)
{
    CNetStreamPlay::ClearFlag(flags);
}

int TQPlaySetHardWareDecode(int on)
{
    g_HardWareDecode = on != 0;
    return 0;
}

int TQPlayFishGetChnNums(int)
{
    return -1;
}

// Returns null both for an unknown kind and when memory for the object runs out, so the caller
// cannot tell the two apart. The caller owns the handle and ends it with
// TQPlayDestroyPlayInstance.
void* TQPlayCreatePlayInstance(unsigned kind)
{
    switch (kind) {
    case TQPLAY_LOCAL_FILE:
        // Converted to the base before it becomes a void*, since I() casts back to exactly that
        // type. A void* made from the derived pointer could hold another address if the base does
        // not sit at the object's start.
        return static_cast<CPlayInstance*>(new (std::nothrow) CLocalFilePlay);
    case TQPLAY_REMOTE_PLAYBACK:
        return static_cast<CPlayInstance*>(new (std::nothrow) CNetFilePlay);
    case TQPLAY_LIVE_STREAM:
        return static_cast<CPlayInstance*>(new (std::nothrow) CNetStreamPlay);
    case TQPLAY_DUAL_TALK:
        return static_cast<CPlayInstance*>(new (std::nothrow) CDualTalk);
    case TQPLAY_SYNC_PLAYBACK:
        return static_cast<CPlayInstance*>(new (std::nothrow) CSyncPlay);
    default:
        return nullptr;
    }
}

int TQPlayDestroyPlayInstance(void* h)
{
    // Destroying nothing succeeds: null gives 0 here, not the -1 that FORWARD gives.
    if (!h)
        return 0;
    // An instance destroyed while it plays, talks or converts would leave its
    // work items and tasks running on a freed object: stop all three first.
    // Each stop does nothing on an instance that is not running it.
    CPlayInstance* p = I(h);
    // The results of the stops are not looked at, so one that reports an error does not keep the
    // object from being deleted.
    p->StopPlay();
    p->StopDualTalk();
    p->PlayConvertFileStop();
    // Copies of the handle dangle from here on, and the null checks in the other functions cannot
    // detect that.
    delete p;
    return 0;
}

int TQPlaySetPlayWnd(void* h, void* view)
{
    FORWARD(h, AddPlayWnd(view, -1));
}

int TQPlayDelPlayWnd(void* h, void* view)
{
    FORWARD(h, DelPlayWnd(view));
}

int TQPlayGetPlayPicSize(void* h, int* width, int* height)
{
    // FORWARD tests only h: width and height reach the instance as they are, null included.
    FORWARD(h, GetPlayPicSize(width, height));
}

int TQPlayOpenPlayFile(void* h, const char* path)
{
    FORWARD(h, OpenPlayFile(path));
}

int TQPlayOpenPlayFileListEx(void* h, const char* list, unsigned long count)
{
    FORWARD(h, OpenPlayFileList(list, count));
}

int TQPlayClosePlayFile(void* h)
{
    FORWARD(h, ClosePlayFile());
}

uint64_t TQPlayGetCurPlayedTime(void* h)
{
    // The result is unsigned, so -1 for a null handle would turn into the largest 64-bit value and
    // look like a time; 0 is returned instead.
    return h ? I(h)->GetCurPlayedTime() : 0;
}

int TQPlaySetCurPlayedTime(void* h, uint64_t time)
{
    FORWARD(h, SetCurPlayedTime(time));
}

int TQPlaySetCurPlayedTimeEX(void* h, uint64_t time)
{
    FORWARD(h, SetCurPlayedTimeEx(time));
}

int TQPlayGetPosImage(void* h, uint64_t time, IMAGE_INFO* info)
{
    FORWARD(h, GetPosImage(time, nullptr, info));
}

int TQPlayGetFrameRate(void* h, signed char on)
{
    FORWARD(h, GetFrameRate(on));
}

int TQPlayGetBitRate(void* h, signed char on)
{
    FORWARD(h, GetBitRate(on));
}

int TQPlayGetPlayFileTimeRange(void* h, uint64_t* start, uint64_t* end)
{
    if (!h)
        return -1;
    // The instance takes these values by dereferenced pointer in the call below, so both must be
    // tested first.
    if (!start || !end)
        return -1;
    return I(h)->GetPlayFileTimeRange(*start, *end);
}

int TQPlayStartPlay(void* h)
{
    FORWARD(h, StartPlay());
}

int TQPlayStopPlay(void* h)
{
    FORWARD(h, StopPlay());
}

int TQPlaySetPlayMode(void* h, int mode, int value)
{
    FORWARD(h, SetPlayMode(mode, value));
}

int TQPlayGetPlayMode(void* h)
{
    FORWARD(h, GetPlayMode());
}

int TQPlaySetCushionRange(void* h, signed char enable, int ms)
{
    FORWARD(h, SetCushionRange(enable, ms));
}

int TQPlayStartlocalrecord(void* h, const char* path, uint32_t value1, uint32_t value2)
{
    if (!h)
        return -1;
    // Builds the kind of request that TQPlayStartlocalrecordFile gets from its caller, with the
    // first field 0 and the third null. It lives on this stack frame, so the pointer is valid only
    // until this function returns.
    TQFILE_INFO info{0, path, nullptr, value1, value2};
    return I(h)->StartlocalrecordFile(&info);
}

int TQPlayStartlocalrecordFile(void* h, TQFILE_INFO* info)
{
    if (!h)
        return -1;
    if (!info)
        return -1;
    return I(h)->StartlocalrecordFile(info);
}

int TQPlayCreatePicbylocalFile(void* h, TQFILE_INFOEx* info)
{
    if (!h)
        return -1;
    if (!info)
        return -1;
    return I(h)->CreatePicbylocalFile(info);
}

int TQPlayStoplocalrecord(void* h, uint64_t* start, uint64_t* end)
{
    if (!h)
        return -1;
    // An instance that was not recording leaves the caller's values as they were.
    uint64_t s = start ? *start : 0;
    // The locals stand in for the caller's variables, so either pointer may be null. With start
    // null and *end 500, s is 0 and e is 500; if the instance changes neither, 500 is written
    // back.
    uint64_t e = end ? *end : 0;
    const int rc = I(h)->StopLocalRecord(s, e);
    if (start)
        *start = s;
    if (end)
        *end = e;
    return rc;
}

int TQPlaySwitchRecordFile(void* h, const char* path, int value)
{
    FORWARD(h, SwitchRecordFile(path, value));
}

int TQPlayInputNetFrame(void* h, __TQ_FRAME_S__* frame, int length)
{
    FORWARD(h, InputNetFrame(frame, length));
}

int TQPlayOpenSound(void* h)
{
    FORWARD(h, OpenSound());
}

int TQPlayCloseSound(void* h)
{
    FORWARD(h, CloseSound());
}

int TQPlaySetPlayVolume_s(void* h, int volume)
{
    FORWARD(h, SetVolume_s(volume));
}

int TQPlayGetPlayVolume_s(void* h)
{
    FORWARD(h, GetVolume_s());
}

int TQPlaySetMute_s(void* h, bool mute)
{
    FORWARD(h, SetMute_s(mute));
}

int TQPlayGetMute_s(void* h)
{
    // The inner cast makes the result a signed byte before widening it, so 255 would come out as
    // -1. A null handle gives 0, the same as an instance that returns 0.
    return h ? int(static_cast<signed char>(I(h)->GetMute_s())) : 0;
}

int TQPlaySetOsdString(void* h, int index, __osd_info_t* item)
{
    if (!h)
        return -1;
    // item is dereferenced below, so null has to stop here; index is passed on unchecked.
    if (!item)
        return -1;
    return I(h)->SetOsdString(index, *item);
}

int TQPlayRemoveOsdstring(void* h, int index)
{
    FORWARD(h, RemoveOsdstring(index));
}

int TQPlayGetAllOsdstring(void* h, __osd_info_t* items, bool* used)
{
    if (!h)
        return -1;
    // No array length is passed, so both arrays must have room for everything the instance writes.
    if (!items || !used)
        return -1;
    return I(h)->GetAllOsdstring(items, used);
}

int TQPlayCapturePicture(void* h, const char* path)
{
    FORWARD(h, CapturePicture(path));
}

int TQPlayCapturePictureToBuf(void* h, TQPlayCaptureBufCallback callback, void* user, int value)
{
    FORWARD(h, CapturePictureBuf(callback, user, value));
}

int TQPlaySetCapturePictureCallback(void* h, int value, TQPlayCapturePictureCallback callback,
                                    void* user)
{
    // The order changes on the way: value comes before the callback in the C call but last in the
    // method.
    FORWARD(h, SetCapturePictureCallback(callback, user, value));
}

int TQPlayStartDualTalk(void* h, AudioTalkConfig_t* config)
{
    FORWARD(h, StartDualTalk(config));
}

int TQPlayStopDualTalk(void* h)
{
    FORWARD(h, StopDualTalk());
}

int TQPlayRegisterSetDualCallback(void* h, TQPlayDualCallback callback, void* user)
{
    FORWARD(h, RegisterSetDualCallback(callback, user));
}

int TQPlayGetAudioCaptureInfo(void* h, AUDIO_CAPTURE_CALLBACK_INFO* info)
{
    FORWARD(h, GetAudioCaptureInfo(info));
}

int TQPlayAdjustViewArea(void* h, int left, int right, int top, int bottom)
{
    FORWARD(h, AdjustViewArea(left, right, top, bottom));
}

int TQPlayRegisterDrawFun(void* h, TQPlayDrawCallback callback, void* user)
{
    FORWARD(h, RegisterDrawFun(callback, user, nullptr));
}

int TQPlayRegisterDrawFun_s(void* h, TQPlayDrawCallback callback, void* user, void* view)
{
    // A null view makes this the same call as TQPlayRegisterDrawFun.
    FORWARD(h, RegisterDrawFun(callback, user, view));
}

int TQPlaySetRenderEffect(void* h, int effect)
{
    FORWARD(h, SetRenderEffect(effect));
}

void TQPlayRenderActualProportion(void* h, int mode)
{
    if (h)
        I(h)->RenderActualProportion(mode);
}

int TQPlayRePaint(void* h)
{
    return h ? (I(h)->RePaint() ? 1 : 0) : 0;
}

int TQPlayNSynchroRePaint(void* h)
{
    // Null gives 1 here, where TQPlayRePaint gives 0.
    return h ? (I(h)->NSynchroRePaint() ? 1 : 0) : 1;
}

int TQPlaySetCallbackMessage(void* h, void* window, unsigned number, void* user)
{
    FORWARD(h, SetCallbackMessage(window, number, user));
}

int TQPlaySetCallbackMessageEx(void* h, TQPlayMessageCallback callback, void* user)
{
    FORWARD(h, SetCallbackMessageEx(callback, user));
}

int TQPlaySetCrossDayCallbackMessageEx(void* h, TQPlayMessageCallback callback, void* user)
{
    FORWARD(h, SetCrossDayCallbackMessageEx(callback, user));
}

int TQPlayAddSyncPlayInstance(void* h, unsigned long member)
{
    FORWARD(h, AddSyncPlayInstance(member));
}

int TQPlayDelSyncPlayInstance(void* h, unsigned long member)
{
    FORWARD(h, DelSyncPlayInstance(member));
}

int TQPlayConvertFileStart(void* h, const char* source, const char* target, void* user,
                           TQPlayProgressCallback progress)
{
    // The conversion may still be running after this returns; TQPlayConvertFileStop ends it, and
    // so does destroying the instance.
    FORWARD(h, PlayConvertFileStart(source, target, user, progress));
}

int TQPlayConvertFileStop(void* h)
{
    FORWARD(h, PlayConvertFileStop());
}

int TQPlay264ToAviStart(void* h, const char* source, const char* target, void* user,
                        TQPlayProgressCallback progress)
{
    // A second name for the same operation: a conversion started under either name can be stopped
    // by either stop function.
    return TQPlayConvertFileStart(h, source, target, user, progress);
}

int TQPlay264ToAviStop(void* h)
{
    return TQPlayConvertFileStop(h);
}

int TQPlayFishSetMode(void* h, tqFISHEYE_COMB_TYPE_E mode)
{
    FORWARD(h, FishSetMode(mode));
}

int TQPlayFishAddWnd(void* h, void* view, int index)
{
    FORWARD(h, FishAddWnd(view, index));
}

int TQPlayFishDelWnd(void* h, int index)
{
    FORWARD(h, FishDelWnd(index));
}

int TQPlayFishGetChannel(void* h, void* view)
{
    FORWARD(h, FishGetChannel(view));
}

int TQPlayFishControl(void* h, _FISH_CONTROL_REQ_S_* request)
{
    FORWARD(h, FishControl(request));
}

int TQPlayImageCallback(void*, void*, void*)
{
    return -1;
}

int TQPlayRefreshImage(void*)
{
    return -1;
}

int TQPlayHardwareStretch(void*)
{
    return -1;
}

int TQPlayGetPlayVolume(void*)
{
    return -1;
}

void TQUseWaterMarkDecorder(void*) {}

void TQPlaySetRenderStatus(void*) {}

int TQShowWaterMark(void*)
{
    return 0;
}

} // extern "C"

// Defined outside the extern "C" block, so its linkage follows an earlier declaration, if there is
// one, and is otherwise that of C++.
int TQPlayRegisterDecCallback(void* h, TQPlayDecCallback callback, void* user)
{
    FORWARD(h, RegisterDecCallback(callback, user));
}
