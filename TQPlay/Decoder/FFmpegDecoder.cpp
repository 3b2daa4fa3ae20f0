#include "FFmpegDecoder.h"

// Opened at the first frame, on the thread that decodes: the first opening
// in the process loads the decoding libraries, which no caller that merely
// makes a play instance (the GUI thread, for a tile) should wait for.
CFFmpegDecoder::CFFmpegDecoder() = default;

CFFmpegDecoder::~CFFmpegDecoder()
{
    UnInit_();
}

int CFFmpegDecoder::Init_()
{
    return m_decoder.open(m_nCodecKind != 2) ? 0 : -2;
}

void CFFmpegDecoder::UnInit_()
{
    m_decoder.close();
}

int CFFmpegDecoder::DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture)
{
    if (!frame || !picture)
        return -1;
    if (!passKeyFrameRule(frame, true))
        return -1;

    int kind = frame->codec;
    if (kind == 1)
        kind = 2;
    else if (kind == 7)
        kind = 8;
    if (kind != m_nCodecKind || !m_decoder.isOpen()) {
        UnInit_();
        m_nCodecKind = kind;
        if (Init_() != 0) {
            m_nCodecKind = 2;
            return -2;
        }
    }

    using R = tqplay_internal::AvVideoDecoder::Result;
    const R r = m_decoder.decode(TQFramePayload(frame), int(frame->length));
    if (r == R::Picture && acceptPictureSize(m_decoder.width(), m_decoder.height())) {
        picture->y = m_decoder.plane(0);
        picture->u = m_decoder.plane(1);
        picture->v = m_decoder.plane(2);
        picture->reserved = 0;
        picture->width = uint64_t(m_decoder.width());
        picture->height = uint64_t(m_decoder.height());
        picture->yPitch = uint64_t(m_decoder.pitch(0));
        picture->uvPitch = uint64_t(m_decoder.pitch(1));
        return 0;
    }
    m_bWaitKeyFrame = true;
    return -1;
}
