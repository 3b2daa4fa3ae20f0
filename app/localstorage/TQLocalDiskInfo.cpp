#include "TQLocalDiskInfo.h"

quint64 TQLocalDiskInfo::getDiskFreeSpace(const QString& path, const TQDiskSpace* space)
{
    TQDiskSpace::Space s;
    return space && space->measure(path, s) ? s.freeMB : 0;
}

bool TQLocalDiskInfo::getDiskSizeInfo(const QString& path, quint64& total, quint64& free, const TQDiskSpace* space)
{
    TQDiskSpace::Space s;
    if (!space || !space->measure(path, s))
        return false;
    total = s.totalMB;
    free = s.freeMB;
    return true;
}
