// The machine's CPU load from its cumulative tick counters: the share of
// user, nice and system time among all ticks that passed between two
// readings, in whole percent.
#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

struct CpuTicks
{
    // Cumulative ticks of all processors together, truncated to 32 bits as
    // the meter keeps them: the differences below are taken modulo 2^32, so a
    // counter that wraps still gives the ticks that passed.
    uint32_t user = 0;
    uint32_t system = 0;
    uint32_t idle = 0;
    uint32_t nice = 0;
};

Q_DECLARE_METATYPE(CpuTicks)

namespace CpuLoad {

// The load in percent between two readings (rounded from shares truncated to
// two decimals); -1 when no tick passed.
int between(const CpuTicks& previous, const CpuTicks& present);

// The first "cpu" line of a /proc/stat text: user, nice, system (+ irq +
// softirq), idle (+ iowait). False when the text has no such line.
bool parseProcStat(const QByteArray& text, CpuTicks& ticks);

// Reads the counters from the file (/proc/stat unless a test sets another);
// false when it cannot be read.
bool read(CpuTicks& ticks);
void setStatFile(const QString& path);

} // namespace CpuLoad
