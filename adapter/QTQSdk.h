// The SDK functions the adapter calls, as one table of function pointers.
// The adapter calls nothing else of the SDKs; tests put a table of their own
// in place (counting calls, injecting failures) and restore the real one.
#pragma once

#include "TQNet.h"
#include "TQPlay.h"

struct QTQSdkTable {
    // Network SDK.
    bool (*TQNetInit)();
    void (*TQNetRelease)();
    void (*TQNetSetEncription)(int on);
    DevConnection* (*TQNetConnectionStart)(const TQNetConnectionParam* param);
    DevConnection* (*TQNetConnectionStartEx)(const TQNetConnectionParamEx* param);
    void (*TQNetConnectionStop)(DevConnection** handle);
    bool (*TQNetGetDevInfo)(DevConnection* conn, LoginRsp* out, uint32_t length);
    bool (*TQNetAlarmSubscribe)(DevConnection* conn, bool on);
    void* (*TQNetStartPreview)(DevConnection* conn, const TQNetPreviewParam* param);
    void (*TQNetStopPreview)(DevConnection* conn, struct _TQ_PREVIEW_* record);

    // Play SDK.
    int (*TQPlayInitPlayLib)(void* unused, int drawType, const char* path);
    int (*TQPlayDeinitPlayLib)();
    void (*TQPlayClearFlag)(int flags);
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

    // The play SDK's Qt views: from now on instances draw into the QWidget
    // they are given.
    void (*TQPlayQtViewInstall)();
};

// The table in use.
const QTQSdkTable& QTQSdk();
// The real SDKs.
const QTQSdkTable& QTQRealSdk();
// Puts a table in place (it must outlive its use); null restores the real one.
void QTQSetSdkTable(const QTQSdkTable* table);
