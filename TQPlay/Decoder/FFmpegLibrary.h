// libavcodec, libavutil and libswscale, opened when the first decoder opens
// rather than with the program. Linked to the program, they and the codec
// libraries they bring (some sixty on a desktop system: encoders, image
// formats, GPU interfaces) were loaded and relocated before main() ran, the
// largest part of a start-up that shows no picture yet.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tqplay_internal {

// The functions the decoders use, as pointers into the libraries.
#define TQPLAY_FFMPEG_FUNCTIONS(X)                                                                            \
    X(avcodec, avcodec_find_decoder)                                                                           \
    X(avcodec, avcodec_alloc_context3)                                                                         \
    X(avcodec, avcodec_open2)                                                                                  \
    X(avcodec, avcodec_free_context)                                                                           \
    X(avcodec, avcodec_send_packet)                                                                            \
    X(avcodec, avcodec_receive_frame)                                                                          \
    X(avcodec, av_packet_alloc)                                                                                \
    X(avcodec, av_packet_free)                                                                                 \
    X(avcodec, av_packet_unref)                                                                                \
    X(avutil, av_frame_alloc)                                                                                  \
    X(avutil, av_frame_free)                                                                                   \
    X(avutil, av_frame_unref)                                                                                  \
    X(avutil, av_frame_clone)                                                                                  \
    X(avutil, av_frame_get_buffer)                                                                             \
    X(avutil, av_buffer_alloc)                                                                                 \
    X(avutil, av_buffer_ref)                                                                                   \
    X(avutil, av_buffer_unref)                                                                                 \
    X(avutil, av_buffer_is_writable)                                                                           \
    X(swscale, sws_getCachedContext)                                                                           \
    X(swscale, sws_scale)                                                                                      \
    X(swscale, sws_freeContext)

struct FFmpegLibrary {
#define TQPLAY_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    TQPLAY_FFMPEG_FUNCTIONS(TQPLAY_FFMPEG_POINTER)
#undef TQPLAY_FFMPEG_POINTER

    // The libraries of the major versions the program was built against,
    // opened at the first call on any thread; null when one of them or one
    // of the functions is missing (every decoder then fails to open).
    static const FFmpegLibrary* get();
};

} // namespace tqplay_internal
