// The alarm linkage configuration as the device message hub needs it for the
// sound switches: each group channel's strategy and the sound bits of each
// strategy. Read from the database once and kept until invalidate(), which
// the alarm configuration page calls after it saved: channel reports come
// every few seconds per device and would otherwise read both tables each
// time.
#pragma once

#include <QHash>

class TQAlarmSoundConfig
{
public:
    // Sound-switch bits, one per alarm kind.
    enum : quint8 { MotionSound = 0x01, VideoLossSound = 0x02, AlarmInputSound = 0x04 };

    // The switch bit of an alarm kind (0 motion, 1 alarm input, 2 video
    // loss); 0 for any other kind.
    static quint8 soundBit(int alarmType);

    // Whether a strategy row exists for the channel (by TGroupChannel id);
    // its strategy into strategyId. The first row counts.
    bool strategyOf(qint64 channelId, qint64& strategyId);
    // The OR of the switch bits of the strategy's kinds that ask for a sound.
    quint8 soundBits(qint64 strategyId);

    // Forgets what was read; the next question reads the tables again.
    void invalidate() { m_loaded = false; }
    bool isLoaded() const { return m_loaded; }

private:
    // Reads both tables unless they are loaded; a failed read leaves the
    // cache empty and tries again next time.
    void load();

    bool m_loaded = false;
    QHash<qint64, qint64> m_channelStrategy;
    QHash<qint64, quint8> m_strategySounds;
};
