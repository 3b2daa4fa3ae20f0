/*
 * Decodes a clip once, in order, through one decoder and keeps each picture of the expected size
 * as a tightly packed copy.
 */
#include "DecodedPictures.h"

#include "Decoder/FFmpegDecoder.h"
#include "FrameSource.h"

#include <cstring>

std::vector<std::vector<uint8_t>> decodedPictures(const char* clip, int width, int height)
{
    tqtest::FrameSource src;
    src.appendClip(clip, width, height);
    std::vector<std::vector<uint8_t>> pictures;
    CFFmpegDecoder decoder;
    for (const auto& f : src.frames()) {
        if (f.endMarker)
            continue;
        std::vector<uint8_t> bytes = f.bytes();
        __TQ_DEC_FRAME_S__ pic{};
        if (decoder.DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()), &pic) != 0 || !pic.y ||
            int(pic.width) != width || int(pic.height) != height)
            continue;
        // Rounded up so that an odd size keeps its last chroma column and row: 5 x 5 gives planes
        // of 3 x 3, in all 25 + 2 * 9 = 43 bytes.
        const int cw = (width + 1) / 2, ch = (height + 1) / 2;
        std::vector<uint8_t> packed(size_t(width) * height + 2 * size_t(cw) * ch);
        uint8_t* out = packed.data();
        // Copied row by row, since the decoder's pitch can be wider than the picture.
        for (int r = 0; r < height; ++r, out += width)
            std::memcpy(out, pic.y + size_t(r) * pic.yPitch, size_t(width));
        for (const uint8_t* plane : {pic.u, pic.v})
            for (int r = 0; r < ch; ++r, out += cw)
                std::memcpy(out, plane + size_t(r) * pic.uvPitch, size_t(cw));
        pictures.push_back(std::move(packed));
    }
    return pictures;
}
