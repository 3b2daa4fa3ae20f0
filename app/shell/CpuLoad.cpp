/*
 * Turns two readings of the kernel's cumulative tick counters into a load percentage. read() loads
 * the text and parseProcStat() fills a CpuTicks from it; the caller keeps the earlier reading and
 * passes both to between(). The only shared state is the path that setStatFile() replaces.
 */
#include "CpuLoad.h"

#include <QFile>
#include <QList>

namespace {

QString& statFile()
{
    static QString path = QStringLiteral("/proc/stat");
    return path;
}

// A share of x in total, in percent, truncated to two decimals.
double share(uint64_t x, uint64_t total)
{
    // Needs a total above zero. For 1 of 3: whole is 33, the remainder 1 gives 33 hundredths, so
    // 33.33.
    const uint64_t whole = 100 * x / total;
    const uint64_t hundredths = 100 * ((100 * x) % total) / total;
    return double(whole) + double(hundredths) / 100.0;
}

} // namespace

namespace CpuLoad {

int between(const CpuTicks& previous, const CpuTicks& present)
{
    // The cast back to 32 bits undoes a wrap: from 4294967290 to 4 gives 10 ticks.
    const uint64_t busy = uint32_t(uint32_t(present.user + present.nice) - uint32_t(previous.user + previous.nice));
    const uint64_t system = uint32_t(present.system - previous.system);
    const uint64_t idle = uint32_t(present.idle - previous.idle);
    const uint64_t total = busy + system + idle;
    if (total == 0)
        return -1;
    // With one tick each, 33.33 + 33.33 + 0.5 is cut to 67.
    return int(share(busy, total) + share(system, total) + 0.5);
}

bool parseProcStat(const QByteArray& text, CpuTicks& ticks)
{
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.first() != "cpu")
            continue;
        uint64_t v[7] = {};
        for (int i = 0; i < 7 && i + 1 < fields.size(); ++i) {
            bool ok = false;
            v[i] = fields.at(i + 1).toULongLong(&ok);
            if (!ok)
                return false;
        }
        // The label and four counters are required; later ones missing from the line count as 0.
        if (fields.size() < 5)
            return false;
        ticks.user = uint32_t(v[0]);
        ticks.nice = uint32_t(v[1]);
        ticks.system = uint32_t(v[2] + v[5] + v[6]);
        ticks.idle = uint32_t(v[3] + v[4]);
        return true;
    }
    return false;
}

bool read(CpuTicks& ticks)
{
    QFile file(statFile());
    // /proc files report size 0: read until the end, not by size.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parseProcStat(file.readAll(), ticks);
}

void setStatFile(const QString& path)
{
    statFile() = path;
}

} // namespace CpuLoad
