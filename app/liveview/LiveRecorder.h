// Snapshots and manual recording of a live tile's stream: the file names
// come from LiveFileNames by the picture's time and the channel, the
// operator learns the outcome from a toast, and a recording that got no
// frame leaves no file behind.
#pragma once

#include "LiveStreamHandles.h"

#include <QString>

#include <functional>

class TQGroupChannel;

class LiveRecorder
{
public:
    LiveRecorder(LiveStreamHandles stream, std::function<TQGroupChannel*()> channel);

    bool isRecording() const { return m_recording; }
    const QString& recordPath() const { return m_recordPath; }

    void capture();
    // Starts a recording, or stops the one under way.
    void record();
    // The recording goes on in a new file.
    void switchRecord();
    // report: the operator is told how it ended.
    void stopRecording(bool report);

private:
    const LiveStreamHandles m_stream;
    const std::function<TQGroupChannel*()> m_channel;
    bool m_recording = false;
    QString m_recordPath;
};
