/*
 * Spawns a program with its three standard streams tied to this process and serves them from one
 * poll loop, so that neither side blocks the other on a full buffer. RunProgram opens three Pipe
 * objects, hands one end of each to the child, closes those ends here, and loops until both
 * outputs have ended and the input is sent or given up, or the time is over. The child is then
 * reaped and its status decoded. Pipe's destructor closes whatever descriptors are left on each
 * way out.
 */
#include "ChildProgram.h"

#include <chrono>
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tqtest {

namespace {

// Owns two descriptors; -1 marks a closed one, which makes close() harmless to repeat and lets
// poll skip the stream.
struct Pipe {
    int fd[2] = {-1, -1};
    // The close-on-exec flag keeps the parent's ends out of the child. The dup2 copies at 0, 1 and
    // 2 do not carry the flag, so they survive the exec.
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    // For the child's input: a socket pair, so that a write after the
    // child has gone fails instead of raising SIGPIPE.
    bool openSocketPair() { return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) == 0; }
    void close(int end)
    {
        if (fd[end] >= 0)
            ::close(fd[end]);
        fd[end] = -1;
    }
    ~Pipe()
    {
        close(0);
        close(1);
    }
};

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, int limitMs)
{
    ProgramRun run;
    Pipe in, out, err;
    if (!in.openSocketPair() || !out.open() || !err.open())
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    // The child's ends must be closed here: while this process still held out.fd[1], reading
    // out.fd[0] would never report the end of the stream.
    in.close(0);
    out.close(1);
    err.close(1);
    // With nothing to send, the child sees the end of its input at once.
    if (input.empty())
        in.close(1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    size_t written = 0;
    bool timedOut = false;
    while (out.fd[0] >= 0 || err.fd[0] >= 0 || in.fd[1] >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // A closed stream has descriptor -1 here; poll ignores it and leaves its revents at 0.
        pollfd fds[3] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}, {in.fd[1], POLLOUT, 0}};
        if (::poll(fds, 3, int(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            timedOut = true;
            break;
        }
        // Any event counts, a hang-up too: the read then returns the bytes still buffered, and 0
        // once they are used up.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buf[65536];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0)
                (i == 0 ? run.out : run.err).append(buf, size_t(n));
            else if (n == 0 || errno != EINTR)
                (i == 0 ? out : err).close(0);
        }
        if (fds[2].fd >= 0 && fds[2].revents) {
            // The socket itself is blocking, so without MSG_DONTWAIT a large input could hold this
            // loop in send while the child waits for its output to be read.
            const ssize_t n = ::send(in.fd[1], input.data() + written, input.size() - written,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                written += size_t(n);
            // EAGAIN and EINTR leave the stream for the next round. Another error, such as EPIPE
            // from a child that ended without reading, drops the rest of the input but does not
            // fail the run.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                in.close(1);
        }
    }
    in.close(1);
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.finished = !timedOut;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tqtest
