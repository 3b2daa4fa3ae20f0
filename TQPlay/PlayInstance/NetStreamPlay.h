// Live stream play instance (kind 2); base of the remote-playback and
// local-file instances. Frames come in on network threads, wait in a bounded
// queue, are decoded on pool work items into a short picture queue and shown
// through one renderer per view at the pace of their time stamps.
//
// The instance itself is that pipeline; it is built of parts of one concern
// each: the frames waiting (CFrameQueue), their decoders (CStreamDecoders),
// the decoded pictures waiting for their time (CPictureQueue), the pictures'
// store and the one shown (CPictureStore), when the next is shown
// (CStreamPacer), the work handed to the pools and the timer (CStreamWork),
// the views (CViewSet), the recording (CStreamRecorder), the played time and
// rates (CStreamStatistics), the sound (CStreamSound), what it tells its
// caller (CStreamMessages), the snapshots of what it shows
// (CStreamSnapshots) and its side of a synchronised playback (CSyncLink).
//
// Locks, each taken only after those before it: the queue mutex (the
// queues, the pacing, the work flags, the recording, the sound, the
// messages waiting, the sync link), the picture store's, the view set's, the
// statistics'. The message sink's, the cross-day callback's
// (CStreamMessages) and the capture callback's (CStreamSnapshots) are taken
// with none of the others held.
#pragma once

#include "FrameQueue.h"
#include "PictureQueue.h"
#include "PictureStore.h"
#include "PlayInstance.h"
#include "PlayPacing.h"
#include "StreamDecoders.h"
#include "StreamMessages.h"
#include "StreamPacer.h"
#include "StreamRecorder.h"
#include "StreamSnapshots.h"
#include "StreamSound.h"
#include "StreamStatistics.h"
#include "StreamWork.h"
#include "SyncLink.h"
#include "SyncMember.h"
#include "Threadpool/tq_sync.h"
#include "ViewSet.h"

#include <atomic>
#include <memory>
#include <vector>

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

    int StartPlay() override;
    int StopPlay() override;
    int InputNetFrame(__TQ_FRAME_S__* frame, int length) override;
    int SetCushionRange(signed char enable, int ms) override;
    int SetPlayMode(int mode, int value) override;
    int GetPlayMode() override { return m_nPlayMode.load(); }
    bool NSynchroRePaint() override;

    // The calls below only pass on to the part they concern.
    int AddPlayWnd(void* view, int) override { return m_views.Add(view); }
    int DelPlayWnd(void* view) override { return m_views.Remove(view); }
    int SetOsdString(int index, const __osd_info_t& item) override
    {
        return m_views.SetOsdString(index, item);
    }
    int RemoveOsdstring(int index) override { return m_views.RemoveOsdstring(index); }
    int GetAllOsdstring(__osd_info_t* items, bool* used) override
    {
        return m_views.GetAllOsdstring(items, used);
    }
    int RegisterDrawFun(TQPlayDrawCallback callback, void* user, void* view) override
    {
        return m_views.RegisterDrawFun(callback, user, view);
    }
    int AdjustViewArea(int left, int right, int top, int bottom) override
    {
        return m_views.AdjustViewArea(left, right, top, bottom);
    }
    int SetRenderEffect(int effect) override { return m_views.SetRenderEffect(effect); }
    int RenderActualProportion(int mode) override { return m_views.RenderActualProportion(mode); }
    int GetPlayPicSize(int* width, int* height) override { return m_views.PictureSize(width, height); }
    bool RePaint() override { return m_views.Count() > 0 && m_pictureStore.HasShown(); }
    int RegisterDecCallback(TQPlayDecCallback callback, void* user) override;

    int CapturePicture(const char* path) override { return m_snapshots.Save(path, m_bPlaying.load()); }
    int CapturePictureBuf(TQPlayCaptureBufCallback callback, void* user, int value) override
    {
        return m_snapshots.SaveToBuffer(callback, user, value, m_bPlaying.load());
    }
    int SetCapturePictureCallback(TQPlayCapturePictureCallback callback, void* user, int) override
    {
        m_snapshots.SetCallback(callback, user);
        return 0;
    }

    int OpenSound() override { return m_sound.Open(); }
    int CloseSound() override
    {
        m_sound.Close();
        return 0;
    }
    int SetVolume_s(int volume) override { return m_sound.SetVolume(volume); }
    int GetVolume_s() override { return m_sound.Volume(); }
    int SetMute_s(bool mute) override { return m_sound.SetMute(mute); }
    int GetMute_s() override { return m_sound.Mute(); }

    uint64_t GetCurPlayedTime() override { return m_stats.PlayedTime(); }
    int GetFrameRate(signed char on) override { return on ? m_stats.FrameRate() : 0; }
    int GetBitRate(signed char on) override { return on ? m_stats.BitRate() : 0; }

    int SetCallbackMessage(void* window, unsigned number, void* user) override
    {
        m_messages.Sink().SetWindow(window, number, user);
        return 0;
    }
    int SetCallbackMessageEx(TQPlayMessageCallback callback, void* user) override
    {
        m_messages.Sink().SetCallback(callback, user);
        return 0;
    }
    int SetCrossDayCallbackMessageEx(TQPlayMessageCallback callback, void* user) override
    {
        m_messages.SetCrossDay(callback, user);
        return 0;
    }

    int GetPlayFileTimeRange(uint64_t& start, uint64_t& end) override;
    int StartlocalrecordFile(TQFILE_INFO* info) override;
    int StopLocalRecord(uint64_t& start, uint64_t& end) override;
    int SwitchRecordFile(const char* path, int value) override;

    // ---- Member of a synchronised playback, which paces its members itself.
    // Set by the owner before it starts; the instance then announces its
    // first queued picture (or its end) instead of scheduling renders.
    CSyncMember* AsSyncMember() override { return this; }
    CPlayInstance& Player() override { return *this; }
    void SetSyncOwner(CSyncPlay* owner) override { m_sync.SetOwner(owner); }
    CSyncPlay* SyncOwner() override { return m_sync.Owner(); }
    SyncHead Head() override { return m_sync.Head(); }
    tq_event& PictureReadyEvent() override { return m_sync.PictureReady(); }
    bool RenderForOwner() override;
    void RenderWithBlack() override;

    // Headers of the frames waiting to be decoded, in order (an end marker
    // gives a header of zeros); with bytes, whole frames. For tests and
    // statistics: copies under the queue mutex.
    std::vector<__TQ_FRAME_S__> QueuedHeaders();
    std::vector<std::vector<unsigned char>> QueuedFrames();
    size_t QueuedPictures();
    // Bytes the instance's frame and picture pools hold, in use or idle.
    int64_t FramePoolBytes() const { return m_frameQueue.Store().PoolBytes(); }
    int64_t PicturePoolBytes() const { return m_pictureStore.PoolBytes(); }
    int Cushion();
    bool IsRealTime();

