// The tunnel wrappers over a scripted kit: the local ports they choose, the
// order of the second kit's calls when the device port must be asked for,
// the bounds of their waits and retries, the connection count, and the rule
// that a stopped request never calls back while what it opened is ended.
#include "LoopbackSocket.h"
#include "TQNet.h"
#include "Threadpool/tq_sync.h"
#include "p2p/P2PKit.h"
#include "p2p/P2PSettings.h"
#include "p2p/P2PTunnelA.h"
#include "p2p/P2PTunnelB.h"
#include "p2p/P2PTunnelC.h"

#include <QtTest>

#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using tqnet::p2p::P2PKitTable;

// A probe answer on a local port, as a device's port 50000 would give
// through a tunnel: one connection, 8 bytes in, 16 bytes out.
class ProbeServer {
public:
    // Binds and listens before the thread starts, so a client may connect as soon as the
    // constructor returns: the connection waits in the queue until accept takes it.
    ProbeServer(uint16_t port, uint16_t mediaPort)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // Lets the port be bound again while an earlier connection on it is still in TIME_WAIT.
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // If this fails the thread still starts, but its accept fails and it returns, so the
        // destructor's join needs no special case.
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_fd, 1) == 0;
        m_thread = std::thread([this, mediaPort] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            uint8_t in[8];
            uint8_t out[16] = {};
            // A request starting with 1 is answered with 1 in byte 0 and the media port in bytes 8
            // and 9, in host order. For any other input, 16 zero bytes go back.
            if (tqtest::RecvAll(c, in, sizeof in) && in[0] == 1) {
                out[0] = 1;
                memcpy(out + 8, &mediaPort, 2);
            }
            tqtest::SendAll(c, out, sizeof out);
            ::close(c);
        });
    }
    // The shutdown wakes an accept that nobody connected to; without it the join would wait for
    // ever. The descriptor is closed only after the thread has ended, so its number can't be
    // reused under the thread.
    ~ProbeServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
    std::thread m_thread;
};

// What the kit does and what it was asked, for the test in hand.
struct Script {
    // Guards the fields below. The test thread sets and reads them while the tunnels' own threads
    // call the kit.
    std::mutex mutex;
    std::condition_variable cond;
    // One line per kit call in the order made, name first and arguments after, so tests can match
    // by prefix or by the whole line.
    std::vector<std::string> calls;

    // Values the kit functions return. The defaults describe a kit where everything works, so a
    // test sets just what it wants to go wrong. Success is 0 or more for the first kit and 1 for
    // the third; the second uses 1 for its states but 0 for adding a port.
    int aConnect = 0, aMapping = 0, aDisconnect = 0;
    bool aConnectHolds = false; // until released
    bool released = false;
    int bStatus = 1, bQuery = 1, bAddPort = 0, bPortStatus = 1;
    uint16_t mediaPort = 6001;
    int cConnect = 1, cState = 1;
    bool cRelay = false;
    // Keeps the probe servers alive after the kit call that made them has returned.
    std::vector<std::unique_ptr<ProbeServer>> probes;

    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
        aConnect = aMapping = aDisconnect = 0;
        aConnectHolds = released = false;
        bStatus = bQuery = bPortStatus = 1;
        bAddPort = 0;
        mediaPort = 6001;
        cConnect = cState = 1;
        cRelay = false;
        // Destroys the probe servers with the mutex held. This can't deadlock, because their
        // threads never take it.
        probes.clear();
    }
    void Call(const std::string& c)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(c);
        cond.notify_all();
    }
    // Counts calls by prefix: "bAddPort" finds each added port, "bStatus 1" those for one service.
    // Local ports have five digits, so a port number at the end of a prefix can't match a longer
    // one.
    size_t Count(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& c : calls)
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // Waits until at least n calls match. The count is repeated here rather than taken from Count,
    // which would lock the mutex a second time, and std::mutex is not recursive.
    bool WaitCount(const std::string& prefix, size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            size_t k = 0;
            for (const auto& c : calls)
                k += c.compare(0, prefix.size(), prefix) == 0;
            return k >= n;
        });
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Stays set until Reset, so a release that comes before the kit starts to wait is not
        // lost.
        released = true;
        cond.notify_all();
    }
};

// Global because the kit table holds plain functions: its lambdas can capture nothing and need a
// fixed place to reach the script.
Script g_script;

