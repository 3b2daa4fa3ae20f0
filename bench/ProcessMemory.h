// Where a process's resident memory lies, read from /proc/<pid>/smaps: the C
// library's heaps (the main heap and the per-thread arenas, which hold what
// the program allocates in small and middle-sized blocks), blocks mapped on
// their own (large allocations, driver buffers), thread stacks, shared
// memory (X shared-memory images, GPU buffers) and mapped files (code and
// data of the libraries). All in KiB.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace bench {

struct MemoryMap {
    long rss = 0;
    long heaps = 0;    // [heap] and malloc arenas
    long blocks = 0;   // other private anonymous mappings
    long stacks = 0;   // thread stacks ([stack] and guarded anonymous mappings)
    long shared = 0;   // SysV and POSIX shared memory, memfd, GPU devices
    long files = 0;    // file-backed mappings
    long peak = 0;     // VmHWM
    QMap<QByteArray, long> byFile; // files, by the file's name without its folder
    QMap<QByteArray, QByteArray> pathOf; // the path of each of those files
};

namespace detail {

struct Mapping {
    quint64 start = 0;
    quint64 end = 0;
    QByteArray perms;
    QByteArray name;
    long rss = 0;
};

inline bool isSharedMemory(const QByteArray& name)
{
    return name.startsWith("/SYSV") || name.startsWith("/dev/shm") || name.startsWith("/memfd:") ||
           name.startsWith("/dev/dri") || name.startsWith("/drm");
}

} // namespace detail

// Glibc makes each arena heap at an address aligned to its maximum size
// (64 MiB on 64-bit systems); a thread stack lies right above its guard page.
inline MemoryMap memoryMapOf(qint64 pid)
{
    constexpr quint64 kArenaAlign = quint64(64) << 20;
    MemoryMap m;
    QList<detail::Mapping> maps;
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.contains(':' + QByteArray(" ")) &&
            !line.endsWith(" kB")) {
            detail::Mapping map;
            bool ok = false;
            map.start = line.left(dash).toULongLong(&ok, 16);
            if (!ok)
                continue;
            map.end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            const QList<QByteArray> fields = line.simplified().split(' ');
            map.perms = fields.value(1);
            map.name = fields.size() > 5 ? fields.mid(5).join(' ') : QByteArray();
            maps << map;
        } else if (line.startsWith("Rss:") && !maps.isEmpty()) {
            maps.last().rss = line.mid(4).trimmed().split(' ').first().toLong();
        }
    }
    for (int i = 0; i < maps.size(); ++i) {
        const detail::Mapping& map = maps.at(i);
        m.rss += map.rss;
        const bool anonymous = map.name.isEmpty();
        if (map.name == "[heap]" || (anonymous && map.start % kArenaAlign == 0)) {
            m.heaps += map.rss;
        } else if (map.name == "[stack]") {
            m.stacks += map.rss;
        } else if (anonymous) {
            const bool guarded = i > 0 && maps.at(i - 1).end == map.start &&
                                 maps.at(i - 1).perms.startsWith("---") &&
                                 maps.at(i - 1).name.isEmpty() &&
                                 maps.at(i - 1).end - maps.at(i - 1).start <= 64 * 1024;
            (guarded ? m.stacks : m.blocks) += map.rss;
        } else if (detail::isSharedMemory(map.name) || map.perms.endsWith('s')) {
            m.shared += map.rss;
        } else if (map.name.startsWith('[')) {
            m.blocks += map.rss; // [vdso], [vvar]: negligible
        } else {
            m.files += map.rss;
            const QByteArray file = map.name.mid(map.name.lastIndexOf('/') + 1);
            m.byFile[file] += map.rss;
            m.pathOf[file] = map.name;
        }
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                m.peak = line.mid(6).trimmed().split(' ').first().toLong();
    }
    return m;
}

} // namespace bench