protected:
    using Frame = CFrameQueue::Frame;
    using Picture = CPictureStore::Picture;

    explicit CNetStreamPlay(int kind);

    // Takes the next frame to decode from the frame queue; called with the
    // queue mutex held. Messages it raises are queued with QueueMessageLocked
    // and delivered by the caller once the mutex is released; the caller also
    // clears the decode flag when no frame was taken. True when a queue that
    // had overflowed has drained to the level where its sender may deliver
    // again.
    virtual bool GetFrame(Frame*& frame);

    void QueueMessageLocked(unsigned code) { m_messages.QueueLocked(code); }
    void SendMessage(unsigned code) { m_messages.Send(code); }
    bool IsSoundOn() const { return m_sound.IsOn(); }

    // Schedules the render of the first queued picture (queue mutex held):
    // at once, or through the timer at its paced time. 0 when scheduled. With
    // runHere, a render due at once is left to the calling work item, which
    // runs it after releasing the mutex (*runHere set).
    int TriggerRenderWithoutLock(bool* runHere = nullptr);

    void Tidy();

    tq_mutex m_queueMutex;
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
    bool MayDecodeLocked() const;
    void ScheduleDecodeLocked();
    static void NotifyShortage(CNetStreamPlay* self);
    void ShowCurrentPicture();

    using RecordNotes = CStreamRecorder::Notes;
    // The frame to the recording, if one runs (queue mutex held).
    void RecordLocked(__TQ_FRAME_S__* frame, RecordNotes& notes)
    {
        m_recorder.Write(frame, m_frameQueue.LastKeyFrame(), notes);
    }
    // InputNetFrame under the queue mutex; shortage: message 21 is due.
    int InputLocked(__TQ_FRAME_S__* frame, int length, bool chain, RecordNotes& notes,
                    bool& shortage);

    CStreamWork m_work{{this, &CNetStreamPlay::DecodeWorkItem, &CNetStreamPlay::RenderWorkItem,
                        &CNetStreamPlay::TimeLineRenderWorkItem},
                       s_lack_resource};
    // Guarded by m_queueMutex.
    bool m_bRenderRunning = false;
    CStreamPacer m_pacer{m_nKind == TQPLAY_LIVE_STREAM};
    bool m_bSkipP = false;    // the mode in force decodes key frames only
    bool m_bFromSkip = false; // P frames were skipped since the stream began

    // Guarded by m_queueMutex: writes run on the thread that delivers the
    // frame.
    CStreamRecorder m_recorder;

    CSyncLink m_sync{m_queueMutex};

    CStreamStatistics m_stats;

    CStreamDecoders m_decoders;

    CStreamSound m_sound{m_queueMutex};

    CViewSet m_views;

    CStreamMessages m_messages;

    // Guarded by m_queueMutex.
    CFrameQueue m_frameQueue;
    CPictureStore m_pictureStore;
    CPictureQueue m_pictures;

    CStreamSnapshots m_snapshots{m_pictureStore, s_lack_resource};
};