template <class T>
T Get(T Script::*field)
{
    // Must not be called with the script's mutex already held. The kit functions that hold it read
    // the field directly instead.
    std::lock_guard<std::mutex> lock(g_script.mutex);
    return g_script.*field;
}

// The entries are matched by position, so their order must follow P2PKitTable. The blank lines
// separate the three kits.
const P2PKitTable kScripted = {
    [](unsigned) { return 0; },
    [](const char* id, const void*, unsigned, int*) {
        // The call is logged before the hold, so a test can wait for "aConnect" and know that the
        // kit is inside its connect. Call releases the mutex again before the next line takes it.
        g_script.Call(std::string("aConnect ") + id);
        std::unique_lock<std::mutex> lock(g_script.mutex);
        if (g_script.aConnectHolds)
            g_script.cond.wait(lock, [] { return g_script.released; });
        return g_script.aConnect;
    },
    [](int, uint16_t local, uint16_t remote) {
        g_script.Call("aPortMapping " + std::to_string(local) + " " + std::to_string(remote));
        return Get(&Script::aMapping);
    },
    [](int index) { g_script.Call("aStopPortMapping " + std::to_string(index)); },
    [](int) {
        g_script.Call("aDisconnect");
        return Get(&Script::aDisconnect);
    },

    [](int, const char*, uint16_t, const char*) { return 0; },
    [](int service) {
        g_script.Call("bStatus " + std::to_string(service));
        return Get(&Script::bStatus);
    },
    [](int, const char* id) {
        g_script.Call(std::string("bQuery ") + id);
        return Get(&Script::bQuery);
    },
    [](int, const char*, uint16_t remote, uint16_t local) {
        g_script.Call("bAddPort " + std::to_string(remote) + " " + std::to_string(local));
        const int rc = Get(&Script::bAddPort);
        // A successful mapping to the probe port starts a server on the local side, which plays
        // the device's end of the tunnel. It is already listening when this function returns, so
        // the tunnel can connect straight away.
        if (rc == 0 && remote == CP2PTunnel::kProbePort) {
            std::lock_guard<std::mutex> lock(g_script.mutex);
            g_script.probes.push_back(std::make_unique<ProbeServer>(local, g_script.mediaPort));
        }
        return rc;
    },
    [](int, uint16_t local, void*) {
        g_script.Call("bPortStatus " + std::to_string(local));
        return Get(&Script::bPortStatus);
    },
    [](int, uint16_t local) { g_script.Call("bDelPort " + std::to_string(local)); },

    [](const char*, const char*, const char* id, const char*, const char*, int, const uint16_t* ports) {
        // The second entry of the list is logged; the tests expect the requested remote port
        // there.
        g_script.Call(std::string("cConnect ") + id + " " + std::to_string(ports[1]));
        return Get(&Script::cConnect);
    },
    [](const char*, int* state) {
        g_script.Call("cState");
        *state = Get(&Script::cState);
        return 1;
    },
    [](const char*, void* info) {
        g_script.Call("cCheck");
        // The kit reports a relayed connection through one byte of the caller's block, which the
        // tunnel turns into the kind it hands to its callback.
        static_cast<uint8_t*>(info)[tqnet::p2p::kKitCRelayByte] = Get(&Script::cRelay) ? 1 : 0;
        return 1;
    },
    [](const char*) {
        g_script.Call("cDisconnect");
        return 1;
    },
};

// The callbacks a tunnel made.
struct Results {
    std::mutex mutex;
    std::condition_variable cond;
    struct Result {
        uint16_t port;
        uint8_t kind;
        // Taken inside the callback, so the time a test needs to wake up doesn't count as part of
        // the wait it measures.
        uint64_t at;
    };
    // All callbacks are kept, not just the last, so a tunnel that called back twice would be
    // caught by Count.
    std::vector<Result> got;

    static void OnTunnel(uint16_t port, _P2P_INFO_* info)
    {
        // The owner is the pointer Request stored. The tests declare their Results before the
        // tunnel, so it is destroyed after it.
        auto* self = static_cast<Results*>(info->owner);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->got.push_back({port, info->kind, tq::monotonic_ms()});
        self->cond.notify_all();
    }
    bool Wait(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !got.empty(); });
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return got.size();
    }
    // Call only after Wait returned true, as front() on an empty vector is undefined.
    Result First()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return got.front();
    }
};

