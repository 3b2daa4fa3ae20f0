// The decoders of a stream play instance, one per back end, made with the
// instance from the installed factory (the FFmpeg one opens its H.264
// decoder at once). A frame goes to the decoder of the back end its codec
// byte names. Only the instance's one decode work item decodes: no lock.
#pragma once

#include "Decoder/BaseDecoder.h"
#include "TQPlay.h"

#include <memory>

class CStreamDecoders {
public:
    CStreamDecoders();
    CStreamDecoders(const CStreamDecoders&) = delete;
    CStreamDecoders& operator=(const CStreamDecoders&) = delete;

    // Decodes frame into pic; decoder names the decoder that made it, which
    // may hold the picture. 0 with a picture; -2 when the frame's back end
    // has no decoder (it could not be made, which is a shortage); -1 for a
    // codec that is not decoded; else what the decoder answered.
    int Decode(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__& pic, CBaseDecoder*& decoder);

private:
    // Null when one could not be made.
    std::unique_ptr<CBaseDecoder> m_ffmpeg;
    std::unique_ptr<CBaseDecoder> m_kit265;
};
