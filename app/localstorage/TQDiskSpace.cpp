#include "TQDiskSpace.h"

#include <QDebug>
#include <QFile>

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

bool TQDiskSpace::measure(const QString& path, Space& space) const
{
    // The path itself, not a prefix of it: a disk mounted anywhere below
    // the root is measured as itself.
    struct statvfs fs;
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &fs) != 0) {
        qWarning().noquote() << "disk space query failed:" << path << std::strerror(errno);
        return false;
    }
    const quint64 unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    space.totalMB = (quint64(fs.f_blocks) * unit) >> 20;
    space.freeMB = (quint64(fs.f_bavail) * unit) >> 20;
    return true;
}

const TQDiskSpace* TQDiskSpace::system()
{
    static const TQDiskSpace s;
    return &s;
}