_START_THREAD_INFO_ Request(Results& r, uint8_t loginType, uint16_t remotePort)
{
    // Zeroed first, so fields that aren't set here go to the tunnel as 0. A remote port of 0 makes
    // the second kit's tunnel ask the device for its media port.
    _START_THREAD_INFO_ q{};
    strcpy(q.deviceId, "DEV-0001");
    q.remotePort = remotePort;
    q.loginType = loginType;
    q.owner = &r;
    q.callback = &Results::OnTunnel;
    return q;
}

// Starts a request and waits for its callback: its id, 0 when it did not
// start or never called back.
long Run(CP2PTunnel& t, Results& r, uint8_t type, uint16_t remotePort, int ms)
{
    _START_THREAD_INFO_ q = Request(r, type, remotePort);
    const long id = t.StartGetIPAndPort(&q);
    // A request that fails inside the kit still calls back, with port 0, so Run returns its ID.
    // Callers have to look at First().port to learn whether there is a tunnel.
    return id != 0 && r.Wait(ms) ? id : 0;
}

// Whether the calls hold these, in this order (others may come between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted)
{
    // Walks the calls once and moves to the next wanted line at each match. For wanted a, c the
    // calls a, b, c give true and c, a give false. Unlike Count this compares whole lines.
    size_t w = 0;
    for (const auto& c : calls)
        if (w < wanted.size() && c == wanted[w])
            ++w;
    return w == wanted.size();
}

} // namespace

class TestP2PTunnel : public QObject {
    Q_OBJECT

private slots:
    // The scripted kit stays installed for the whole run. The script is put back to its defaults
    // before each test, and any held connect is let go after each one, failed tests included.
    void initTestCase() { tqnet::p2p::SetKit(&kScripted); }
    void cleanupTestCase() { tqnet::p2p::SetKit(nullptr); }
    void init() { g_script.Reset(); }
    void cleanup() { g_script.Release(); }

    void localPorts();
    void portsHeldElsewhereAreNotHandedOut();
    void kitB_asksTheMediaPort();
    void kitB_serviceByLoginType();
    void kitB_statusNeverReady();
    void kitB_addPortRefusedForEver();
    void kitC_state_data();
    void kitC_state();
    void kitA_disconnectCounts_data();
    void kitA_disconnectCounts();
    void kitA_mappingRefused();
    void stopWhileConnecting_data();
    void stopWhileConnecting();
    void unknownAndEmptyRequests();
    void settingsFile_data();
    void settingsFile();
};

void TestP2PTunnel::localPorts()
{
    CP2PTunnelA t;
    std::set<uint16_t> seen;
    // The range has 50001 ports, one of them the probe port, so 10000 draws without a repeat are
    // possible only if the tunnel remembers what it gave out.
    for (int i = 0; i < 10000; ++i) {
        const uint16_t p = t.GetAvailablePort();
        QVERIFY2(p >= 10000 && p <= 60000, qPrintable(QString::number(p)));
        QVERIFY(p != CP2PTunnel::kProbePort);
        QVERIFY2(seen.insert(p).second, qPrintable(QString("%1 handed out twice").arg(p)));
    }
    QCOMPARE(t.PortsInUse(), size_t(10000));
    const uint16_t some = *seen.begin();
    t.ClearPortFromVec(some);
    // Clearing a port that is no longer listed, or port 0, must not remove somebody else's entry:
    // the count falls by one, to 9999.
    t.ClearPortFromVec(some); // only the first entry goes; a second clear finds none
    t.ClearPortFromVec(0);
    QCOMPARE(t.PortsInUse(), size_t(9999));
    // GetRandPort only draws and records nothing, which is why 1000 draws from ten ports are fine
    // and the count stays the same.
    for (int i = 0; i < 1000; ++i) {
        const uint16_t p = t.GetRandPort(20000, 20009);
        QVERIFY(p >= 20000 && p <= 20009);
    }
    QCOMPARE(t.PortsInUse(), size_t(9999));
}

