// The sound of the playback page: the bar's sound button opens or closes
// every window's sound, the group opens all of them when several may sound
// at once, and the button shows the selected window's sound.
#include "Widget_Playback.h"

#include "Widget_Playback_Video.h"

#include <LiveEdition.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QIcon>
#include <QToolButton>

namespace
{
QIcon icon(const char* name) { return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))); }

bool multiSound()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->enableMultiSound.value();
}

} // namespace

void Widget_Playback::sound()
{
    if (m_allSound) {
        m_btnSound->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
        for (Widget_Playback_Video* w : m_windows)
            w->closeSound();
        m_allSound = false;
        return;
    }
    m_btnSound->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
    for (Widget_Playback_Video* w : m_windows) {
        w->openSound();
        w->setSelected(true);
    }
    m_allSound = true;
}

void Widget_Playback::openAllChannelsSound()
{
    if (!multiSound())
        return;
    for (Widget_Playback_Video* w : m_windows)
        if (!w->isOpenSound())
            w->openSound();
}

void Widget_Playback::closeAllChannelsSound()
{
    if (!multiSound())
        return;
    for (Widget_Playback_Video* w : m_windows)
        if (w->isOpenSound())
            w->closeSound();
}

void Widget_Playback::changeSoundBtnStatus()
{
    if (LiveEdition::brelvane())
        return;
    if (m_selected && m_selected->getPlayID()) {
        m_btnSound->setIcon(icon(m_selected->isOpenSound() ? "playback-sound_on" : "playback-sound_off"));
        m_btnSound->setEnabled(true);
    } else {
        m_btnSound->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
        m_btnSound->setEnabled(false);
    }
}
