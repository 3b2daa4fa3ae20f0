// Records of the two SDKs that the application fills or reads, in the SDKs'
// own layouts, for code that does not see the SDK headers (everything above
// the adapter). Code that sees the SDKs (the adapter itself, built with
// QTQ_SDK_HEADERS) takes the originals; SdkRecordLayout.cpp checks at compile
// time that both stay the same byte for byte.
#ifndef QTQSDKRECORDS_H
#define QTQSDKRECORDS_H

#include <cstdint>

#ifdef QTQ_SDK_HEADERS
#include "TQNet.h"
#include "TQPlay.h"
#endif

#if !defined(TQNET_H) || defined(QTQ_SDK_RECORDS_CHECK)

typedef struct TQNetRecordTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved;
} TQNetRecordTime;

// One record-search item (event 1003).
typedef struct RecordDetailRsp {
    uint32_t size; /* 28 */
    TQNetRecordTime start;
    TQNetRecordTime end;
    uint32_t info;
    uint32_t length; /* bytes of the recording */
} RecordDetailRsp;

// One record-search day outline (event 1004).
typedef struct RecordDayOutlineRsp {
    uint32_t size; /* 12 */
    uint8_t outline[8];
} RecordDayOutlineRsp;

typedef struct ReposRecordDataReq {
    TQNetRecordTime start;
    TQNetRecordTime end;
} ReposRecordDataReq;

// One LAN search answer (event 1001), 448 bytes.
typedef struct SearchDevRsp {
    char ip[52];
    char netmask[16];
    char gateway[16];
    char addressA[16];
    char addressB[16];
    uint16_t port;           /* 116: the device's command port */
    uint16_t reserved118;
    uint32_t webPort;        /* 120 */
    uint32_t mode;           /* 124 */
    char name[28];           /* 128 */
    uint8_t value156[8];     /* 156: a 64-bit value, unaligned */
    char version[40];        /* 164 */
    char devType[36];        /* 204 */
    char mac[36];            /* 240: identifies a device */
    uint32_t channelCount;   /* 276 */
    uint16_t reserved280;
    char deviceId[166];      /* 282 */
} SearchDevRsp;

// The device's login reply (QTQAdapterGetDevInfo), 1232 bytes.
#define TQNET_LOGINRSP_SIZE 1232
typedef struct LoginRsp {
    uint64_t devCode;          /* bytes 6-7: the device-family tag */
    uint8_t info1[152];
    uint32_t userKey;          /* offset 160: carried by later requests of the session */
    uint8_t info2[18];
    uint16_t trailingLength;   /* offset 182: length of the trailing part */
    uint8_t info3[1048];
} LoginRsp;

typedef struct PTZControlReq {
    uint32_t channel;
    uint32_t flag;
    uint8_t values[36];
} PTZControlReq;

// New network settings of a found device (116 bytes); the first 16 bytes name it.
typedef struct _NewNetMDevInfoReq_ {
    char devName[16];
    uint8_t settings[100];
} _NewNetMDevInfoReq_;

typedef void (*TQNetParamCallback)(void* data, void* user);

typedef struct TQNetQueryParamParam {
    uint32_t paramType;
    void* request;
    uint32_t paramSize;
    TQNetParamCallback paramCallback;
    uint32_t itemSize;
    TQNetParamCallback itemCallback;
    void* userParam;
    uint32_t timeoutMs; /* 0 = 25000 */
} TQNetQueryParamParam;

typedef struct TQNetQueryParamParamEx {
    uint32_t paramType;
    void* request;
    void* param;
    uint32_t paramSize;
    void* items;
    uint32_t itemSize;
    uint32_t itemCapacity;
    uint32_t timeoutMs;
} TQNetQueryParamParamEx;

typedef struct TQNetQueryTemporaryParamParam {
    uint32_t msgType;
    uint32_t msgSubType;
    void* request;
    void* output;
    uint32_t requestSize;
    uint32_t paramSize;
    TQNetParamCallback paramCallback;
    uint32_t itemSize;
    TQNetParamCallback itemCallback;
    void* userParam;
} TQNetQueryTemporaryParamParam;

typedef struct TQNetSetParamParam {
    uint32_t paramType;
    void* param;
    void* list;
    uint32_t listCount;
    uint32_t timeoutMs;
} TQNetSetParamParam;

typedef struct TQNetSetParamParamEx {
    uint32_t msgType;
    uint32_t msgSubType;
    void* data;
    uint32_t dataSize;
    void* list;
    uint32_t listCount;
    uint8_t build;
} TQNetSetParamParamEx;

// What a request to a device came to (QTQAdapterTakeLastRequest).
typedef enum TQNetRequestOutcome {
    TQNetRequestNone = 0,     /* no request since the last reading */
    TQNetRequestAnswered = 1, /* answered; ackFlag is the device's code (0: accepted) */
    TQNetRequestNotSent = 2,  /* the session was not logged in */
    TQNetRequestTimedOut = 3, /* no answer within the time-out */
    TQNetRequestLost = 4      /* the session ended while waiting */
} TQNetRequestOutcome;

typedef struct TQNetRequestResult {
    uint32_t outcome; /* TQNetRequestOutcome */
    uint32_t ackFlag;
} TQNetRequestResult;

#endif

#if !defined(TQPLAY_H) || defined(QTQ_SDK_RECORDS_CHECK)

// One on-screen text item of a view, 180 bytes.
typedef struct __osd_info_t {
    char fontName[24];   /* UTF-8, zero-terminated */
    int32_t fontSize;    /* points; 0 = the default size */
    int32_t fontSize2;   /* not read by the renderer */
    uint8_t red, green, blue, alpha; /* alpha is not read */
    int32_t left, top, right, bottom; /* view coordinates, origin bottom left */
    char text[128];      /* UTF-8, zero-terminated */
} __osd_info_t;

// One entry of a local file list.
typedef struct __VIDEO_FILEINFO_S__ {
    char path[260];
    unsigned char unused[16];
    uint64_t startTime; /* microseconds */
    uint64_t endTime;   /* microseconds */
} __VIDEO_FILEINFO_S__;

// Caller-owned image that a picture request fills: pixel buffer first.
typedef struct ImageHandle {
    void* pixels;
    void* image;
} ImageHandle;

#endif

#endif // QTQSDKRECORDS_H
