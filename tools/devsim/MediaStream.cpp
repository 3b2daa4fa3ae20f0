/*
 * Plays a clip in a loop to one client as a live stream over TCP or UDP, with audio after each
 * video frame if there is any. run() is the stream's loop: it checks for an armed end, waits for
 * the next frame's time, builds and packs the frame, sends it and sets the next time. waitUntil()
 * also watches for a stop and for the client closing, so the loop ends promptly between frames.
 * Whatever ends the loop is recorded through finish() for endReason(). Faults are consulted on the
 * way and can alter the packs, hold the stream or end it.
 */
#include "MediaStream.h"

#include "Faults.h"
#include "FrameWriter.h"
#include "PackHeader.h"
#include "Packer.h"
#include "StreamEnding.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace devsim {

namespace {

uint64_t WallClockUs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return uint64_t(ts.tv_sec) * 1000000ull + uint64_t(ts.tv_nsec) / 1000ull;
}

Bytes RawPack(uint8_t packType, uint16_t packNum, uint32_t frameNo, uint16_t packNo, size_t size,
              uint8_t unitCode)
{
    PackHeader h;
    h.unitCode = unitCode;
    h.packType = packType;
    h.packNum = packNum;
    h.frameNo = frameNo;
    h.packNo = packNo;
    h.packSize = uint16_t(size);
    Bytes p(PackHeader::kSize + size, 0);
    h.encode(p.data());
    return p;
}

} // namespace

// The stop event is non-blocking, so stop() cannot hang on it. The stream owns and closes this
// descriptor only, not the device's wake descriptor.
MediaStream::MediaStream(std::shared_ptr<const Clip> clip, std::shared_ptr<const Bytes> audio,
                         const StreamClip& settings, uint32_t channel, uint8_t streamType,
                         Faults& faults, int deviceWakeFd)
    : m_clip(std::move(clip)), m_audio(std::move(audio)), m_settings(settings), m_channel(channel),
      m_type(streamType), m_faults(faults), m_deviceWake(deviceWakeFd),
      m_stopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

MediaStream::~MediaStream()
{
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

void MediaStream::stop()
{
    // Nothing reads the event back, so it stays signalled: a stop that comes before run() still
    // ends the stream at its first wait.
    const uint64_t one = 1;
    if (::write(m_stopFd, &one, sizeof one) < 0) {
        // A full counter already wakes the stream.
    }
}

std::string MediaStream::endReason() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_endReason;
}

void MediaStream::finish(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endReason = reason;
}

std::vector<Bytes> MediaStream::packsFor(const Bytes& frame, uint32_t frameNo, uint8_t unitCode,
                                         Faults& faults)
{
    // The two faults that return here replace the whole frame and leave the others armed for
    // later. The three below can all act on one frame.
    if (faults.take(PackFault::OversizePack))
        return {RawPack(0, 1, frameNo, 0, PackHeader::kMaxData + 1, unitCode)};
    if (faults.take(PackFault::InvalidPack))
        return {RawPack(0, 1, frameNo, 1, 4, unitCode)};
    std::vector<Bytes> packs = Packer::pack(frame, frameNo, unitCode);
    if (faults.take(PackFault::NonMediaPack))
        packs.insert(packs.begin() + 1, RawPack(1, 1, frameNo, 0, 4, unitCode));
    // Done after the insertion above, so with both faults the order is first pack, its copy, the
    // non-media pack, then the rest.
    if (faults.take(PackFault::DuplicatePack))
        packs.insert(packs.begin() + 1, packs.front());
    if (faults.take(PackFault::DropPack))
        packs.pop_back();
    return packs;
}

// Returns 1 when the time has come, 0 when the client has closed, and -1 on a stop, a device wake
// or a poll error. It polls even when the time is already past, so a stream that is late or sends
// without pause still notices a stop.
int MediaStream::waitUntil(const Sink& sink, std::chrono::steady_clock::time_point when)
{
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        // Rounded up to whole milliseconds, so that the last fraction is slept through instead of
        // polled in a busy loop: 1500 us waits 2 ms.
        const int ms = when <= now ? 0
                                   : int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             when - now + std::chrono::microseconds(999))
                                             .count());
        // poll ignores a negative descriptor, so a UDP stream simply has no client socket to
        // watch.
        pollfd p[3] = {{m_stopFd, POLLIN, 0}, {m_deviceWake, POLLIN, 0},
                       {sink.tcp ? sink.tcp->fd() : -1, POLLIN, 0}};
        const int n = ::poll(p, 3, ms);
        if (n < 0 && errno != EINTR)
            return -1;
        if (n <= 0) {
            if (std::chrono::steady_clock::now() >= when)
                return 1;
            continue;
        }
        if ((p[0].revents | p[1].revents) & POLLIN)
            return -1;
        if (p[2].revents) {
            // The client sends nothing on a stream connection: anything
            // readable is its close (or junk, which is dropped).
            uint8_t scratch[512];
            const ssize_t got = ::recv(sink.tcp->fd(), scratch, sizeof scratch, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return 0;
        }
    }
}

bool MediaStream::send(const Sink& sink, const std::vector<Bytes>& packs)
{
    if (sink.tcp) {
        // TCP gets the frame's packs joined into one write, while UDP needs a datagram for each
        // pack and gives up at the first that fails.
        Bytes all;
        for (const Bytes& p : packs)
            all.insert(all.end(), p.begin(), p.end());
        return sink.tcp->sendAll(all.data(), all.size());
    }
    for (const Bytes& p : packs)
        if (!sink.udp->sendTo(p.data(), p.size(), sink.to))
            return false;
    return true;
}

