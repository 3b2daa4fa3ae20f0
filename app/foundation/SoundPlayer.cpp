#include "SoundPlayer.h"

#include "QtSoundPlayer.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

SoundPlayer* s_player = nullptr;

} // namespace

SoundPlayer* SoundPlayer::instance()
{
    if (s_player)
        return s_player;
    // Owned by the application object: its sound effects must go before the
    // multimedia back end does.
    static QPointer<QtSoundPlayer> system;
    if (!system)
        system = new QtSoundPlayer(QCoreApplication::instance());
    return system;
}

void SoundPlayer::setInstance(SoundPlayer* player)
{
    s_player = player;
}
