// The rights of one user on one group channel: a row of TChannelRight.
#pragma once

#include <QObject>

class TQChannelRight : public QObject
{
    Q_OBJECT
public:
    explicit TQChannelRight(QObject* parent = nullptr);
    // Copies the ten fields and takes the source's parent.
    TQChannelRight(const TQChannelRight& other);
    TQChannelRight(const TQChannelRight& other, QObject* parent);
    TQChannelRight& operator=(const TQChannelRight& other);

    void initSuperRight(qint64 userID, qint64 groupChannelID);   // all eight granted
    void initDefaultRight(qint64 userID, qint64 groupChannelID); // all eight refused

    qint64 UserID = -1;
    qint64 GroupChannelID = -1; // the TGroupChannel row id
    bool LiveView = false;
    bool PTZControl = false;
    bool Capture = false;
    bool Record = false;
    bool Playback = false;
    bool DownloadRecord = false;
    bool RemoteRecord = false;
    bool LocalPlayBack = false;

private:
    void setAll(qint64 userID, qint64 groupChannelID, bool granted);
};
