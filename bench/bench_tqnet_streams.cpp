// Live streams of the network SDK against a client that only reads the same
// sockets, in one run, on loopback:
//  - 64 and 128 streams at 4 Mbit/s and 25 frames a second: client CPU per
//    Mbit/s of the SDK (packs joined into frames, handed to a callback)
//    against a null client (one thread per socket reading into a buffer);
//    goal: at most 1.2 times the null client, the median of the rounds'
//    ratios at each count;
//  - one stream of 1 MiB frames sent as fast as the socket takes them:
//    the SDK's throughput against raw loopback TCP; goal: at least 0.8 times.
// The streams come from a small device in a child process, so that only the
// client's CPU is measured here. Beside the CPU: the client's wake-ups
// (voluntary context switches) a second. The two clients take turns, five
// rounds each, so that a change in the machine's load during the run weighs
// on both alike; each pair of rounds gives a ratio, judged on their median,
// with their spread (inside the noise where it covers the goal) and the
// ratio of the sums shown.
//
//   bench_tqnet_streams [SECONDS a side, 10] [COUNT | large]
#include "LoopbackSocket.h"
#include "Rounds.h"
#include "TQNet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kFamilyTag = 0x5451;
constexpr uint32_t kFastChannel = 1000; // channels from here on are sent unpaced
constexpr uint16_t kRawStream = 7100;   // the reference: the same packs, no protocol
constexpr uint32_t kBitsPerSecond = 4000000;
constexpr int kFps = 25;
constexpr size_t kLargeFrame = 1 << 20;

struct Head {
    uint8_t mode = 0, reserved = 0;
    uint16_t ack = 0, type = 0, subtype = 0;
    uint32_t size = 0, seq = 0;
};
static_assert(sizeof(Head) == 16, "message header");

bool Reply(int fd, const Head& req, const Bytes& body)
{
    Head h = req;
    h.size = uint32_t(body.size());
    Bytes wire(sizeof h);
    memcpy(wire.data(), &h, sizeof h);
    wire.insert(wire.end(), body.begin(), body.end());
    return tqtest::SendAll(fd, wire.data(), wire.size());
}

// One frame as 8192-byte packs, header "TQFm" first.
void AppendFrame(Bytes& out, char type, uint32_t seq, size_t payload)
{
    Bytes f(40 + payload, uint8_t(seq));
    memcpy(f.data(), "TQFm", 4);
    f[4] = uint8_t(type);
    f[5] = 1;
    memcpy(f.data() + 8, &seq, 4);
    const uint32_t p = uint32_t(payload);
    memcpy(f.data() + 12, &p, 4);
    const size_t unit = 8192;
    const uint16_t n = uint16_t((f.size() + unit - 1) / unit);
    for (uint16_t i = 0; i < n; ++i) {
        const size_t size = std::min(unit, f.size() - i * unit);
        uint8_t h[12] = {1, 0};
        memcpy(h + 2, &n, 2);
        memcpy(h + 4, &seq, 4);
        memcpy(h + 8, &i, 2);
        const uint16_t s = uint16_t(size);
        memcpy(h + 10, &s, 2);
        out.insert(out.end(), h, h + 12);
        out.insert(out.end(), f.begin() + long(i * unit), f.begin() + long(i * unit + size));
    }
}

void Stream(int fd, bool fast)
{
    uint32_t seq = 1;
    auto next = Clock::now();
    const size_t perFrame = kBitsPerSecond / 8 / kFps;
    const size_t keyFrame = perFrame * 4;
    const size_t otherFrame = (perFrame * kFps - keyFrame) / (kFps - 1);
    Bytes wire;
    for (;;) {
        wire.clear();
        if (fast)
            AppendFrame(wire, 'I', seq, kLargeFrame);
        else
            AppendFrame(wire, (seq - 1) % kFps == 0 ? 'I' : 'P', seq, (seq - 1) % kFps == 0 ? keyFrame : otherFrame);
        ++seq;
        if (!tqtest::SendAll(fd, wire.data(), wire.size()))
            return;
        if (!fast) {
            next += std::chrono::microseconds(1000000 / kFps);
            std::this_thread::sleep_until(next);
        }
    }
}

