// Small measures shared by the benchmarks.
#pragma once

#include <chrono>
#include <string>
#include <sys/stat.h>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Size of a file in MiB, 0 when it cannot be read.
inline double FileMiB(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? double(st.st_size) / (1024.0 * 1024.0) : 0;
}

} // namespace bench