// Another program holding a port (another client's tunnel, a simulator of a
// test suite next to this one) would make a mapping on it fail: a port in
// use is never handed out while a free one is left in the range.
void TestP2PTunnel::portsHeldElsewhereAreNotHandedOut()
{
    // Ten ports of which all but one are held here; ranges with ports other
    // programs hold are passed over.
    std::vector<int> held;
    uint16_t low = 0, free = 0;
    // Tries ranges of ten from 21000 up and stops at the first one it can bind completely. The
    // sockets of an incomplete range are closed before the next is tried.
    for (uint16_t start = 21000; start < 31000 && !free; start += 10) {
        for (int fd : held)
            ::close(fd);
        held.clear();
        std::vector<uint16_t> bound;
        for (uint16_t p = start; p < start + 10; ++p) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(p);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // The sockets listen as well, as a real program holding the port would.
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0) {
                held.push_back(fd);
                bound.push_back(p);
            } else {
                ::close(fd);
            }
        }
        // The last port of the range is given back and the other nine stay held: with start 21000
        // the free one is 21009. held and bound were filled together, so their last entries belong
        // to the same port.
        if (bound.size() == 10) {
            low = start;
            free = bound.back();
            ::close(held.back());
            held.pop_back();
        }
    }
    QVERIFY2(free, "no range of ten free ports");
    CP2PTunnelC t;
    // Picking the one free port of ten fifty times in a row can't be luck, so the draw must be
    // testing whether a port is in use.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(t.GetRandPort(low, uint16_t(low + 9)), free);
    for (int fd : held)
        ::close(fd);

    // Drawn over the whole range, a port is one nobody holds at the time.
    CP2PTunnelA a;
    for (int i = 0; i < 200; ++i) {
        const uint16_t p = a.GetAvailablePort();
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(p);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Binding fails if somebody holds the port. The sockets stay open until the end, so each
        // later draw also has to avoid the ones taken here.
        QVERIFY2(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0,
                 qPrintable(QString("port %1 is held").arg(p)));
        held.push_back(fd);
    }
    for (int fd : held)
        ::close(fd);
}

void TestP2PTunnel::kitB_asksTheMediaPort()
{
    Results r;
    CP2PTunnelB t;
    // Remote port 0 leads through the probe: a mapping to port 50000, the question to the
    // ProbeServer behind it, then the real mapping to the 6001 it answered.
    const long id = Run(t, r, TQNetLoginTunnelB, 0, 10000);
    QVERIFY(id != 0);
    const uint16_t local = r.First().port;
    QVERIFY(local != 0);
    const auto calls = g_script.Calls();
    // The probe's mapping: the first add of port 50000.
    std::string probeLocal;
    // The probe's local port is drawn at random, so it has to be read back from the log before the
    // order can be checked.
    for (const auto& c : calls)
        if (c.rfind("bAddPort 50000 ", 0) == 0) {
            probeLocal = c.substr(strlen("bAddPort 50000 "));
            break;
        }
    QVERIFY(!probeLocal.empty());
    // The probe's mapping has to be removed before the tunnel's own is added. The text built below
    // lists the calls made if the order is wrong.
    QVERIFY2(InOrder(calls, {"bStatus 0", "bQuery DEV-0001", "bAddPort 50000 " + probeLocal,
                             "bDelPort " + probeLocal, "bAddPort 6001 " + std::to_string(local)}),
             qPrintable(QStringList([&] {
                 QStringList l;
                 for (const auto& c : calls)
                     l << QString::fromStdString(c);
                 return l;
             }()).join(", ")));
    // The probe's port is released; the tunnel's stays in use until its stop.
    QCOMPARE(t.PortsInUse(), size_t(1));
    QCOMPARE(t.OpenConnections(), 1);
    QCOMPARE(t.StopGetIPAndPort(id), 1L);
    // The stop returns before the mapping is necessarily gone, so the test waits for the kit call
    // and then polls the count.
    QVERIFY(g_script.WaitCount("bDelPort " + std::to_string(local), 1, 5000));
    QTRY_COMPARE(t.OpenConnections(), 0);
    QCOMPARE(t.PortsInUse(), size_t(0));
    // Stopping an established tunnel makes no second callback.
    QCOMPARE(r.Count(), size_t(1));
}

void TestP2PTunnel::kitB_serviceByLoginType()
{
    CP2PTunnelB t;
    // Tunnel type B2 is service 1 of the kit, as B is service 0. Login type 6 belongs to neither:
    // it gives -1, or does nothing for a removal, without a call to the kit. The single logged
    // line shows that.
    QCOMPARE(t.KitStatus(TQNetLoginTunnelB2), 1);
    QCOMPARE(t.KitStatus(6), -1);
    QCOMPARE(t.KitAddPort("DEV-0001", 1, 2, 6), -1);
    t.KitDelPort(1234, 6);
    QCOMPARE(g_script.Calls(), std::vector<std::string>{"bStatus 1"});
}

