// The FFmpeg decoder at 40 ms a picture: a machine that cannot keep up with
// a 25-frame stream. Installed with TQSetDecoderFactory(&MakeSlowDecoder)
// before the play instance is made.
#pragma once

#include "Decoder/DecoderFactory.h"
#include "Decoder/FFmpegDecoder.h"

#include <chrono>
#include <thread>

namespace tqtest {

class SlowDecoder : public CBaseDecoder {
public:
    int DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture) override
    {
        const int rc = m_inner.DecodeFrame(frame, picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(40)); // the decoder's own cost
        return rc;
    }

private:
    CFFmpegDecoder m_inner;
};

inline CBaseDecoder* MakeSlowDecoder(DecoderBackend backend)
{
    return backend == DecoderBackend::FFmpeg ? new SlowDecoder : nullptr;
}

} // namespace tqtest
