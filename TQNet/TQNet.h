/*
 * TQNet: the device network SDK.
 *
 * C functions over opaque session handles. Functions return true on success
 * and false on failure, or a handle that is null on failure; a null handle or
 * record argument makes a function fail (or do nothing) without touching
 * anything else. Asynchronous results arrive through callbacks that carry the
 * caller's user pointer last and run on SDK threads. Stop functions take the
 * address of the handle (or a record whose first field holds it), wait for the
 * session's tasks to end, destroy the session and clear the handle; a stop must
 * never be called from that session's own callbacks.
 *
 * All records are little-endian with their natural layout; the sizes the
 * devices depend on are checked at compile time in the library.
 */
#ifndef TQNET_H
#define TQNET_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
class DevConnection;
class CIDConnection;
extern "C" {
#else
typedef struct DevConnection DevConnection;
typedef struct CIDConnection CIDConnection;
#endif

/* ---- Status codes ------------------------------------------------------- */

/* Codes delivered to the status callbacks. */
typedef enum TQNetMsg {
    TQNetMsgConnectStart = 0,
    TQNetMsgConnectSuccess = 1,
    TQNetMsgConnectFail = 2,      /* connect or address resolution failed */
    TQNetMsgConnectClosed = 3,    /* a logged-in session ended */
    TQNetMsgConnectStop = 4,      /* trace only, never delivered */

    TQNetMsgLoginRequest = 100,
    TQNetMsgLoginSuccess = 101,
    TQNetMsgLoginUserLogined = 102,
    TQNetMsgLoginNoUserName = 103,
    TQNetMsgLoginPasswordError = 104,
    TQNetMsgLoginFail = 105,
    TQNetMsgLoginNoRight = 106,
    TQNetMsgIpFilter = 107,
    TQNetMsgOverMaxUser = 108,
    TQNetMsgLoginUserDisable = 110,
    TQNetMsgLoginForceChangePWD = 111,
    TQNetMsgLoginForceCloseBrowser = 112,

    TQNetTypeP2P = 121,           /* address resolved, direct */
    TQNetTypeP2PRelay = 122,      /* address resolved through a relay */
    TQNetMsgPushAccepted = 123,   /* push mode: the device took the push data */
    TQNetMsgSendP2PInfoFailed = 124,

    /* Live streams; a refusal reports its own code, then 203. */
    TQNetMsgPreviewWaitLogin = 200,
    TQNetMsgPreviewOpenStream = 201,
    TQNetMsgPreviewOpenStreamSuccess = 202,
    TQNetMsgPreviewOpenStreamFail = 203,
    TQNetMsgPreviewStreamClosed = 204,
    TQNetMsgPreviewMaxPrevNumErr = 208,   /* AckFlag 65: too many live streams */

    /* Downloads; the Ex callback adds the file index to 295. */
    TQNetMsgDownloadRecordClosed = 290,   /* the task ended (last status) */
    TQNetMsgDownloadRecordOK = 291,       /* a file ended after data were written */
    TQNetMsgDownloadRecordNoFile = 292,   /* a file ended before any data */
    TQNetMsgDownloadRecordFail = 293,     /* the transfer stopped with files left */
    TQNetMsgDownloadRecordStoreFail = 294,
    TQNetMsgDownloadRecordPercent = 295,  /* value: percent of the current file */

    /* Remote playback; refusals of the open end the session's attempts. */
    TQNetMsgRecordPlayClosed = 300,
    TQNetMsgRecordPlayNoData = 301,
    TQNetMsgRecordPlayWaitLogin = 302,
    TQNetMsgRecordPlayOpenStream = 303,
    TQNetMsgRecordPlayOpenStreamSuccess = 304,
    TQNetMsgRecordPlayOpenStreamFail = 305,
    TQNetMsgRecordPlayDevicePlayback = 306, /* AckFlag 322 */
    TQNetMsgRecordPlayHDDFormat = 307,      /* AckFlag 325 */
    TQNetMsgNoBandWidth = 308,            /* AckFlag 68 */
    TQNetMsgNoPreviewAuth = 309,          /* AckFlag 408 on a live stream */
    TQNetMsgRecordPlayIFrameEnd = 309,    /* key-frame-only play reached the end */
    TQNetMsgNoPlaybackAuth = 310,         /* AckFlag 407 */
    TQNetMsgIsModifyHdd = 311,            /* AckFlag 360 */

    /* Firmware upgrade. */
    TQNetMsgRemoteUpgradeClosed = 390,
    TQNetMsgRemoteUpgradeOK = 391,
    TQNetMsgRemoteUpgradeReadFileFail = 392,
    TQNetMsgRemoteUpgradeInvalidFile = 393,
    TQNetMsgRemoteUpgradePercent = 394,     /* value: percent */
    TQNetMsgRemoteUpgradeVerError = 395,    /* AckFlag 61 */
    TQNetMsgRemoteUpgrading = 396,          /* AckFlag 60 */
    TQNetMsgRemoteUpgradeVerSame = 397,     /* AckFlag 63 */
    TQNetMsgRemoteUpgradeLanguageError = 398, /* AckFlag 64 */
    TQNetMsgRemoteInUserInterface = 399,    /* AckFlag 67 */
    TQNetMsgRemoteUpgradeIPCPercent = 402,  /* value: address of a camera progress record */
    MsgRemoteUpgradeWriteFlashInProgress = 764
} TQNetMsg;

/* How a device is reached (TQNetConnectionParamEx::loginType). */
typedef enum TQNetLoginType {
    TQNetLoginAddress = 0,
    TQNetLoginDdns = 1,
    TQNetLoginTunnelA = 2,
    TQNetLoginTunnelB = 5,
    TQNetLoginTunnelB2 = 7,
    TQNetLoginTunnelC = 9,
    TQNetLoginDirectory = 10
} TQNetLoginType;

/* ---- Callbacks ---------------------------------------------------------- */

struct SearchDevRsp;
struct RecordDetailRsp;
struct RecordDayOutlineRsp;

typedef void (*TQNetStatusCallback)(uint32_t status, void* user);
typedef void (*TQNetAlarmCallback)(uint16_t kind, void* data, uint32_t length, void* user);
typedef bool (*TQNetDataCallback)(void* data, uint32_t length, void* user);
typedef void (*TQNetSearchCallback)(const struct SearchDevRsp* rsp, void* user);
typedef void (*TQNetRecordDetailCallback)(const struct RecordDetailRsp* rsp, void* user);
typedef void (*TQNetRecordOutlineCallback)(const struct RecordDayOutlineRsp* rsp, void* user);
typedef void (*TQNetParamCallback)(void* data, void* user);
typedef void (*TQNetDownloadStatusCallback)(uint32_t status, uint32_t position, void* user);
typedef void (*TQNetDownloadStatusCallbackEx)(uint32_t status, uint32_t value, uint32_t fileIndex,
                                              void* user);
typedef void (*TQNetUpgradeCallback)(uint32_t status, uintptr_t value, void* user);
typedef void (*TQNetHttpReqCallback)(const char* text, int length, void* user);

/* ---- Connection records ------------------------------------------------- */

#define TQNET_MAX_CREDENTIAL 35 /* characters of a plain user name or password */

typedef struct TQNetConnectionParam {
    char* host;          /* address or host name; the device ID when reached by ID */
    uint32_t port;       /* above 65535 is refused */
    char* user;          /* at most 35 characters */
    char* password;      /* at most 35 characters */
    uint64_t reserved1;  /* kept, no effect */
    uint64_t reserved2;  /* kept, never read */
    void* userParam;     /* handed to the status and alarm callbacks */
    uint8_t autoReconnect;
    TQNetAlarmCallback alarmCallback;   /* may be null */
    uint8_t alarmSubscribe;             /* the caller wants every alarm report */
    TQNetStatusCallback statusCallback; /* may be null */
} TQNetConnectionParam;

/* Bit 0 of TQNetConnectionParamEx::credentialFlags: send SHA-256 digests. */
#define TQNET_CREDENTIAL_SHA256 0x01u

typedef struct TQNetConnectionParamEx {
    char* host;
    uint32_t port;
    char* user;
    char* password;
    uint64_t reserved1;
    uint64_t reserved2;
    void* userParam;
    uint8_t autoReconnect;
    TQNetAlarmCallback alarmCallback;
    uint8_t alarmSubscribe;
    TQNetStatusCallback statusCallback;
    uint32_t loginType;   /* TQNetLoginType */
    char* idServer;       /* server of the lookup, login types 1 and 10 */
    uint8_t loginFlag;    /* bits 24-31 of the login flags */
    uint8_t loginOptionA; /* non-zero sets bit 1 of the login flags */
    uint8_t loginOptionB; /* 1: message 617, 3: message 619, 2: flag bit 1, else 31 */
    uint8_t credentialFlags;
} TQNetConnectionParamEx;

/*
 * The device's login reply in the client's layout (1232 bytes). Devices may
 * send longer replies; TQNetGetDevInfoEx returns their trailing part.
 */
#define TQNET_LOGINRSP_SIZE 1232
typedef struct LoginRsp {
    uint64_t devCode;          /* bytes 6-7: the device-family tag */
    uint8_t info1[152];
    uint32_t userKey;          /* offset 160: carried by later requests of the session */
    uint8_t info2[18];
    uint16_t trailingLength;   /* offset 182: length of the trailing part */
    uint8_t info3[1048];
} LoginRsp;

/* ---- LAN search records ------------------------------------------------- */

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

typedef struct TQNetSearchParam {
    TQNetSearchCallback callback;
    void* userParam;
    uint8_t option; /* 1: message 618, 3: message 620, else 11 */
} TQNetSearchParam;

/* New network settings of a found device (116 bytes); the first 16 bytes name it. */
typedef struct _NewNetMDevInfoReq_ {
    char devName[16];
    uint8_t settings[100];
} _NewNetMDevInfoReq_;

/* ---- HTTP requests ------------------------------------------------------ */

typedef struct TQNetHttpReq {
    char* request;        /* NUL-terminated */
    uint32_t length;
    char* host;
    uint16_t port;
    uint32_t timeoutMs;   /* 0 = 15000 */
    TQNetHttpReqCallback callback;
    void* userParam;
    char endMarker[32];
} TQNetHttpReq;

typedef struct TQNetHttpReqEx {
    char* request;
    uint32_t length;
    char* host;
    uint32_t port;
    uint32_t readTimeoutMs;    /* 0 = 15000 */
    uint32_t socketTimeoutSec; /* 0 = 5 */
    uint32_t retryForever;
    uint32_t attempts;
    uint32_t pauseSec;
    char endMarker[32];
    void* userParam;
    TQNetHttpReqCallback callback;
} TQNetHttpReqEx;

/* ---- Live view ---------------------------------------------------------- */

typedef struct TQNetPreviewParam {
    uint32_t channel;
    uint8_t type;
    uint8_t content;
    uint8_t timepos;
    uint8_t reserved;
    uint32_t protocol; /* 1 = UDP, else TCP */
    uint8_t autoreconnect;
    TQNetDataCallback dataCallback;
    void* userParam;
    void* reserved1; /* a client whose first reserved field is set gets no statuses */
    void* reserved2;
    TQNetStatusCallback statusCallback;
} TQNetPreviewParam;

/* The caller's stream and talk records; the SDK reads and clears only their
 * first field, which holds the session handle. */
struct _TQ_PREVIEW_;
struct _TQ_DUALTALk_;

typedef struct PTZControlReq {
    uint32_t channel;
    uint32_t flag;
    uint8_t values[36];
} PTZControlReq;

typedef struct IFrameReq {
    uint32_t channel;
    uint8_t stream;
    uint8_t zero[7];
} IFrameReq;

/* ---- Records, playback and downloads ------------------------------------ */

typedef struct TQNetRecordTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved;
} TQNetRecordTime;

