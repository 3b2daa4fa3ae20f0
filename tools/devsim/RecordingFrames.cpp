/*
 * Turns looping clips into the frames of recordings. sourceFor resolves a channel to its clip,
 * rate and picture size, seek chooses the recordings and the time window, and next hands out one
 * frame per call, pairing video with audio and moving from one recording to the following one. A
 * frame's index from the start of its recording decides its clip unit, sequence number and time,
 * so none of these depend on where play began. Until seek has been called next has nothing to
 * play, while bytesOf needs no playback at all.
 */
#include "RecordingFrames.h"

#include "DeviceConfig.h"
#include "FrameWriter.h"

namespace devsim {

namespace {

constexpr uint64_t kSecondUs = 1000000;

} // namespace

RecordingFrames::Source RecordingFrames::sourceFor(const DeviceConfig& config, ClipLibrary& clips,
                                                   uint32_t channel)
{
    Source s;
    const StreamClip* sc = config.streamOf(channel, 0);
    if (!sc || channel >= config.profile.channels)
        return s;
    std::string error;
    s.clip = clips.video(sc->clip, &error);
    if (!s.clip)
        return s;
    if (!sc->audio.empty())
        s.audio = clips.audio(sc->audio, &error);
    // A rate of zero becomes 25, because timeOf and the audio piece size both divide by it.
    s.fps = sc->fps ? sc->fps : 25;
    s.codec = sc->codec ? sc->codec : (s.clip->h265 ? 8 : 1);
    s.width = sc->width ? sc->width : s.clip->width;
    s.height = sc->height ? sc->height : s.clip->height;
    s.unitCode = sc->unitCode;
    return s;
}

uint64_t RecordingFrames::bytesOf(const Source& s, int64_t seconds)
{
    if (!s.clip || s.clip->units.empty())
        return 0;
    // Whole loops plus a partial one: with 100 units at 25 fps, 10 seconds make 250 frames, so two
    // loops and the first 50 units.
    const uint64_t frames = uint64_t(seconds > 0 ? seconds : 1) * s.fps;
    const size_t n = s.clip->units.size();
    uint64_t loop = 0, head = 0;
    const uint64_t rest = frames % n;
    for (size_t i = 0; i < n; ++i) {
        loop += 40 + s.clip->units[i].bytes.size();
        if (i < rest)
            head += 40 + s.clip->units[i].bytes.size();
    }
    uint64_t total = frames / n * loop + head;
    const size_t audioBytes = 8000 / s.fps;
    if (s.audio && s.audio->size() >= audioBytes)
        total += frames * (40 + audioBytes);
    return total;
}

uint64_t RecordingFrames::framesIn(const RecordCatalogue::Span& r) const
{
    const int64_t seconds = r.to - r.from;
    return uint64_t(seconds > 0 ? seconds : 1) * m_source.fps;
}

uint64_t RecordingFrames::timeOf(const RecordCatalogue::Span& r, uint64_t index) const
{
    // Multiplying before dividing keeps rounding from adding up: at 30 fps index 30 falls on
    // exactly 1000000 us, where 30 steps of 33333 would give 999990.
    return uint64_t(r.from) * kSecondUs + index * kSecondUs / m_source.fps;
}

uint64_t RecordingFrames::firstIndex(const RecordCatalogue::Span& r) const
{
    // Jumps whole seconds into the recording, then on to a key frame, since a decoder can't start
    // on a P frame. With no key frame left the index reaches framesIn, and next reports the
    // recording's end.
    uint64_t i = m_from > r.from ? uint64_t(m_from - r.from) * m_source.fps : 0;
    const size_t n = m_source.clip->units.size();
    while (i < framesIn(r) && !m_source.clip->units[i % n].key)
        ++i;
    return i;
}

void RecordingFrames::seek(std::vector<RecordCatalogue::Span> recordings, int64_t from, int64_t to)
{
    // Without a clip the list stays empty, so next returns End before it dereferences the clip.
    m_recordings = m_source.clip ? std::move(recordings) : std::vector<RecordCatalogue::Span>();
    m_from = from;
    m_to = to;
    m_recording = 0;
    m_audioDue = false;
    m_index = m_recordings.empty() ? 0 : firstIndex(m_recordings.front());
}

RecordingFrames::Next RecordingFrames::next(Bytes& frame, bool& key, bool keyOnly)
{
    for (;;) {
        if (m_recording >= m_recordings.size())
            return Next::End;
        const RecordCatalogue::Span& r = m_recordings[m_recording];
        const Clip& clip = *m_source.clip;
        if (m_audioDue) {
            // One audio frame after each video frame, at its time.
            m_audioDue = false;
            const size_t bytes = 8000 / m_source.fps;
            const uint64_t i = m_index - 1;
            // The audio loops over a whole number of pieces, so that no piece runs past its end:
            // 1000 bytes in pieces of 320 wrap at 960, and index 3 starts at 0 again.
            const size_t at = size_t(i * bytes % (m_source.audio->size() - m_source.audio->size() % bytes));
            tqtest::FrameFields a;
            a.type = 'A';
            a.codec = 1;
            a.seq = uint32_t(i + 1);
            a.time = timeOf(r, i);
            a.timestamp = a.time;
            a.sampleRate = 8000;
            a.channels = 1;
            a.bits = 16;
            a.packetLength = uint16_t(bytes % 160 == 0 ? 160 : bytes);
            frame = tqtest::MakeFrame(a, Bytes(m_source.audio->begin() + long(at),
                                              m_source.audio->begin() + long(at + bytes)));
            key = false;
            return Next::Frame;
        }
        // The second m_to is included: for m_to 100 a frame at 100.96 s still plays and one at 101
        // s doesn't. Audio is handled above, so the last video frame still gets its sound.
        if (m_index >= framesIn(r) || timeOf(r, m_index) >= uint64_t(m_to + 1) * kSecondUs) {
            ++m_recording;
            if (m_recording < m_recordings.size())
                m_index = firstIndex(m_recordings[m_recording]);
            return Next::RecordingEnd;
        }
        // The index advances for skipped frames too, so keyOnly leaves the numbers and times of
        // the key frames unchanged.
        const uint64_t i = m_index++;
        const Clip::Unit& unit = clip.units[i % clip.units.size()];
        if (keyOnly && !unit.key)
            continue;
        tqtest::FrameFields f;
        f.type = unit.key ? 'I' : 'P';
        f.codec = m_source.codec;
        f.seq = uint32_t(i + 1);
        f.time = timeOf(r, i);
        f.timestamp = f.time;
        f.width = m_source.width;
        f.height = m_source.height;
        f.fps = m_source.fps;
        frame = tqtest::MakeFrame(f, unit.bytes);
        key = unit.key;
        m_audioDue = !keyOnly && m_source.audio && m_source.audio->size() >= 8000u / m_source.fps;
        return Next::Frame;
    }
}

} // namespace devsim
