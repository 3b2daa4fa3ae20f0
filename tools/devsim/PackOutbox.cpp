/*
 * Queues packs as one run of bytes and sends them without blocking, while watching the client's
 * socket and a wake descriptor. add() appends, pump() does one round of polling and sending, and
 * flush() repeats pump() until the queue is empty or the time is up. m_sent marks how far the
 * queue has gone out, so a pack may be split over several sends.
 */
#include "PackOutbox.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace devsim {

void PackOutbox::add(const std::vector<Bytes>& packs)
{
    if (m_sent > 0 && m_sent == m_buf.size()) {
        m_buf.clear();
        m_sent = 0;
    }
    for (const Bytes& p : packs)
        m_buf.insert(m_buf.end(), p.begin(), p.end());
}

PackOutbox::Event PackOutbox::pump(int timeoutMs)
{
    const int fd = m_connection.socket().fd();
    // POLLOUT is asked for only with bytes pending; an idle socket is nearly always writable, and
    // poll would return at once each time.
    pollfd p[2] = {{fd, short(POLLIN | (pending() ? POLLOUT : 0)), 0}, {m_wakeFd, POLLIN, 0}};
    const int n = ::poll(p, 2, timeoutMs);
    if (n < 0)
        return errno == EINTR ? Event::Idle : Event::Closed;
    if (n == 0)
        return Event::Idle;
    if (p[1].revents & POLLIN)
        return Event::Woken;
    if (p[0].revents & (POLLERR | POLLNVAL))
        return Event::Closed;
    if (p[0].revents & POLLOUT) {
        while (pending()) {
            // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
            // would end the process.
            const ssize_t sent = ::send(fd, m_buf.data() + m_sent, pending(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent > 0) {
                m_sent += size_t(sent);
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                return Event::Closed;
            }
        }
        if (!pending()) {
            m_buf.clear();
            m_sent = 0;
        }
    }
    // A hang-up shows as readable: the read finds the end.
    return (p[0].revents & (POLLIN | POLLHUP)) ? Event::Readable : Event::Idle;
}

bool PackOutbox::flush(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pending()) {
        // pump() can return early after a partial send, so each round gets only the time left: of
        // 500 ms with 180 used, 320.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        const Event e = pump(int(left));
        if (e == Event::Closed || e == Event::Woken)
            return false;
        if (e == Event::Readable) {
            // Whatever the client says now is not waited for; only its close
            // ends the flush.
            char scratch[512];
            // Reading empties the socket, which would otherwise stay readable and make every poll
            // return immediately. The bytes are dropped.
            const ssize_t got = ::recv(m_connection.socket().fd(), scratch, sizeof scratch, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
        }
    }
    return true;
}

} // namespace devsim