typedef struct RecordDetailRsp {
    uint32_t size; /* 28 */
    TQNetRecordTime start;
    TQNetRecordTime end;
    uint32_t info;
    uint32_t length; /* bytes of the recording */
} RecordDetailRsp;

typedef struct RecordDayOutlineRsp {
    uint32_t size; /* 12 */
    uint8_t outline[8];
} RecordDayOutlineRsp;

typedef struct ReposRecordDataReq {
    TQNetRecordTime start;
    TQNetRecordTime end;
} ReposRecordDataReq;

typedef struct TQNetQueryRecordParam {
    uint32_t kind; /* 101 record list, 102 day outline */
    uint8_t body[64];
    TQNetRecordDetailCallback detailCallback;
    TQNetRecordOutlineCallback outlineCallback;
    void* userParam;
} TQNetQueryRecordParam;

typedef struct TQNetQueryRecordParamEx {
    uint32_t kind;
    uint8_t body[64];
    TQNetRecordDetailCallback detailCallback;
    TQNetRecordOutlineCallback outlineCallback;
    void* userParam;
    uint32_t option; /* low byte replaces byte 56 of the body */
} TQNetQueryRecordParamEx;

/* Kind 104 lists pictures (first callback), 105 deletes them (second); the
 * deletion's answer passes the device's AckFlag in the record argument and the
 * answer body in the user argument. */
