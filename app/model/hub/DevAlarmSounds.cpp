/*
 * Decides whether an alarm wants a sound, and plays the file set for its kind on the player
 * channel ChannelBase + kind. m_on gates new sounds, while m_started remembers that something was
 * played, so stop() leaves the player alone otherwise.
 */
#include "DevAlarmSounds.h"
#include "TQAlarmSoundConfig.h"

#include <Model_ServiceLocator.h>
#include <SoundPlayer.h>
#include <TQAlarmReport.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQSeam.h>

#include <QLoggingCategory>

#include <iterator>

Q_LOGGING_CATEGORY(lcDevHubSound, "tq.devhub.alarm", QtWarningMsg)

bool DevAlarmSounds::asksForSound(const TQDevice* device, int channel, int kind)
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    // With either flag set the device's switches are not consulted, so a channel outside the table
    // also gets true.
    if (s->bool_support_company_Qelu || s->bool_support_company_Brelvane)
        return true;
    // Channels beyond the switch table (up to 255; the zero channel is 200)
    // have no switch.
    if (channel < 0 || size_t(channel) >= std::size(device->m_alarmSoundSwitch))
        return false;
    // Each channel's entry is a bit mask with the kinds' switches in it.
    return device->m_alarmSoundSwitch[channel] & TQAlarmSoundConfig::soundBit(kind);
}

void DevAlarmSounds::play(int kind)
{
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    QString path;
    switch (kind) {
    case TQAlarmReport::Motion:
        path = s->soundMotionDetection.value();
        break;
    case TQAlarmReport::AlarmInput:
        path = s->soundAlarmInput.value();
        break;
    case TQAlarmReport::VideoLoss:
        path = s->soundVideoException.value();
        break;
    default:
        break;
    }
    SoundPlayer& player = TQSeam<SoundPlayer>::one();
    // A kind without a case above leaves the path empty and ends here.
    if (!m_on || path.isEmpty() || !player.isAvailable())
        return;
    player.play(ChannelBase + kind, path);
    m_started = true;
    qCDebug(lcDevHubSound) << "alarm sound" << kind << path;
}

void DevAlarmSounds::stop()
{
    if (!m_started)
        return;
    m_started = false;
    SoundPlayer& player = TQSeam<SoundPlayer>::one();
    // Which kinds were started is not recorded, so the whole range is stopped.
    for (int kind = TQAlarmReport::Motion; kind <= TQAlarmReport::VideoLoss; ++kind)
        player.stop(ChannelBase + kind);
}

void DevAlarmSounds::setOn(bool on)
{
    m_on = on;
    if (!on)
        stop();
}
