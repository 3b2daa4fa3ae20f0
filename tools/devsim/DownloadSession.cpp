/*
 * Answers a download request by sending the recordings of each requested time span over the same
 * connection. run() checks and acknowledges the request, then sendItem() turns one span into
 * packs, and send() queues them and holds the loop back until the next frame is due and the queue
 * has drained. Frame numbers, the video frame count and the due time carry on from item to item.
 */
#include "DownloadSession.h"

#include "Packer.h"
#include "SimDevice.h"

namespace devsim {

namespace {

constexpr uint8_t kPackFileEnd = 3;
constexpr size_t kLowWater = 262144;
constexpr int kFlushMs = 5000;

} // namespace

DownloadSession::DownloadSession(SimDevice& device, Connection& connection)
    : m_device(device), m_connection(connection), m_out(connection, device.wakeFd())
{
}

void DownloadSession::run(const Message& request)
{
    const Bytes& b = request.body;
    const uint32_t prefix = b.size() >= 12 ? GetU32(b.data()) : 0;
    // The prefix, 12 or 24 bytes, must be followed by at least one whole item. A body under 12
    // bytes gets prefix 0 and fails here, so the fields at 4 and 8 are not read from it.
    const bool wellFormed = (prefix == 12 || prefix == 24) && b.size() >= prefix + kItemSize &&
                            (b.size() - prefix) % kItemSize == 0;
    const uint16_t ack = m_device.sideRefusal(request, wellFormed, wellFormed ? GetU32(b.data() + 4) : 0,
                                              wellFormed ? GetU32(b.data() + 8) : 0);
    m_device.replyOn(m_connection, request, ack);
    if (ack)
        return;

    m_channel = GetU32(b.data() + 8);
    m_ending = StreamEnding(m_device.faults(), DownloadConn);
    RecordingFrames frames(RecordingFrames::sourceFor(m_device.config(), m_device.clips(), m_channel));
    const uint32_t speed = m_device.config().downloadSpeed;
    // At 25 fps and speed 4 the period is 1000000 / 100 = 10000 microseconds. Speed 0 leaves only
    // the queue limit to slow the sending.
    if (speed)
        m_period = std::chrono::microseconds(1000000 / (uint64_t(frames.source().fps) * speed));
    m_due = std::chrono::steady_clock::now();
    m_unit = frames.source().unitCode;
    if (m_ending.due(0) && !endByFault())
        return;
    for (size_t at = prefix; at < b.size(); at += kItemSize)
        if (!sendItem(frames, b.data() + at))
            return;
    m_out.flush(kFlushMs);
}

// False tells the caller to end the download; true lets it go on past the fault.
bool DownloadSession::endByFault()
{
    m_device.log().add(m_ending.logEntry(m_device.index(), "download", m_videoFrames));
    return m_ending.endOn(m_out, m_connection.socket(), m_frameNo, m_unit);
}

bool DownloadSession::send(const std::vector<Bytes>& packs)
{
    m_out.add(packs);
    // Paced to the configured speed, and never far ahead of the client.
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const bool early = m_period.count() && now < m_due;
        if (!early && m_out.pending() < kLowWater)
            return true;
        // The cast drops fractions, so without the added millisecond a remainder of 0.4 ms would
        // become a wait of 0 and spin.
        const int wait = early ? int(std::chrono::duration_cast<std::chrono::milliseconds>(m_due - now).count()) + 1
                               : 1000;
        const PackOutbox::Event e = m_out.pump(wait);
        if (e == PackOutbox::Event::Closed || e == PackOutbox::Event::Woken)
            return false;
        if (e == PackOutbox::Event::Readable) {
            // The client sends nothing more; readable means it went.
            Message m;
            if (m_connection.readNow(m) != Connection::ReadResult::Timeout)
                return false;
        }
    }
}

bool DownloadSession::sendItem(RecordingFrames& frames, const uint8_t* item)
{
    const int64_t from = RecordCatalogue::seconds(item + 4), to = RecordCatalogue::seconds(item + 12);
    auto recordings = m_device.catalogue().overlapping(m_channel, 0, from, to);
    // Taken before seek(), which is given the moved list. Such an item still gets one file-end
    // pack.
    const bool none = recordings.empty() || !frames.source().clip;
    frames.seek(std::move(recordings), from, to);
    const uint8_t unit = frames.source().unitCode;
    if (none)
        return send({Packer::control(kPackFileEnd, m_frameNo++, unit)});
    Bytes frame;
    bool key;
    for (;;) {
        const RecordingFrames::Next n = frames.next(frame, key, false);
        if (n == RecordingFrames::Next::End)
            return true;
        if (n == RecordingFrames::Next::RecordingEnd) {
            if (!send({Packer::control(kPackFileEnd, m_frameNo++, unit)}))
                return false;
            continue;
        }
        if (!send(Packer::pack(frame, m_frameNo++, unit)))
            return false;
        // Frames marked 'A' neither count nor move the due time. It advances from its old value,
        // not from now, so after a stall the following frames go out without waiting until the
        // schedule is caught up.
        if (frame[4] != 'A') {
            ++m_videoFrames;
            m_due += m_period;
        }
        if (m_ending.due(m_videoFrames) && !endByFault())
            return false;
    }
}

} // namespace devsim