typedef TQNetQueryRecordParam TQNetQueryOrDelPictureParam;

typedef struct TQNetRecordPlayParamEx {
    uint32_t channel;
    uint32_t recordType;
    TQNetRecordTime start;
    TQNetRecordTime end;
    TQNetDataCallback dataCallback; /* true when the frame was accepted */
    TQNetStatusCallback statusCallback;
    void* userParam;
    void* reserved1;
    uint32_t reserved2;
    uint8_t option;
    uint8_t reserved[19];
} TQNetRecordPlayParamEx;

/* The older playback record: TQNetRecordPlayParamEx without its last 16 bytes. */
typedef struct TQNetRecordPlayParam {
    uint32_t channel;
    uint32_t recordType;
    TQNetRecordTime start;
    TQNetRecordTime end;
    TQNetDataCallback dataCallback;
    TQNetStatusCallback statusCallback;
    void* userParam;
    void* reserved1;
    uint32_t reserved2;
    uint8_t option;
    uint8_t reserved[3];
} TQNetRecordPlayParam;

#define TQNET_PATH_SLOT 264

typedef struct TQNetDownloadRecordParamEx {
    uint32_t channel;
    const RecordDetailRsp* records;
    const char* paths; /* one 264-byte slot per record */
    uint32_t count;
    uint8_t spanOption;
    uint8_t extendedPrefix;
    TQNetDownloadStatusCallbackEx callback;
    void* userParam;
} TQNetDownloadRecordParamEx;

