// Space queries of the volumes that hold snapshots, record files and the
// record save paths.
#pragma once

#include "TQDiskSpace.h"

#include <QString>

class TQLocalDiskInfo
{
public:
    // Free MB of the file system that holds the path; 0 when it cannot be
    // measured (use getDiskSizeInfo to tell the two apart).
    static quint64 getDiskFreeSpace(const QString& path, const TQDiskSpace* space = TQDiskSpace::system());
    // Total MB and MB free to ordinary users of the file system that holds
    // the path; false, with both left as they are, when it cannot be
    // measured.
    static bool getDiskSizeInfo(const QString& path, quint64& total, quint64& free,
                                const TQDiskSpace* space = TQDiskSpace::system());
};
