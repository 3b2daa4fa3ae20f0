// One log row to be written, as an object. A record made by a log call
// inserts itself on the log writer's thread (writeLog(), through the tables
// the writer made for its batch); ownership travels
// with the pointer. Rows read back from the database or a backup file are
// values in a TQLogRows.
#pragma once

#include <QObject>
#include <QString>

class TQLogTables;

class TQLogStruct : public QObject
{
    Q_OBJECT
public:
    // Which id columns an operation or alarm row carries.
    enum LogLevel : quint8 {
        LevelUser = 1,         // user
        LevelGroup = 2,        // user, group
        LevelGroupDevice = 4,  // user, group, group device
        LevelGroupChannel = 5, // user, group, group device, group channel
    };

    explicit TQLogStruct(QObject* parent = nullptr);
    ~TQLogStruct() override;

    // Inserts the record as one row through its table of the batch, on the
    // calling thread's connection. A plain record (a row of a backup file)
    // has no table and does nothing.
    virtual void writeLog(TQLogTables& tables);

    // Display texts, filled when a row is read back.
    QString userName;
    QString groupName;
    QString groupDeviceName;
    QString groupChannelName;
    QString happenTime; // local time, "yyyy-MM-dd hh:mm:ss"
    QString content;
    QString comment;
    // The writer writes its whole queue at once for an urgent record.
    bool urgent = false;
};
