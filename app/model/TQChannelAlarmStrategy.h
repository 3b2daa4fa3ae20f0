// One row of TChannelAlarmStrategy: the alarm-linkage strategy a channel
// follows. A plain record; whoever holds the list owns it.
#pragma once

#include <QObject>

class TQChannelAlarmStrategy : public QObject
{
    Q_OBJECT
public:
    explicit TQChannelAlarmStrategy(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    qint64 ChannelID = 0;
    qint64 StrategyID = 0;
};
