// The H.265 decoder for codec byte 7. It keeps the rules of the decoder kit it
// stands for: only 'I' frames are key frames, the picture size comes from the
// frame header, and the decoder is made anew at the first 'I' frame of a new
// size. Decoding itself is libavcodec's HEVC decoder.
#pragma once

#include "AvVideoDecoder.h"
#include "BaseDecoder.h"

#include <cstdint>

class CHisi265Decoder : public CBaseDecoder {
public:
    // What the decoder was created with.
    struct CreateParams {
        int width = 0;
        int height = 0;
        int maxRefFrames = 0;
        bool largePicture = false; // 1920 wide or 1080 high and up
    };

    CHisi265Decoder() = default;
    ~CHisi265Decoder() override;

    int DecodeFrame(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture) override;
    int DecodeFrameAU(__TQ_FRAME_S__* frame, __TQ_DEC_FRAME_S__* picture) override;
    CHeldPictureRef HoldPicture() override { return m_decoder.hold(); }

    static int LoadDll(const char* path) { return 0; }
    static int UnLoadDll() { return 0; }
    void ClearOtherFrame() {}

    bool isCreated() const { return m_decoder.isOpen(); }
    const CreateParams& createParams() const { return m_params; }
    // How many times a decoder was made; a size change makes a new one.
    int creations() const { return m_nCreations; }

private:
    int Init_(int width, int height);
    void UnInit_();
    // Steps shared by both decode calls: key-frame rule and size check.
    int prepare(__TQ_FRAME_S__* frame);
    int finish(__TQ_DEC_FRAME_S__* picture);

    tqplay_internal::AvVideoDecoder m_decoder;
    uint64_t m_nCreatedWidth = 0;
    uint64_t m_nCreatedHeight = 0;
    CreateParams m_params;
    int m_nCreations = 0;
};
