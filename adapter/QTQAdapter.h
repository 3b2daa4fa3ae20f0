// The application's only door to the device network SDK and the media play
// SDK. Handles are opaque (void*): a connection or local-play handle made by
// a start of the given adapter kind (QTQAdapterKind) and ended by its stop.
// Results that arrive later come as events (QTQAdapterEvents.h) posted to
// the receiver named in the start's record, on the receiver's own thread.
//
// Results: unless a function says otherwise, 0 on success and 1 on failure,
// or a handle or record that is null on failure. "play" functions take a
// play-instance handle (a record's play field as unsigned long) and return
// the play SDK's result (0 success, -1 failure), or their own failure value
// for a bad argument. Stops return nothing meaningful.
//
// Call them on the thread of the calling object (the GUI thread, or the
// local-recording worker's thread). The SDKs start with the first call that
// needs them and are released by QTQAdapterRelease at the end of the process.
#pragma once

#include "QTQAdapterEvents.h"
#include "QTQAdapterRecords.h"
#include "QTQSdkRecords.h"

#include <cstdint>

class QObject;

// ---- Start and release ----------------------------------------------------

// Settings the play SDK's views need before the QApplication is made (see
// TQPlayQtViewPrepareApplication) and the process's memory policy for many
// streams: call it first thing in main().
void QTQAdapterPrepareApplication();
// Whether the C library's heaps keep some MiB of free memory at their tops
// (as while streams play, the policy QTQAdapterPrepareApplication sets) or
// hand it back to the system as it is freed (while a wall's streams stop).
// Not counted: the last call holds.
void QTQAdapterKeepHeapTops(bool keep);
// Does nothing; the SDKs start lazily. 0.
int QTQAdapterInit();
// Releases both SDKs when they were started; later calls start them again.
void QTQAdapterRelease();
// Starts the SDKs when needed, then for kind 0 or -1 switches the scrambling
// of the device protocol. 0; 1 when the SDKs cannot start.
int QTQAdapterSetEncription(int kind, bool on);
// Re-arms the play SDK's one-time reports named by flags (1: the shortage of
// decoding resources), so that the next occurrence is reported again.
void QTQAdapterClearPlayFlag(int flags);

// ---- Connection ------------------------------------------------------------

// A new connection handle, or null for kind -1 or 1, an unknown kind, a null
// record or SDKs that cannot start. The handle is kept even when the network
// SDK refused the start; the connection functions then fail on it. Status
// codes arrive as event 1000, alarm reports as 1006 (analysis reports 566 and
// 568 as 1015), each with the record's user.
void* QTQAdapterConnectionStart(int kind, QTQNetConnectionParam* param);
void* QTQAdapterConnectionStartEx(int kind, QTQNetConnectionParamEx* param);
// Stops the connection (its previews, playbacks, downloads and talks must be
// stopped before) and destroys the handle.
void QTQAdapterConnectionStop(void* handle);
// Copies the login reply (ask for 1232 bytes): 0, or 1 before the login.
int QTQAdapterGetDevInfo(void* handle, LoginRsp* reply, int length);
// The network SDK's result: true on success; false without a handle.
bool QTQAdapterAlarmSubscribe(void* handle, int on);

// ---- Live preview ----------------------------------------------------------

// A live stream into play->widget (none: the instance is neither bound nor
// started, the stream still runs). Two previews of one stream identity
// (channel, type, content, timepos, protocol, autoreconnect) share one
// device stream. Null, with nothing left behind, on failure. Event 1020
// (QPreviewStatus) comes with high priority; 1012 when its local recording
// crosses into a new day; 1002 (QConnectEvent whose user is the returned
// record, codes in QTQStreamStatus) when the
// stream opens (202), an opening fails (203, tried again by auto-reconnect)
// or the device refuses it with a reason (208, 306, 308, 309).
_TQ_PREVIEW_* QTQAdapterStartPreview(void* handle, const QTQNetPreviewParam* preview,
                                     const PlayPreviewParam* play);