typedef struct TQNetDownloadRecordParam {
    uint32_t channel;
    const RecordDetailRsp* record;
    const char* path; /* one 264-byte slot */
    TQNetDownloadStatusCallback callback;
    void* userParam;
} TQNetDownloadRecordParam;

/* ---- Talk and upgrade --------------------------------------------------- */

typedef struct TQNetDualtalkParam {
    TQNetDataCallback dataCallback;
    void* userParam;
    void* reserved1;
    uint32_t reserved2;
} TQNetDualtalkParam;

/*
 * kind 0, 1, 2: an image with a 216, 240 or 264-byte header, checked by its
 * CRC; 3: an image with a module table, checked by its CRC; 4, 5: a file for
 * the IP cameras of channelMask (bit n = camera channel n), sent unchecked.
 * A camera progress record (status 402) holds its size at byte 0, the
 * channel at byte 4 and a non-zero byte 8 when that channel is done.
 */
typedef struct TQNetRemoteUpgradeParam {
    char* path;
    TQNetUpgradeCallback callback;
    void* userParam;
    uint32_t kind;
    uint32_t channelMask;
} TQNetRemoteUpgradeParam;

/* ---- Parameters --------------------------------------------------------- */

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

typedef struct TQNetReqParam {
    uint32_t msgType;
    uint32_t msgSubType;
    void* request;
    uint32_t requestSize;
    void* reply;
    uint32_t replyCapacity;
    uint32_t timeoutMs;
} TQNetReqParam;

/* ---- Commands, tests, log, backups, push -------------------------------- */

typedef struct TQNetCmdParam {
    uint32_t msgType;
    uint32_t msgSubType;
    void* data; /* may be null; its first u32 is its size */
    uint32_t length;
} TQNetCmdParam;

typedef struct TQNetRemoteTestParam {
    uint16_t msgType;
    void* data;
    uint32_t length;
    void* userParam;
    TQNetAlarmCallback callback;
    uint32_t reserved;
} TQNetRemoteTestParam;

typedef struct TQNetQueryLogParam {
    void* query; /* 24 bytes in the device's layout */
    void* userParam;
    TQNetDataCallback callback;
} TQNetQueryLogParam;

typedef struct TQNetExportBackupParam {
    void* userParam;
    TQNetDataCallback callback;
} TQNetExportBackupParam;

typedef struct RemoteBackupResp_t {
    uint8_t head[16];
    uint8_t backup[40980];
} RemoteBackupResp_t;

typedef struct RemoteNewParamBackupResp_t {
    uint8_t backup[81960];
} RemoteNewParamBackupResp_t;

