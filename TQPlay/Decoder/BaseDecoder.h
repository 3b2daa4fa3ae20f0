// Decoder interface: one media frame in, one planar YUV 4:2:0 picture out.
#pragma once

#include "HeldPicture.h"
#include "TQPlay.h"

class CBaseDecoder {
public:
    CBaseDecoder() = default;
    virtual ~CBaseDecoder() = default;
    CBaseDecoder(const CBaseDecoder&) = delete;
    CBaseDecoder& operator=(const CBaseDecoder&) = delete;

    // 0 with the picture filled (planes owned by the decoder, valid until its
    // next call); -1 when no picture came out; -2 when the decoder could not be
    // created or opened (a resource shortage for the play instance).
    virtual int DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture) = 0;
    virtual int DecodeFrameAU(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture)
    {
        return DecodeFrame(frame, picture);
    }
    virtual int CopyFrame(unsigned char*, int) { return 0; }
    // Holds the picture of the last successful decode, whose planes the
    // picture record points into; null when the back-end cannot (the caller
    // copies the planes then).
    virtual CHeldPictureRef HoldPicture() { return nullptr; }

    bool waitingForKeyFrame() const { return m_bWaitKeyFrame; }

protected:
    // The wait-for-key-frame rule: false (drop the frame) while waiting and the
    // frame is not a key frame. An accepted key frame ends the wait and forgets
    // the picture size.
    bool passKeyFrameRule(const __TQ_FRAME_S__* frame, bool refreshFramesAreKeys)
    {
        if (!m_bWaitKeyFrame)
            return true;
        const bool key = frame->type == TQ_FRAME_I || (refreshFramesAreKeys && frame->type == TQ_FRAME_V);
        if (!key)
            return false;
        m_bWaitKeyFrame = false;
        m_nWidth = m_nHeight = 0;
        return true;
    }

    // The size rule: the first picture after the size was forgotten sets it; a
    // later picture of another size is refused and restarts the wait, so a
    // resolution change costs the frames up to the next key frame.
    bool acceptPictureSize(int width, int height)
    {
        if (m_nWidth == 0 && m_nHeight == 0) {
            m_nWidth = width;
            m_nHeight = height;
            return true;
        }
        if (width == m_nWidth && height == m_nHeight)
            return true;
        m_bWaitKeyFrame = true;
        return false;
    }

    bool m_bWaitKeyFrame = true;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// The back-end for a codec byte: 1, 2 and 8 the FFmpeg decoder, 7 the H.265
// kit decoder; anything else is not decoded.
enum class DecoderBackend { None, FFmpeg, Kit265 };

inline DecoderBackend DecoderBackendFor(unsigned char codec)
{
    switch (codec) {
    case TQ_CODEC_H264:
    case TQ_CODEC_H264_B:
    case TQ_CODEC_H265:
        return DecoderBackend::FFmpeg;
    case TQ_CODEC_H265_KIT:
        return DecoderBackend::Kit265;
    default:
        return DecoderBackend::None;
    }
}