// The key-frame request of a stream that a start with QTQPreviewKeyFrameApart
// joined while it ran (its record marked QTQPreviewJoined): waits for the
// device's socket, so call it where waiting does no harm. 0 when sent.
int QTQAdapterAskJoinKeyFrame(void* handle, const QTQNetPreviewParam* preview);
void QTQAdapterStopPreview(void* handle, _TQ_PREVIEW_* record);
// Withdraws the preview's receiver at once: once this returns, no event of
// the stream reaches it, and it may be deleted before a stop (which waits
// for the stream's threads) has run. The record stays valid for the stop.
void QTQAdapterLeavePreview(void* handle, _TQ_PREVIEW_* record);

// ---- Parameters, tests, search, capture, commands ----------------------------

// Parameter reads and writes, PTZ: the network SDK's records pass through
// unchanged; these block until the device answers or the SDK's time-out.

int QTQAdapterPTZControl(void* handle, uint32_t command, const PTZControlReq* req);
int QTQAdapterQueryParam(void* handle, const TQNetQueryParamParam* param);
int QTQAdapterQueryParamEx(void* handle, const TQNetQueryParamParamEx* param);
int QTQAdapterQueryDefaultParam(void* handle, const TQNetQueryParamParam* param);
int QTQAdapterQueryDefaultParamEx(void* handle, const TQNetQueryParamParamEx* param);
// The same reads; *received becomes the number of list items the device
// sent, those beyond the capacity (dropped) included, so that a caller with
// N slots knows how many arrived.
int QTQAdapterQueryParamEx(void* handle, const TQNetQueryParamParamEx* param, uint32_t* received);
int QTQAdapterQueryDefaultParamEx(void* handle, const TQNetQueryParamParamEx* param, uint32_t* received);
int QTQAdapterQueryTemporaryParam(void* handle, const TQNetQueryTemporaryParamParam* param);
int QTQAdapterSetParam(void* handle, const TQNetSetParamParam* param);
int QTQAdapterSetParamEx(void* handle, const TQNetSetParamParamEx* param);
// What the calling thread's last request of the calls above came to (the
// device's answer and its code, no answer in time, the session gone), for
// a caller that says why one failed; reading it clears it.
TQNetRequestResult QTQAdapterTakeLastRequest();
// A device-side test; its answer comes as event 1010 and ends the test (a
// type-309 answer whose third byte is 1 announces more parts). A newer test
// of a type takes the answer of an older one; a refused request leaves
// nothing waiting.
int QTQAdapterRemoteTest(void* handle, const QTQNetRemoteTestParam* param);
// Forgets the test's receiver: its answer is consumed without an event.
void QTQAdapterRemoteTestStop(void* handle, int type);
// As the stop, but only while the receiver is still the test's: a receiver
// that took the test over since (a dialog opened again before the closed
// one's withdrawal ran) keeps it.
void QTQAdapterRemoteTestWithdraw(void* handle, int type, QObject* receiver);
// Binds a receiver to a test that is still waiting without one: true when bound.
bool QTQAdapterGetRemoteTestNotify(void* handle, void* user, QObject* receiver, int type);
// Firmware upgrade, events 1007; one per connection at a time.
void* QTQAdapterStartRemoteUpgrade(void* handle, const QTQNetRemoteUpgradeParam* param);
void QTQAdapterStopRemoteUpgrade(void* handle, void** upgrade);
// One LAN search at a time for the process: 1 until the last one was
// released by QTQAdapterStopSearch. Answers come as event 1001, the end as a
// 1001 without data. Kinds other than 0 and -1: 0, nothing searched.
int QTQAdapterSearchDev(int kind, const QTQUserParam* param);
int QTQAdapterStopSearch(int kind);
// 1 on success, 0 on failure.
int QTQAdapterSetNewDevInfo(const _NewNetMDevInfoReq_* req);
// Kind 0: the device's snapshot into param->path (0/1); kind 1: a PNG of the
// play instance's picture (the play SDK's result); any other kind: 1.
int QTQAdapterCapture(void* handle, const QTQNetDevCaptureParam* param, int kind,
                      unsigned long play);
