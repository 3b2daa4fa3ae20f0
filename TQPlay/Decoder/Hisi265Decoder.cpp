/*
 * Decodes H.265 by passing each frame through prepare(), the decoder and finish(). prepare()
 * applies the key-frame rule and remakes the decoder when the header's size changes; finish()
 * checks the decoded size and points the picture record at the decoder's planes. A refused size or
 * a decode error restarts the wait, so frames are dropped up to the next 'I' frame.
 */
#include "Hisi265Decoder.h"

#include <algorithm>

CHisi265Decoder::~CHisi265Decoder()
{
    UnInit_();
}

int CHisi265Decoder::Init_(int width, int height)
{
    if (width == 0 || height == 0)
        return -1;
    m_params.width = width;
    m_params.height = height;
    m_params.maxRefFrames = 4;
    // Either side is enough: 1280x1080 counts as large, 1280x720 does not.
    m_params.largePicture = width >= 1920 || height >= 1080;
    if (!m_decoder.open(true))
        return -2;
    ++m_nCreations;
    return 0;
}

void CHisi265Decoder::UnInit_()
{
    m_decoder.close();
}

int CHisi265Decoder::prepare(__TQ_FRAME_S__* frame)
{
    if (!passKeyFrameRule(frame, false))
        return -1;
    const uint64_t w = frame->u.video.width;
    const uint64_t h = frame->u.video.height;
    if (w != m_nCreatedWidth || h != m_nCreatedHeight || !m_decoder.isOpen()) {
        // A new decoder can only start at an 'I' frame, so another frame that brings a new size is
        // dropped and the wait begins again.
        if (frame->type != TQ_FRAME_I) {
            m_bWaitKeyFrame = true;
            return -1;
        }
        UnInit_();
        m_nCreatedWidth = w;
        m_nCreatedHeight = h;
        const int rc = Init_(int(w), int(h));
        if (rc != 0) {
            // Init_ refuses a zero side, so 0x0 matches no usable header and the next 'I' frame
            // tries to open again.
            m_nCreatedWidth = m_nCreatedHeight = 0;
            return rc;
        }
    }
    return 0;
}

int CHisi265Decoder::finish(__TQ_DEC_FRAME_S__* picture)
{
    // On refusal acceptPictureSize has already restarted the wait.
    if (!acceptPictureSize(m_decoder.width(), m_decoder.height()))
        return -1;
    picture->y = m_decoder.plane(0);
    picture->u = m_decoder.plane(1);
    picture->v = m_decoder.plane(2);
    picture->reserved = 0;
    // The picture is described by the size the decoder was made for, as the
    // kit does; a header that claims more than the stream holds must not send
    // the caller past the end of the planes.
    picture->width = std::min<uint64_t>(m_nCreatedWidth, uint64_t(m_decoder.width()));
    // A header height of 1088 over 1080 decoded lines gives 1080; a header smaller than the stream
    // crops the picture.
    picture->height = std::min<uint64_t>(m_nCreatedHeight, uint64_t(m_decoder.height()));
    picture->yPitch = uint64_t(m_decoder.pitch(0));
    picture->uvPitch = uint64_t(m_decoder.pitch(1));
    return 0;
}

int CHisi265Decoder::DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture)
{
    if (!frame || !picture)
        return -1;
    const int rc = prepare(frame);
    if (rc != 0)
        return rc;
    using R = tqplay_internal::AvVideoDecoder::Result;
    switch (m_decoder.decode(TQFramePayload(frame), int(frame->length))) {
    case R::Picture:
        return finish(picture);
    case R::NeedMore:
        return -1; // more data wanted: not a failure, the wait is not restarted
    case R::Error:
        break;
    }
    m_bWaitKeyFrame = true;
    return -1;
}

int CHisi265Decoder::DecodeFrameAU(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture)
{
    if (!frame || !picture)
        return -1;
    const int rc = prepare(frame);
    if (rc != 0)
        return rc;
    using R = tqplay_internal::AvVideoDecoder::Result;
    if (m_decoder.decode(TQFramePayload(frame), int(frame->length)) != R::Picture) {
        // Unlike DecodeFrame, this call also treats a decoder that wants more data as a failure
        // and restarts the wait.
        m_bWaitKeyFrame = true;
        return -1;
    }
    return finish(picture);
}
