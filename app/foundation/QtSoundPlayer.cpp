/*
 * Gives every sound its own QSoundEffect, made and started by start(). Channel sounds stay in
 * m_channels until they are replaced or stopped, even when finished. One-shot sounds are not in
 * it, so stop() and stopAll() do not reach them.
 */
#include "QtSoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject* parent)
    : QObject(parent)
{
}

QtSoundPlayer::~QtSoundPlayer()
{
    stopAll();
}

bool QtSoundPlayer::isAvailable() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

QSoundEffect* QtSoundPlayer::start(const QString& file)
{
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(file));
    effect->setLoopCount(1);
    effect->play();
    return effect;
}

void QtSoundPlayer::play(int channel, const QString& file)
{
    // Must come first: insert() alone would overwrite the old pointer and leave its sound playing.
    stop(channel);
    m_channels.insert(channel, start(file));
}

void QtSoundPlayer::stop(int channel)
{
    // take() removes the entry and gives null for an unused channel, so a repeated stop does
    // nothing.
    if (QSoundEffect* effect = m_channels.take(channel)) {
        effect->stop();
        effect->deleteLater();
    }
}

void QtSoundPlayer::stopAll()
{
    for (QSoundEffect* effect : std::as_const(m_channels)) {
        effect->stop();
        effect->deleteLater();
    }
    m_channels.clear();
}

void QtSoundPlayer::playOnce(const QString& file)
{
    QSoundEffect* effect = start(file);
    // A one-shot sound owns itself: it goes once it has played, or failed to
    // load.
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The signal comes when playing starts as well, hence the check.
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    // A file that fails to load never plays, so playingChanged alone would not remove its effect.
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
}
