// Where a live tile writes its snapshots and manual recordings. The naming
// of local files belongs to the local-files subsystem; until the start-up
// installs that one, the default here writes the same layout for the two
// kinds the live view makes: <folder>/<yyyyMMdd>/<group device>_CH<n>_<kind>
// _<group device id>_<channel id>_<yyyyMMddhhmmss>[_<counter>]<suffix>, the
// folders from "file/picture" and "file/video", the record suffix from
// "file/RecordType".
#pragma once

#include <QDateTime>
#include <QString>

class TQGroupChannel;

class LiveFileNames
{
public:
    // Kind codes written into the names.
    enum FileType { LiveCapture = 2, LiveRecord = 5 };

    virtual ~LiveFileNames() = default;

    // An empty path means that no name could be made.
    virtual QString captureFileName(const QDateTime& time, TQGroupChannel* channel);
    virtual QString recordFileName(const QDateTime& time, TQGroupChannel* channel);
    // The picture kept beside a record file: its path up to the last '.',
    // then the picture suffix.
    virtual QString recordSnapName(const QString& recordPath);

    // Microseconds since 1970 to a UTC date-time, rounded to the second.
    static QDateTime fromMicroseconds(quint64 us);

    static LiveFileNames* current();
    // Null goes back to the default. The namer must outlive the tiles.
    static void setCurrent(LiveFileNames* names);

protected:
    QString newPath(const QString& folder, const QDateTime& time, TQGroupChannel* channel, FileType type);
};
