// Decodes a clip through the play SDK's decoders and prints what it played.
// Usage: tqplay_demo CLIP.264|CLIP.265
#include "Decoder/FFmpegDecoder.h"
#include "FrameSource.h"

#include <cstdio>

// Exits with 2 for a missing argument, 1 when the clip gives no frames or no picture, else 0.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIP.264|CLIP.265\n", argv[0]);
        return 2;
    }
    tqtest::FrameSource source;
    source.appendClip(argv[1], 0, 0);
    if (source.frames().empty()) {
        std::fprintf(stderr, "%s: no frames\n", argv[1]);
        return 1;
    }
    // One decoder serves the whole clip, since a 'P' frame builds on pictures decoded before it.
    CFFmpegDecoder decoder;
    int shown = 0;
    for (const tqtest::SourceFrame& f : source.frames()) {
        // The decoder is handed a pointer into this vector, so it has to stay alive through the
        // call.
        std::vector<uint8_t> bytes = f.bytes();
        __TQ_DEC_FRAME_S__ picture{};
        const int rc = decoder.DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()), &picture);
        if (rc == 0) {
            ++shown;
            std::printf("frame %3u %c %6zu bytes -> %llux%llu\n", f.fields.seq, f.fields.type,
                        f.payload.size(), (unsigned long long)picture.width,
                        (unsigned long long)picture.height);
        } else {
            // A frame without a picture is reported and the loop goes on, so later frames still
            // get their turn.
            std::printf("frame %3u %c %6zu bytes -> no picture (%d)\n", f.fields.seq, f.fields.type,
                        f.payload.size(), rc);
        }
    }
    std::printf("%d of %zu frames shown\n", shown, source.frames().size());
    // One picture is enough for success, even if other frames gave none.
    return shown > 0 ? 0 : 1;
}
