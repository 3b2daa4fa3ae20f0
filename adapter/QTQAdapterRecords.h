// The adapter's own records: what the application fills to start an
// operation, and the stream, download and talk records that the starts hand
// back and the matching stops free. Fields are in the order the devices'
// client has always used; records that mirror a network SDK request keep its
// widths, because the adapter copies them field by field.
#pragma once

#include "QTQSdkRecords.h"

#include <cstdint>

class QObject;
class QWidget;
class QTQWin;

// Adapter kinds: which factory, and so which device protocol, a handle uses.
enum QTQAdapterKind {
    QTQKindNone = -1,   // refused by every handle start
    QTQKindDevice = 0,  // the device protocol of the network SDK
    QTQKindSecond = 1   // the second device family: stored and listed, never connected
};

// Where events go and what they hand back.
struct QTQUserParam {
    QObject* receiver;
    void* user;
    uint64_t extra; // low byte: the LAN-search option; copied by the talk start
};

// A device connection (QTQAdapterConnectionStart).
struct QTQNetConnectionParam {
    const char* host;      // address or host name; the device ID when reached by ID
    uint32_t port;
    const char* userName;
    const char* password;
    uint8_t autoReconnect;
    uint8_t alarmSubscribe; // subscribe to alarm reports at login
    void* user;             // handed back in events 1000, 1006 and 1015
    QObject* receiver;      // receives those events
};

// A device connection with the way the device is reached
// (QTQAdapterConnectionStartEx).
struct QTQNetConnectionParamEx : QTQNetConnectionParam {
    uint32_t loginType;     // 0 address, 1 HTTP ID lookup, 2/5/7/9 tunnels, 10 directory lookup
    const char* idServer;   // lookup server for login types 1 and 10
    uint8_t loginOptionA;
    uint8_t loginOptionB;
};

// A live stream (QTQAdapterStartPreview). The leading fields are the network
// SDK's stream request, copied as they are.
struct QTQNetPreviewParam {
    uint32_t channel;
    uint8_t type;      // 0 main, 1 sub, 2 mobile, 4 zero channel
    uint8_t content;
    uint8_t timepos;
    uint8_t reserved;
    uint32_t protocol; // 1 UDP, any other value TCP
    uint8_t autoreconnect;
    void* user;
    QObject* receiver;
    uint32_t previewMode; // buffering: 0 none, 1..8 = 300, 400, 500, 1000, 2000, 5000, 100, 200 ms
};

// Flags of PlayPreviewParam.
enum : uint32_t {
    QTQPlayStartAtOnce = 64,
    QTQPlayJoinSync = 128,
    // A live start that sends nothing to the device: a stream joined while
    // running marks its record QTQPreviewJoined, and the caller asks for its
    // key frame with QTQAdapterAskJoinKeyFrame where it may wait.
    QTQPreviewKeyFrameApart = 256
};
// Flags of a live stream's record (_TQ_PREVIEW_::flags).
enum : uint32_t {
    QTQPreviewJoined = 1
};

// Where a play instance draws.
struct PlayPreviewParam {
    QWidget* widget;  // the picture is shown in it; null: no view
    void* syncPlay;   // synchronised play handle (playback only)
    uint32_t flags;   // QTQPlayStartAtOnce, QTQPlayJoinSync (playback only)
};

// A stream or play record made by a start and freed by its stop. The first
// field is what the network SDK's stop reads and clears.
struct _TQ_PREVIEW_ {
    void* stream;      // network stream or playback handle; null for local and synchronised play
    void* play;        // play-instance handle, passed as unsigned long to the play functions
    uint32_t flags;
    QObject* receiver;
    void* user;
    QTQWin* owner;     // set for live streams and remote playback
};

struct _TQ_DOWNLOAD_ {
    void* download;
    QObject* receiver;
    void* user;
};

struct _TQ_DUALTALk_ {
    void* talk;
    void* play;
    QObject* receiver;
    void* user;
    uint64_t extra;
};

// Record search (QTQAdapterQueryRecord); kind and body as the network SDK
// takes them (101 record list, 102 day outline).
struct QTQNetQueryRecordParam {
    uint32_t kind;
    uint8_t body[64];
    void* user;
    QObject* receiver;
    uint32_t option;
};

// Remote playback (QTQAdapterStartNetRecordPlay).
struct QTQNetRecordPlayParam {
    uint32_t channel;
    uint32_t recordType;
    TQNetRecordTime start;
    TQNetRecordTime end;
    void* user;
    QObject* receiver;
    uint8_t option;
};

// Record download (QTQAdapterStartDownloadRecord).
struct QTQNetDownloadRecordParam {
    uint32_t channel;
    const RecordDetailRsp* record; // an item of a record search
    const char* path;              // target file, ending within 260 bytes; its suffix chooses the format
    void* user;
    QObject* receiver;
};

// Several records, each into a file of its own (QTQAdapterStartDownloadRecordEx).
struct QTQNetDownloadRecordParamEx {
    uint32_t channel;
    const RecordDetailRsp* records; // items of a record search
    const char* paths; // one 264-byte slot per record, each name ending within 260 bytes
    uint32_t count;    // at least 1
    uint8_t option;    // the span byte of the download request
    void* user;
    QObject* receiver;
};

struct TQLocalRecordParam {
    uint32_t option;
    char path[260];
};

struct TQLocalRecordParamEx {
    uint32_t option1;      // the file kind 1, 2 or 4
    uint8_t unused[8];
    uint32_t option2;
    char path[260];        // record file
    char picturePath[260]; // picture of the first key frame
};

// Local file play (QTQAdapterStartLocalPlayHandle).
struct QTQLocalRecordPlayParam {
    unsigned long play; // out: the play-instance handle
    QObject* receiver;
    void* user;
    unsigned long reserved;
    char path[260];
};

struct QTQLocalRecordPlayFileListParam {
    unsigned long play; // out
    QObject* receiver;
    void* user;
    unsigned long reserved;
    __VIDEO_FILEINFO_S__* files;
    int count;
};

// A device-side test or notice (QTQAdapterRemoteTest); the answer comes as
// event 1010.
struct QTQNetRemoteTestParam {
    uint16_t msgType;
    void* data;
    uint32_t length;
    uint32_t extra;
    void* user;
    QObject* receiver;
};

// Snapshot (QTQAdapterCapture), in the network SDK's layout.
struct QTQNetDevCaptureParam {
    uint32_t channel;
    uint8_t reserved[12];
    char path[260]; // UTF-8
    uint8_t request[8];
};

// Device log query (QTQAdapterQueryLog); the receiver is also the events' user.
struct QTQNetQueryLogParam {
    void* query; // 24 bytes in the device's layout
    unsigned long reserved;
    QObject* receiver;
};

// Firmware upgrade (QTQAdapterStartRemoteUpgrade).
struct QTQNetRemoteUpgradeParam {
    const char* path;
    uint32_t kind;
    uint32_t channelMask;
    void* user;
    QObject* receiver;
};

// Device-ID lookup over HTTP (QTQAdapterStartGetIpAndPortFromID).
struct QTQIDConnectionParam {
    const char* deviceId;
    const char* host;
    uint64_t value1;
    uint64_t value2;
    uint32_t value3;
    QObject* receiver;
};

// A zoom area in pixels of the widget whose size is passed with it.
struct tagMYRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Overlay drawing while a view draws, on the GUI thread:
// (context, width, height, user, left, top).
typedef void (*QTQDrawCallback)(void*, unsigned int, unsigned int, void*, unsigned int,
                                unsigned int);
