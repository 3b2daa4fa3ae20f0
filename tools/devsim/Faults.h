// Switches that make a simulated device misbehave on purpose. Settable at
// any time from tests, the console or the configuration; read by the
// device's connection threads.
#pragma once

#include "RecordShapes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace devsim {

// One-shot faults of live media, consumed by the next frame any stream of
// the device sends (count times).
enum class PackFault {
    DropPack,       // the frame goes out without its last pack
    DuplicatePack,  // the frame's first pack goes out twice
    OversizePack,   // a pack claiming 8193 data bytes (the client must end the stream)
    InvalidPack,    // a pack whose PackNo equals its PackNum (likewise)
    NonMediaPack,   // a pack of PackType 1 between two packs of the frame
    TruncatedFrame, // the header promises 100 payload bytes more than are sent
};

// How a media connection ends on purpose (StreamEndPlan).
enum class StreamEnd {
    Close,       // the device closes the connection
    Reset,       // the connection is reset: the client's next receive fails with an error
    InvalidPack, // a pack whose PackNo equals its PackNum, then the stream goes on
};

// The kinds of media connection an armed end applies to.
enum MediaConn : unsigned {
    LiveConn = 1,     // live streams over TCP
    PlaybackConn = 2,
    DownloadConn = 4,
    AnyMediaConn = 7,
};

struct StreamEndPlan {
    StreamEnd how = StreamEnd::Close;
    int frames = 0; // video frames sent before the end; 0: right after the open's answer
};

struct FaultSettings {
    std::map<uint16_t, int> replyDelayMs;   // by request type; type 0 = every reply
    // Replies to these (type, subtype) wait until let go; subtype -1: any.
    std::set<std::pair<uint16_t, int>> heldReplies;
    std::set<uint16_t> wrongSeq;            // replies to these types carry seq + 1
    std::set<uint16_t> wrongSubtype;        // ... subtype + 1
    std::map<uint16_t, uint16_t> refuse;    // request type -> AckFlag of the refusal
    bool silent = false;                    // command connections send nothing at all
    bool deaf = false;                      // command connections read nothing: what the client
                                            // sends piles up in the sockets' buffers until they are
                                            // full, the connections stay open and still send
    bool noHeartbeatReply = false;          // heartbeats go unanswered, the rest flows
    int reportBeforeLogin = -1;             // a report of this kind precedes the login reply
    bool wrongFamilyTag = false;            // the login reply names another device family
    bool dropWhileFlashing = false;         // an upgrade's connection closes after the first flash report
    bool neverAcknowledge = false;          // playback repositions are ignored, never acknowledged
    int searchDelayMs = 0;                  // the search answer comes this much later
    // Configuration records (parameter queries and writes) as another
    // firmware sends and takes them (RecordShapes.h).
    RecordShape recordShape = RecordShape::AsStored;
};

class Faults {
public:
    explicit Faults(FaultSettings s = {}) : m_s(std::move(s)) {}

    FaultSettings settings() const;
    void update(const std::function<void(FaultSettings&)>& change);
    void reset(FaultSettings s = {});

    void setSilent(bool on);
    void setDeaf(bool on);
    void setRefusal(uint16_t type, uint16_t ack); // ack 0 removes it
    void setReplyDelay(uint16_t type, int ms);    // ms 0 removes it
    // Off sends those that waited; a subtype (a parameter query's record
    // type) holds only its requests.
    void holdReplies(uint16_t type, bool on, int subtype = -1);
    bool holds(uint16_t type, int subtype) const;
    void setWrongSeq(uint16_t type, bool on);
    void setWrongSubtype(uint16_t type, bool on);
    void setRecordShape(RecordShape shape);

    void arm(PackFault f, int count = 1);
    bool take(PackFault f); // true once per armed count

    // The next `connections` playback or download connections each close
    // after sending `frames` video frames.
    void armCloseAfter(int frames, int connections = 1);
    // The next `connections` media connections of `kinds` each end the way
    // given after sending `frames` video frames.
    void armEnd(StreamEnd how, int frames, int connections = 1, unsigned kinds = AnyMediaConn);
    // The armed end for a new connection of this kind; false: none.
    bool takeEnd(MediaConn kind, StreamEndPlan& plan);
    // The next `connections` playback connections send a reposition
    // acknowledgement nobody asked for after their first frame.
    void armUnaskedReposAck(int connections = 1);
    bool takeUnaskedReposAck();

    // Streams stop sending (connections stay open) for ms; -1 until
    // stall(0) ends it.
    void stall(int ms);
    bool stalled() const;

    // The rate of live streams as a multiple of their frame rate; 0 sends
    // as fast as the connection takes the frames.
    void setPace(int multiplier) { m_pace.store(multiplier < 0 ? 1 : multiplier); }
    int pace() const { return m_pace.load(); }
    // The rate of playback data sent while the client wants data, as a
    // multiple of the recording's frame rate; 0 (the default) sends as fast
    // as the client takes it.
    void setPlaybackPace(int multiplier) { m_playbackPace.store(multiplier < 0 ? 0 : multiplier); }
    int playbackPace() const { return m_playbackPace.load(); }

private:
    mutable std::mutex m_mutex;
    FaultSettings m_s;
    std::map<PackFault, int> m_armed;
    struct ArmedEnd {
        StreamEndPlan plan;
        unsigned kinds;
        int connections;
    };
    std::vector<ArmedEnd> m_ends;
    int m_unaskedReposAcks = 0;
    bool m_stallForever = false;
    std::chrono::steady_clock::time_point m_stallUntil{};
    std::atomic<int> m_pace{1};
    std::atomic<int> m_playbackPace{0};
};

} // namespace devsim
