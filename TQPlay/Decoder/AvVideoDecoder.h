// libavcodec video decoding on the calling thread, shared by both decoder
// back-ends: padded input, send/receive, and 4:2:0 output whatever format the
// stream decodes to.
#pragma once

#include "BaseDecoder.h"

#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVBufferRef;
struct SwsContext;

namespace tqplay_internal {

struct FFmpegLibrary;

class AvVideoDecoder {
public:
    enum class Result { Picture, NeedMore, Error };

    AvVideoDecoder() = default;
    ~AvVideoDecoder();
    AvVideoDecoder(const AvVideoDecoder&) = delete;
    AvVideoDecoder& operator=(const AvVideoDecoder&) = delete;

    // hevc: H.265, else H.264. False when the decoder cannot be made or opened.
    bool open(bool hevc);
    void close();
    bool isOpen() const { return m_ctx != nullptr; }

    Result decode(const unsigned char* data, int size);

    // The last picture, planar YUV 4:2:0 (8-bit).
    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned char* plane(int i) const { return m_plane[i]; }
    int pitch(int i) const { return m_pitch[i]; }
    // A reference to the last picture's buffers, which the decoder never
    // writes again while it lives; null for a picture converted into the
    // decoder's own reused frame, or when memory runs out.
    CHeldPictureRef hold() const;

private:
    bool takePicture();

    const FFmpegLibrary* m_av = nullptr; // set by the first open()
    AVCodecContext* m_ctx = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    AVBufferRef* m_input = nullptr; // payload copy with zeroed padding

    // Conversion for streams that do not decode to 8-bit 4:2:0.
    SwsContext* m_sws = nullptr;
    AVFrame* m_converted = nullptr;

    int m_width = 0;
    int m_height = 0;
    unsigned char* m_plane[3] = {nullptr, nullptr, nullptr};
    int m_pitch[3] = {0, 0, 0};
};

} // namespace tqplay_internal
