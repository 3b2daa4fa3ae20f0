// Live stream play instance (kind 2); base of the remote-playback and
// local-file instances. Frames come in on network threads, wait in a bounded
// queue, are decoded on pool work items into a short picture queue and shown
// through one renderer per view at the pace of their time stamps.
#pragma once

#include "BufferMng.h"
#include "Decoder/BaseDecoder.h"
#include "PlayInstance.h"
#include "PlayMessageSink.h"
#include "PlayPacing.h"
#include "SyncMember.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CBaseAudio;
class CBaseRecordFile;
class CBaseRender;
class CSyncPlay;

class CNetStreamPlay : public CPlayInstance, public CSyncMember {
public:
    CNetStreamPlay();
    ~CNetStreamPlay() override;

    // Process-wide: resource shortages counted since the last re-arm (while
    // non-zero every instance discards its input); instances playing; whether
    // message 21 went out since the last re-arm.
    static std::atomic<int64_t> s_lack_resource;
    static std::atomic<int> s_total_player;
    static bool s_has_send_to_app;
    static tq_mutex s_mutex_has_send_to_app;
    static int s_nDrawType;

    // Clears the once-only mark of message 21, and with bit 0 of flags the
    // shortage counter too.
    static void ClearFlag(int flags);

    int AddPlayWnd(void* view, int index) override;
    int DelPlayWnd(void* view) override;
    int StartPlay() override;
    int StopPlay() override;
    int InputNetFrame(__TQ_FRAME_S__* frame, int length) override;
    int SetCushionRange(signed char enable, int ms) override;
    int SetCallbackMessage(void* window, unsigned number, void* user) override;
    int SetCallbackMessageEx(TQPlayMessageCallback callback, void* user) override;
    int SetCrossDayCallbackMessageEx(TQPlayMessageCallback callback, void* user) override;
    int SetPlayMode(int mode, int value) override;
    int GetPlayMode() override;
    int GetPlayPicSize(int* width, int* height) override;
    int CapturePicture(const char* path) override;
    int CapturePictureBuf(TQPlayCaptureBufCallback callback, void* user, int value) override;
    uint64_t GetCurPlayedTime() override;
    int OpenSound() override;
    int CloseSound() override;
    int SetVolume_s(int volume) override;
    int GetVolume_s() override;
    int SetMute_s(bool mute) override;
    int GetMute_s() override;
    int SetOsdString(int index, const __osd_info_t& item) override;
    int RemoveOsdstring(int index) override;
    int GetAllOsdstring(__osd_info_t* items, bool* used) override;
    int RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view) override;
    int AdjustViewArea(int left, int right, int top, int bottom) override;
    int SetRenderEffect(int effect) override;
    int RenderActualProportion(int mode) override;
    bool RePaint() override;
    bool NSynchroRePaint() override;
    int SetCapturePictureCallback(TQPlayCapturePictureCallback callback, void* user,
                                  int value) override;
    int RegisterDecCallback(TQPlayDecCallback callback, void* user) override;
    int GetFrameRate(signed char on) override;
    int GetBitRate(signed char on) override;
    int GetPlayFileTimeRange(uint64_t& start, uint64_t& end) override;
    int StartlocalrecordFile(TQFILE_INFO* info) override;
    int StopLocalRecord(uint64_t& start, uint64_t& end) override;
    int SwitchRecordFile(const char* path, int value) override;

    // ---- Member of a synchronised playback, which paces its members itself.
    // Set by the owner before it starts; the instance then announces its
    // first queued picture (or its end) instead of scheduling renders.
    CSyncMember* AsSyncMember() override { return this; }
    CPlayInstance& Player() override { return *this; }
    void SetSyncOwner(CSyncPlay* owner) override;
    CSyncPlay* SyncOwner() override;
    SyncHead Head() override;
    tq_event& PictureReadyEvent() override { return m_picReady; }
    bool RenderForOwner() override;
    void RenderWithBlack() override;

    // Headers of the frames waiting to be decoded, in order (an end marker
    // gives a header of zeros); with bytes, whole frames. For tests and
    // statistics: copies under the queue mutex.
    std::vector<__TQ_FRAME_S__> QueuedHeaders();
    std::vector<std::vector<unsigned char>> QueuedFrames();
    size_t QueuedPictures();
    // Bytes the instance's frame and picture pools hold, in use or idle.
    int64_t FramePoolBytes() const { return m_framePool.heldBytes(); }
    int64_t PicturePoolBytes() const { return m_picturePool.heldBytes(); }
    int Cushion();
    bool IsRealTime();

