// The sound system as the audio output and capture see it: a sink that plays
// pieces of 16-bit linear PCM and a source that delivers recorded PCM. The
// sound server is one backend; tests put a fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>

// Interleaved signed 16-bit little-endian samples.
struct TQPcmFormat {
    uint32_t sampleRate = 8000;
    uint8_t channels = 1;
};

// Rates and channel counts the output and capture accept; anything else in
// a frame header or a talk configuration is not audio we can play.
inline bool TQPcmFormatValid(const TQPcmFormat& f)
{
    return f.sampleRate >= 4000 && f.sampleRate <= 192000 && f.channels >= 1 && f.channels <= 8;
}

class CPcmSink {
public:
    // Called once for each written piece, in the order written, when the
    // sound system has taken it (on the sink's own thread).
    using PieceDone = void (*)(void* user);

    virtual ~CPcmSink() = default;

    // Opens a stream of this format at the given level (0.0 … 1.0); -1 when
    // there is no sound system or it refuses the stream.
    virtual int Open(const TQPcmFormat& format, double level, PieceDone done, void* user) = 0;
    // Discards what is queued and closes the stream. When it returns no
    // PieceDone call is running or will come for it.
    virtual void Close() = 0;
    // Queues one piece. Never waits for the sound system; -1 when the stream
    // is not open.
    virtual int Write(const void* pcm, size_t bytes) = 0;
    // Takes effect at once on the open stream.
    virtual void SetLevel(double level) = 0;
};

class CPcmSource {
public:
    // Recorded PCM as the sound system hands it over, any number of bytes at
    // a time (on the source's own thread).
    using Delivered = void (*)(const void* pcm, size_t bytes, void* user);

    virtual ~CPcmSource() = default;

    // Starts recording the default input in this format; -1 when there is no
    // sound system or it refuses the stream.
    virtual int Open(const TQPcmFormat& format, Delivered delivered, void* user) = 0;
    // Stops recording. When it returns no Delivered call is running or will
    // come.
    virtual void Close() = 0;
};
