/*
 * Decodes a clip over and over on the calling thread and divides the CPU time spent by the
 * pictures obtained.
 */
#include "DecodeCost.h"

#include "Decoder/FFmpegDecoder.h"
#include "FrameSource.h"

#include <time.h>

#include <vector>

namespace {

double threadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

double decodeMsPerPicture(const char* clip, int width, int height)
{
    tqtest::FrameSource src;
    src.appendClip(clip, width, height);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : src.frames())
        if (!f.endMarker)
            frames.push_back(f.bytes());
    if (frames.empty())
        return 0;
    long pictures = 0;
    const double t0 = threadCpuSeconds();
    // Checked between passes only, so a pass once begun runs through the whole clip and the total
    // can exceed half a second.
    while (threadCpuSeconds() - t0 < 0.5) {
        CFFmpegDecoder decoder; // the clip starts with its key frame each time
        for (auto& f : frames) {
            __TQ_DEC_FRAME_S__ pic{};
            if (decoder.DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(f.data()), &pic) == 0)
                ++pictures;
        }
    }
    // The time is read again to count that excess: 0.6 s for 300 pictures gives 2 ms.
    return pictures ? (threadCpuSeconds() - t0) * 1000.0 / double(pictures) : 0;
}
