// Plays short sound files (alarm tones, the test sound of the settings
// dialog). A seam with one part (TQSeam<SoundPlayer>::one()): the program
// adds the system's player (QtSoundPlayer) at start-up; without it, as in
// tests that add none, nothing sounds.
#pragma once

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Whether the system can play sounds at all.
    virtual bool isAvailable() const { return false; }
    // Plays file once on channel; a sound still playing on that channel stops
    // first. Sounds of different channels play side by side.
    virtual void play(int channel, const QString& file) {}
    virtual void stop(int channel) {}
    virtual void stopAll() {}
    // Plays file once, stopping no other sound.
    virtual void playOnce(const QString& file) {}
};