protected:
    using Frame = CBuffer<__TQ_FRAME_S__>;
    using Picture = CBuffer<__TQ_PICTURE_S__>;

    explicit CNetStreamPlay(int kind);

    // Takes the next frame to decode from the frame queue; called with the
    // queue mutex held. Messages it raises are queued with QueueMessageLocked
    // and delivered by the caller once the mutex is released; the caller also
    // clears the decode flag when no frame was taken. True when a queue that
    // had overflowed has drained to the level where its sender may deliver
    // again.
    virtual bool GetFrame(Frame*& frame);

    void QueueMessageLocked(unsigned code);
    void SendMessage(unsigned code);
    bool IsSoundOn() const { return m_bSoundOn.load(); }

    // Schedules the render of the first queued picture (queue mutex held):
    // at once, or through the timer at its paced time. 0 when scheduled. With
    // runHere, a render due at once is left to the calling work item, which
    // runs it after releasing the mutex (*runHere set).
    int TriggerRenderWithoutLock(bool* runHere = nullptr);

    void Tidy();

    tq_mutex m_queueMutex;
    std::deque<Frame*> m_frames; // null: end of stream
    std::deque<Picture*> m_pictures;
    std::atomic<int> m_nPlayMode{TQ_MODE_NORMAL};
    std::atomic<bool> m_bPlaying{false};
    bool m_bEndSeen = false;

