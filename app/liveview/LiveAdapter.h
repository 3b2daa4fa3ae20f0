// What the live view uses of the SDK adapter. A seam with one part
// (TQSeam<LiveAdapter>::one()) whose own bodies call the QTQAdapter
// functions; tests add a fake that records the calls and hands out records
// of its own.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>
#include <functional>

class QWidget;

class LiveAdapter
{
public:
    virtual ~LiveAdapter() = default;

    virtual _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play);
    // The key-frame request of a stream joined while running (a start with
    // QTQPreviewKeyFrameApart): waits for the device's socket. 0 when sent.
    virtual int askJoinKeyFrame(void* handle, const QTQNetPreviewParam* preview);
    // Waits until the stream's receive task and its play instance's decode
    // work have ended: call it through runBlocking, never on the GUI thread.
    virtual void stopPreview(void* handle, _TQ_PREVIEW_* record);
    // The record's receiver hears no more of its stream once this returns
    // (on the GUI thread, before a stop is handed to a worker).
    virtual void leavePreview(void* handle, _TQ_PREVIEW_* record);
    // Runs a job that waits for a device or a decoder (a stream's stop) on a
    // worker thread of the live view and returns at once. Jobs run in no
    // particular order and report nothing back.
    virtual void runBlocking(std::function<void()> job);
    // Waits until every job handed to runBlocking has ended. Called before
    // the SDK is released: a stop still running then would wait for decode
    // work that the released play library never runs, and the program
    // would hang on its way out.
    static void waitForBlockingJobs();

    // Microseconds since 1970 of the picture shown; 0 while none is known.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play);
    // Saves the instance's current picture (kind 1): 0 on success.
    virtual int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play);
    virtual int startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param);
    virtual int stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last);
    virtual int switchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param);

    virtual int openSound(void* handle, unsigned long play);
    virtual int closeSound(void* handle, unsigned long play);
    virtual int setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item);
    virtual int removeOsd(void* handle, unsigned long play, int slot);
    virtual int displayScale(void* handle, unsigned long play, int mode);
    // The one overlay callback of a play instance, called while its view
    // draws; a null callback removes it. 0 on success.
    virtual int registerDrawFun(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                                QWidget* surface);
    // From a draw callback, with the context it was given: count ends of
    // one-pixel lines (x, y in the callback's coordinates, RGBA each), drawn
    // with the other views' lines in one draw after the callbacks. False
    // when the caller is to draw them itself.
    virtual bool drawLines(void* context, const float* ends, const unsigned char* colours, int count);
    // Shows only `area` of the picture, given in pixels of a surface of
    // width x height; an all-zero area with no size shows the whole picture.
    virtual int setViewArea(void* handle, unsigned long play, const tagMYRECT& area, int width, int height);

    // Blocking parameter query and setting on the device's connection.
    virtual int queryParam(void* handle, const TQNetQueryParamParam* param);
    virtual int setParam(void* handle, const TQNetSetParamParam* param);
    // Reads one whole parameter record into the caller's buffer.
    virtual int queryParamEx(void* handle, const TQNetQueryParamParamEx* param);
    // A notice to the device; no answer is awaited without a receiver.
    virtual int remoteTest(void* handle, const QTQNetRemoteTestParam* param);
    // Forgets the receiver of a test of `type` still waiting: its answer is
    // consumed without an event.
    virtual void remoteTestStop(void* handle, int type);
    // A command the device does not answer (note the order: subtype first).
    virtual void simpleCmd(void* handle, int subtype, int type, void* data, int length);
    // One PTZ message (type 101, the command as subtype): 0 once handed to
    // the device's session, 1 without one.
    virtual int ptzControl(void* handle, uint32_t command, const PTZControlReq* req);

    // Resets the play SDK's count of decoding-resource shortages and lets
    // it report the next one (it reports only once otherwise).
    virtual void clearDecodeShortage();

    // Two-way talk on the device's connection: the device's sound is played
    // and the microphone sent. Starting connects and waits for the device's
    // answer (call it on a worker thread); null when it fails. The device's
    // end of the talk arrives at param->receiver as event 1011 (code 350)
    // with param->user. Stopping is local.
    virtual _TQ_DUALTALk_* startDualtalk(void* handle, QTQUserParam* param);
    virtual void stopDualtalk(void* handle, _TQ_DUALTALk_* record);
};
