// What a remote playback window writes to local files of the picture it
// plays: snapshots, named after the time of the picture, and a clip of the
// frames played from the moment it starts until it is ended. Each asks the
// operator's right for the channel first.
#pragma once

#include "PlaybackPlay.h"

#include <QObject>
#include <QString>

class QToolButton;
class TQGroupChannel;

class PlaybackCapture : public QObject
{
public:
    // `recordButton` shows whether a clip is being written.
    PlaybackCapture(QToolButton* recordButton, QObject* parent);

    void snapshot(const PlaybackPlay& play, TQGroupChannel* channel);
    // Starts a clip into a new file, or ends the one being written.
    void clip(const PlaybackPlay& play, TQGroupChannel* channel);
    bool isRecording() const { return m_recording; }

private:
    QToolButton* m_recordButton;
    bool m_recording = false;
    QString m_clipFile;
};
