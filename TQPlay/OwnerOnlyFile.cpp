/*
 * Opens files as std::fopen does, but those it may create go through open(), which sets the
 * permission bits at the moment of creation.
 */
#include "OwnerOnlyFile.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tqfile {

FILE* openOwnerOnly(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags;
    switch (mode[0]) {
    case 'r':
        return std::fopen(path, mode); // creates nothing
    case 'w':
        flags = O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    flags |= (update ? O_RDWR : O_WRONLY) | O_CLOEXEC;
    // The umask can only take bits away from 0600, not add access for others.
    const int fd = ::open(path, flags, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, mode);
    // fdopen takes over the descriptor only when it succeeds.
    if (!file)
        ::close(fd);
    return file;
}

} // namespace tqfile
