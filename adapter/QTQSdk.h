// The SDK functions the adapter calls, as one table of function pointers.
// The adapter calls nothing else of the SDKs; tests put a table of their own
// in place (counting calls, injecting failures) and restore the real one.
#pragma once

#include "TQNet.h"
#include "TQPlay.h"

// The member order is the order of the initialiser in QTQSdk.cpp, so a new entry goes to the same
// place in both. The adapter's play functions call entries without a null check, so a test table
// needs a function in each entry its test can reach; copying the real table first is the simple
// way.
struct QTQSdkTable {
    // Network SDK.
    bool (*TQNetInit)();
    void (*TQNetRelease)();
    void (*TQNetSetEncription)(int on);
    DevConnection* (*TQNetConnectionStart)(const TQNetConnectionParam* param);
    DevConnection* (*TQNetConnectionStartEx)(const TQNetConnectionParamEx* param);
    // Takes the address of the variable that holds the connection, not the connection itself, so
    // the stop can write to that variable. The handle's connectionSlot gives such an address.
    void (*TQNetConnectionStop)(DevConnection** handle);
    bool (*TQNetGetDevInfo)(DevConnection* conn, LoginRsp* out, uint32_t length);
    bool (*TQNetAlarmSubscribe)(DevConnection* conn, bool on);
    void* (*TQNetStartPreview)(DevConnection* conn, const TQNetPreviewParam* param);
    // joined is an output beside the returned stream. A stream that was joined while already
    // running may still need its key frame, which the next entry asks for.
    void* (*TQNetJoinPreview)(DevConnection* conn, const TQNetPreviewParam* param, bool* joined);
    bool (*TQNetAskJoinKeyFrame)(DevConnection* conn, const TQNetPreviewParam* param);
    // Takes the whole stream record but reads and clears its first field, so stream must stay
    // first in _TQ_PREVIEW_.
    void (*TQNetStopPreview)(DevConnection* conn, struct _TQ_PREVIEW_* record);
    // Records, playback, downloads.
    bool (*TQNetQueryRecordEx)(DevConnection* conn, const TQNetQueryRecordParamEx* param);
    void* (*TQNetStartRecordPlayEx)(DevConnection* conn, const TQNetRecordPlayParamEx* param);
    // Works on the same record type as TQNetStopPreview, with the same need for stream to come
    // first, but without a connection.
    void (*TQNetStopRecordPlay)(struct _TQ_PREVIEW_* record);
    void (*TQNetReqRecordData)(void* play);
    void (*TQNetReposRecordData)(void* play, const ReposRecordDataReq* req);
    void (*TQNetReplayRecordData)(void* play);
    void (*TQNetReqRecordPlayCtrol)(void* play, uint32_t command);
    void* (*TQNetStartDownloadRecord)(DevConnection* conn, const TQNetDownloadRecordParam* param);
    void* (*TQNetStartDownloadRecordEx)(DevConnection* conn,
                                        const TQNetDownloadRecordParamEx* param);
    // Takes the address of the download handle, where the preview, playback and talk stops take a
    // record.
    void (*TQNetStopDownloadRecord)(void** handle);
    // Talk.
    void* (*TQNetStartDualtalk)(DevConnection* conn, const TQNetDualtalkParam* param);
    // Stopping takes the talk record, while sending below takes the bare talk handle stored in it.
    void (*TQNetStopDualtalk)(struct _TQ_DUALTALk_* record);
    void (*TQNetSendDualtalkData)(void* talk, const void* frame, uint32_t length);
    // Parameters, PTZ, tests, commands, log, snapshots.
    bool (*TQNetQueryParam)(DevConnection* conn, const TQNetQueryParamParam* param);
    // Its record has buffers of the caller and an item capacity where the plain query's record has
    // callbacks. The buffers must therefore be large enough for the sizes stated in it.
    bool (*TQNetQueryParamEx)(DevConnection* conn, const TQNetQueryParamParamEx* param);
    bool (*TQNetQueryDefaultParam)(DevConnection* conn, const TQNetQueryParamParam* param,
                                   uint32_t msgType);
    bool (*TQNetQueryDefaultParamEx)(DevConnection* conn, const TQNetQueryParamParamEx* param,
                                     uint32_t msgType);
    bool (*TQNetQueryTemporaryParam)(DevConnection* conn,
                                     const TQNetQueryTemporaryParamParam* param);
    bool (*TQNetSetParam)(DevConnection* conn, const TQNetSetParamParam* param);
    bool (*TQNetSetParamEx)(DevConnection* conn, const TQNetSetParamParamEx* param);
    // The request is not const, unlike most records here, so a caller that needs its values
    // afterwards should keep a copy.
    bool (*TQNetPTZControl)(DevConnection* conn, uint32_t command, PTZControlReq* req);
    bool (*TQNetRemoteTest)(DevConnection* conn, const TQNetRemoteTestParam* param);
    int (*TQNetSimpleCmd)(DevConnection* conn, TQNetCmdParam* param);
    bool (*TQNetQueryLog)(DevConnection* conn, const TQNetQueryLogParam* param);
    bool (*TQNetCapture)(DevConnection* conn, const TQNetDevCaptureParam* param);
    // Upgrade.
    void* (*TQNetStartRemoteUpgrade)(DevConnection* conn, const TQNetRemoteUpgradeParam* param);
    void (*TQNetStopRemoteUpgrade)(void** handle);
    // LAN search, found devices, HTTP lookups.
    void (*TQNetSearchDev)(const TQNetSearchParam* param);
    // No connection is passed; the device is named by the first 16 bytes of the record.
    bool (*TQNetSetNewDevInfo)(const _NewNetMDevInfoReq_* req);
    CIDConnection* (*TQNetHttpReqDevStart)(const TQNetHttpReqEx* req);
    void (*TQNetHttpReqDevStop)(CIDConnection** handle);
    // Reading uses the result up: a second call with no request in between gives TQNetRequestNone.
    // ackFlag has a meaning only with TQNetRequestAnswered, where 0 is acceptance and any other
    // value is the device's code.
    TQNetRequestResult (*TQNetTakeLastRequest)();

