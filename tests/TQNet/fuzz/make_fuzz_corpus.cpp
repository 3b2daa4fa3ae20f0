// Makes the seed corpora of the device-byte fuzz targets from the
// simulator's own traffic: a raw client logs in, asks for parameters,
// records and reports, opens live streams over TCP and UDP and a talk, and
// searches the LAN, and what the simulated devices send back is written as
// seeds. Run by hand
// when the protocol grows; the output is committed:
//
//   tq_make_fuzz_corpus <source tree>
//
// writes tests/TQNet/fuzz/corpus/<target>/ and tests/app/model/fuzz/corpus/.
#include "DevSim.h"
#include "RawClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

using namespace rawclient;

namespace {

constexpr char kUser[] = "admin";
constexpr char kPass[] = "sim-pass";

bool MakeDirs(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Write(const std::string& dir, const std::string& name, const Bytes& b)
{
    if (!MakeDirs(dir))
        return;
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    std::printf("%s/%s: %zu bytes\n", dir.c_str(), name.c_str(), b.size());
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the device sends until it has been quiet for quietMs or max bytes
// have come.
Bytes Drain(int fd, size_t max, int quietMs = 300)
{
    Bytes got;
    uint8_t buf[65536];
    while (got.size() < max) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0)
            break;
        const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, max - got.size()), 0);
        if (n <= 0)
            break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

Bytes U32s(std::initializer_list<uint32_t> words)
{
    Bytes b(words.size() * 4, 0);
    size_t at = 0;
    for (uint32_t w : words) {
        Put32(b, at, w);
        at += 4;
    }
    return b;
}

// [u32 36][36-byte block: its size, then the 256-bit channel mask].
Bytes ParamRequest(uint32_t mask)
{
    Bytes b(40, 0);
    Put32(b, 0, 36);
    Put32(b, 4, 36);
    Put32(b, 8, mask);
    return b;
}

Bytes RecordSearch(uint32_t kind, uint32_t channel, int day0, int day1)
{
    Bytes q(64, 0);
    Put32(q, 0, kind);
    Put32(q, 4, channel); // a channel mask for the day outline
    for (int i = 0; i < 2; ++i) {
        Put16(q, size_t(8 + 8 * i), 2024);
        q[size_t(10 + 8 * i)] = 3;
        q[size_t(11 + 8 * i)] = uint8_t(i ? day1 : day0);
        q[size_t(12 + 8 * i)] = uint8_t(i ? 23 : 0);
    }
    Put32(q, 24, 0xFFFFFFFF);
    return q;
}

Bytes Record(uint32_t size, uint8_t fill)
{
    Bytes r(size, fill);
    Put32(r, 0, size);
    return r;
}

// Arguments of the replies target: reader, flags, C, C2, tail capacity.
Bytes ReplyArgs(uint8_t reader, uint8_t flags, uint16_t c, uint16_t c2, uint16_t tail = 0)
{
    Bytes a(12, 0);
    a[0] = reader;
    a[1] = flags;
    Put16(a, 2, c);
    Put16(a, 4, c2);
    Put16(a, 6, tail);
    return a;
}

// Arguments of the reports target: reader, form, channels, alarm type index.
Bytes ReportArgs(uint8_t reader, bool longForm, uint8_t channels, uint8_t alarmIndex = 0)
{
    return {reader, uint8_t(longForm ? 1 : 0), channels, alarmIndex};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <source tree>\n", argv[0]);
        return 2;
    }
    const std::string net = std::string(argv[1]) + "/tests/TQNet/fuzz/corpus/";
    const std::string app = std::string(argv[1]) + "/tests/app/model/fuzz/corpus";

