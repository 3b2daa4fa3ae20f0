// The network SDK's hot paths side by side with references on the same input:
//  - the bit scrambler: the literal elimination over a circle of allocated
//    nodes, against the SDK's cached elimination order (cold and warm);
//    goal: warm at least 10 times faster at every size, the same output;
//  - a request/reply round trip on one device connection to the simulator,
//    one requester and ten at once, against a plain client (one socket, one
//    blocking read for the answer) asking the same simulated device the same
//    request; goal: one requester's median at most 2 times the plain
//    client's (the SDK hands each answer from its connection's reading
//    thread to the caller), judged on seven rounds in which the two take
//    turns (bench/Rounds.h). A bare loopback ping-pong is shown beside.
#include "DevConnection.h"
#include "DevSim.h"
#include "LoopbackSocket.h"
#include "MsgBuf.h"
#include "RawClient.h"
#include "TQNet.h"
#include "YSFCodec.h"
#include "Rounds.h"
#include "protocol_constants.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The elimination as a linked circle with one allocation per node.
struct Node {
    uint32_t pos;
    Node* next;
};

void LiteralEncode(uint8_t* buf, unsigned len, unsigned start, unsigned step)
{
    const uint32_t n = len * 8;
    Node* head = nullptr;
    Node* tail = nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        Node* node = new Node{i, nullptr};
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
    }
    tail->next = head;
    Node* cur = head;
    const uint32_t first = start % n;
    for (uint32_t i = 0; i < (first == 0 ? n - 1 : first - 1); ++i)
        cur = cur->next;
    std::vector<uint8_t> out(len, 0);
    for (uint32_t k = 0; k < n; ++k) {
        for (uint32_t m = step % (n - k); m > 0; --m)
            cur = cur->next;
        Node* victim = cur->next;
        cur->next = victim->next;
        if (buf[victim->pos / 8] & (0x80 >> (victim->pos % 8)))
            out[k / 8] |= uint8_t(0x80 >> (k % 8));
        delete victim;
    }
    memcpy(buf, out.data(), len);
}

template <class F>
double TimePerCall(int reps, F&& f)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    return Micros(Clock::now() - t0) / reps;
}

constexpr double kGoalScramblerSpeedUp = 10;
constexpr double kGoalRoundTrip = 2;
constexpr int kRounds = 7;
constexpr int kPerRound = 500;

bool BenchScrambler()
{
    bool fast = true;
    printf("scrambler, microseconds per call (start %u, step %u)\n", tqproto::kScrambleStart,
           tqproto::kScrambleStep);
    printf("%10s %14s %14s %14s %10s\n", "bytes", "literal list", "SDK cold", "SDK warm", "speed-up");
    for (unsigned len : {14u, 4096u, 102400u}) {
        std::vector<uint8_t> a(len), b(len);
        for (unsigned i = 0; i < len; ++i)
            a[i] = b[i] = uint8_t(i * 131 + 7);
        const int reps = len > 50000 ? 5 : len > 1000 ? 50 : 20000;
        const double literal = TimePerCall(reps, [&] { LiteralEncode(a.data(), len, tqproto::kScrambleStart, tqproto::kScrambleStep); });
        const double cold = TimePerCall(std::max(1, reps / 10), [&] {
            tqnet::ScrambleCacheClear();
            tqnet::ScrambleEncode(b.data(), len);
        });
        tqnet::ScrambleEncode(b.data(), len);
        const double warm = TimePerCall(reps * 4, [&] { tqnet::ScrambleEncode(b.data(), len); });
        printf("%10u %14.2f %14.2f %14.2f %9.0fx\n", len, literal, cold, warm, literal / warm);
        fast = fast && literal / warm >= kGoalScramblerSpeedUp;
    }
    std::vector<uint8_t> x(4096), y(4096);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = y[i] = uint8_t(i);
    LiteralEncode(x.data(), 4096, tqproto::kScrambleStart, tqproto::kScrambleStep);
    tqnet::ScrambleEncode(y.data(), 4096);
    printf("outputs agree: %s\n", x == y ? "yes" : "NO");
    printf("goal: warm at least %.0fx faster than the literal list at every size, the same output\n\n",
           kGoalScramblerSpeedUp);
    return fast && x == y;
}

struct Percentiles {
    double p50, p99;
};

Percentiles Summarise(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

Percentiles BareLoopback(int count)
{
    uint16_t port = 0;
    const int listener = tqtest::ListenOnLoopback(1, &port);
    std::thread echo([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        char buf[16];
        while (::recv(fd, buf, 16, MSG_WAITALL) == 16)
            ::send(fd, buf, 16, MSG_NOSIGNAL);
        ::close(fd);
    });
    const int fd = tqtest::ConnectToLoopback(port);
    std::vector<double> lat;
    char buf[16] = {};
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        ::send(fd, buf, 16, MSG_NOSIGNAL);
        ::recv(fd, buf, 16, MSG_WAITALL);
        lat.push_back(Micros(Clock::now() - t0));
    }
    ::close(fd);
    echo.join();
    ::close(listener);
    return Summarise(lat);
}

