// A sound player that plays nothing and records what it was asked, for tests.
#pragma once

#include "SoundPlayer.h"

#include <QMap>
#include <QStringList>

class SilentSoundPlayer : public SoundPlayer
{
public:
    bool isAvailable() const override { return available; }
    void play(int channel, const QString& file) override;
    void stop(int channel) override;
    void stopAll() override;
    void playOnce(const QString& file) override;

    bool available = true;
    // What each channel is playing now.
    QMap<int, QString> playing;
    // Every start, in order, as "channel:file" ("once:file" for playOnce).
    QStringList log;
};