void MediaStream::run(const Sink& sink)
{
    const uint8_t fps = m_settings.fps ? m_settings.fps : 25;
    // At 25 frames a second the period is 40000 us and each frame carries 8000 / 25 = 320 bytes of
    // audio.
    const auto period = std::chrono::microseconds(1000000 / fps);
    const uint8_t codec = m_settings.codec ? m_settings.codec : (m_clip->h265 ? 8 : 1);
    const uint16_t width = m_settings.width ? m_settings.width : m_clip->width;
    const uint16_t height = m_settings.height ? m_settings.height : m_clip->height;
    const uint8_t unitCode = sink.tcp ? m_settings.unitCode : m_settings.udpUnitCode;
    const size_t audioBytes = 8000 / fps;

    size_t unit = 0, audioAt = 0;
    // Video and audio frames count their own sequence numbers but share the frame number, which an
    // injected invalid pack also uses up.
    uint32_t videoSeq = 1, audioSeq = 1, frameNo = 1;
    StreamEnding ending = sink.tcp ? StreamEnding(m_faults, LiveConn) : StreamEnding();
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        // Checked before the wait and the send, so an end armed for 0 frames comes before any
        // video frame.
        if (ending.due(m_videoFrames)) {
            if (ending.how() == StreamEnd::InvalidPack) {
                // Disarmed first, because the stream goes on after the invalid pack and the end
                // would otherwise be due again on the next pass.
                ending.disarm();
                if (!send(sink, {StreamEnding::invalidPack(frameNo++, unitCode)}))
                    return finish("send failed");
            } else if (ending.how() == StreamEnd::Reset) {
                StreamEnding::resetOnClose(*sink.tcp);
                return finish("reset by fault");
            } else {
                return finish("closed by fault");
            }
        }
        const int w = waitUntil(sink, next);
        if (w < 0)
            return finish("stopped");
        if (w == 0)
            return finish("peer closed");
        if (m_faults.stalled()) {
            // Moving the due time on in 20 ms steps keeps waitUntil() watching for a stop during
            // the stall and leaves no backlog of frames after it.
            next += std::chrono::milliseconds(20);
            continue;
        }
        // The request is cleared even if the current unit is already a key frame. Otherwise the
        // clip skips forward, past its end if need be: with keys at 0 and 50, unit 12 jumps to 50.
        // The clip must hold at least one key unit for the search to end.
        if (m_forceKey.exchange(false) && !m_clip->units[unit].key) {
            do
                unit = (unit + 1) % m_clip->units.size();
            while (!m_clip->units[unit].key);
        }
        const Clip::Unit& au = m_clip->units[unit];
        tqtest::FrameFields f;
        f.type = au.key ? 'I' : 'P';
        f.codec = codec;
        f.seq = videoSeq++;
        // Frames are stamped with wall-clock time plus the offset, while pacing uses the steady
        // clock, so setting the system time does not disturb the sending rate.
        f.time = uint64_t(int64_t(WallClockUs()) + m_clockOffsetUs);
        f.timestamp = f.time;
        f.width = width;
        f.height = height;
        f.fps = fps;
        Bytes frame = tqtest::MakeFrame(f, au.bytes);
        // Only the length in the header changes: 5000 payload bytes are announced as 5100, and the
        // packs still carry 5000.
        if (m_faults.take(PackFault::TruncatedFrame))
            PutU32(frame.data() + 12, uint32_t(au.bytes.size() + 100));
        if (!send(sink, packsFor(frame, frameNo++, unitCode, m_faults)))
            return finish("send failed");
        ++m_videoFrames;
        unit = (unit + 1) % m_clip->units.size();

        if (m_audio && m_audio->size() >= audioBytes) {
            // Audio restarts when less than a full slice is left, so a shorter tail is never
            // played.
            if (audioAt + audioBytes > m_audio->size())
                audioAt = 0;
            tqtest::FrameFields a;
            a.type = 'A';
            a.codec = 1;
            a.seq = audioSeq++;
            a.time = f.time;
            a.timestamp = f.time;
            a.sampleRate = 8000;
            a.channels = 1;
            a.bits = 16;
            // 320 bytes are marked as packets of 160; a slice that is no multiple of 160, such as
            // 266 at 30 frames a second, counts as one packet.
            a.packetLength = uint16_t(audioBytes % 160 == 0 ? 160 : audioBytes);
            const Bytes payload(m_audio->begin() + long(audioAt),
                                m_audio->begin() + long(audioAt + audioBytes));
            audioAt += audioBytes;
            // Audio goes straight to the packer, so the one-shot pack faults fall on video frames
            // only.
            if (!send(sink, Packer::pack(tqtest::MakeFrame(a, payload), frameNo++, unitCode)))
                return finish("send failed");
        }
        // The step is added to the due time and not to the current time, so small delays do not
        // add up. A pace of 2 halves 40000 us to 20000 us.
        const int pace = m_faults.pace();
        if (pace == 0)
            next = std::chrono::steady_clock::now();
        else
            next += period / pace;
        // A client that stalls the connection must not make the stream burst
        // to catch up afterwards.
        if (std::chrono::steady_clock::now() - next > std::chrono::seconds(1))
            next = std::chrono::steady_clock::now();
    }
}

} // namespace devsim
