/*
 * Sets a window's play mode through the adapter and decides whether the device is to send key
 * frames only. m_keyFramesOnly remembers that choice, so playControl is called only when it
 * changes. pause() and single() leave it alone, and going back from them to a fast mode sends no
 * second command. stopped() resets the state without calling the adapter.
 */
#include "PlaybackSpeed.h"

#include "PlaybackAdapter.h"

#include <TQSeam.h>

void PlaybackSpeed::stopped()
{
    m_mode = PlaybackModes::Stopped;
    m_keyFramesOnly = false;
}

void PlaybackSpeed::normal(const PlaybackPlay& play)
{
    m_mode = PlaybackModes::Normal;
    if (m_keyFramesOnly) {
        m_keyFramesOnly = false;
        // The command needs a capability and a record; the signal below goes out either way.
        if (m_capability != 0 && play.record)
            TQSeam<PlaybackAdapter>::one().playControl(play.connection, play.record, 0);
        emit allFramesAgain();
    }
    TQSeam<PlaybackAdapter>::one().setPlayMode(play.connection, play.play, PlaybackModes::Normal, 0);
}

void PlaybackSpeed::pause(const PlaybackPlay& play)
{
    m_mode = PlaybackModes::Paused;
    TQSeam<PlaybackAdapter>::one().setPlayMode(play.connection, play.play, m_mode, 0);
}

void PlaybackSpeed::single(const PlaybackPlay& play)
{
    m_mode = PlaybackModes::Single;
    TQSeam<PlaybackAdapter>::one().setPlayMode(play.connection, play.play, m_mode, 0);
}

void PlaybackSpeed::apply(const PlaybackPlay& play, int mode)
{
    m_mode = mode;
    // Kept because IsOnlyIFrame may change the flag. Going from a fast mode to one that is not
    // sends command 0, then the signal, then the new mode.
    const bool before = m_keyFramesOnly;
    IsOnlyIFrame(play, mode);
    const int value = PlaybackModes::keyFrameModeValue(m_keyFramesOnly, m_capability);
    if (before && !m_keyFramesOnly)
        emit allFramesAgain();
    TQSeam<PlaybackAdapter>::one().setPlayMode(play.connection, play.play, mode, value);
}

void PlaybackSpeed::IsOnlyIFrame(const PlaybackPlay& play, int mode)
{
    if (m_capability == 0) {
        m_keyFramesOnly = false;
        return;
    }
    const bool before = m_keyFramesOnly;
    // Set even when keyFrameCommand gives 0 for this capability; then no command is sent.
    m_keyFramesOnly = PlaybackModes::isFast(mode);
    if (before && !m_keyFramesOnly)
        TQSeam<PlaybackAdapter>::one().playControl(play.connection, play.record, 0);
    else if (!before && m_keyFramesOnly && PlaybackModes::keyFrameCommand(m_capability))
        TQSeam<PlaybackAdapter>::one().playControl(play.connection, play.record, PlaybackModes::keyFrameCommand(m_capability));
}