void TestP2PTunnel::kitB_statusNeverReady()
{
    g_script.bStatus = 0;
    Results r;
    CP2PTunnelB t;
    const uint64_t t0 = tq::monotonic_ms();
    // The ID comes back although the tunnel failed, since the failure is reported through the
    // callback with port 0.
    QVERIFY(Run(t, r, TQNetLoginTunnelB2, 6001, 10000) != 0);
    QCOMPARE(r.First().port, uint16_t(0));
    const uint64_t took = r.First().at - t0;
    // Eight pauses must have passed, measured to the callback itself.
    QVERIFY2(took >= 8 * CP2PTunnelB::kPauseMs, qPrintable(QString::number(took)));
    // A first read, one after each of the 8 waits and one more.
    QCOMPARE(g_script.Count("bStatus 1"), size_t(10));
    // The device is not asked for while the service isn't ready.
    QCOMPARE(g_script.Count("bQuery"), size_t(0));
    QTRY_COMPARE(t.OpenConnections(), 0);
}

void TestP2PTunnel::kitB_addPortRefusedForEver()
{
    g_script.bAddPort = tqnet::p2p::kKitBPortTaken;
    Results r;
    CP2PTunnelB t;
    QVERIFY(Run(t, r, TQNetLoginTunnelB, 6001, 10000) != 0);
    QCOMPARE(r.First().port, uint16_t(0));
    // Each refusal leads to another try, up to the fixed number, after which the request fails.
    // The ports drawn on the way must all be given back, or each failed request would shrink the
    // range.
    QCOMPARE(g_script.Count("bAddPort"), size_t(CP2PTunnelB::kAddPortTries));
    QCOMPARE(g_script.Count("bPortStatus"), size_t(0));
    QCOMPARE(t.PortsInUse(), size_t(0));
    QTRY_COMPARE(t.OpenConnections(), 0);
}

void TestP2PTunnel::kitC_state_data()
{
    QTest::addColumn<int>("connect");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<int>("kind");
    QTest::newRow("direct") << 1 << 1 << false << true << 0;
    // Relaying changes only the kind passed to the callback; the tunnel is mapped either way.
    QTest::newRow("relayed") << 1 << 1 << true << true << 1;
    // A refused connect is still followed by one disconnect, as the test checks for both failing
    // rows.
    QTest::newRow("connect refused") << 0 << 1 << false << false << 0;
    QTest::newRow("never connected, 8 s") << 1 << 0 << false << false << 0;
}

void TestP2PTunnel::kitC_state()
{
    QFETCH(int, connect);
    QFETCH(int, state);
    QFETCH(bool, relay);
    QFETCH(bool, mapped);
    QFETCH(int, kind);
    g_script.cConnect = connect;
    g_script.cState = state;
    g_script.cRelay = relay;
    Results r;
    CP2PTunnelC t;
    const uint64_t t0 = tq::monotonic_ms();
    const long id = Run(t, r, TQNetLoginTunnelC, 6001, 15000);
    QVERIFY(id != 0);
    QCOMPARE(r.First().port != 0, mapped);
    QCOMPARE(int(r.First().kind), kind);
    QCOMPARE(g_script.Count("cConnect DEV-0001 6001"), size_t(1));
    if (mapped) {
        // An established tunnel must stay connected until its stop; the disconnect is waited for
        // only after that.
        QCOMPARE(g_script.Count("cDisconnect"), size_t(0));
        QCOMPARE(t.OpenConnections(), 1);
        t.StopGetIPAndPort(id);
        QVERIFY(g_script.WaitCount("cDisconnect", 1, 5000));
    } else {
        QVERIFY(g_script.WaitCount("cDisconnect", 1, 5000));
        if (state == 0) {
            // The state is read nine times with eight pauses in between before the tunnel gives
            // up, so a state that stays 0 takes at least 8 * kPauseMs.
            QVERIFY(r.First().at - t0 >= 8 * CP2PTunnelC::kPauseMs);
            QCOMPARE(g_script.Count("cState"), size_t(9));
        }
    }
    QTRY_COMPARE(t.OpenConnections(), 0);
    QCOMPARE(r.Count(), size_t(1));
}

