/*
 * Only keeps records: stopping takes entries out of playing, while log keeps every start.
 */
#include "SilentSoundPlayer.h"

void SilentSoundPlayer::play(int channel, const QString& file)
{
    playing.insert(channel, file);
    // play(2, "a.wav") adds "2:a.wav".
    log << QString::number(channel) + ":" + file;
}

void SilentSoundPlayer::stop(int channel)
{
    playing.remove(channel);
}

void SilentSoundPlayer::stopAll()
{
    playing.clear();
}

void SilentSoundPlayer::playOnce(const QString& file)
{
    log << "once:" + file;
}