// 1 on success, 0 on failure.
int QTQAdapterQueryLog(void* handle, QTQNetQueryLogParam* param);
// Note the order: subtype before type. No answer is awaited.
void QTQAdapterSimpleCmd(void* handle, int subtype, int type, void* data, int length);
// Asks the lookup server for the device's address (event 1013). Null for an
// ID or host with spaces, line ends or control characters.
void* QTQAdapterStartGetIpAndPortFromID(void* handle, QTQIDConnectionParam* param);
void QTQAdapterStoptGetIpAndPortFromID(void* handle, void* lookup);

// ---- Record search, playback, download, talk ---------------------------------

// Events 1003 and 1004 are sent to the receiver before this returns. A
// non-zero flag is refused.
int QTQAdapterQueryRecord(void* handle, const QTQNetQueryRecordParam* param, int flag);
// Remote playback into play->widget. play->flags compared whole: 64 starts at
// once, 128 (with play->syncPlay) joins the synchronised instance, anything
// else neither. Instance messages and playback statuses 303, 306-308, 310,
// 311 come as event 1005; 303, 306 and 307 also as 1016 to the connection's
// receiver.
_TQ_PREVIEW_* QTQAdapterStartNetRecordPlay(void* handle, QTQNetRecordPlayParam* param,
                                           const PlayPreviewParam* play);
void QTQAdapterStopNetRecordPlay(void* handle, _TQ_PREVIEW_* record, int);
// Waits until the device has acknowledged the new position (at most the
// receive time-out): call it on a worker thread. A stop on another thread
// returns it at once; called with a record already stopped it does nothing.
void QTQAdapterReposRecordData(void* handle, _TQ_PREVIEW_* record, const ReposRecordDataReq* req);
void QTQAdapterReqRecordPlayCtrol(void* handle, _TQ_PREVIEW_* record, int command);
// Mode 0 on the caller's handle; mode 1 on a new handle written to `handle`
// (destroyed again by QTQAdapterDestroySysRecordPlay with mode 1).
_TQ_PREVIEW_* QTQAdapterCreateSysRecordPlay(int kind, void*& handle, QTQUserParam* param, int mode);
int QTQAdapterStartSysRecordPlay(void* handle, _TQ_PREVIEW_* record, int mode);
void QTQAdapterStopSysRecordPlay(void* handle, _TQ_PREVIEW_* record, int mode);
int QTQAdapterDestroySysRecordPlay(void*& handle, _TQ_PREVIEW_* record, int mode);
// Events 1008 (295 progress, 290 stopped, 291 done). Null for a name that
// does not end within 260 bytes, or an Ex list of no records.
_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecord(void* handle, const QTQNetDownloadRecordParam* param);
_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecordEx(void* handle,
                                               const QTQNetDownloadRecordParamEx* param);
void QTQAdapterStopDownloadRecord(void* handle, _TQ_DOWNLOAD_* record);
// Device audio is played as it comes, the microphone sent; event 1011 (350)
// when the device ends the talk.
_TQ_DUALTALk_* QTQAdapterStartDualtalk(void* handle, QTQUserParam* param);
void QTQAdapterStopDualtalk(void* handle, _TQ_DUALTALk_* record);

// ---- Local recording, local play, conversion ---------------------------------

int QTQAdapterStartlocalrecord(void* handle, unsigned long play, const TQLocalRecordParam* param);
int QTQAdapterStartlocalrecordEx(void* handle, unsigned long play,
                                 const TQLocalRecordParamEx* param);
int QTQAdapterCreatePicbylocalFile(TQLocalRecordParamEx* param);
int QTQAdapterStoplocalrecord(void* handle, unsigned long play, uint64_t& start, uint64_t& end, int,
                              int);
int QTQAdapterSwitchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param);
// A new handle playing a local file (a list: the Ex form) with param->play
// set. play->flags are bits here: 64 starts, 128 joins play->syncPlay.
// Without play->widget the file is only opened (to read its time range).
void* QTQAdapterStartLocalPlayHandle(int kind, PlayPreviewParam* play,
                                     QTQLocalRecordPlayParam* param);
void* QTQAdapterStartLocalFileListPlay(int kind, PlayPreviewParam* play,
                                       QTQLocalRecordPlayFileListParam* param);
int QTQAdapterGetPlayTimeRange(void* handle, unsigned long play, uint64_t& start, uint64_t& end);
int QTQAdapterSetPlayTimePos(void* handle, unsigned long play, uint64_t time);
int QTQAdapterSetPlayTimePosEx(void* handle, unsigned long play, uint64_t time);
// Ends the local play and destroys the handle.
void QTQAdapterStopLocalPlayHandle(void* handle);
// A play-instance handle, or 0.
unsigned long QTQAdapterStartConvertFile(const char* source, const char* target, void* user,
                                         int (*progress)(int, void*));
void QTQAdapterStopConvertFile(unsigned long play);

// ---- Controls of a play instance ----------------------------------------------

uint64_t QTQAdapterGetCurPlayedTime(void* handle, unsigned long play, int, int);
int QTQAdapterSetPlayMode(void* handle, unsigned long play, int mode, int, int, int value);
int QTQAdapterGetPlayMode(void* handle, unsigned long play, int, int);
int QTQAdapterPlayRePaint(void* handle, unsigned long play);
int QTQAdapterPlayNSynchroRePaint(void* handle, unsigned long play);
int QTQAdapterPlayRegisterDrawFun(void* handle, unsigned long play, QTQDrawCallback callback,
                                  void* user, void* widget);
// From a draw callback, with the context it was given: count ends of
// one-pixel lines (x, y in the callback's coordinates, RGBA each), two a
// segment, drawn with every other view's lines in one draw after the
// callbacks. False outside a callback of the video surface: draw them.
bool QTQAdapterPlayDrawLines(void* context, const float* ends, const unsigned char* colours, int count);
int QTQAdapterPlayOpenSound(void* handle, unsigned long play, int, int);
int QTQAdapterPlayCloseSound(void* handle, unsigned long play, int, int);
int QTQAdapterSetPlayVolume(void* handle, unsigned long play, int volume, int, int);
int QTQAdapterGetPlayVolume(void* handle, unsigned long play, int, int);
int QTQAdapterPlaySetMute(void* handle, unsigned long play, int mute, int, int);
int QTQAdapterPlayGetMute(void* handle, unsigned long play, int, int);
int QTQAdapterSetOsdString(void* handle, unsigned long play, int index, __osd_info_t* item);
int QTQAdapterRemoveOsdstring(void* handle, unsigned long play, int index);
int QTQAdapterSetViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height,
                          int);
int QTQAdapterVideoDisplayscale(void* handle, unsigned long play, int mode);
int QTQAdapterGetImageInfo(void* handle, unsigned long play, int& width, int& height, int& bits,
                           int);
int QTQAdapterGetPosImageData(void* handle, unsigned long play, uint64_t time,
                              ImageHandle* (*allocator)(int, int, void*), void* user, int);

// ---- Entries without an effect on this platform --------------------------------

// The play SDK has no microphone volume or mute: 1 with an adapter, 0 without.
int QTQAdapterSetMicPlayVolume(void* handle, int volume);
int QTQAdapterGetMicPlayVolume(void* handle);
int QTQAdapterSetMicMute(void* handle, int mute);
int QTQAdapterGetMicMute(void* handle);
// Always 1.
int QTQAdapterPlay264ToAviStart(void* handle, unsigned long play, const char* source,
                                const char* target);
int QTQAdapterPlay264ToAviStop(void* handle, unsigned long play);
int QTQAdapterShowWaterMark(void* handle, unsigned long play);
void QTQAdapterUseWaterMarkDecorder(void* handle, int on);
