/*
 * TQPlay: the media play SDK.
 *
 * C functions over opaque play-instance handles. Functions on a handle return
 * 0 on success and -1 on failure (or for a null handle) unless stated
 * otherwise; asynchronous results arrive through callbacks that carry the
 * user pointer given at registration.
 */
#ifndef TQPLAY_H
#define TQPLAY_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Media frame ------------------------------------------------------- */

/* Frame types (byte 4 of the header). */
typedef enum TQFrameType {
    TQ_FRAME_I = 'I', /* key frame */
    TQ_FRAME_P = 'P', /* predicted frame */
    TQ_FRAME_A = 'A', /* audio */
    TQ_FRAME_V = 'V'  /* refresh frame referring back to an earlier I frame */
} TQFrameType;

/* Codec byte (byte 5 of the header); video and audio share the number space. */
typedef enum TQFrameCodec {
    TQ_CODEC_H264 = 1,
    TQ_CODEC_H264_B = 2,
    TQ_CODEC_H265_KIT = 7, /* decoded by the H.265 kit decoder */
    TQ_CODEC_H265 = 8,     /* decoded by the FFmpeg decoder */

    TQ_ACODEC_PCM = 0,
    TQ_ACODEC_G711A = 1,
    TQ_ACODEC_G711U = 2,
    TQ_ACODEC_ADPCM = 3,
    TQ_ACODEC_G726_16 = 4,
    TQ_ACODEC_G726_24 = 5,
    TQ_ACODEC_G726_32 = 6,
    TQ_ACODEC_G726_40 = 7,
    TQ_ACODEC_ADPCM_B = 35
} TQFrameCodec;

#define TQ_FRAME_MAGIC "TQFm"
#define TQ_FRAME_HEAD_LEN 40
/* Bit 8 of the flags: decode the frame but do not show its picture. */
#define TQ_FRAME_FLAG_DECODE_ONLY 0x0100u

/*
 * The 40-byte frame header, little-endian, payload from byte 40. The layout is
 * the natural one on every supported target (checked at compile time).
 */
typedef struct __TQ_FRAME_S__ {
    char magic[4];       /* "TQFm" */
    uint8_t type;        /* TQFrameType */
    uint8_t codec;       /* TQFrameCodec */
    uint16_t flags;      /* TQ_FRAME_FLAG_DECODE_ONLY; other bits carried as they are */
    uint32_t seq;        /* consecutive over the video frames of one stream */
    uint32_t length;     /* payload bytes after the header */
    uint64_t time;       /* wall-clock time, microseconds since 1970 */
    uint64_t timestamp;  /* presentation clock, microseconds; only differences matter */
    union {
        struct {
            uint16_t width;
            uint16_t height;
        } video;
        uint32_t sampleRate; /* audio, Hz */
    } u;
    uint8_t fpsOrChannels; /* video: frames per second; audio: channels */
    uint8_t bitsPerSample; /* audio */
    uint16_t extra;        /* audio: packet length; 'V': distance to its I frame in bits 2..12 */
} __TQ_FRAME_S__;

/* Payload of a frame: the bytes after the 40-byte header. */
static inline unsigned char* TQFramePayload(__TQ_FRAME_S__* f)
{
    return (unsigned char*)f + TQ_FRAME_HEAD_LEN;
}

/* The sequence distance of a 'V' frame back to the 'I' frame it refers to. */
static inline unsigned TQFrameRefDistance(const __TQ_FRAME_S__* f)
{
    return (f->extra >> 2) & 0x7FFu;
}

/* One decoded picture, planar YUV 4:2:0; planes belong to the decoder. */
typedef struct __TQ_DEC_FRAME_S__ {
    unsigned char* y;
    unsigned char* u;
    unsigned char* v;
    uint64_t reserved;
    uint64_t width;
    uint64_t height;
    uint64_t yPitch;
    uint64_t uvPitch;
} __TQ_DEC_FRAME_S__;

/*
 * A decoded picture kept in a play instance's picture queue: header copy,
 * valid flag, picture record pointing into the same buffer, then the planes.
 */
typedef struct __TQ_PICTURE_S__ {
    __TQ_FRAME_S__ head;
    uint8_t valid;
    __TQ_DEC_FRAME_S__ pic;
    /* Y plane, U plane, V plane follow */
} __TQ_PICTURE_S__;

/* ---- Records of the interface ------------------------------------------ */

/* One on-screen text item of a view, 180 bytes. */
typedef struct __osd_info_t {
    char fontName[24];   /* UTF-8, zero-terminated */
    int32_t fontSize;    /* points; 0 = the default size */
    int32_t fontSize2;   /* not read by the renderer */
    uint8_t red, green, blue, alpha; /* alpha is not read */
    int32_t left, top, right, bottom; /* view coordinates, origin bottom left */
    char text[128];      /* UTF-8, zero-terminated */
} __osd_info_t;

