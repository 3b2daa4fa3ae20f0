// Base of every play instance behind a TQPlay handle. The operation set is
// fixed; a subclass overrides what it supports and the base answers the rest
// with its defaults.
#pragma once

#include "TQPlay.h"

#include <cstdint>

// Declared only by name: the class is handed on as a pointer and never used here, so this header
// need not include its definition.
class CSyncMember;

// A subclass must repeat a signature below exactly, with its references, const and signedness. A
// near match declares a separate function, and calls through the base still get the default; the
// override keyword makes the compiler check this.
class CPlayInstance {
public:
    // Leaves the kind at -1; a subclass with a kind of its own goes through the protected
    // constructor.
    CPlayInstance() = default;
    // Virtual, so that deleting an instance through a base pointer runs the subclass's destructor
    // too.
    virtual ~CPlayInstance() = default;
    // With copying deleted no move is generated either, so an instance stays at one address and is
    // passed by pointer or reference.
    CPlayInstance(const CPlayInstance&) = delete;
    CPlayInstance& operator=(const CPlayInstance&) = delete;

    // Not virtual: it reads the value given at construction, so it answers the same whether or not
    // a subclass overrides anything.
    int Kind() const { return m_nKind; }
    // The instance's side of a synchronised playback; null for an instance
    // that has none.
    virtual CSyncMember* AsSyncMember() { return nullptr; }

    // For the operations returning int, -1 means not supported here. The defaults ignore their
    // arguments, so even a null pointer is harmless to them.
    virtual int AddPlayWnd(void* view, int index) { return -1; }
    virtual int DelPlayWnd(void* view) { return -1; }
    virtual int StartPlay() { return -1; }
    virtual int StopPlay() { return -1; }
    virtual int InputNetFrame(__TQ_FRAME_S__* frame, int length) { return -1; }
    virtual int SetCushionRange(signed char enable, int ms) { return -1; }
    virtual int SetCallbackMessage(void* window, unsigned number, void* user) { return -1; }
    virtual int SetCallbackMessageEx(TQPlayMessageCallback callback, void* user) { return -1; }
    virtual int SetCrossDayCallbackMessageEx(TQPlayMessageCallback callback, void* user)
    {
        return -1;
    }
    virtual int SetPlayMode(int mode, int value) { return -1; }
    // -1 lies outside the play modes, which run from 1 to 49, so it cannot be taken for one.
    virtual int GetPlayMode() { return -1; }
    // The default writes neither width nor height: check the result before reading them.
    virtual int GetPlayPicSize(int* width, int* height) { return -1; }
    virtual int CapturePicture(const char* path) { return -1; }
    virtual int CapturePictureBuf(TQPlayCaptureBufCallback callback, void* user, int value)
    {
        return -1;
    }
    // The result is unsigned, so -1 would read as an enormous time; 0 stands for no time instead.
    virtual uint64_t GetCurPlayedTime() { return 0; }
    virtual int SetCurPlayedTime(uint64_t time) { return -1; }
    virtual int SetCurPlayedTimeEx(uint64_t time) { return -1; }
    // Returns nothing, so a caller cannot tell whether the instance took the time.
    virtual void UpdatePlayedTime(uint64_t time) {}
    virtual int OpenSound() { return -1; }
    virtual int CloseSound() { return -1; }
    virtual int SetVolume_s(int volume) { return -1; }
    virtual int GetVolume_s() { return -1; }
    virtual int SetMute_s(bool mute) { return -1; }
    // Compare the answer with -1 before using it as a flag: taken as a bool, -1 reads as muted.
    virtual int GetMute_s() { return -1; }
    virtual int OpenPlayFile(const char* path) { return -1; }
    virtual int OpenPlayFileList(const char* list, unsigned long count) { return -1; }
    virtual int ClosePlayFile() { return -1; }
    // On -1 from this default, start and end keep whatever the caller had in them.
    virtual int GetPlayFileTimeRange(uint64_t& start, uint64_t& end) { return -1; }
    virtual int StartDualTalk(AudioTalkConfig_t* config) { return -1; }
    virtual int StopDualTalk() { return -1; }
    virtual int RegisterSetDualCallback(TQPlayDualCallback callback, void* user) { return -1; }
    virtual int AddSyncPlayInstance(unsigned long member) { return -1; }
    virtual int DelSyncPlayInstance(unsigned long member) { return -1; }
    virtual int SetOsdString(int index, const __osd_info_t& item) { return -1; }
    virtual int RemoveOsdstring(int index) { return -1; }
    // The default fills neither array, so their contents mean nothing after -1.
    virtual int GetAllOsdstring(__osd_info_t* items, bool* used) { return -1; }
    virtual int RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view) { return -1; }
    virtual int AdjustViewArea(int left, int right, int top, int bottom) { return -1; }
    virtual int SetRenderEffect(int effect) { return -1; }
    virtual int RenderActualProportion(int mode) { return -1; }
    // These two answer false, not -1, which would convert to true and report a repaint that did
    // not happen.
    virtual bool RePaint() { return false; }
    virtual bool NSynchroRePaint() { return false; }
    virtual int StartlocalrecordFile(TQFILE_INFO* info) { return -1; }
    virtual int CreatePicbylocalFile(TQFILE_INFOEx* info) { return -1; }
    virtual int StopLocalRecord(uint64_t& start, uint64_t& end) { return -1; }
    virtual int SwitchRecordFile(const char* path, int value) { return -1; }
    virtual int GetPosImage(uint64_t time, const char* path, IMAGE_INFO* info) { return -1; }
    virtual int PlayConvertFileStart(const char* source, const char* target, void* user,
                                     TQPlayProgressCallback progress)
    {
        return -1;
    }
    virtual int PlayConvertFileStop() { return -1; }
    virtual int SetCapturePictureCallback(TQPlayCapturePictureCallback callback, void* user,
                                          int value)
    {
        return -1;
    }
    virtual int RegisterDecCallback(TQPlayDecCallback callback, void* user) { return -1; }
    virtual int GetAudioCaptureInfo(AUDIO_CAPTURE_CALLBACK_INFO* info) { return -1; }
    virtual int GetFrameRate(signed char on) { return -1; }
    virtual int GetBitRate(signed char on) { return -1; }
    virtual int FishSetMode(tqFISHEYE_COMB_TYPE_E mode) { return -1; }
    virtual int FishAddWnd(void* view, int index) { return -1; }
    virtual int FishDelWnd(int index) { return -1; }
    virtual int FishGetChannel(void* view) { return -1; }
    virtual int FishControl(_FISH_CONTROL_REQ_S_* request) { return -1; }

protected:
    // Protected, so that only a subclass names a kind; explicit, so that a plain int does not
    // convert to an instance.
    explicit CPlayInstance(int kind) : m_nKind(kind) {}

    // Nothing in this class changes it after construction.
    int m_nKind = -1;
};
