// Where a live tile writes its snapshots and manual recordings. A seam with
// one part (TQSeam<LiveFileNames>::one()) whose own bodies name the files
// through local storage (FileSearch, kinds LiveCapture and LiveRecord);
// tests add a namer of their own.
#pragma once

#include <QDateTime>
#include <QString>

class TQGroupChannel;

class LiveFileNames
{
public:
    virtual ~LiveFileNames() = default;

    // An empty path means that no name could be made.
    virtual QString captureFileName(const QDateTime& time, TQGroupChannel* channel);
    virtual QString recordFileName(const QDateTime& time, TQGroupChannel* channel);
    // The picture kept beside a record file.
    virtual QString recordSnapName(const QString& recordPath);

    // Microseconds since 1970 to a UTC date-time, rounded to the second.
    static QDateTime fromMicroseconds(quint64 us);
};
