// Runs a program to its end, feeding it input and collecting what it
// writes, for tests that use another program as a fixture maker or oracle.
//
// QProcess starts its children with a clone that shares the parent's memory;
// the thread sanitizer's runtime takes that clone for a fork of the whole
// process and, with other threads running, stops checking the parent's
// thread (or stops the process at its next new thread). posix_spawn is seen
// for what it is, so the tests of the sanitizer builds start programs here.
#pragma once

#include <string>
#include <vector>

namespace tqtest {

struct ProgramRun {
    bool finished = false; // ended by itself within the limit
    int exitCode = -1;     // its exit status, -1 when killed by a signal
    std::string out;
    std::string err;
};

// Looks program up on PATH when it has no slash. A program still running
// after limitMs is killed (the limit only ends a hung child).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {}, int limitMs = 60000);

} // namespace tqtest