void TestP2PTunnel::kitA_disconnectCounts_data()
{
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("left");
    // The count of open connections falls when the kit closes the session or says it was closed
    // already. After another error, such as -5, the connection still counts as open.
    QTest::newRow("closed") << 0 << 0;
    QTest::newRow("already closed") << tqnet::p2p::kKitAAlreadyClosed << 0;
    QTest::newRow("other error") << -5 << 1;
}

void TestP2PTunnel::kitA_disconnectCounts()
{
    QFETCH(int, rc);
    QFETCH(int, left);
    // Session 3 and mapping 7 are different numbers on purpose: the stop call has to name the
    // mapping, not the session.
    g_script.aConnect = 3;
    g_script.aMapping = 7;
    g_script.aDisconnect = rc;
    Results r;
    CP2PTunnelA t;
    const long id = Run(t, r, TQNetLoginTunnelA, 6001, 5000);
    QVERIFY(id != 0);
    const uint16_t local = r.First().port;
    QVERIFY(local != 0);
    QCOMPARE(g_script.Count("aPortMapping " + std::to_string(local) + " 6001"), size_t(1));
    QCOMPARE(t.OpenConnections(), 1);
    QCOMPARE(t.StopGetIPAndPort(id), 1L);
    QVERIFY(g_script.WaitCount("aDisconnect", 1, 5000));
    // The mapping is taken down before the session that carries it.
    QVERIFY(InOrder(g_script.Calls(), {"aStopPortMapping 7", "aDisconnect"}));
    // The local port is released whatever the disconnect returned; only the connection count
    // depends on its result.
    QTRY_COMPARE(t.PortsInUse(), size_t(0));
    QTRY_COMPARE(t.OpenConnections(), left);
}

void TestP2PTunnel::kitA_mappingRefused()
{
    // The connect returns 0 here, which is a valid session, so the refused mapping leaves a
    // session to disconnect. There is no mapping to stop.
    g_script.aMapping = -1;
    Results r;
    CP2PTunnelA t;
    QVERIFY(Run(t, r, TQNetLoginTunnelA, 6001, 5000) != 0);
    QCOMPARE(r.First().port, uint16_t(0));
    QVERIFY(g_script.WaitCount("aDisconnect", 1, 5000));
    QCOMPARE(g_script.Count("aStopPortMapping"), size_t(0));
    QCOMPARE(t.PortsInUse(), size_t(0));
    QTRY_COMPARE(t.OpenConnections(), 0);
}

void TestP2PTunnel::stopWhileConnecting_data()
{
    QTest::addColumn<int>("kit");
    // The numbers are login types. The test takes its first branch for TQNetLoginTunnelA and the
    // other one for anything else.
    QTest::newRow("first kit, held in its connect") << 2;
    QTest::newRow("third kit, waiting for its state") << 9;
}

void TestP2PTunnel::stopWhileConnecting()
{
    QFETCH(int, kit);
    Results r;
    if (kit == TQNetLoginTunnelA) {
        g_script.aConnectHolds = true;
        CP2PTunnelA t;
        _START_THREAD_INFO_ q = Request(r, TQNetLoginTunnelA, 6001);
        const long id = t.StartGetIPAndPort(&q);
        // Makes sure that the work is inside the kit before the stop. A stop that came earlier
        // would not test the held connect.
        QVERIFY(g_script.WaitCount("aConnect", 1, 5000));
        // Returns while the connect is still held, so a stop doesn't wait for the kit. The release
        // has to follow it for the test to reach the stopped case.
        QCOMPARE(t.StopGetIPAndPort(id), 1L);
        g_script.Release();
        // The connect work ends what it opened once it finds itself stopped.
        QVERIFY(g_script.WaitCount("aDisconnect", 1, 5000));
        // Both the connect and the mapping return 0 in this script, so the mapping to be stopped
        // has index 0.
        QVERIFY(InOrder(g_script.Calls(), {"aStopPortMapping 0", "aDisconnect"}));
        QTRY_COMPARE(t.OpenConnections(), 0);
        QCOMPARE(t.PortsInUse(), size_t(0));
    } else {
        g_script.cState = 0;
        CP2PTunnelC t;
        _START_THREAD_INFO_ q = Request(r, TQNetLoginTunnelC, 6001);
        const long id = t.StartGetIPAndPort(&q);
        QVERIFY(g_script.WaitCount("cState", 1, 5000));
        const uint64_t t0 = tq::monotonic_ms();
        QCOMPARE(t.StopGetIPAndPort(id), 1L);
        // The ID is enough to end it at once; the connect work, woken from its
        // wait, disconnects once more and reports nothing.
        QVERIFY(g_script.WaitCount("cDisconnect", 2, 5000));
        // Less than the full eight pauses shows that the stop woke the waiting work rather than
        // letting it run out.
        QVERIFY(tq::monotonic_ms() - t0 < CP2PTunnelC::kPauseMs * 8);
        QTRY_COMPARE(t.OpenConnections(), 0);
    }
    // Checked once the tunnel has no connection left and has been destroyed, so a late callback
    // would have been counted.
    QCOMPARE(r.Count(), size_t(0));
}

