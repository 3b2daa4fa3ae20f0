/*
 * Sends each frame to one of two decoders made once in the constructor, so a back end keeps the
 * same decoder from frame to frame.
 */
#include "StreamDecoders.h"

#include "Decoder/DecoderFactory.h"

CStreamDecoders::CStreamDecoders()
    : m_ffmpeg(TQCreatePlayDecoder(DecoderBackend::FFmpeg)),
      m_kit265(TQCreatePlayDecoder(DecoderBackend::Kit265))
{
}

int CStreamDecoders::Decode(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__& pic, CBaseDecoder*& decoder)
{
    // Cleared first, so a codec without a back end leaves null and not an earlier frame's decoder.
    decoder = nullptr;
    switch (DecoderBackendFor(frame->codec)) {
    case DecoderBackend::FFmpeg:
        decoder = m_ffmpeg.get();
        break;
    case DecoderBackend::Kit265:
        decoder = m_kit265.get();
        break;
    case DecoderBackend::None:
        return -1;
    }
    return decoder ? decoder->DecodeFrame(frame, &pic) : -2;
}