/* Recording target. */
typedef struct TQFILE_INFO {
    uint64_t reserved;
    const char* path;        /* record file */
    const char* picturePath; /* cover picture, null for none */
    uint32_t value1;         /* caller values, not read */
    uint32_t value2;
} TQFILE_INFO;

/* Picture from a record file. */
typedef struct TQFILE_INFOEx {
    const char* path;
    const char* picturePath;
} TQFILE_INFOEx;

/* One entry of the list given to TQPlayOpenPlayFileListEx. */
typedef struct __VIDEO_FILEINFO_S__ {
    char path[260];
    unsigned char unused[16];
    uint64_t startTime; /* microseconds */
    uint64_t endTime;   /* microseconds */
} __VIDEO_FILEINFO_S__;

/* Caller-owned image that TQPlayGetPosImage fills: pixel buffer first. */
typedef struct ImageHandle {
    void* pixels;
    void* image;
} ImageHandle;

typedef struct IMAGE_INFO {
    ImageHandle* (*allocator)(int width, int height, void* context);
    void (*completion)(void* image, uint32_t value, int result, void* user);
    uint32_t value;
    void* user;
    void* context;
} IMAGE_INFO;

/* Talk audio configuration. */
typedef struct AudioTalkConfig_t {
    uint32_t sampleRate;
    uint16_t bitsPerSample;
    uint16_t codec;
} AudioTalkConfig_t;

typedef struct AUDIO_CAPTURE_CALLBACK_INFO AUDIO_CAPTURE_CALLBACK_INFO;
typedef struct FRAME_INFO FRAME_INFO;
typedef struct _FISH_CONTROL_REQ_S_ _FISH_CONTROL_REQ_S_;
typedef int tqFISHEYE_COMB_TYPE_E;

/* ---- Callbacks ---------------------------------------------------------- */

/* Play messages: 1 wants data, 11 end of stream, 21 decoding resources short,
 * 31 record switch failed, 32 record write failed; cross-day notice: 0. */
typedef void (*TQPlayMessageCallback)(unsigned code, void* user);
typedef void (*TQPlayDrawCallback)(void* context, unsigned width, unsigned height, void* user,
                                   unsigned left, unsigned top);
typedef int (*TQPlayDecCallback)(long, char*, long, FRAME_INFO*, void*);
typedef void (*TQPlayCaptureBufCallback)(unsigned char* data, unsigned length, int value,
                                         void* user);
typedef void (*TQPlayCapturePictureCallback)(void* data, int length, unsigned long long time,
                                             void* user);
typedef int (*TQPlayDualCallback)(int length, const char* data, void* user);
typedef int (*TQPlayProgressCallback)(int percent, void* user);

/* Instance kinds. */
enum TQPlayInstanceType {
    TQPLAY_LOCAL_FILE = 0,
    TQPLAY_REMOTE_PLAYBACK = 1,
    TQPLAY_LIVE_STREAM = 2,
    TQPLAY_DUAL_TALK = 3,
    TQPLAY_SYNC_PLAYBACK = 4
};

/* ---- Library ------------------------------------------------------------ */

int TQPlayInitPlayLib(void* unused, int drawType, const char* path);
int TQPlayDeinitPlayLib(void);
int TQPlayGetSDKVesion(char* buffer24);
void TQPlayClearFlag(int flags);
int TQPlaySetHardWareDecode(int on);
int TQPlayFishGetChnNums(int combination);

/* ---- Instances ---------------------------------------------------------- */

void* TQPlayCreatePlayInstance(unsigned kind);
int TQPlayDestroyPlayInstance(void* handle);

int TQPlaySetPlayWnd(void* handle, void* view);
int TQPlayDelPlayWnd(void* handle, void* view);
int TQPlayGetPlayPicSize(void* handle, int* width, int* height);

int TQPlayOpenPlayFile(void* handle, const char* path);
int TQPlayOpenPlayFileListEx(void* handle, const char* list, unsigned long count);
int TQPlayClosePlayFile(void* handle);
uint64_t TQPlayGetCurPlayedTime(void* handle);
int TQPlaySetCurPlayedTime(void* handle, uint64_t time);
int TQPlaySetCurPlayedTimeEX(void* handle, uint64_t time);
int TQPlayGetPosImage(void* handle, uint64_t time, IMAGE_INFO* info);
int TQPlayGetFrameRate(void* handle, signed char on);
int TQPlayGetBitRate(void* handle, signed char on);
int TQPlayGetPlayFileTimeRange(void* handle, uint64_t* start, uint64_t* end);

int TQPlayStartPlay(void* handle);
int TQPlayStopPlay(void* handle);
int TQPlaySetPlayMode(void* handle, int mode, int value);
int TQPlayGetPlayMode(void* handle);
int TQPlaySetCushionRange(void* handle, signed char enable, int ms);

