// What one live play instance holds once it has played a clip at its own
// pace, with the cushion the live view gives it, counted in this process:
// the bytes of its frame and picture pools (the SDK's own count) and
// everything else it allocated (the decoder's context and pictures, those
// the instance holds for showing included; the queues) as the C library's
// bytes in use before and after. The view is a stand-in that only counts pictures, so
// the view's own copy, textures and framebuffer are left to the caller.
#pragma once

#include "FrameSource.h"
#include "PlayInstance/NetStreamPlay.h"
#include "TQPlay.h"
#include "Video/BaseRender.h"
#include "Video/RenderFactory.h"

#include <atomic>
#include <chrono>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

namespace bench {

struct PipelineMemory {
    double framePoolMiB = 0;
    double picturePoolMiB = 0;
    double restMiB = 0; // decoder, queues, the instance itself
    double openedMiB = 0; // of restMiB: the instance and its decoder opened, before any frame
    int shown = 0;
};

namespace detail {

class CountingRender : public CBaseRender {
public:
    explicit CountingRender(void* view) : CBaseRender(view) {}
    int Update(__TQ_DEC_FRAME_S__* p) override
    {
        SetPicSize(int(p->width), int(p->height));
        shown.fetch_add(1);
        return 0;
    }
    static inline std::atomic<int> shown{0};
};

inline CBaseRender* makeCountingRender(void* view)
{
    return new CountingRender(view);
}

inline double inUseMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
}

} // namespace detail

// Plays the clip's frames (twice over) into one live instance, each frame
// once the previous picture is shown, and counts what the instance holds
// at the end. Replaces the play library's render factory meanwhile.
inline PipelineMemory pipelineMemoryOf(const std::string& clipPath, int width, int height,
                                       int cushionMs)
{
    tqtest::FrameSource source;
    source.appendClip(clipPath, width, height);
    std::vector<std::vector<uint8_t>> frames;
    for (int pass = 0; pass < 2; ++pass)
        for (auto& f : source.frames()) {
            f.fields.seq = uint32_t(frames.size() + 1);
            f.fields.time = f.fields.timestamp = 1700000000000000ull + frames.size() * 40000u;
            frames.push_back(f.bytes());
        }

    PipelineMemory m;
    TQSetRenderFactory(&detail::makeCountingRender);
    const double before = detail::inUseMiB();
    void* handle = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    int view = 0;
    TQPlaySetPlayWnd(handle, &view);
    if (cushionMs > 0)
        TQPlaySetCushionRange(handle, 1, cushionMs);
    TQPlayStartPlay(handle);
    m.openedMiB = detail::inUseMiB() - before;
    detail::CountingRender::shown = 0;
    for (auto& f : frames) {
        const int due = detail::CountingRender::shown.load() + 1;
        TQPlayInputNetFrame(handle, reinterpret_cast<__TQ_FRAME_S__*>(f.data()), int(f.size()));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (detail::CountingRender::shown.load() < due && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double after = detail::inUseMiB();
    if (auto* play = dynamic_cast<CNetStreamPlay*>(static_cast<CPlayInstance*>(handle))) {
        m.framePoolMiB = double(play->FramePoolBytes()) / 1048576.0;
        m.picturePoolMiB = double(play->PicturePoolBytes()) / 1048576.0;
    }
    m.restMiB = after - before - m.framePoolMiB - m.picturePoolMiB;
    m.shown = detail::CountingRender::shown.load();
    TQPlayStopPlay(handle);
    TQPlayDestroyPlayInstance(handle);
    TQSetRenderFactory(nullptr);
    return m;
}

} // namespace bench