    // Play SDK.
    int (*TQPlayInitPlayLib)(void* unused, int drawType, const char* path);
    int (*TQPlayDeinitPlayLib)();
    void (*TQPlayClearFlag)(int flags);
    // The returned instance is what the other play entries take as handle, and
    // TQPlayDestroyPlayInstance ends it.
    void* (*TQPlayCreatePlayInstance)(unsigned kind);
    int (*TQPlayDestroyPlayInstance)(void* handle);
    int (*TQPlaySetPlayWnd)(void* handle, void* view);
    int (*TQPlayStartPlay)(void* handle);
    int (*TQPlayStopPlay)(void* handle);
    int (*TQPlaySetCushionRange)(void* handle, signed char enable, int ms);
    int (*TQPlayInputNetFrame)(void* handle, __TQ_FRAME_S__* frame, int length);
    int (*TQPlaySetCallbackMessageEx)(void* handle, TQPlayMessageCallback callback, void* user);
    int (*TQPlaySetCrossDayCallbackMessageEx)(void* handle, TQPlayMessageCallback callback,
                                              void* user);
    int (*TQPlayImageCallback)(void* handle, void* callback, void* user);
    // Files, time, modes.
    int (*TQPlayGetPlayPicSize)(void* handle, int* width, int* height);
    int (*TQPlayOpenPlayFile)(void* handle, const char* path);
    int (*TQPlayOpenPlayFileListEx)(void* handle, const char* list, unsigned long count);
    int (*TQPlayClosePlayFile)(void* handle);
    // The time is the return value itself, so there is no separate error result.
    uint64_t (*TQPlayGetCurPlayedTime)(void* handle);
    int (*TQPlaySetCurPlayedTime)(void* handle, uint64_t time);
    int (*TQPlaySetCurPlayedTimeEX)(void* handle, uint64_t time);
    // The adapter passes an info record from its own stack, so a replacement function must copy
    // what it needs after returning.
    int (*TQPlayGetPosImage)(void* handle, uint64_t time, IMAGE_INFO* info);
    int (*TQPlayGetPlayFileTimeRange)(void* handle, uint64_t* start, uint64_t* end);
    int (*TQPlaySetPlayMode)(void* handle, int mode, int value);
    int (*TQPlayGetPlayMode)(void* handle);
    // Recording and pictures.
    int (*TQPlayStartlocalrecord)(void* handle, const char* path, uint32_t value1,
                                  uint32_t value2);
    int (*TQPlayStartlocalrecordFile)(void* handle, TQFILE_INFO* info);
    int (*TQPlayCreatePicbylocalFile)(void* handle, TQFILE_INFOEx* info);
    int (*TQPlayStoplocalrecord)(void* handle, uint64_t* start, uint64_t* end);
    int (*TQPlaySwitchRecordFile)(void* handle, const char* path, int value);
    int (*TQPlayCapturePicture)(void* handle, const char* path);
    // Sound and talk.
    int (*TQPlayOpenSound)(void* handle);
    int (*TQPlayCloseSound)(void* handle);
    int (*TQPlaySetPlayVolume_s)(void* handle, int volume);
    int (*TQPlayGetPlayVolume_s)(void* handle);
    // Takes a bool, so the adapter first reduces its int argument: 2 arrives as true.
    int (*TQPlaySetMute_s)(void* handle, bool mute);
    int (*TQPlayGetMute_s)(void* handle);
    int (*TQPlayStartDualTalk)(void* handle, AudioTalkConfig_t* config);
    int (*TQPlayStopDualTalk)(void* handle);
    int (*TQPlayRegisterSetDualCallback)(void* handle, TQPlayDualCallback callback, void* user);
    // View.
    int (*TQPlaySetOsdString)(void* handle, int index, __osd_info_t* item);
    int (*TQPlayRemoveOsdstring)(void* handle, int index);
    // Margins measured inwards from each edge, in picture pixels, not the corners of a rectangle.
    // The order is left, right, top, bottom, whereas tagMYRECT has left, top, right, bottom;
    // passing the fields in their own order would mix up top and right.
    int (*TQPlayAdjustViewArea)(void* handle, int left, int right, int top, int bottom);
    int (*TQPlayRegisterDrawFun_s)(void* handle, TQPlayDrawCallback callback, void* user,
                                   void* view);
    // Returns nothing, so the adapter reports success on its own once the handle check has passed.
    void (*TQPlayRenderActualProportion)(void* handle, int mode);
    int (*TQPlayRePaint)(void* handle);
    int (*TQPlayNSynchroRePaint)(void* handle);
    // Synchronised play and conversion.
    int (*TQPlayAddSyncPlayInstance)(void* handle, unsigned long member);
    // user comes before the callback here, the other way round from the entries that register
    // callbacks.
    int (*TQPlayConvertFileStart)(void* handle, const char* source, const char* target,
                                  void* user, TQPlayProgressCallback progress);
    int (*TQPlayConvertFileStop)(void* handle);

    // The play SDK's Qt views: from now on instances draw into the QWidget
    // they are given.
    void (*TQPlayQtViewInstall)();
    // One-pixel lines from a view's overlay draw callback, drawn with every
    // other view's in one draw.
    bool (*TQPlayQtViewDrawLines)(void* context, const float* ends, const unsigned char* colours, int count);
};

// The table in use.
const QTQSdkTable& QTQSdk();
// The real SDKs.
const QTQSdkTable& QTQRealSdk();
// Puts a table in place (it must outlive its use); null restores the real one.
void QTQSetSdkTable(const QTQSdkTable* table);
