/*
 * Serves one playback connection in a single loop: the open is answered first, then each round
 * waits on the outbox, handles the messages that have come in and queues at most one frame.
 * Messages only change state (the position, the wanting flag, key-frame play), and the next rounds
 * act on it. Frames and control packs share one running frame number, so their order in the outbox
 * is also their numbering.
 */
#include "PlaybackSession.h"

#include "Packer.h"
#include "RequestDescriber.h"
#include "SimDevice.h"

namespace devsim {

namespace {

enum : uint16_t {
    kMsgOpen = 121,
    kMsgDataControl = 122,
    kMsgReposition = 123,
    kMsgPlayControl = 124,
    kMsgKeyFrameOpen = 404,
    kMsgKeyFrameReposition = 405,
};

enum : uint8_t {
    kPackRepositioned = 1,
    kPackNoData = 2,
    kPackKeyFramesEnd = 4,
};

// Frames are made only while less than this waits to be sent.
constexpr size_t kLowWater = 262144;
constexpr int kIdleMs = 1000;

} // namespace

PlaybackSession::PlaybackSession(SimDevice& device, Connection& connection)
    : m_device(device), m_connection(connection), m_out(connection, device.wakeFd()),
      m_frames(RecordingFrames::Source{})
{
}

// Clears the ended flag too, so a reposition after the last recording makes data flow again. The
// channel and record type must be set before this is called.
void PlaybackSession::position(const uint8_t* start, const uint8_t* end)
{
    const int64_t from = RecordCatalogue::seconds(start), to = RecordCatalogue::seconds(end);
    m_frames.seek(m_device.catalogue().overlapping(m_channel, m_recordType, from, to), from, to);
    m_ended = false;
}

void PlaybackSession::run(const Message& open)
{
    const Bytes& b = open.body;
    const bool wellFormed = b.size() == kOpenBody;
    // The fields are read only from a body of the exact size, as a shorter one would be read past
    // its end; otherwise the refusal check gets zeros.
    const uint16_t ack = m_device.sideRefusal(open, wellFormed, wellFormed ? GetU32(b.data()) : 0,
                                              wellFormed ? GetU32(b.data() + 4) : 0);
    m_device.replyOn(m_connection, open, ack);
    if (ack)
        return;

    m_channel = GetU32(b.data() + 4);
    m_recordType = GetU32(b.data() + 8);
    // Must come before position(), whose seek would be lost if the frame source were replaced
    // afterwards.
    m_frames = RecordingFrames(RecordingFrames::sourceFor(m_device.config(), m_device.clips(), m_channel));
    position(b.data() + 12, b.data() + 20);
    m_keyFrameSession = open.head.type == kMsgKeyFrameOpen;
    m_keyOnly = m_keyFrameSession;
    // Key-frame sessions send without being asked.
    m_wanting = m_keyFrameSession;
    m_ending = StreamEnding(m_device.faults(), PlaybackConn);
    m_unaskedAck = m_device.faults().takeUnaskedReposAck();

    for (;;) {
        if (m_ending.due(m_videoFrames) && !endByFault())
            return;
        // After the end of the data the loop goes on without producing, so the client can still
        // reposition.
        const bool wanted = m_wanting && !m_ended && m_out.pending() < kLowWater;
        const int early = wanted ? msUntilDue() : 0;
        const bool due = wanted && early == 0;
        // Waits 0 ms when a frame is due, the remaining time when pacing holds it back, and
        // otherwise up to kIdleMs.
        const PackOutbox::Event e = m_out.pump(due ? 0 : early ? early : kIdleMs);
        if (e == PackOutbox::Event::Closed || e == PackOutbox::Event::Woken)
            return;
        if (e == PackOutbox::Event::Readable) {
            Message m;
            Connection::ReadResult r;
            while ((r = m_connection.readNow(m)) == Connection::ReadResult::Message)
                handle(m);
            // Timeout means that the waiting messages are used up; any other result ends the
            // session.
            if (r != Connection::ReadResult::Timeout)
                return;
        }
        if (due)
            produce();
    }
}

bool PlaybackSession::endByFault()
{
    m_device.log().add(m_ending.logEntry(m_device.index(), "playback", m_videoFrames));
    return m_ending.endOn(m_out, m_connection.socket(), m_frameNo, m_frames.source().unitCode);
}

void PlaybackSession::handle(const Message& m)
{
    Json::Value entry = RequestDescriber::describe(m, m_device.index(), "playback");
    // What the client has to read before it has seen everything up to this
    // message: frames the device had queued when it came.
    entry["framesQueued"] = Json::UInt64(m_framesQueued);
    m_device.log().add(entry);
    switch (m.head.type) {
    case kMsgDataControl:
        if (m.head.subtype == 121)
            m_wanting = true;
        else if (m.head.subtype == 122)
            m_wanting = false;
        break;
    case kMsgReposition:
    case kMsgKeyFrameReposition:
        // A body without both 8-byte times is ignored: no acknowledgement, and play goes on from
        // the old place.
        if (m.body.size() < 16 || m_device.faults().settings().neverAcknowledge)
            break;
        position(m.body.data(), m.body.data() + 8);
        // Frames already queued came before the acknowledgement; what follows
        // it is from the new place, sent without a new request.
        m_out.add({Packer::control(kPackRepositioned, m_frameNo++, m_frames.source().unitCode)});
        m_wanting = true;
        break;
    case kMsgPlayControl:
        // A key-frame session can't be switched to full play; in others any subtype but 1 and 2
        // returns to it.
        m_keyOnly = m_keyFrameSession || m.head.subtype == 1 || m.head.subtype == 2;
        break;
    default:
        break;
    }
}

int PlaybackSession::msUntilDue() const
{
    if (m_device.faults().playbackPace() == 0)
        return 0;
    const auto left = m_due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // The cast drops fractions, so 0.4 ms left would become 0 and read as due; the added 1
    // prevents that.
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
}

void PlaybackSession::produce()
{
    Bytes frame;
    bool key = false;
    RecordingFrames::Next n;
    // Passes over the ends of single recordings, so that several play as one stream.
    while ((n = m_frames.next(frame, key, m_keyOnly)) == RecordingFrames::Next::RecordingEnd) {
    }
    const uint8_t unit = m_frames.source().unitCode;
    if (n == RecordingFrames::Next::End) {
        m_out.add({Packer::control(m_keyOnly ? kPackKeyFramesEnd : kPackNoData, m_frameNo++, unit)});
        m_ended = true;
        return;
    }
    m_out.add(Packer::pack(frame, m_frameNo++, unit));
    ++m_framesQueued;
    // Audio frames neither count as video nor move the due time.
    if (frame[4] != 'A') {
        ++m_videoFrames;
        if (const int pace = m_device.faults().playbackPace()) {
            const auto now = std::chrono::steady_clock::now();
            // A client that held the data back gets no burst to catch up.
            if (now - m_due > std::chrono::seconds(1))
                m_due = now;
            const uint64_t fps = m_frames.source().fps ? m_frames.source().fps : 25;
            // At 25 fps and pace 2 this adds 1000000 / 50 = 20000 microseconds, twice the normal
            // speed.
            m_due += std::chrono::microseconds(1000000 / (fps * uint64_t(pace)));
        }
    }
    // Sent once, behind the first frame queued, with no change of position.
    if (m_unaskedAck) {
        m_unaskedAck = false;
        m_out.add({Packer::control(kPackRepositioned, m_frameNo++, unit)});
    }
}

} // namespace devsim
