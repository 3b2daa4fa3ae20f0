/*
 * Holds the fields of one right record and copies them by hand, because QObject itself cannot be
 * copied; both copy constructors end in the assignment operator.
 */
#include "TQChannelRight.h"

TQChannelRight::TQChannelRight(QObject* parent)
    : QObject(parent)
{
}

TQChannelRight::TQChannelRight(const TQChannelRight& other)
    : TQChannelRight(other, other.parent())
{
}

TQChannelRight::TQChannelRight(const TQChannelRight& other, QObject* parent)
    : QObject(parent)
{
    *this = other;
}

TQChannelRight& TQChannelRight::operator=(const TQChannelRight& o)
{
    // The parent is left alone here. A new right must be added to this list and to setAll, or
    // copies would miss it and the two init methods would not set it.
    UserID = o.UserID;
    GroupChannelID = o.GroupChannelID;
    LiveView = o.LiveView;
    PTZControl = o.PTZControl;
    Capture = o.Capture;
    Record = o.Record;
    Playback = o.Playback;
    DownloadRecord = o.DownloadRecord;
    RemoteRecord = o.RemoteRecord;
    LocalPlayBack = o.LocalPlayBack;
    return *this;
}

void TQChannelRight::setAll(qint64 userID, qint64 groupChannelID, bool granted)
{
    UserID = userID;
    GroupChannelID = groupChannelID;
    LiveView = PTZControl = Capture = Record = Playback = DownloadRecord = RemoteRecord = LocalPlayBack = granted;
}

void TQChannelRight::initSuperRight(qint64 userID, qint64 groupChannelID)
{
    setAll(userID, groupChannelID, true);
}

void TQChannelRight::initDefaultRight(qint64 userID, qint64 groupChannelID)
{
    setAll(userID, groupChannelID, false);
}
