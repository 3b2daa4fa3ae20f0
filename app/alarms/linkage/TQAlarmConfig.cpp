/*
 * Builds configuration records; one made for a strategy starts with an empty path.
 */
#include "TQAlarmConfig.h"

TQAlarmConfig::TQAlarmConfig(QObject* parent)
    : QObject(parent)
{
}

TQAlarmConfig::TQAlarmConfig(quint64 strategyId, QObject* parent)
    : QObject(parent), StrategyID(strategyId), SoundFilePath(QStringLiteral(""))
{
}
