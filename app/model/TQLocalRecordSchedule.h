// A channel's assignment to a local-record strategy as stored in
// TLocalRecordSchedule: the rows as they were at start, before the channels
// take them over. While the program runs the channels carry their strategy
// and the two flags themselves.
#pragma once

#include <QObject>

class TQLocalRecordStrategy;

class TQLocalRecordSchedule : public QObject
{
    Q_OBJECT
public:
    explicit TQLocalRecordSchedule(QObject* parent = nullptr);

    qint64 ChannelID = -1;
    qint64 StrategyID = -1;
    bool IsChecked = false; // ticked in the recording status table
    bool IsStart = false;   // scheduled recording switched on
    // The loaded strategy of StrategyID; null when there is none. Not owned.
    TQLocalRecordStrategy* strategy = nullptr;
};
