#include "LiveFileNames.h"

#include <FileSearch.h>

namespace {

LiveFileNames* s_current = nullptr;

} // namespace

QString LiveFileNames::captureFileName(const QDateTime& time, TQGroupChannel* channel)
{
    return FileSearch::getCaptureFileName(time, channel, FileSearch::LiveCapture);
}

QString LiveFileNames::recordFileName(const QDateTime& time, TQGroupChannel* channel)
{
    return FileSearch::getRecordFileName(time, channel, FileSearch::LiveRecord);
}

QString LiveFileNames::recordSnapName(const QString& recordPath)
{
    return FileSearch::getRecordSnapName(recordPath);
}

QDateTime LiveFileNames::fromMicroseconds(quint64 us)
{
    return FileSearch::changeQuint64ToTime(us);
}

LiveFileNames* LiveFileNames::current()
{
    static LiveFileNames names;
    return s_current ? s_current : &names;
}

void LiveFileNames::setCurrent(LiveFileNames* names)
{
    s_current = names;
}
