// The alarm sounds of the device message hub: one sound-player channel per
// alarm kind, so kinds play side by side and a new alarm restarts its kind's
// sound from the start. Sounds play only while switched on; switching them
// off stops those playing.
#pragma once

class TQDevice;

class DevAlarmSounds
{
public:
    // Sound-player channels of the alarm sounds: one per alarm kind, apart
    // from the channels of the alarm list's own sounds.
    static constexpr int ChannelBase = 100;

    // Whether an alarm record of a channel asks for its kind's sound: the
    // channel's switch, or an edition that sounds every alarm.
    static bool asksForSound(const TQDevice* device, int channel, int kind);

    // Restarts the sound of an alarm kind, when sounds are on and the kind
    // has a sound file.
    void play(int kind);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    // Stops every alarm sound started.
    void stop();

private:
    bool m_on = false;
    bool m_started = false;
};
