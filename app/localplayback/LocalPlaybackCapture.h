// What a local playback window writes of the picture it plays: snapshots and
// a clip of the frames played from the moment it starts until it is ended,
// both named after the time of the picture. Each asks the operator's right
// for the channel first.
#pragma once

#include "LocalPlay.h"

#include <QObject>
#include <QString>

class QToolButton;
class TQGroupChannel;

class LocalPlaybackCapture : public QObject
{
public:
    // `recordButton` shows whether a clip is being written.
    LocalPlaybackCapture(QToolButton* recordButton, QObject* parent);

    // `window` is the window's place on the page, handed to the play library
    // with the snapshot.
    void snapshot(const LocalPlay& play, TQGroupChannel* channel, int window);
    // Starts a clip into a new file, or ends the one being written.
    void clip(const LocalPlay& play, TQGroupChannel* channel);
    // The play ended: a clip whose stop failed still ended with it.
    void playEnded();
    bool isRecording() const { return m_recording; }
    QString clipPath() const { return m_clipPath; }

private:
    void showRecording(bool on);

    QToolButton* m_recordButton;
    bool m_recording = false;
    QString m_clipPath;
};
