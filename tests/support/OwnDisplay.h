// An X server and a window manager of the test's own, for tests that judge
// what a window manager does with the program's windows (stacking, focus,
// full screen). Made before the QApplication, whose DISPLAY it sets: the
// gl tests share one X server, which must keep running without a manager.
// Xvfb says when it is ready (-displayfd); openbox counts as ready once it
// has managed a probe window of ours.
#pragma once

#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
        // A number of our own, not the lowest free one: a display another
        // test has just closed may still be going away (its lock gone, its
        // socket not yet), and a client of the new server would reach the
        // old one. A number taken meanwhile makes Xvfb end; the next is tried.
        std::string number;
        for (int attempt = 0; attempt < 20 && number.empty(); ++attempt) {
            const unsigned turn = s_made++;
            const int n = 1000 + int((unsigned(getpid()) * 7919u + turn * 104729u) % 30000u);
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
                continue;
            int fds[2];
            if (pipe(fds) != 0)
                return;
            // -noreset: a server resets when its last client leaves, and
            // turns away whoever connects meanwhile; our own xprop checks
            // come and go while openbox is still connecting.
            m_server = spawn({"Xvfb", ":" + std::to_string(n), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                              "1920x1080x24", "-nolisten", "tcp", "-noreset"});
            close(fds[1]);
            char c;
            while (m_server > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
                number += c;
            close(fds[0]);
            if (number.empty() && m_server > 0) {
                kill(m_server, SIGTERM);
                waitpid(m_server, nullptr, 0);
                m_server = -1;
            }
        }
        if (number.empty()) {
            std::fprintf(stderr, "Xvfb named no display\n");
            return;
        }
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
        if (!withManager) {
            m_ready = true;
            return;
        }
        m_manager = spawn({"openbox", "--sm-disable"}, m_managerLog.c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        if (!waitUntil(deadline, [] { return rootProperty("_NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; })) {
            std::fprintf(stderr, "openbox on %s never named itself%s\n", m_display.c_str(), ended().c_str());
            return;
        }
        // The manager names itself before it takes windows on, and a window
        // mapped in between is never managed: the first window of the test
        // would wait for ever to be shown. A window it lists as its client
        // shows it at work; one that is not listed soon was mapped too early.
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t probe = spawn({"xmessage", "-name", "tq-manager-probe", "probe"});
            const auto soon = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(5));
            const bool managed = probe > 0 && waitUntil(soon, [] { return hasClients(); });
            if (probe > 0) {
                kill(probe, SIGTERM);
                waitpid(probe, nullptr, 0);
            }
            if (managed) {
                m_ready = waitUntil(deadline, [] { return !hasClients(); });
                if (!m_ready)
                    std::fprintf(stderr, "openbox on %s kept its probe window%s\n", m_display.c_str(), ended().c_str());
                return;
            }
        }
        std::fprintf(stderr, "openbox on %s managed no probe window%s\n", m_display.c_str(), ended().c_str());
    }
    ~OwnDisplay()
    {
        // A manager that ended was reaped: its number may be another's now.
        for (pid_t pid : {m_managerEnded ? pid_t(-1) : m_manager, m_server}) {
            if (pid <= 0)
                continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::remove(m_managerLog.c_str());
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool ready() const { return m_ready; }
    const std::string& display() const { return m_display; }

private:
    // Whether `ready` comes true before `deadline`, while the manager runs.
    template <typename Ready>
    bool waitUntil(std::chrono::steady_clock::time_point deadline, Ready ready)
    {
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready())
                return true;
            int status = 0;
            if (waitpid(m_manager, &status, WNOHANG) != 0) {
                m_managerEnded = true;
                m_managerStatus = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Why a wait ended early, for the message.
    std::string ended() const
    {
        if (!m_managerEnded)
            return {};
        std::string said;
        if (FILE* f = std::fopen(m_managerLog.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                said += line;
            std::fclose(f);
        }
        const bool serverRuns = waitpid(m_server, nullptr, WNOHANG) == 0;
        return " (it ended, status " + std::to_string(m_managerStatus) + ", Xvfb " + (serverRuns ? "running" : "gone") + ", saying: " + said + ")";
    }

    static std::string rootProperty(const char* name)
    {
        const ProgramRun run = RunProgram("xprop", {"-root", name}, {}, 5000);
        return run.finished ? run.out : std::string();
    }

    // The manager's list of the windows it manages names one.
    static bool hasClients() { return rootProperty("_NET_CLIENT_LIST").find("# 0x") != std::string::npos; }

    // Inherits the descriptors not marked close-on-exec (Xvfb its pipe).
    // What it says on its error output goes to `errors`, else nowhere.
    static pid_t spawn(const std::vector<std::string>& args, const char* errors = nullptr)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Quiet: the manager's and the server's chatter is not the test's.
        posix_spawn_file_actions_addopen(&actions, 1, errors ? errors : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errors)
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    static inline unsigned s_made = 0; // displays this process asked for
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_display;
    bool m_ready = false;
    bool m_managerEnded = false;
    int m_managerStatus = 0;
    const std::string m_managerLog = "/tmp/tq-openbox-" + std::to_string(getpid()) + ".log";
};

} // namespace tqtest
