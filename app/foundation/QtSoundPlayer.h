// The system's sound player, over QSoundEffect.
#pragma once

#include "SoundPlayer.h"

#include <QMap>
#include <QObject>

class QSoundEffect;

// QObject has to stay first among the bases, as moc requires.
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    bool isAvailable() const override;
    void play(int channel, const QString& file) override;
    void stop(int channel) override;
    void stopAll() override;
    void playOnce(const QString& file) override;

private:
    // The effect is a child of this player; the caller arranges when it goes earlier.
    QSoundEffect* start(const QString& file);

    // At most one effect per channel, finished ones included.
    QMap<int, QSoundEffect*> m_channels;
};
