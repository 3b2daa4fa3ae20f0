// An X server and a window manager of the test's own, for tests that judge
// what a window manager does with the program's windows (stacking, focus,
// full screen). Made before the QApplication, whose DISPLAY it sets: the
// gl tests share one X server, which must keep running without a manager.
// Xvfb picks a free display itself (-displayfd); openbox counts as ready
// once it has named itself on the root window.
#pragma once

#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tqtest {

class OwnDisplay
{
public:
    // An 1920 x 1080 screen, with openbox when `withManager`.
    explicit OwnDisplay(bool withManager)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten",
                          "tcp"});
        close(fds[1]);
        std::string number;
        char c;
        while (m_server > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
        if (!withManager) {
            m_ready = true;
            return;
        }
        m_manager = spawn({"openbox", "--sm-disable"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const ProgramRun run = RunProgram("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, {}, 5000);
            if (run.finished && run.out.find("window id") != std::string::npos) {
                m_ready = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~OwnDisplay()
    {
        for (pid_t pid : {m_manager, m_server}) {
            if (pid <= 0)
                continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool ready() const { return m_ready; }
    const std::string& display() const { return m_display; }

private:
    // Inherits the descriptors not marked close-on-exec (Xvfb its pipe).
    static pid_t spawn(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Quiet: the manager's and the server's chatter is not the test's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_display;
    bool m_ready = false;
};

} // namespace tqtest
