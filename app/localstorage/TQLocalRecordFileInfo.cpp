/*
 * Copies an entry's times in and out whole, so a reader never sees a half-written set.
 */
#include "TQLocalRecordFileInfo.h"

#include <QMutexLocker>

TQLocalRecordFileInfo::Times TQLocalRecordFileInfo::times() const
{
    QMutexLocker lock(&m_mutex);
    return m_times;
}

void TQLocalRecordFileInfo::setTimes(const Times& times)
{
    QMutexLocker lock(&m_mutex);
    m_times = times;
}