    devsim::DevSim sim;
    devsim::DeviceConfig cfg = devsim::MakeTestDevice(kUser, kPass, 4);
    cfg.streams[1].unitCode = 0; // the sub stream in 1400-byte units
    cfg.streams[1].audio = "sine_alaw.raw";
    cfg.params.resize(2);
    cfg.params[0].paramType = 501;
    cfg.params[0].block = Record(36, 0x11);
    cfg.params[0].items = {Record(24, 0x21), Record(24, 0x22), Record(24, 0x23), Record(24, 0x24)};
    cfg.params[1].paramType = 520;
    cfg.params[1].block = Record(64, 0x31);
    cfg.recordings = {{0, "2024-03-10 08:00:00", "2024-03-10 09:30:00", 1, 1000},
                      {1, "2024-03-11 10:00:00", "2024-03-11 10:30:00", 2, 2000},
                      {0, "2024-03-12 22:00:00", "2024-03-12 23:00:00", 1, 3000}};
    sim.addDevice(cfg);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    devsim::SimDevice& dev = sim.device(0);
    const uint16_t port = dev.port();

    // The command connection as the session reads it, plain and scrambled:
    // login reply, a parameter reply, a heartbeat answer, reports.
    for (bool scrambled : {false, true}) {
        RawClient c;
        if (!c.connect(port) || !c.send(31, 0, 1, LoginBody(kUser, kPass, 0, 0), scrambled))
            return 1;
        Bytes all = Drain(c.fd(), 1 << 16);
        c.send(211, 501, 2, ParamRequest(0xF), scrambled);
        all = Cat(all, Drain(c.fd(), 1 << 16));
        c.send(32, 0, 3, {}, scrambled);
        c.send(890, 611, 4, {}, scrambled);
        all = Cat(all, Drain(c.fd(), 1 << 16));
        dev.sendReport(191, U32s({1, 1}));
        dev.sendReport(189, U32s({2, 0}));
        all = Cat(all, Drain(c.fd(), 1 << 16));
        Write(net + "messages", scrambled ? "command-scrambled" : "command-plain", all);
    }

    // Decoded bodies for the reply and report readers.
    RawClient c;
    Msg login, r;
    if (!c.login(port, kUser, kPass, login))
        return 1;
    const uint32_t key = Get32(&login.body[160]);
    Write(app, "login-reply", Cat(ReportArgs(0, false, 4), login.body));

    c.send(211, 501, 10, ParamRequest(0xF));
    if (c.recvType(211, r, 5000)) {
        Write(net + "replies", "param-501-out", Cat(ReplyArgs(0, 1, 36, 24), r.body));
        Write(net + "replies", "param-501-callbacks", Cat(ReplyArgs(0, 2, 40, 20), r.body));
        Write(net + "replies", "param-501-structured", Cat(ReplyArgs(1, 2, 0, 24, 64), r.body));
        Write(net + "replies", "param-501-raw", Cat(ReplyArgs(2, 1, 100, 0), r.body));
    }
    c.send(211, 520, 11, ParamRequest(0x1));
    if (c.recvType(211, r, 5000))
        Write(net + "replies", "param-520-out", Cat(ReplyArgs(0, 5, 48, 0), r.body));
    c.send(111, 101, 12, RecordSearch(101, 0, 10, 12));
    if (c.recvType(111, r, 5000))
        Write(net + "replies", "record-list", Cat(ReplyArgs(3, 0, 0, 0), r.body));
    c.send(111, 102, 13, RecordSearch(102, 0x3, 1, 31));
    if (c.recvType(111, r, 5000))
        Write(net + "replies", "record-days", Cat(ReplyArgs(4, 0, 0, 0), r.body));

    c.send(890, 611, 14, {});
    if (c.recvType(890, r, 5000))
        Write(app, "channel-states", Cat(ReportArgs(3, false, 4), r.body));
    for (uint8_t kind = 0; kind < 3; ++kind) {
        const uint16_t type = kind == 0 ? 189 : kind == 1 ? 191 : 192;
        dev.sendReport(type, U32s({kind, 1}));
        if (c.recvType(890, r, 5000))
            Write(app, "alarm-" + std::to_string(type), Cat(ReportArgs(1, false, 4, kind), r.body));
    }
    // Forms the simulator does not send: a mask-form alarm (channels 0 and
    // 33 active) and one channel's state in the short and long forms.
    Bytes mask(104, 0);
    Put32(mask, 0, 0x1);
    Put32(mask, 4, 0x1);
    Put32(mask, 28, 0x2);
    Put32(mask, 60, 0x2);
    Write(app, "alarm-mask-form", Cat(ReportArgs(1, true, 64, 1), mask));
    Write(app, "channel-state-short", Cat(ReportArgs(2, false, 4), U32s({2, 2, 0, 0, 7, 9, 0, 1})));
    Bytes longState(104, 0);
    Put32(longState, 0, 3);
    Put32(longState, 4, 2);
    longState[92] = 1;
    Write(app, "channel-state-long", Cat(ReportArgs(2, true, 4), longState));