void Serve(int fd)
{
    Head h;
    if (!tqtest::RecvAll(fd, &h, sizeof h))
        return;
    Bytes body(h.size);
    if (!tqtest::RecvAll(fd, body.data(), body.size()))
        return;
    if (h.type == 31) {
        Bytes rsp(1232, 0);
        memcpy(rsp.data() + 6, &kFamilyTag, 2);
        const uint32_t key = 0x1234;
        memcpy(rsp.data() + 160, &key, 4);
        Reply(fd, h, rsp);
        for (;;) {
            if (!tqtest::RecvAll(fd, &h, sizeof h))
                return;
            body.resize(h.size);
            if (!tqtest::RecvAll(fd, body.data(), body.size()))
                return;
            if (h.type == 32)
                Reply(fd, h, {});
        }
    }
    if (h.type == 71) {
        uint32_t channel = 0;
        memcpy(&channel, body.data(), 4);
        Reply(fd, h, {});
        Stream(fd, channel >= kFastChannel);
    }
    if (h.type == kRawStream)
        Stream(fd, true);
}

[[noreturn]] void Device(int listener)
{
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            _exit(0);
        const int big = 4 << 20;
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
        std::thread([fd] {
            Serve(fd);
            ::close(fd);
        }).detach();
    }
}

double CpuSeconds(long* switches = nullptr)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    if (switches)
        *switches = u.ru_nvcsw;
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Connect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(port);
    const int buf = 262144;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf, sizeof buf);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Measure {
    double cpu;     // seconds
    double seconds; // wall
    uint64_t bytes;
    long switches;  // voluntary context switches: the threads' wake-ups
    double MbitPerSec() const { return double(bytes) * 8 / 1e6 / seconds; }
    double CpuPerMbit() const { return cpu / (double(bytes) * 8 / 1e6); }
    Measure& operator+=(const Measure& o)
    {
        cpu += o.cpu;
        seconds += o.seconds;
        bytes += o.bytes;
        switches += o.switches;
        return *this;
    }
};

constexpr int kRounds = 5;

template <class Counter>
Measure Window(double seconds, Counter bytesSoFar)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // warm up
    long s0 = 0, s1 = 0;
    const double c0 = CpuSeconds(&s0);
    const uint64_t b0 = bytesSoFar();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double c1 = CpuSeconds(&s1);
    const uint64_t b1 = bytesSoFar();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return {c1 - c0, wall, b1 - b0, s1 - s0};
}

// The reference: one thread per socket reading into a buffer.
Measure NullClient(uint16_t port, int streams, bool fast, double seconds, uint16_t type = 71)
{
    std::atomic<uint64_t> bytes{0};
    std::atomic<bool> stop{false};
    std::vector<int> fds;
    std::vector<std::thread> readers;
    for (int i = 0; i < streams; ++i) {
        const int fd = Connect(port);
        Head h;
        h.type = type;
        h.size = 12;
        h.seq = uint32_t(i + 1);
        uint8_t body[12] = {};
        const uint32_t channel = fast ? kFastChannel : uint32_t(i);
        memcpy(body, &channel, 4);
        tqtest::SendAll(fd, &h, sizeof h);
        tqtest::SendAll(fd, body, sizeof body);
        if (type == 71) {
            Head r;
            tqtest::RecvAll(fd, &r, sizeof r);
        }
        fds.push_back(fd);
        readers.emplace_back([fd, &bytes, &stop] {
            std::vector<uint8_t> buf(262144);
            while (!stop) {
                const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
                if (n <= 0)
                    break;
                bytes.fetch_add(uint64_t(n), std::memory_order_relaxed);
            }
        });
    }
    const Measure m = Window(seconds, [&] { return bytes.load(); });
    stop = true;
    for (int fd : fds)
        ::shutdown(fd, SHUT_RDWR);
    for (auto& t : readers)
        t.join();
    for (int fd : fds)
        ::close(fd);
    return m;
}

std::atomic<uint64_t> g_sdkBytes{0};

bool OnFrame(void*, uint32_t length, void*)
{
    g_sdkBytes.fetch_add(length, std::memory_order_relaxed);
    return true;
}

struct Record {
    void* handle;
};