typedef struct TQNetDevCaptureParam {
    uint32_t channel;
    uint8_t reserved[12];
    char path[260];
    uint8_t request[8];
} TQNetDevCaptureParam;

typedef struct TQNetPushParam {
    char* host;
    uint32_t port;
    uint32_t loginType;
    char* idServer;
    void* userParam;
    TQNetStatusCallback statusCallback;
    void* data;
    uint32_t length;
} TQNetPushParam;

/* ---- Library ------------------------------------------------------------ */

bool TQNetInit(void);
void TQNetRelease(void);
uint32_t TQNetGetLastError(void);

/* What the calling thread's last request-and-answer exchange with a device
   came to, so that a caller whose request failed can say why. Reading it
   clears it (to TQNetRequestNone): a caller reads once before its request
   and once after, and a failure that sent nothing reads as none. */
typedef enum TQNetRequestOutcome {
    TQNetRequestNone = 0,      /* no request since the last reading */
    TQNetRequestAnswered = 1,  /* the device answered; ackFlag is its code (0: accepted) */
    TQNetRequestNotSent = 2,   /* the session was not logged in */
    TQNetRequestTimedOut = 3,  /* sent, and no answer within the time-out */
    TQNetRequestLost = 4       /* sent, and the session ended while waiting */
} TQNetRequestOutcome;

typedef struct TQNetRequestResult {
    uint32_t outcome; /* TQNetRequestOutcome */
    uint32_t ackFlag;
} TQNetRequestResult;

TQNetRequestResult TQNetTakeLastRequest(void);
void TQNetSetEncription(int on);

/* ---- LAN search --------------------------------------------------------- */

void TQNetSearchDev(const TQNetSearchParam* param);
bool TQNetSetNewDevInfo(const _NewNetMDevInfoReq_* req);
bool TQNetSetDevInfo(const void* req72);

/* ---- HTTP requests ------------------------------------------------------ */

void TQNetHttpReqDev(const TQNetHttpReq* req);
CIDConnection* TQNetHttpReqDevStart(const TQNetHttpReqEx* req);
void TQNetHttpReqDevStop(CIDConnection** handle);

/* ---- Connection --------------------------------------------------------- */

DevConnection* TQNetConnectionStart(const TQNetConnectionParam* param);
DevConnection* TQNetConnectionStartEx(const TQNetConnectionParamEx* param);
void TQNetConnectionStop(DevConnection** handle);
bool TQNetSetIPAndPort(DevConnection** handle, const char* host, uint32_t port);
bool TQNetGetDevInfo(DevConnection* conn, LoginRsp* out, uint32_t length);
bool TQNetGetDevInfoEx(DevConnection* conn, void* out, uint32_t length);
bool TQNetAlarmSubscribe(DevConnection* conn, bool on);

/* ---- Live view ---------------------------------------------------------- */

void* TQNetStartPreview(DevConnection* conn, const TQNetPreviewParam* param);
/* TQNetStartPreview without its send: a client that joined a running stream
 * (*joined true) waits for the stream's next key frame unless the caller asks
 * for one with TQNetAskJoinKeyFrame, on a thread that may wait for the
 * device. */
void* TQNetJoinPreview(DevConnection* conn, const TQNetPreviewParam* param, bool* joined);
/* Message 87 with the 8 stream bytes of param, as a join sends it; false
 * when it was not sent (no login, or the send failed). */
bool TQNetAskJoinKeyFrame(DevConnection* conn, const TQNetPreviewParam* param);
void TQNetStopPreview(DevConnection* conn, struct _TQ_PREVIEW_* record);
uint64_t TQNetGetPreviewBitRate(DevConnection* conn, void* client);
bool TQNetForceIFrame(DevConnection* conn, uint32_t channel, uint8_t stream);
bool TQNetPTZControl(DevConnection* conn, uint32_t command, PTZControlReq* req);

/* ---- Remote tests ------------------------------------------------------- */

bool TQNetRemoteTest(DevConnection* conn, const TQNetRemoteTestParam* param);
uint32_t TQNetRemoteTestEx(DevConnection* conn, const TQNetRemoteTestParam* param);
bool TQNetRemoteTestStopEx(DevConnection* conn, const TQNetRemoteTestParam* param, uint32_t handle);

/* ---- Records, playback, downloads, pictures ------------------------------ */