int TQPlayStartlocalrecord(void* handle, const char* path, uint32_t value1, uint32_t value2);
int TQPlayStartlocalrecordFile(void* handle, TQFILE_INFO* info);
int TQPlayCreatePicbylocalFile(void* handle, TQFILE_INFOEx* info);
int TQPlayStoplocalrecord(void* handle, uint64_t* start, uint64_t* end);
int TQPlaySwitchRecordFile(void* handle, const char* path, int value);

int TQPlayInputNetFrame(void* handle, __TQ_FRAME_S__* frame, int length);

int TQPlayOpenSound(void* handle);
int TQPlayCloseSound(void* handle);
int TQPlaySetPlayVolume_s(void* handle, int volume);
int TQPlayGetPlayVolume_s(void* handle);
int TQPlaySetMute_s(void* handle, bool mute);
int TQPlayGetMute_s(void* handle);

int TQPlaySetOsdString(void* handle, int index, __osd_info_t* item);
int TQPlayRemoveOsdstring(void* handle, int index);
int TQPlayGetAllOsdstring(void* handle, __osd_info_t* items, bool* used);

int TQPlayCapturePicture(void* handle, const char* path);
int TQPlayCapturePictureToBuf(void* handle, TQPlayCaptureBufCallback callback, void* user,
                              int value);
int TQPlaySetCapturePictureCallback(void* handle, int value,
                                    TQPlayCapturePictureCallback callback, void* user);

int TQPlayStartDualTalk(void* handle, AudioTalkConfig_t* config);
int TQPlayStopDualTalk(void* handle);
int TQPlayRegisterSetDualCallback(void* handle, TQPlayDualCallback callback, void* user);
int TQPlayGetAudioCaptureInfo(void* handle, AUDIO_CAPTURE_CALLBACK_INFO* info);

int TQPlayAdjustViewArea(void* handle, int left, int right, int top, int bottom);
int TQPlayRegisterDrawFun(void* handle, TQPlayDrawCallback callback, void* user);
int TQPlayRegisterDrawFun_s(void* handle, TQPlayDrawCallback callback, void* user, void* view);
int TQPlaySetRenderEffect(void* handle, int effect);
void TQPlayRenderActualProportion(void* handle, int mode);
int TQPlayRePaint(void* handle);
int TQPlayNSynchroRePaint(void* handle);

int TQPlaySetCallbackMessage(void* handle, void* window, unsigned number, void* user);
int TQPlaySetCallbackMessageEx(void* handle, TQPlayMessageCallback callback, void* user);
int TQPlaySetCrossDayCallbackMessageEx(void* handle, TQPlayMessageCallback callback, void* user);

int TQPlayAddSyncPlayInstance(void* handle, unsigned long member);
int TQPlayDelSyncPlayInstance(void* handle, unsigned long member);

int TQPlayConvertFileStart(void* handle, const char* source, const char* target, void* user,
                           TQPlayProgressCallback progress);
int TQPlayConvertFileStop(void* handle);
int TQPlay264ToAviStart(void* handle, const char* source, const char* target, void* user,
                        TQPlayProgressCallback progress);
int TQPlay264ToAviStop(void* handle);

int TQPlayFishSetMode(void* handle, tqFISHEYE_COMB_TYPE_E mode);
int TQPlayFishAddWnd(void* handle, void* view, int index);
int TQPlayFishDelWnd(void* handle, int index);
int TQPlayFishGetChannel(void* handle, void* view);
int TQPlayFishControl(void* handle, _FISH_CONTROL_REQ_S_* request);

/* Offered for completeness; this platform has no use for them. */
int TQPlayImageCallback(void* handle, void* callback, void* user);
int TQPlayRefreshImage(void* handle);
int TQPlayHardwareStretch(void* handle);
int TQPlayGetPlayVolume(void* handle);
void TQUseWaterMarkDecorder(void* handle);
void TQPlaySetRenderStatus(void* handle);
int TQShowWaterMark(void* handle);

#ifdef __cplusplus
} /* extern "C" */

/* The one function of the set exported under its C++ name. */
int TQPlayRegisterDecCallback(void* handle, TQPlayDecCallback callback, void* user);

static_assert(sizeof(__TQ_FRAME_S__) == TQ_FRAME_HEAD_LEN, "frame header is 40 bytes");
static_assert(offsetof(__TQ_FRAME_S__, time) == 16 && offsetof(__TQ_FRAME_S__, timestamp) == 24 &&
                  offsetof(__TQ_FRAME_S__, u) == 32 && offsetof(__TQ_FRAME_S__, extra) == 38,
              "frame header layout");
static_assert(sizeof(__osd_info_t) == 180, "on-screen text item is 180 bytes");
#endif

#endif /* TQPLAY_H */
