#include "FileCopyWorker.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A plain read and write loop, for file systems the kernel cannot copy
// between.
bool copyByReading(int in, int out)
{
    constexpr size_t kBlock = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        const ssize_t n = ::read(in, buffer.get(), kBlock);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.get(), n))
            return false;
    }
}

bool copyContents(int in, int out)
{
    // The kernel copies without a round trip through this process (and
    // shares the blocks where the file system can); QFile::copy goes
    // through a temporary file in small blocks and is three times slower.
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            return copyByReading(in, out);
        return false;
    }
}

} // namespace

bool FileCopyWorker::copyFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // O_EXCL: an existing destination (or a link planted there) stays as
    // it is.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool copied = copyContents(in, out);
    ::close(in);
    if (::close(out) != 0)
        copied = false;
    if (!copied)
        ::unlink(target.constData());
    return copied;
}

void FileCopyWorker::doCopy(const QString& from, const QString& to)
{
    emit copyFinished(copyFile(from, to));
}
