// The speed of a remote playback window playing alone: the play mode (see
// PlaybackModes), and key frames only at a fast speed on a device that can
// send them (its capability, read from the login reply at each play). Back
// from key frames only, the device's stream had run ahead of the picture, so
// the window moves the play back to the picture shown (allFramesAgain).
#pragma once

#include "PlaybackModes.h"
#include "PlaybackPlay.h"

#include <QObject>

class PlaybackSpeed : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackSpeed(QObject* parent) : QObject(parent) {}

    int mode() const { return m_mode; }
    bool keyFramesOnly() const { return m_keyFramesOnly; }
    void setCapability(unsigned capability) { m_capability = capability; }

    // A play began at normal speed / ended.
    void started() { m_mode = PlaybackModes::Normal; }
    void stopped();

    // Back to normal speed, all frames again.
    void normal(const PlaybackPlay& play);
    void pause(const PlaybackPlay& play);
    void single(const PlaybackPlay& play);
    // The next step of the window's ladder.
    void slower(const PlaybackPlay& play) { apply(play, PlaybackModes::windowSlower(m_mode)); }
    void faster(const PlaybackPlay& play) { apply(play, PlaybackModes::windowFaster(m_mode)); }

signals:
    // Key frames only ended: the play is to move to the picture shown.
    void allFramesAgain();

private:
    void apply(const PlaybackPlay& play, int mode);
    void IsOnlyIFrame(const PlaybackPlay& play, int mode);

    int m_mode = PlaybackModes::Stopped;
    unsigned m_capability = 0;
    bool m_keyFramesOnly = false;
};