private:
    static long DecodeWorkItem(void* self);
    static long RenderWorkItem(void* self);
    static int TimeLineRenderWorkItem(void* self);

    void Init();
    void Decode();
    bool DecodeOne(); // true: another frame is to be decoded on this thread
    void Render();
    bool RenderOne(); // true: the next picture is due at once
    int RenderNowLocked(bool* runHere);
    // Hands a work item to its pool (decoding to the decoding pool, the
    // rest to the task pool); on failure clears its flag and counts a
    // shortage, so that neither the stream nor StopPlay waits for work that
    // will never run.
    int AddWorkLocked(long (*fn)(void*), std::atomic<bool>& scheduled);
    bool MayDecodeLocked() const;
    void ScheduleDecodeLocked();
    static void NotifyShortage(CNetStreamPlay* self);
    Frame* JoinPacks(const unsigned char* chain, int length, bool& malformed);
    Frame* CopyFrame(const __TQ_FRAME_S__* frame, int length);
    // A decoded picture to queue: the decoder's own picture held where the
    // decoder can (a small record with the hold behind it, no copy), else a
    // copy of its planes. Null when memory runs out.
    Picture* MakePicture(const __TQ_FRAME_S__& head, const __TQ_DEC_FRAME_S__& pic,
                         CBaseDecoder* decoder);
    // Back to the pool, letting go of the decoder's picture it may hold.
    void FreePicture(Picture*& picture);
    bool CopyCurrentPicture(std::vector<unsigned char>& store, __TQ_DEC_FRAME_S__& pic);
    // hold: the picture's planes stay in the decoder's buffer while it lives;
    // null for a picture the instance owns.
    void UpdateRenders(__TQ_DEC_FRAME_S__* pic, const CHeldPictureRef* hold = nullptr);
    void UpdateStatistics(const __TQ_FRAME_S__& head);
    void ReplaceCurrentPicture(Picture* picture);
    void AnnounceHeadLocked();
    void AnnounceEndLocked();

    // What writes under the queue mutex have to report once it is released:
    // the receiver may call straight back into this instance.
    struct RecordNotes {
        int switchFailed = 0; // message 31
        int writeFailed = 0;  // message 32
        int crossDay = 0;     // the cross-day callback
    };
    void RecordWithoutLock(__TQ_FRAME_S__* frame, RecordNotes& notes);
    void SwitchRecordFileLocked(RecordNotes& notes);
    void MakeCoverPictureLocked(const __TQ_FRAME_S__* frame);
    void CloseRecordFileLocked(RecordNotes& notes, uint64_t* start, uint64_t* end);
    bool IsRecordKeyFrameLocked(const __TQ_FRAME_S__* frame) const;
    void DeliverRecordNotes(const RecordNotes& notes);
    // InputNetFrame under the queue mutex; shortage: message 21 is due.
    int InputLocked(__TQ_FRAME_S__* frame, int length, bool chain, RecordNotes& notes,
                    bool& shortage);

    // Fixed per kind.
    uint64_t m_nFrameLimit = 250;
    bool m_bRealTime = true;

    // Guarded by m_queueMutex; atomic for the few readers that only look.
    // Whoever clears one of the two scheduled flags tells m_workDone, which
    // StopPlay waits on.
    std::atomic<bool> m_bDecodeScheduled{false};
    std::atomic<bool> m_bRenderScheduled{false};
    tq_condition m_workDone;
    bool m_bRenderRunning = false;
    std::atomic<bool> m_bFirstPicDecoded{false};
    bool m_bQueueOverflowed = false;
    TQPacingState m_pace;
    int m_nCushion = 200;
    uint32_t m_nLastSeq = 0;
    bool m_bSkipP = false;
    bool m_bFromSkip = false;
    Frame* m_pLastIFrame = nullptr;
    size_t m_nPictureLimit = 4;
    size_t m_nDecodeRoom = 1; // free picture places for which a render wakes the decoder
    unsigned m_pendingMsgs[8] = {};
    int m_nPendingMsgs = 0;

    // Recording, guarded by m_queueMutex: writes run on the thread that
    // delivers the frame.
    std::unique_ptr<CBaseRecordFile> m_pRecordFile;
    bool m_bRecording = false;
    bool m_bSwitchPending = false;
    std::string m_switchPath;
    int m_nSwitchValue = 0; // kept for the caller, never read
    bool m_bKeyPending = true;
    std::string m_coverPath;

    // Synchronised playback, guarded by m_queueMutex.
    CSyncPlay* m_pSyncOwner = nullptr;
    uint64_t m_nHeadTime = ~uint64_t(0);
    bool m_bHeadIsI = false;
    bool m_bHeadAnnounced = false;
    tq_event m_picReady{1, 0};

    tq_mutex m_timeMutex;
    uint64_t m_nCurPlayedTime = 0;
    uint64_t m_nStatStart = 0;
    int m_nFrameCount = 0;
    int64_t m_nByteCount = 0;
    int m_nFrameRate = 25;
    int m_nBitRate = 0;

    tq_mutex m_curPicMutex;
    Picture* m_pCurPicture = nullptr;
    std::atomic<bool> m_bHasCurPicture{false};

    // Made with the instance (the FFmpeg decoder opens its H.264 decoder at
    // once); null when one could not be made, which decodes as a shortage.
    std::unique_ptr<CBaseDecoder> m_ffmpeg;
    std::unique_ptr<CBaseDecoder> m_hisi;

    std::unique_ptr<CBaseAudio> m_pAudio;
    std::atomic<bool> m_bSoundOn{false};

    tq_mutex m_renderMutex;
    std::vector<CBaseRender*> m_renders;
    std::atomic<int> m_nRenders{0};

    CPlayMessageSink m_messages;
    tq_mutex m_sinkMutex; // cross-day and capture callbacks
    TQPlayMessageCallback m_pCrossDayCallback = nullptr;
    void* m_pCrossDayUser = nullptr;
    TQPlayCapturePictureCallback m_pCaptureCallback = nullptr;
    void* m_pCaptureUser = nullptr;
    int m_nCaptureValue = 0;

    unsigned char m_blackPixels[32 * 32 * 3 / 2];
    __TQ_DEC_FRAME_S__ m_blackPicture{};

    CBufferMng<__TQ_FRAME_S__> m_framePool;
    CBufferMng<__TQ_PICTURE_S__> m_picturePool;
};
