#include "P2PTunnel.h"

#include "P2PStandIn.h"
#include "SyncSocket.h"
#include "Threadpool/sl_task.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <time.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CP2PTunnel::CP2PTunnel()
{
    // The stand-in kit is made before any wrapper, so that at exit it goes
    // after them: a wrapper's last stops still reach it.
    tqnet::p2p::StandInKit();
    timespec ts;
    const bool known = clock_gettime(CLOCK_REALTIME, &ts) == 0;
    m_random.seed(known ? uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u) : 0u);
}

CP2PTunnel::~CP2PTunnel() = default;

bool CP2PTunnel::InitP2PTunnel()
{
    return false;
}

bool CP2PTunnel::UnInitP2PTunnel()
{
    return false;
}

CP2PTunnel::Entry CP2PTunnel::NewEntry(const _START_THREAD_INFO_& request)
{
    Entry e;
    e.loginType = request.loginType;
    return e;
}

long CP2PTunnel::StartGetIPAndPort(void* request)
{
    if (!request)
        return 0;
    auto* t = new Task{this, 0, *static_cast<const _START_THREAD_INFO_*>(request), Entry()};
    t->request.deviceId[sizeof t->request.deviceId - 1] = '\0';
    const long id = m_nextId.fetch_add(1) + 1;
    t->id = id;
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_entries[id] = NewEntry(t->request);
    }
    if (!AddTask(&CP2PTunnel::ConnectFun, t)) {
        // Nothing will ever report on it or stop it: it goes at once.
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_entries.erase(id);
        delete t;
        return 0;
    }
    return id;
}

long CP2PTunnel::StopGetIPAndPort(long id)
{
    Entry e;
    {
        std::unique_lock<std::mutex> lock(m_mapMutex);
        auto it = m_entries.find(id);
        // A callback under way finishes first, so none can follow the stop.
        while (it != m_entries.end() && it->second.state == Entry::Reporting) {
            m_changed.wait(lock);
            it = m_entries.find(id);
        }
        if (it == m_entries.end())
            return 1;
        e = it->second;
        if (e.probe)
            e.probe->KillSocket();
        m_entries.erase(it);
        if (HoldsTunnel(e) && !e.deviceId.empty())
            m_ending.insert(e.deviceId);
        m_changed.notify_all();
    }
    if (!HoldsTunnel(e))
        return 1;
    auto* t = new Task{this, id, _START_THREAD_INFO_(), e};
    if (!AddTask(&CP2PTunnel::StopFun, t)) {
        Ended(e);
        delete t;
        return 0;
    }
    return 1;
}

void CP2PTunnel::Ended(const Entry& e)
{
    if (e.deviceId.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mapMutex);
    const auto it = m_ending.find(e.deviceId);
    if (it != m_ending.end())
        m_ending.erase(it);
    m_changed.notify_all();
}

bool CP2PTunnel::WaitEarlierStops(long id, const std::string& deviceId)
{
    std::unique_lock<std::mutex> lock(m_mapMutex);
    const auto stopped = [&] { return !m_initialised.load() || m_entries.find(id) == m_entries.end(); };
    m_changed.wait(lock, [&] { return stopped() || m_ending.count(deviceId) == 0; });
    return !stopped();
}

bool CP2PTunnel::AddTask(long (*fn)(void*), Task* t)
{
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        ++m_tasks;
    }
    if (sl_task_add(fn, t) == 0)
        return true;
    TaskEnded();
    return false;
}

void CP2PTunnel::TaskEnded()
{
    // The last touch of the wrapper by a task: a waiting destructor may go on
    // as soon as the lock is released.
    std::lock_guard<std::mutex> lock(m_mapMutex);
    --m_tasks;
    m_changed.notify_all();
}

long CP2PTunnel::ConnectFun(void* task)
{
    auto* t = static_cast<Task*>(task);
    CP2PTunnel* self = t->self;
    self->Connect(t->id, t->request);
    delete t;
    self->TaskEnded();
    return 0;
}

long CP2PTunnel::StopFun(void* task)
{
    auto* t = static_cast<Task*>(task);
    CP2PTunnel* self = t->self;
    self->EndTunnel(t->entry);
    self->Ended(t->entry);
    delete t;
    self->TaskEnded();
    return 0;
}

