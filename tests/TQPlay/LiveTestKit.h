// Fakes and helpers for the tests of the live play instance: a renderer that
// records what it is given, frames built byte by byte, clip feeding.
#pragma once

#include "FrameSource.h"
#include "FrameWriter.h"
#include "PlayInstance/NetStreamPlay.h"
#include "TQPlay.h"
#include "Video/BaseRender.h"
#include "Video/RenderFactory.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace livetest {

using Clock = std::chrono::steady_clock;

// Records every picture: when it came, its size and the MD5 of its planes
// packed tightly (the form of an ffmpeg framemd5 line).
class FakeRender : public CBaseRender {
public:
    explicit FakeRender(void* view) : CBaseRender(view) {}

    int Update(__TQ_DEC_FRAME_S__* p) override
    {
        SetPicSize(int(p->width), int(p->height));
        QCryptographicHash md5(QCryptographicHash::Md5);
        if (hashPictures) {
            const int w = int(p->width), h = int(p->height);
            for (int r = 0; r < h; ++r)
                md5.addData(QByteArrayView(reinterpret_cast<const char*>(p->y + r * p->yPitch), w));
            for (unsigned char* plane : {p->u, p->v})
                for (int r = 0; r < (h + 1) / 2; ++r)
                    md5.addData(QByteArrayView(
                        reinterpret_cast<const char*>(plane + r * p->uvPitch), (w + 1) / 2));
        }
        std::lock_guard<std::mutex> lock(m);
        times.push_back(Clock::now());
        sizes.emplace_back(int(p->width), int(p->height));
        if (hashPictures)
            hashes.push_back(md5.result().toHex().toStdString());
        return 0;
    }

    // A picture handed over in the decoder's own buffer, without a copy.
    int UpdateHeld(__TQ_DEC_FRAME_S__* p, const CHeldPictureRef& hold) override
    {
        if (hold)
            held.fetch_add(1);
        return Update(p);
    }

    size_t count()
    {
        std::lock_guard<std::mutex> lock(m);
        return times.size();
    }

    std::atomic<size_t> held{0};

    static inline std::atomic<bool> hashPictures{false};
    std::mutex m;
    std::vector<Clock::time_point> times;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> hashes;
};

inline std::atomic<FakeRender*> lastFake{nullptr};

inline CBaseRender* makeFake(void* view)
{
    auto* r = new FakeRender(view);
    lastFake = r;
    return r;
}

// Attaches a fake renderer to h for a made-up view; returns it.
inline FakeRender* attachFake(void* h, void* view)
{
    TQPlaySetPlayWnd(h, view);
    return lastFake.load();
}

// Installs the fake renderer for the life of the object.
struct FakeRenderScope {
    FakeRenderScope() { TQSetRenderFactory(&makeFake); }
    ~FakeRenderScope() { TQSetRenderFactory(nullptr); }
};


inline std::vector<uint8_t> frame(char type, uint32_t seq, size_t payload = 16,
                                  uint64_t ts = 0)
{
    tqtest::FrameFields f;
    f.type = type;
    f.codec = 1;
    f.seq = seq;
    f.time = 1700000000000000ull + ts;
    f.timestamp = ts;
    f.width = 352;
    f.height = 288;
    if (type == 'A')
        f.packetLength = uint16_t(payload);
    std::vector<uint8_t> body(payload);
    for (size_t i = 0; i < payload; ++i)
        body[i] = uint8_t(seq + i);
    return tqtest::MakeFrame(f, body);
}

inline int input(void* h, std::vector<uint8_t>& bytes)
{
    return TQPlayInputNetFrame(h, reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()),
                               int(bytes.size()));
}

inline int input(void* h, const tqtest::SourceFrame& f)
{
    if (f.endMarker)
        return TQPlayInputNetFrame(h, nullptr, 0);
    std::vector<uint8_t> bytes = f.bytes();
    return input(h, bytes);
}

// "I1 P2 A0 P3": the types and sequence numbers of the queued frames.
inline std::string queueText(void* h)
{
    std::string out;
    for (const __TQ_FRAME_S__& f : static_cast<CNetStreamPlay*>(h)->QueuedHeaders()) {
        if (!out.empty())
            out += ' ';
        out += f.type ? char(f.type) : 'E';
        out += std::to_string(f.seq);
    }
    return out;
}

// Counts play messages by code.
struct MessageLog {
    std::mutex m;
    std::vector<unsigned> codes;
    void* reenter = nullptr; // when set, each message calls back into this instance

    static void callback(unsigned code, void* user)
    {
        auto* self = static_cast<MessageLog*>(user);
        if (self->reenter) // takes the instance's queue mutex
            TQPlaySetCushionRange(self->reenter, 0, 0);
        std::lock_guard<std::mutex> lock(self->m);
        self->codes.push_back(code);
    }
    int count(unsigned code)
    {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (unsigned c : codes)
            n += c == code;
        return n;
    }
};

} // namespace livetest