bool TQNetQueryRecord(DevConnection* conn, const TQNetQueryRecordParam* param);
bool TQNetQueryRecordEx(DevConnection* conn, const TQNetQueryRecordParamEx* param);
uint32_t TQNetAsyncQueryRecord(DevConnection* conn, const TQNetQueryRecordParam* param);
uint32_t TQNetAsyncQueryRecordEx(DevConnection* conn, const TQNetQueryRecordParamEx* param);
void TQNetAsyncQueryRecordStop(DevConnection* conn, uint32_t handle);
uint32_t TQNetQueryOrDelPicture(DevConnection* conn, const TQNetQueryOrDelPictureParam* param);
void TQNetQueryOrDelPictureStop(DevConnection* conn, uint32_t handle);
bool TQNetCapture(DevConnection* conn, const TQNetDevCaptureParam* param);
void* TQNetStartDownloadRecord(DevConnection* conn, const TQNetDownloadRecordParam* param);
void* TQNetStartDownloadRecordEx(DevConnection* conn, const TQNetDownloadRecordParamEx* param);
void TQNetStopDownloadRecord(void** handle);
void* TQNetStartDownloadPictureEx(DevConnection* conn, const TQNetDownloadRecordParamEx* param);
void TQNetStopDownloadPicture(void** handle);
void* TQNetStartRecordPlay(DevConnection* conn, const TQNetRecordPlayParam* param);
void* TQNetStartRecordPlayEx(DevConnection* conn, const TQNetRecordPlayParamEx* param);
void TQNetStopRecordPlay(struct _TQ_PREVIEW_* record);
void TQNetReqRecordData(void* play);
void TQNetReposRecordData(void* play, const ReposRecordDataReq* req);
void TQNetReplayRecordData(void* play);
void TQNetReqRecordPlayCtrol(void* play, uint32_t command);
void* TQNetStartCaptureIFrame(DevConnection* conn, const TQNetRecordPlayParam* param);
void TQNetStopCaptureIFrame(void** handle);
void TQNetReposIFrameData(void* play, const ReposRecordDataReq* req);
void TQNetReplayIFrameData(void* play);

/* ---- Talk --------------------------------------------------------------- */

void* TQNetStartDualtalk(DevConnection* conn, const TQNetDualtalkParam* param);
void TQNetStopDualtalk(struct _TQ_DUALTALk_* record);
void TQNetSendDualtalkData(void* talk, const void* frame, uint32_t length);

/* ---- Parameters --------------------------------------------------------- */

bool TQNetQueryParam(DevConnection* conn, const TQNetQueryParamParam* param);
bool TQNetQueryParamEx(DevConnection* conn, const TQNetQueryParamParamEx* param);
bool TQNetQueryDefaultParam(DevConnection* conn, const TQNetQueryParamParam* param, uint32_t msgType);
bool TQNetQueryDefaultParamEx(DevConnection* conn, const TQNetQueryParamParamEx* param,
                              uint32_t msgType);
bool TQNetQueryTemporaryParam(DevConnection* conn, const TQNetQueryTemporaryParamParam* param);
bool TQNetSetParam(DevConnection* conn, const TQNetSetParamParam* param);
bool TQNetSetParamEx(DevConnection* conn, const TQNetSetParamParamEx* param);
bool TQNetReqControl(DevConnection* conn, const TQNetReqParam* param);

/* ---- Firmware upgrade --------------------------------------------------- */

void* TQNetStartRemoteUpgrade(DevConnection* conn, const TQNetRemoteUpgradeParam* param);
void TQNetStopRemoteUpgrade(void** handle);

/* ---- Commands, log, backups, push --------------------------------------- */

int TQNetSimpleCmd(DevConnection* conn, TQNetCmdParam* param);
bool TQNetQueryLog(DevConnection* conn, const TQNetQueryLogParam* param);
bool TQNetExportBackup(DevConnection* conn, const TQNetExportBackupParam* param);
bool TQNetExportBackupNew(DevConnection* conn, const TQNetExportBackupParam* param);
bool TQNetRemoteParamImport(DevConnection* conn, const RemoteBackupResp_t* backup);
bool TQNetRemoteParamImportNew(DevConnection* conn, const RemoteNewParamBackupResp_t* backup);
DevConnection* TQNetStartSendPushParam(const TQNetPushParam* param);
void TQNetStopSendPushParam(DevConnection** handle);

#ifdef __cplusplus
}
#endif

#endif /* TQNET_H */
