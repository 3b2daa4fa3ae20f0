// Plays short sound files (alarm tones, the test sound of the settings
// dialog). An interface, so tests run without a speaker.
#pragma once

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Whether the system can play sounds at all.
    virtual bool isAvailable() const = 0;
    // Plays file once on channel; a sound still playing on that channel stops
    // first. Sounds of different channels play side by side.
    virtual void play(int channel, const QString& file) = 0;
    virtual void stop(int channel) = 0;
    virtual void stopAll() = 0;
    // Plays file once, stopping no other sound.
    virtual void playOnce(const QString& file) = 0;

    // The player in use: the system's, unless a test installed its own.
    static SoundPlayer* instance();
    // Installs a player (not owned); nullptr returns to the system's.
    static void setInstance(SoundPlayer* player);
};
