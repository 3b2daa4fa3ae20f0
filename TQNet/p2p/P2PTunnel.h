// The base of the tunnel wrappers: given a device ID, a wrapper asks its P2P
// kit to map a local TCP port on 127.0.0.1 to a port of the device and tells
// the caller which port through a callback (0 for failure). The base keeps
// the local ports in use, the probe that asks a device for its media port,
// and the bookkeeping every wrapper shares: one entry per request, connect
// and stop work on the SDK task pool, and the rule that a stopped request
// never calls back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

class SyncSocket;

// What a tunnel passes back: the request's owner, the tunnel kind (0 direct,
// 1 relayed) and the first 8 trailing bytes of the request.
struct _P2P_INFO_ {
    void* owner;
    uint8_t kind;
    uint8_t trailing[8];
};

typedef void (*P2PTunnelCallback)(uint16_t port, _P2P_INFO_* info);

// A tunnel request, as the device connection fills it.
struct _START_THREAD_INFO_ {
    char deviceId[64]; // at most 63 characters and a NUL
    uint16_t remotePort; // the device port to map; 0: none given
    uint8_t loginType;
    void* owner;
    P2PTunnelCallback callback;
    uint8_t trailing[16];
};

class CP2PTunnel {
public:
    CP2PTunnel();
    virtual ~CP2PTunnel();
    CP2PTunnel(const CP2PTunnel&) = delete;
    CP2PTunnel& operator=(const CP2PTunnel&) = delete;

    virtual bool InitP2PTunnel();
    virtual bool UnInitP2PTunnel();
    // Starts a lookup on the pool: its id, 0 when it could not start.
    long StartGetIPAndPort(void* request);
    // Ends a request: no callback comes after this returns, and a tunnel the
    // request holds is ended on a pool task. 0 when that task could not
    // start; 1 otherwise, also for an unknown id.
    long StopGetIPAndPort(long id);

    // A random port from 10000 to 60000, never 50000 (the devices' probe
    // port) and never one still in use, entered as in use.
    uint16_t GetAvailablePort();
    // A random port from low to high, not entered anywhere.
    uint16_t GetRandPort(uint16_t low, uint16_t high);
    // Both prefer a port that no program on 127.0.0.1 holds at the time:
    // one the system hands out when it is in the range, else a drawn one
    // that can be bound, and only when neither is found a drawn one as it
    // is. A port another program holds (another client, a test's simulator)
    // would make the kit's mapping, and so the tunnel, fail.
    void ClearPortFromVec(uint16_t port);
    size_t PortsInUse();

    // Tunnels opened and not yet ended.
    int OpenConnections() const { return m_connections.load(); }

    static constexpr uint16_t kProbePort = 50000;

protected:
    // What a request holds; which fields a kit uses is its own affair.
    struct Entry {
        enum State { Connecting, Reporting, Mapped } state = Connecting;
        int session = -1;
        int index = -1;
        uint16_t localPort = 0;
        uint8_t loginType = 0;
        std::string deviceId;
        SyncSocket* probe = nullptr; // a probe under way, woken by a stop
    };
    struct Task {
        CP2PTunnel* self;
        long id;
        _START_THREAD_INFO_ request;
        Entry entry; // for a stop task: what to end
    };

    // The entry a new request starts with.
    virtual Entry NewEntry(const _START_THREAD_INFO_& request);
    // Whether an entry taken out by a stop holds something to end.
    virtual bool HoldsTunnel(const Entry& e) const = 0;
    // The connect work of one request, on a pool task; ends with Report.
    virtual void Connect(long id, const _START_THREAD_INFO_& request) = 0;
    // Ends what a stopped entry held, on a pool task.
    virtual void EndTunnel(const Entry& e) = 0;

    // Hands the result to the caller unless the request was stopped. keep
    // fills the entry of a kept tunnel (port not 0). False when the request
    // was stopped: the caller then ends what it opened itself.
    template <class Keep>
    bool Report(long id, const _START_THREAD_INFO_& request, uint16_t port, uint8_t kind, Keep keep);
    // Pauses up to ms: false at once when the request was stopped or the
    // wrapper uninitialised, so connect work gives up without waiting.
    bool Pause(long id, unsigned ms);
    bool Stopped(long id);
    // Waits while a stop of an earlier request for the same device ID is
    // still ending it, so that an ID-wide disconnect cannot end the new
    // tunnel. False when the request was stopped meanwhile.
    bool WaitEarlierStops(long id, const std::string& deviceId);

    // The probe on a mapped local port: 8 bytes out (1, then zeros), 16 bytes
    // back; byte 0 = 1 names the media port in the u16 at 8. 0 on any
    // failure. A stop of request id wakes it.
    uint16_t GetMediaPortFromDevice(uint16_t localPort, long id);

    // For the destructors of the wrappers: clears the initialised flag, wakes
    // every pause and probe and waits until no pool task of the wrapper runs.
    void Shutdown();

    std::atomic<bool> m_initialised{false};
    std::atomic<int> m_connections{0};
    std::atomic<long> m_nextId{0};

    std::mutex m_mapMutex; // the entries; m_changed tells waiters of a stop
    std::condition_variable m_changed;
    std::map<long, Entry> m_entries;
    std::multiset<std::string> m_ending; // device IDs whose stop task runs
    int m_tasks = 0; // pool tasks of this wrapper still running

private:
    static long ConnectFun(void* task);
    static long StopFun(void* task);
    bool AddTask(long (*fn)(void*), Task* t);
    void TaskEnded();
    // A stop task has ended what e held.
    void Ended(const Entry& e);

    // A port from low to high for which `usable` holds, chosen as above;
    // called with m_portMutex held.
    template <class Usable>
    uint16_t DrawPort(uint16_t low, uint16_t high, Usable usable);

    std::mutex m_portMutex; // the ports in use and the generator
    std::vector<uint16_t> m_ports;
    std::mt19937 m_random;
};

template <class Keep>
bool CP2PTunnel::Report(long id, const _START_THREAD_INFO_& request, uint16_t port, uint8_t kind,
                        Keep keep)
{
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        const auto it = m_entries.find(id);
        if (it == m_entries.end())
            return false;
        // A stop that comes now waits until the callback has returned.
        it->second.state = Entry::Reporting;
        if (port != 0)
            keep(it->second);
    }
    _P2P_INFO_ info{};
    info.owner = request.owner;
    info.kind = kind;
    for (size_t i = 0; i < sizeof info.trailing; ++i)
        info.trailing[i] = request.trailing[i];
    if (request.callback)
        request.callback(port, &info);
    std::lock_guard<std::mutex> lock(m_mapMutex);
    const auto it = m_entries.find(id);
    if (it != m_entries.end()) {
        if (port != 0)
            it->second.state = Entry::Mapped;
        else
            m_entries.erase(it);
    }
    m_changed.notify_all();
    return true;
}