Measure SdkClient(uint16_t port, int streams, bool fast, double seconds)
{
    char host[] = "127.0.0.1";
    char user[] = "admin";
    char pass[] = "pw";
    TQNetConnectionParam cp{};
    cp.host = host;
    cp.port = port;
    cp.user = user;
    cp.password = pass;
    DevConnection* conn = TQNetConnectionStart(&cp);
    std::vector<Record> previews;
    for (int i = 0; i < 100 && previews.empty(); ++i) {
        LoginRsp rsp;
        if (TQNetGetDevInfo(conn, &rsp, sizeof rsp)) {
            for (int s = 0; s < streams; ++s) {
                TQNetPreviewParam p{};
                p.channel = fast ? kFastChannel : uint32_t(s);
                p.autoreconnect = 1;
                p.dataCallback = &OnFrame;
                previews.push_back({TQNetStartPreview(conn, &p)});
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    const Measure m = Window(seconds, [] { return g_sdkBytes.load(); });
    for (Record& r : previews)
        TQNetStopPreview(conn, reinterpret_cast<_TQ_PREVIEW_*>(&r));
    TQNetConnectionStop(&conn);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 10.0;
    uint16_t port = 0;
    const int listener = tqtest::ListenOnLoopback(256, &port);
    // The device forks before this process starts any thread.
    const pid_t device = fork();
    if (device == 0)
        Device(listener);
    ::close(listener);
    TQNetInit();

    // "large" runs only the large-frame comparison; a number runs only the
    // streams comparison at that count (to profile one of them).
    const bool onlyLarge = argc > 2 && strcmp(argv[2], "large") == 0;
    const int onlyCount = argc > 2 && !onlyLarge ? atoi(argv[2]) : 0;
    std::vector<int> counts = {64, 128};
    if (onlyLarge)
        counts.clear();
    else if (onlyCount > 0)
        counts = {onlyCount};
    printf("live streams on loopback, %d rounds of %.1f s a side, client CPU only\n", kRounds,
           seconds / kRounds);
    printf("%-28s %12s %12s %14s %10s %8s\n", "", "Mbit/s", "CPU s", "CPU ms/Mbit", "wake-ups/s",
           "ratio");
    bench::Verdict streams_ = bench::Verdict::NotRun;
    for (int streams : counts) {
        Measure ref{}, sdk{};
        std::vector<double> nullRounds, sdkRounds;
        bench::alternate(
            kRounds,
            [&](int) {
                const Measure a = NullClient(port, streams, false, seconds / kRounds);
                nullRounds.push_back(a.CpuPerMbit());
                ref += a;
            },
            [&](int) {
                const Measure b = SdkClient(port, streams, false, seconds / kRounds);
                sdkRounds.push_back(b.CpuPerMbit());
                sdk += b;
            });
        const bench::Judged j = bench::judge(bench::ratios(sdkRounds, nullRounds), bench::Goal::AtMost, 1.2);
        printf("%3d streams, null client     %12.1f %12.3f %14.4f %10.0f\n", streams, ref.MbitPerSec(),
               ref.cpu, ref.CpuPerMbit() * 1e3, double(ref.switches) / ref.seconds);
        const double ratio = sdk.CpuPerMbit() / ref.CpuPerMbit();
        streams_ = bench::heaviest({streams_, j.verdict});
        printf("%3d streams, SDK             %12.1f %12.3f %14.4f %10.0f %8.2f  (of the sums)\n", streams,
               sdk.MbitPerSec(), sdk.cpu, sdk.CpuPerMbit() * 1e3, double(sdk.switches) / sdk.seconds, ratio);
        printf("%3d streams, rounds' ratios  %s, %s\n", streams, bench::spread(j).c_str(), bench::against(j).c_str());
    }
    double throughput = 0;
    if (onlyCount <= 0) {
        const Measure raw = NullClient(port, 1, true, seconds / 2, kRawStream);
        g_sdkBytes = 0;
        const Measure sdk = SdkClient(port, 1, true, seconds / 2);
        printf("1 MiB frames, raw TCP        %12.1f\n", raw.MbitPerSec());
        throughput = sdk.MbitPerSec() / raw.MbitPerSec();
        printf("1 MiB frames, SDK            %12.1f %12s %14s %10s %8.2f  (goal >= 0.80)\n", sdk.MbitPerSec(), "",
               "", "", throughput);
    }
    printf("verdict: CPU per Mbit %s, throughput %s\n",
           bench::said(streams_),
           onlyCount > 0 ? "not run" : throughput >= 0.8 ? "met" : "NOT met");

    kill(device, SIGKILL);
    waitpid(device, nullptr, 0);
    TQNetRelease();
    return 0;
}
