#include "AvVideoDecoder.h"

#include "FFmpegLibrary.h"

#include <climits>
#include <cstring>
#include <new>

namespace tqplay_internal {

namespace {

class HeldFrame : public CHeldPicture {
public:
    explicit HeldFrame(AVFrame* frame) : m_frame(frame) {}
    // A frame exists only once the library was opened.
    ~HeldFrame() override { FFmpegLibrary::get()->av_frame_free(&m_frame); }

private:
    AVFrame* m_frame;
};

} // namespace

AvVideoDecoder::~AvVideoDecoder()
{
    close();
}

bool AvVideoDecoder::open(bool hevc)
{
    close();
    m_av = FFmpegLibrary::get();
    if (!m_av)
        return false;
    const AVCodec* codec = m_av->avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!codec)
        return false;
    m_ctx = m_av->avcodec_alloc_context3(codec);
    m_frame = m_av->av_frame_alloc();
    m_packet = m_av->av_packet_alloc();
    if (!m_ctx || !m_frame || !m_packet) {
        close();
        return false;
    }
    // Live video: decode on the calling work item, one picture out per frame in.
    m_ctx->thread_count = 1;
    m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (m_av->avcodec_open2(m_ctx, codec, nullptr) < 0) {
        close();
        return false;
    }
    return true;
}

void AvVideoDecoder::close()
{
    // Nothing was made before the library was opened.
    if (m_av) {
        m_av->avcodec_free_context(&m_ctx);
        m_av->av_frame_free(&m_frame);
        m_av->av_packet_free(&m_packet);
        m_av->av_buffer_unref(&m_input);
        m_av->av_frame_free(&m_converted);
        m_av->sws_freeContext(m_sws);
    }
    m_sws = nullptr;
    m_width = m_height = 0;
}

AvVideoDecoder::Result AvVideoDecoder::decode(const unsigned char* data, int size)
{
    if (!m_ctx || !data || size <= 0 || size > INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return Result::Error;
    // The bitstream readers of libavcodec read up to 64 bytes past the end of
    // their input, and a frame from the network ends wherever its pooled
    // buffer does: copy it into our own buffer with zeroed padding. The buffer
    // is reference-counted so that libavcodec takes it without a second copy,
    // and it is reused once the decoder has let go of it.
    const int need = size + AV_INPUT_BUFFER_PADDING_SIZE;
    if (!m_input || m_input->size < size_t(need) || !m_av->av_buffer_is_writable(m_input)) {
        m_av->av_buffer_unref(&m_input);
        // Grow in steps so a stream whose key frames creep up in size does
        // not reallocate at each one.
        m_input = m_av->av_buffer_alloc(size_t(need) + size_t(need) / 4);
        if (!m_input)
            return Result::Error;
    }
    std::memcpy(m_input->data, data, size_t(size));
    std::memset(m_input->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);

    m_av->av_packet_unref(m_packet);
    m_packet->buf = m_av->av_buffer_ref(m_input);
    if (!m_packet->buf)
        return Result::Error;
    m_packet->data = m_input->data;
    m_packet->size = size;
    m_packet->pts = AV_NOPTS_VALUE;
    m_packet->dts = AV_NOPTS_VALUE;
    m_packet->pos = -1;

    int rc = m_av->avcodec_send_packet(m_ctx, m_packet);
    if (rc == AVERROR(EAGAIN)) {
        // A picture is still waiting: take it out first, then hand the packet in.
        m_av->av_frame_unref(m_frame);
        m_av->avcodec_receive_frame(m_ctx, m_frame);
        rc = m_av->avcodec_send_packet(m_ctx, m_packet);
    }
    m_av->av_packet_unref(m_packet);
    if (rc < 0)
        return Result::Error;

    m_av->av_frame_unref(m_frame);
    rc = m_av->avcodec_receive_frame(m_ctx, m_frame);
    if (rc == AVERROR(EAGAIN))
        return Result::NeedMore;
    if (rc < 0)
        return Result::Error;
    return takePicture() ? Result::Picture : Result::Error;
}

CHeldPictureRef AvVideoDecoder::hold() const
{
    if (!m_frame || !m_frame->buf[0] || m_plane[0] != m_frame->data[0])
        return nullptr;
    AVFrame* ref = m_av->av_frame_clone(m_frame);
    if (!ref)
        return nullptr;
    try {
        return std::make_shared<const HeldFrame>(ref);
    } catch (const std::bad_alloc&) {
        m_av->av_frame_free(&ref);
        return nullptr;
    }
}

bool AvVideoDecoder::takePicture()
{
    const AVPixelFormat fmt = AVPixelFormat(m_frame->format);
    if (m_frame->width <= 0 || m_frame->height <= 0)
        return false;
    if (fmt == AV_PIX_FMT_YUV420P || fmt == AV_PIX_FMT_YUVJ420P) {
        for (int i = 0; i < 3; ++i) {
            m_plane[i] = m_frame->data[i];
            m_pitch[i] = m_frame->linesize[i];
        }
    } else {
        // Other layouts (4:2:2, 10-bit) are converted once into our own frame.
        if (!m_converted || m_converted->width != m_frame->width ||
            m_converted->height != m_frame->height) {
            m_av->av_frame_free(&m_converted);
            m_converted = m_av->av_frame_alloc();
            if (!m_converted)
                return false;
            m_converted->format = AV_PIX_FMT_YUV420P;
            m_converted->width = m_frame->width;
            m_converted->height = m_frame->height;
            if (m_av->av_frame_get_buffer(m_converted, 32) < 0) {
                m_av->av_frame_free(&m_converted);
                return false;
            }
        }
        m_sws = m_av->sws_getCachedContext(m_sws, m_frame->width, m_frame->height, fmt, m_frame->width,
                                     m_frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
        if (!m_sws)
            return false;
        m_av->sws_scale(m_sws, m_frame->data, m_frame->linesize, 0, m_frame->height,
                  m_converted->data, m_converted->linesize);
        for (int i = 0; i < 3; ++i) {
            m_plane[i] = m_converted->data[i];
            m_pitch[i] = m_converted->linesize[i];
        }
    }
    if (m_pitch[0] == 0 || m_pitch[1] == 0)
        return false;
    m_width = m_frame->width;
    m_height = m_frame->height;
    return true;
}

} // namespace tqplay_internal
