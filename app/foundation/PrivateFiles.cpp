#include "PrivateFiles.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace PrivateFiles {

void restrictProcess()
{
    ::umask(S_IRWXG | S_IRWXO);
}

bool restrictExisting(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    // A link is not followed: what it points to is not ours to change.
    if (S_ISLNK(st.st_mode))
        return false;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    return ::chmod(native.constData(), st.st_mode & S_IRWXU) == 0;
}

} // namespace PrivateFiles