struct Status {
    std::atomic<bool> in{false};
    static void On(uint32_t s, void* u)
    {
        if (s == TQNetMsgLoginSuccess)
            static_cast<Status*>(u)->in = true;
    }
};

Percentiles RoundTrips(DevConnection* conn, int threads, int perThread, bool* allOk)
{
    std::vector<std::vector<double>> lat(static_cast<size_t>(threads));
    std::atomic<bool> ok{true};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            static thread_local MsgBuf reply;
            for (int i = 0; i < perThread; ++i) {
                const auto t0 = Clock::now();
                if (!conn->Transaction(conn->MakeHead(2000, uint16_t(t), 0), nullptr, reply, 5000))
                    ok = false;
                lat[size_t(t)].push_back(Micros(Clock::now() - t0));
            }
        });
    for (auto& th : pool)
        th.join();
    std::vector<double> all;
    for (auto& v : lat)
        all.insert(all.end(), v.begin(), v.end());
    *allOk = ok;
    return Summarise(all);
}

// The same request asked by a plain client on a connection of its own: the
// simulator's part of a round trip, and the socket's.
Percentiles RawRoundTrips(uint16_t port, int count, bool* ok)
{
    rawclient::RawClient c;
    rawclient::Msg reply;
    *ok = c.login(port, "admin", "sim-pass", reply);
    std::vector<double> lat;
    for (int i = 0; *ok && i < count; ++i) {
        const auto t0 = Clock::now();
        *ok = c.send(2000, 0, uint32_t(100 + i)) && c.recvType(2000, reply, 5000);
        lat.push_back(Micros(Clock::now() - t0));
    }
    if (lat.empty())
        lat.push_back(0);
    return Summarise(lat);
}

// The round trip's verdict; NOT met when it could not run.
bench::Verdict BenchRoundTrip()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.replies.push_back({2000, -1, {{0, devsim::Bytes(64, 1), 0}}});
    sim.addDevice(cfg);
    std::string error;
    if (!sim.start(&error)) {
        printf("simulator: %s\n", error.c_str());
        return bench::Verdict::NotMet;
    }
    Status st;
    static char host[] = "127.0.0.1";
    static char user[] = "admin";
    static char password[] = "sim-pass";
    TQNetConnectionParam p{};
    p.host = host;
    p.port = sim.device(0).port();
    p.user = user;
    p.password = password;
    p.userParam = &st;
    p.statusCallback = &Status::On;
    DevConnection* conn = TQNetConnectionStart(&p);
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!st.in && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!st.in) {
        printf("no login\n");
        TQNetConnectionStop(&conn);
        return bench::Verdict::NotMet;
    }

    printf("request/reply round trip, microseconds\n");
    printf("%-36s %10s %10s\n", "", "p50", "p99");
    const Percentiles bare = BareLoopback(5000);
    printf("%-36s %10.1f %10.1f\n", "bare loopback ping-pong", bare.p50, bare.p99);
    // The plain client and the SDK's one requester take turns, a round
    // giving one ratio of their medians.
    bool allOk = true;
    std::vector<double> rawP50, oneP50;
    bench::alternate(
        kRounds,
        [&](int round) {
            bool ok = false;
            const Percentiles raw = RawRoundTrips(sim.device(0).port(), kPerRound, &ok);
            printf("%-36s %10.1f %10.1f%s\n",
                   ("plain client, same request, round " + std::to_string(round + 1)).c_str(), raw.p50, raw.p99,
                   ok ? "" : "  (failures)");
            allOk = allOk && ok;
            rawP50.push_back(raw.p50);
        },
        [&](int round) {
            bool ok = false;
            const Percentiles one = RoundTrips(conn, 1, kPerRound, &ok);
            printf("%-36s %10.1f %10.1f%s\n", ("SDK transaction, 1 requester, round " + std::to_string(round + 1)).c_str(),
                   one.p50, one.p99, ok ? "" : "  (failures)");
            allOk = allOk && ok;
            oneP50.push_back(one.p50);
        });
    bool ok10 = false;
    const Percentiles ten = RoundTrips(conn, 10, 500, &ok10);
    printf("%-36s %10.1f %10.1f%s\n", "SDK transaction, 10 requesters", ten.p50, ten.p99, ok10 ? "" : "  (failures)");
    TQNetConnectionStop(&conn);
    const bench::Judged j = bench::report("one requester's median against the plain client's",
                                          allOk && ok10 ? bench::ratios(oneP50, rawP50) : std::vector<double>{1e9},
                                          bench::Goal::AtMost, kGoalRoundTrip, "x");
    return j.verdict;
}

} // namespace

int main()
{
    const bool scrambler = BenchScrambler();
    const bench::Verdict roundTrip = BenchRoundTrip();
    printf("verdict: scrambler %s, round trip %s\n", scrambler ? "met" : "NOT met", bench::said(roundTrip));
    return 0;
}
