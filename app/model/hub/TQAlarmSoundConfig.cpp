/*
 * Answers which strategy a channel follows and which sounds a strategy asks for, from two maps
 * filled together at the first question. Both questions call load() first, so callers need no
 * set-up.
 */
#include "TQAlarmSoundConfig.h"
#include "TQAlarmSoundTable.h"

// The bits do not follow the order of the kinds: kind 1 gives 0x04 and kind 2 gives 0x02.
quint8 TQAlarmSoundConfig::soundBit(int alarmType)
{
    switch (alarmType) {
    case 0:
        return MotionSound;
    case 1:
        return AlarmInputSound;
    case 2:
        return VideoLossSound;
    default:
        return 0;
    }
}

void TQAlarmSoundConfig::load()
{
    if (m_loaded)
        return;
    // Needed because invalidate() only drops the flag; old bits would otherwise survive the OR
    // below.
    m_channelStrategy.clear();
    m_strategySounds.clear();

    TQAlarmSoundTable table;
    QList<TQAlarmSoundTable::SoundRow> sounds;
    QList<QPair<qint64, qint64>> channels;
    if (!table.soundRows(sounds) || !table.channelStrategies(channels))
        return;

    // Kinds 0 and 2 of one strategy combine to 0x03.
    for (const TQAlarmSoundTable::SoundRow& row : std::as_const(sounds))
        m_strategySounds[row.strategyId] |= soundBit(row.alarmType);
    for (const auto& row : std::as_const(channels)) {
        if (!m_channelStrategy.contains(row.first))
            m_channelStrategy.insert(row.first, row.second);
    }
    m_loaded = true;
}

bool TQAlarmSoundConfig::strategyOf(qint64 channelId, qint64& strategyId)
{
    load();
    const auto it = m_channelStrategy.constFind(channelId);
    if (it == m_channelStrategy.constEnd())
        return false;
    strategyId = it.value();
    return true;
}

quint8 TQAlarmSoundConfig::soundBits(qint64 strategyId)
{
    load();
    return m_strategySounds.value(strategyId, 0);
}