void TestP2PTunnel::unknownAndEmptyRequests()
{
    CP2PTunnelB t;
    // Stopping an ID nobody knows returns 1, the same as for a real one, so the result doesn't
    // tell whether a request was there.
    QCOMPARE(t.StopGetIPAndPort(12345), 1L);
    QCOMPARE(t.StartGetIPAndPort(nullptr), 0L);
    QVERIFY(g_script.Calls().empty());
}

void TestP2PTunnel::settingsFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("devices"); // "ID host relay port->target ...", ";" between devices
    const QString longId(63, 'L');
    // A-1 maps 50000 to 7000 and leaves 6001 alone, so a port without an entry leads to itself.
    // The second host shows that text after ";" is ignored, and the second device that a new
    // [device] line starts a fresh entry.
    QTest::newRow("two devices")
        << "[kits]\nc.password = secret\n[device]\nid = A-1\nhost = 10.0.0.5\nport.50000 = 7000\n"
           "[device]\nid = " + longId + "\nhost = dev.example.net ; where it is\nrelay = true\n"
        << true << "A-1 10.0.0.5 0 50000->7000 6001->6001;" + longId + " dev.example.net 1 50000->50000 6001->6001";
    QTest::newRow("no file contents") << "" << true << "";
    // Leaving out the host is not an error: the text reads as good, but the device doesn't appear.
    QTest::newRow("a device without host is dropped") << "[device]\nid = A-1\nrelay = 1\n" << true << "";
    // The ID has to be the first key of its section; a host before it makes the whole text fail.
    QTest::newRow("key before the ID") << "[device]\nhost = 10.0.0.5\nid = A-1\n" << false << "";
    QTest::newRow("unknown key") << "[device]\nid = A-1\nhost = x\nport = 6001\n" << false << "";
    // 70000 is above 65535, the highest port. It is refused, where storing it in 16 bits would
    // give 4464.
    QTest::newRow("port out of range") << "[device]\nid = A-1\nhost = x\nport.6001 = 70000\n" << false << "";
    QTest::newRow("unknown section") << "[devices]\nid = A-1\n" << false << "";
}

void TestP2PTunnel::settingsFile()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QString, devices);
    tqnet::p2p::P2PSettings s;
    QCOMPARE(tqnet::p2p::P2PSettings::LoadText(text.toStdString(), s), read);
    QStringList got;
    // Writes the devices back in the form the data rows use, asking Target for both ports so that
    // default targets are checked too.
    for (const auto& kv : s.devices) {
        QString d = QString::fromStdString(kv.first + " " + kv.second.host) + (kv.second.relay ? " 1" : " 0");
        for (const uint16_t port : {50000, 6001})
            d += QString(" %1->%2").arg(port).arg(kv.second.Target(port));
        got << d;
    }
    QCOMPARE(got.join(";"), devices);
    // Only the first row has devices starting with A-1, and it is also the one that sets the
    // password.
    if (read && !text.isEmpty() && devices.startsWith("A-1"))
        QCOMPARE(s.kits.cPassword, std::string("secret"));
    // Checked for each row, failing ones included: the third kit's user is "admin" unless the text
    // says otherwise, and the first kit has no password by default.
    QCOMPARE(s.kits.cUser, std::string("admin"));
    QVERIFY(s.kits.aPassword.empty());
}

QTEST_GUILESS_MAIN(TestP2PTunnel)
#include "tst_p2ptunnel.moc"