    // Live streams over TCP: the main stream in 8192-byte units, the sub
    // stream (video and audio) in 1400-byte units.
    for (uint8_t stream : {0, 1}) {
        RawClient s;
        Bytes open(12, 0);
        Put32(open, 0, 1);
        open[4] = stream;
        Put32(open, 8, key);
        if (!s.connect(port) || !s.send(71, 0, 20, open) || !s.recv(r, 5000) || r.ack != 0)
            return 1;
        const Bytes packs = Drain(s.fd(), 60000, 1000);
        const std::string name = stream == 0 ? "main-8192" : "sub-1400";
        Write(net + "live_tcp", name, packs);
        Write(net + "live_tcp", name + "-short", Bytes(packs.begin(), packs.begin() + long(std::min<size_t>(packs.size(), 6000))));
    }

    // A live stream over UDP: each datagram behind its u16 length.
    {
        RawUdp u;
        Msg a;
        const Bytes d = u.sendTo(Encode(81, 0, 30, {}), port) ? u.recv(5000) : Bytes();
        if (!Decode(d.data(), d.size(), a) || a.body.size() != 64)
            return 1;
        Bytes open(72, 0);
        std::copy(a.body.begin(), a.body.end(), open.begin());
        Put32(open, 64, 1);
        open[68] = 1;
        if (!c.send(82, 0, 31, open) || !c.recvType(82, r, 5000) || r.ack != 0)
            return 1;
        Bytes datagrams;
        while (datagrams.size() < 48000) {
            const Bytes g = u.recv(1000);
            if (g.empty())
                break;
            Bytes len(2, 0);
            Put16(len, 0, uint16_t(g.size()));
            datagrams = Cat(Cat(datagrams, len), g);
        }
        c.send(83, 0, 32, Bytes(r.body.begin(), r.body.begin() + 4));
        Write(net + "live_udp", "sub-1400", datagrams);
    }

    // The device's side of a talk.
    {
        RawClient t;
        Bytes body(4, 0);
        Put32(body, 0, key);
        if (!t.connect(port) || !t.send(141, 0, 40, body) || !t.recv(r, 5000) || r.ack != 0)
            return 1;
        Write(net + "talk", "audio", Drain(t.fd(), 16000, 1000));
    }

    // LAN searches of the three options: each answer behind its u16 length,
    // after the option byte; three devices answer, one of them twice as
    // long as a record and one cut short, one with a MAC that fills its field.
    {
        devsim::SimSettings settings;
        settings.searchPort = 0;
        devsim::DevSim lan(settings);
        const char* macs[] = {"02:00:00:00:00:0a", "02:00:00:00:00:0b", "02:00:00:00:00:0c-0123456789abcdef0123"};
        const size_t lengths[] = {448, 896, 300};
        for (int i = 0; i < 3; ++i) {
            devsim::DeviceConfig d = devsim::MakeTestDevice(kUser, kPass, 4 * (i + 1));
            d.profile.mac = macs[i];
            d.profile.searchAnswerLength = lengths[i];
            lan.addDevice(d);
        }
        if (!lan.start(&error)) {
            std::fprintf(stderr, "search simulator: %s\n", error.c_str());
            return 1;
        }
        for (uint8_t option : {0, 1, 3}) {
            const uint16_t type = option == 1 ? 618 : option == 3 ? 620 : 11;
            RawUdp u;
            if (!u.sendTo(Encode(type, 0, 1, {}), lan.searchPort()))
                return 1;
            Bytes seed{option};
            for (Bytes g = u.recv(2000); !g.empty(); g = u.recv(300)) {
                Bytes len(2, 0);
                Put16(len, 0, uint16_t(g.size()));
                seed = Cat(Cat(seed, len), g);
            }
            Write(net + "search", "answers-" + std::to_string(type), seed);
        }
    }
    return 0;
}