bool CP2PTunnel::Pause(long id, unsigned ms)
{
    std::unique_lock<std::mutex> lock(m_mapMutex);
    const auto gone = [&] { return !m_initialised.load() || m_entries.find(id) == m_entries.end(); };
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), gone);
    return !gone();
}

bool CP2PTunnel::Stopped(long id)
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_entries.find(id) == m_entries.end();
}

void CP2PTunnel::Shutdown()
{
    m_initialised = false;
    std::unique_lock<std::mutex> lock(m_mapMutex);
    for (auto& kv : m_entries)
        if (kv.second.probe)
            kv.second.probe->KillSocket();
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_tasks == 0; });
}

namespace {

// Tries of each way of finding a free port before a drawn port is taken as
// it is: enough that a range with a few free ports still finds one.
constexpr int kSystemTries = 8;
constexpr int kBindTries = 64;

// Binds a TCP socket to 127.0.0.1:port (0: the system chooses); the port
// bound, 0 when it cannot be bound. The socket closes again at once.
uint16_t BindLoopback(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t bound = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        bound = ntohs(a.sin_port);
    ::close(fd);
    return bound;
}

} // namespace

template <class Usable>
uint16_t CP2PTunnel::DrawPort(uint16_t low, uint16_t high, Usable usable)
{
    for (int i = 0; i < kSystemTries; ++i) {
        const uint16_t p = BindLoopback(0);
        if (p >= low && p <= high && usable(p))
            return p;
    }
    std::uniform_int_distribution<int> draw(low, high);
    for (int i = 0; i < kBindTries; ++i) {
        const uint16_t p = uint16_t(draw(m_random));
        if (usable(p) && BindLoopback(p) == p)
            return p;
    }
    // Draws can miss the few free ports of a range that is nearly all held
    // (one free in ten: one call in a thousand): walk the range once, from a
    // drawn start, before settling for a port that may be taken.
    const int span = int(high) - int(low) + 1;
    const int first = draw(m_random) - int(low);
    for (int i = 0; i < span; ++i) {
        const uint16_t p = uint16_t(int(low) + (first + i) % span);
        if (usable(p) && BindLoopback(p) == p)
            return p;
    }
    for (;;) {
        const uint16_t p = uint16_t(draw(m_random));
        if (usable(p))
            return p;
    }
}

uint16_t CP2PTunnel::GetAvailablePort()
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    const uint16_t p = DrawPort(10000, 60000, [this](uint16_t p) {
        return p != kProbePort && std::find(m_ports.begin(), m_ports.end(), p) == m_ports.end();
    });
    m_ports.push_back(p);
    return p;
}

uint16_t CP2PTunnel::GetRandPort(uint16_t low, uint16_t high)
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    return DrawPort(low, high, [](uint16_t) { return true; });
}

void CP2PTunnel::ClearPortFromVec(uint16_t port)
{
    if (port == 0)
        return;
    std::lock_guard<std::mutex> lock(m_portMutex);
    const auto it = std::find(m_ports.begin(), m_ports.end(), port);
    if (it != m_ports.end())
        m_ports.erase(it);
}

size_t CP2PTunnel::PortsInUse()
{
    std::lock_guard<std::mutex> lock(m_portMutex);
    return m_ports.size();
}

uint16_t CP2PTunnel::GetMediaPortFromDevice(uint16_t localPort, long id)
{
    SyncSocket s;
    if (!s.Socket(true, "127.0.0.1", localPort) || !s.SetTimeouts(5, 5))
        return 0;
    {
        // Registered and started under the lock: a stop either comes first
        // and is seen here, or finds a connect under way that its kill ends.
        std::lock_guard<std::mutex> lock(m_mapMutex);
        const auto it = m_entries.find(id);
        if (it == m_entries.end() || !m_initialised.load() || !s.StartConnect())
            return 0;
        it->second.probe = &s;
    }
    uint16_t port = 0;
    uint8_t request[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    uint8_t answer[16] = {};
    if (s.FinishConnect(5000) && s.Send(request, sizeof request) && s.Recv(answer, sizeof answer)
        && answer[0] == 1)
        memcpy(&port, answer + 8, sizeof port);
    std::lock_guard<std::mutex> lock(m_mapMutex);
    const auto it = m_entries.find(id);
    if (it != m_entries.end())
        it->second.probe = nullptr;
    return port;
}
