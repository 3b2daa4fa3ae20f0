// Running ffmpeg as a benchmark's reference, fairly: on framed input as our
// side reads (no raw-stream parsing), and less what its start costs.
#pragma once

#include "BenchUtil.h"

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// Wall time, CPU time and peak resident set of a command run in a child
// process.
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double cpu = 0;
    double peakMiB = 0;
};

inline ChildRun RunChild(const std::string& command)
{
    ChildRun r;
    const auto t0 = Clock::now();
    // Spawned, not forked: a fork marks every page of this process
    // copy-on-write, and our side would then take a fault on each page it
    // writes again after the reference ran.
    const char* const args[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0)
        pid = -1;
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) {
        std::fprintf(stderr, "command not run: %s\n", command.c_str());
        return r;
    }
    r.seconds = Seconds(t0, Clock::now());
    r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakMiB = double(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok)
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
    return r;
}

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Copies raw H.264 streams into NUT files, one frame a packet at 25 frames a
// second, in one ffmpeg run: ffmpeg then reads frames as our side reads its
// record files, instead of searching the stream for their borders.
inline bool FramedCopies(const std::vector<std::string>& raws, const std::vector<std::string>& nuts)
{
    std::string command = "ffmpeg -v error -nostdin -y";
    for (const std::string& raw : raws)
        command += " -f h264 -framerate 25 -i " + Quoted(raw);
    for (size_t i = 0; i < nuts.size(); ++i)
        command += " -map " + std::to_string(i) + ":v -c copy " + Quoted(nuts[i]);
    return RunChild(command).ok;
}

// A command's run less its start: the same command on one-frame inputs.
// The start is loading ffmpeg's libraries and opening and probing each
// input, which on short inputs would weigh as much as the work compared.
struct NetRun {
    bool ok = false;
    double seconds = 0;  // wall time less the start's
    double cpu = 0;      // CPU time less the start's
    double startShare = 0; // of the whole run's CPU time
};

inline NetRun RunLessStart(const std::string& command, const std::string& startCommand)
{
    const ChildRun all = RunChild(command);
    const ChildRun start = RunChild(startCommand);
    NetRun r;
    r.ok = all.ok && start.ok;
    r.seconds = std::max(0.0, all.seconds - start.seconds);
    r.cpu = std::max(0.0, all.cpu - start.cpu);
    r.startShare = all.cpu > 0 ? start.cpu / all.cpu : 0;
    return r;
}

} // namespace bench
