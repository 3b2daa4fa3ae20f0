/*
 * Forwards naming and time conversion to FileSearch, fixing the live kinds so that callers need
 * not pass them.
 */
#include "LiveFileNames.h"

#include <FileSearch.h>

QString LiveFileNames::captureFileName(const QDateTime& time, TQGroupChannel* channel)
{
    return FileSearch::getCaptureFileName(time, channel, FileSearch::LiveCapture);
}

QString LiveFileNames::recordFileName(const QDateTime& time, TQGroupChannel* channel)
{
    return FileSearch::getRecordFileName(time, channel, FileSearch::LiveRecord);
}

// Works from the record's path instead of a time and channel, so the record file must be named
// first.
QString LiveFileNames::recordSnapName(const QString& recordPath)
{
    return FileSearch::getRecordSnapName(recordPath);
}

QDateTime LiveFileNames::fromMicroseconds(quint64 us)
{
    return FileSearch::changeQuint64ToTime(us);
}
