// A local-record strategy: a named plan saying which stream of its channels
// is recorded and after how many minutes a record file is switched. Its
// week is held by its strategy times (TQLocalRecordStrategyTime), its
// channels point back at it. The recording worker walks the channel list
// under the record-schedule manager's mutex; whoever changes the list holds
// that mutex.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

class TQGroupChannel;

class TQLocalRecordStrategy : public QObject
{
    Q_OBJECT
public:
    explicit TQLocalRecordStrategy(QObject* parent = nullptr);

    // Removes the first occurrence; a channel not listed changes nothing.
    void removeChannel(TQGroupChannel* channel);

    qint64 ID = -1;                    // row id; -1 until the row is stored
    QString Name;
    ushort LocalRecordStreamType = 0;  // 0 main stream, 1 sub-stream
    ushort SwitchFileTime = 30;        // minutes per record file
    QList<TQGroupChannel*> channels;   // in the order assigned; not owned
    QTime lastSwitchTime{0, 0, 0, 0};  // when the worker last switched files; 00:00 not yet
};
