// H.264 and H.265 decoding with libavcodec (codec bytes 1, 2 and 8).
#pragma once

#include "AvVideoDecoder.h"
#include "BaseDecoder.h"

class CFFmpegDecoder : public CBaseDecoder {
public:
    CFFmpegDecoder();
    ~CFFmpegDecoder() override;

    int DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture) override;
    CHeldPictureRef HoldPicture() override { return m_decoder.hold(); }

    // libavcodec needs no registration since FFmpeg 4; kept for the library's
    // start-up order.
    static int LoadDll(const char* path) { return 0; }
    static int UnLoadDll() { return 0; }

    // 2 for H.264, 8 for H.265.
    int codecKind() const { return m_nCodecKind; }
    bool isOpen() const { return m_decoder.isOpen(); }

private:
    int Init_();
    void UnInit_();

    tqplay_internal::AvVideoDecoder m_decoder;
    int m_nCodecKind = 2;
};
