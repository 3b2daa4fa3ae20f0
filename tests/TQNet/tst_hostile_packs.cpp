// Pack layouts a broken or hostile device may send, read the way each media
// connection reads them: a live stream over TCP (all at once; pack by pack
// in pieces, so that every read waits for its bytes; pack by pack cut
// behind the frame header, so that the read that waits for a frame gets only
// the start of it; one and two frames at a time, as a device sends them)
// and over UDP, and the device's side of a talk. A layout is refused, or its frame comes out with
// exactly the bytes its packs carried: never a length past the bytes that
// were written, never past the frame buffer; a frame whose bytes all
// arrived comes out, however unusual its packs. Each case ends with good
// frames, so a refusal shows as the frames after it arriving (a live stream
// ends at an invalid pack, a talk ignores it).
#include "FrameBuf.h"
#include "LiveFrameJoiner.h"
#include "LoopbackPair.h"
#include "PackBuf.h"
#include "PackScript.h"

#include <QtTest>

#include <arpa/inet.h>
#include <sys/ioctl.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using packscript::Bytes;
using packscript::Frame;
using packscript::Pack;
using packscript::Packs;

namespace {

enum Transport { Tcp, TcpInPieces, TcpCut, TcpByFrame, TcpByTwoFrames, Udp, Talk };

struct Layout {
    const char* name;
    // The packs in sending order; frames[seq] the bytes of each good frame.
    std::function<void(std::vector<Pack>&, std::map<uint32_t, Bytes>&)> build;
    std::vector<uint32_t> live; // frames a live stream delivers, by seq
    std::vector<uint32_t> talk; // frames a talk delivers
    std::vector<uint32_t> decodeOnly = {}; // ... a live stream marks decode-only
};

void Add(std::vector<Pack>& out, std::map<uint32_t, Bytes>& frames, char type, uint32_t seq,
         size_t payload, uint8_t unitCode = 0)
{
    frames[seq] = Frame(type, seq, payload);
    for (const Pack& p : Packs(frames[seq], seq, unitCode))
        out.push_back(p);
}

// A frame in 8192-byte units, the packs of one TCP read behind a held frame.
void Add8k(std::vector<Pack>& out, std::map<uint32_t, Bytes>& frames, char type, uint32_t seq,
           size_t payload)
{
    Add(out, frames, type, seq, payload, 1);
}

// Frames 2 to 4 after the case: a key frame and two P frames. A live stream
// holds each frame until the next one begins, so it shows 2 and 3.
void Trailer(std::vector<Pack>& p, std::map<uint32_t, Bytes>& f)
{
    Add(p, f, 'I', 2, 3000);
    Add(p, f, 'P', 3, 100);
    Add(p, f, 'P', 4, 100);
}

// A frame of n packs in 1400-byte units whose pack i claims `size(i)` bytes,
// behind a header that promises `payload` bytes (little, by default, so that
// only the packs' own sizes can make it too long).
std::vector<Pack> Claimed(uint32_t frameNo, uint16_t n, const std::function<size_t(size_t)>& size,
                          size_t payload = 1000)
{
    Bytes frame = Frame('I', frameNo, payload);
    frame.resize(size_t(n) * 8192 + 8192, 0x5C);
    std::vector<Pack> packs;
    for (uint16_t i = 0; i < n; ++i) {
        Pack p;
        p.head.PackNum = n;
        p.head.FrameNo = frameNo;
        p.head.PackNo = i;
        p.head.PackSize = uint16_t(size(i));
        p.data.assign(frame.begin() + long(i) * 1400, frame.begin() + long(i) * 1400 + long(size(i)));
        packs.push_back(p);
    }
    return packs;
}

const std::vector<Layout>& Layouts()
{
    static const std::vector<Layout> table = {
        {"overlapping packs of up to 8192 bytes in 1400-byte units",
         [](auto& p, auto& f) {
             for (const Pack& x : Claimed(1, 11, [](size_t i) { return std::min<size_t>(8192, (11 - i) * 1400); }))
                 p.push_back(x);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"46 overlapping packs in 1400-byte units",
         [](auto& p, auto& f) {
             for (const Pack& x : Claimed(1, 46, [](size_t i) { return std::min<size_t>(8192, (46 - i) * 1400); }))
                 p.push_back(x);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"first pack over its unit",
         [](auto& p, auto& f) {
             // 2800 and 1400 bytes claim 4200 of a 2800-byte frame.
             for (const Pack& x : Claimed(1, 2, [](size_t i) { return i == 0 ? 2800 : 1400; }))
                 p.push_back(x);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"last pack over its unit",
         [](auto& p, auto& f) {
             for (const Pack& x : Claimed(1, 3, [](size_t i) { return i < 2 ? 1400 : 1401; }))
                 p.push_back(x);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"short pack before the last, inside the frame's payload",
         [](auto& p, auto& f) {
             // 700 bytes of the middle unit, which the payload needs, would
             // never be written.
             for (const Pack& x : Claimed(1, 3, [](size_t i) { return i == 1 ? 700 : 1400; }, 3000))
                 p.push_back(x);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"PackNo equal to PackNum",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 2000);
             std::vector<Pack> bad = Packs(Frame('P', 9, 2000), 9, 0);
             bad[1].head.PackNo = bad[1].head.PackNum;
             for (const Pack& x : bad)
                 p.push_back(x);
             Trailer(p, f);
         },
         {1},
         {1, 2, 3, 4}},
        {"duplicate pack with other bytes",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 4000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             Pack again = one[1];
             std::fill(again.data.begin(), again.data.end(), 0xDD);
             p.push_back(one[0]);
             p.push_back(one[1]);
             p.push_back(again);
             p.push_back(one[2]);
             p.push_back(again);
             Trailer(p, f);
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"zero-length pack behind a finished key frame",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 3000);
             Pack empty;
             empty.head.PackNum = 1;
             empty.head.FrameNo = 7;
             p.push_back(empty);
             Pack middle = Packs(Frame('P', 8, 3000), 8, 0)[1];
             middle.head.PackSize = 0;
             middle.data.clear();
             p.push_back(middle);
             Trailer(p, f);
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"gap: a pack never arrives",
         [](auto& p, auto& f) {
             std::vector<Pack> one = Packs(Frame('I', 1, 4000), 1, 0);
             one.erase(one.begin() + 1);
             for (const Pack& x : one)
                 p.push_back(x);
             Add(p, f, 'P', 5, 100); // undecodable after the lost key frame
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},
        {"frame over the size limit",
         [](auto& p, auto& f) {
             // 8192-byte units: 4097 packs ask for more than 32 MiB.
             Pack first;
             first.head.UnitExt = 1;
             first.head.PackNum = 4097;
             first.head.FrameNo = 1;
             first.data = Frame('I', 1, 8192 - 40);
             first.head.PackSize = 8192;
             p.push_back(first);
             Trailer(p, f);
         },
         {2, 3},
         {2, 3, 4}},

        // Frames whose bytes all arrived inside their buffer, though their
        // packs are not what a device usually sends: they come out whole.
        {"short pack before the last, behind the frame's payload",
         [](auto& p, auto& f) {
             // The header and payload lie in the first pack; the frame ends
             // where the bytes written without a hole end.
             std::vector<Pack> one = Claimed(1, 3, [](size_t i) { return i == 1 ? 700 : 1400; });
             f[1] = one[0].data;
             f[1].insert(f[1].end(), one[1].data.begin(), one[1].data.end());
             for (const Pack& x : one)
                 p.push_back(x);
             Trailer(p, f);
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"pack count changing inside a frame",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 3000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             one[1].head.PackNum = 5;
             one[2].head.PackNum = 4;
             for (const Pack& x : one)
                 p.push_back(x);
             Trailer(p, f);
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"pack beyond the count the first pack gave",
         [](auto& p, auto& f) {
             // Two packs hold the frame; a third claims a count of three.
             f[1] = Frame('I', 1, 2000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             Pack extra = one[1];
             extra.head.PackNum = 3;
             extra.head.PackNo = 2;
             extra.data.assign(100, 0xEE);
             extra.head.PackSize = 100;
             for (const Pack& x : one)
                 p.push_back(x);
             p.push_back(extra);
             Trailer(p, f);
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"lost P frame: the P frames after it still come",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 100);
             // Its middle pack reaches past its unit: that frame is lost.
             std::vector<Pack> two = Packs(Frame('P', 2, 3000), 2, 0);
             two[1].head.PackSize = 1500;
             two[1].data.resize(1500, 0xAA);
             for (const Pack& x : two)
                 p.push_back(x);
             Add(p, f, 'P', 3, 100);
             Add(p, f, 'P', 4, 100);
             Add(p, f, 'P', 5, 100);
         },
         {1, 3, 4},
         {1, 3, 4, 5}},
        {"P frame missing a pack: the P frames after it still come",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 100);
             std::vector<Pack> two = Packs(Frame('P', 2, 3000), 2, 0);
             two.erase(two.begin() + 1);
             for (const Pack& x : two)
                 p.push_back(x);
             Add(p, f, 'P', 3, 100);
             Add(p, f, 'P', 4, 100);
             Add(p, f, 'P', 5, 100);
         },
         {1, 3, 4},
         {1, 3, 4, 5}},
        {"frame without its first pack: the frames after it wait for a key frame",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 100);
             std::vector<Pack> two = Packs(Frame('P', 2, 3000), 2, 0);
             two.erase(two.begin());
             for (const Pack& x : two)
                 p.push_back(x);
             Add(p, f, 'P', 3, 100);
             Add(p, f, 'I', 4, 100);
             Add(p, f, 'P', 5, 100);
             Add(p, f, 'P', 6, 100);
         },
         // A live stream also drops the held I frame: a later frame's pack
         // came before that frame's first.
         {4, 5},
         {1, 4, 5, 6}},

        // A live stream joins the frame after a held one in a second buffer,
        // read there in the wait for it: no frame may be lost, doubled,
        // reordered or overwritten by the next one.
        {"frames growing past both buffers, the last ones over a read's packs",
         [](auto& p, auto& f) {
             Add8k(p, f, 'I', 11, 3000);
             Add8k(p, f, 'P', 12, 9000);
             Add8k(p, f, 'P', 13, 70000);
             Add8k(p, f, 'P', 14, 250000);
             Add8k(p, f, 'P', 15, 2 * 8192 - 40); // its last pack fills its unit
             Add8k(p, f, 'P', 16, 260000);
             Add8k(p, f, 'P', 17, 100);
             Trailer(p, f); // back to 1400-byte units
         },
         {11, 12, 13, 14, 15, 16, 17, 2, 3},
         {11, 12, 13, 14, 15, 16, 17, 2, 3, 4}},
        {"next frame's first pack behind an extension",
         [](auto& p, auto& f) {
             Add8k(p, f, 'I', 11, 3000);
             f[12] = Frame('P', 12, 9000);
             std::vector<Pack> twelve = Packs(f[12], 12, 1);
             twelve[0].head.UnitExt = 1 | 8;
             twelve[0].ext.assign(8, 0xEE);
             for (const Pack& x : twelve)
                 p.push_back(x);
             Add8k(p, f, 'P', 13, 100);
             Trailer(p, f);
         },
         {11, 12, 13, 2, 3},
         {11, 12, 13, 2, 3, 4}},
        {"held frame's first pack again before the next frame",
         [](auto& p, auto& f) {
             Add8k(p, f, 'I', 11, 9000);
             p.push_back(Packs(f[11], 11, 1)[0]);
             Add8k(p, f, 'I', 12, 3000);
             p.push_back(Packs(f[12], 12, 1)[0]); // a whole frame again
             Add8k(p, f, 'I', 13, 100);
             Trailer(p, f);
         },
         // A talk joins a frame again when its packs come again.
         {11, 12, 13, 2, 3},
         {11, 12, 12, 13, 2, 3, 4}},
        {"next frame's second pack before its first",
         [](auto& p, auto& f) {
             Add8k(p, f, 'I', 11, 3000);
             f[12] = Frame('P', 12, 9000);
             std::vector<Pack> twelve = Packs(f[12], 12, 1);
             std::swap(twelve[0], twelve[1]);
             for (const Pack& x : twelve)
                 p.push_back(x);
             Trailer(p, f);
         },
         // A live stream drops the held frame when its successor's packs
         // come before that frame's first; the successor itself is whole.
         {12, 2, 3},
         {11, 12, 2, 3, 4}},
        {"key frames the device skipped ahead from",
         [](auto& p, auto& f) {
             Add8k(p, f, 'I', 11, 20000);
             Add8k(p, f, 'V', 13, 100);
             Add8k(p, f, 'I', 14, 100);
             Add8k(p, f, 'V', 16, 20000);
             Add8k(p, f, 'P', 17, 100);
         },
         {11, 13, 14, 16},
         {11, 13, 14, 16, 17},
         {11, 14}},
    };
    return table;
}

struct Delivered {
    uint32_t seq;
    Bytes bytes;
    char type; // as handed over with the frame
};

class Collector : public LiveFrameJoiner::Sink {
public:
    void OnFrame(uint8_t* f, uint32_t len, char type, bool) override { Take(f, len, type); }
    void Take(const uint8_t* f, uint32_t len, char type)
    {
        // The whole length is read, so that a frame reaching past its buffer
        // shows under the address sanitizer.
        frames.push_back({tqtest::GetU32(f + 8), Bytes(f, f + len), type});
    }
    std::vector<Delivered> frames;
};

void ReadTcp(const Bytes& wire, Collector& out)
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    std::thread writer([&] {
        pair.Write(wire);
        pair.ClosePeer();
    });
    LiveFrameJoiner joiner(out);
    auto pack = std::make_unique<PackBuf>();
    uint64_t bytes = 0;
    while (joiner.RecvTcp(pair.sock, *pack, bytes)) {
    }
    // An invalid pack ends the stream before the writer is done; closing
    // with bytes unread resets the connection under a blocked writer.
    pair.sock.Close();
    writer.join();
}

// The stream in chunks, each sent once the reader has taken everything
// before it: each read the reader waits in meets the start of a chunk with
// nothing read ahead.
void ReadTcpInChunks(const std::vector<Bytes>& chunks, Collector& out,
                     uint32_t* bufferBytes = nullptr)
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    const int reader = pair.sock.Fd();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (const Bytes& c : chunks) {
            int unread = 1;
            while (!done && ioctl(reader, FIONREAD, &unread) == 0 && unread > 0)
                std::this_thread::yield();
            if (done || !pair.Write(c.data(), c.size()))
                break;
        }
        pair.ClosePeer();
    });
    LiveFrameJoiner joiner(out);
    auto pack = std::make_unique<PackBuf>();
    uint64_t bytes = 0;
    while (joiner.RecvTcp(pair.sock, *pack, bytes)) {
    }
    done = true;
    writer.join();
    if (bufferBytes) {
        uint32_t next = 0;
        joiner.Frame().NextBuffer(next);
        *bufferBytes = joiner.Frame().Capacity() + next;
    }
}

// Each pack cut at `cuts` (bytes from its start).
std::vector<Bytes> PackPieces(const std::vector<Pack>& packs, std::initializer_list<size_t> cuts)
{
    std::vector<Bytes> chunks;
    for (const Pack& p : packs) {
        const Bytes w = packscript::Wire(p);
        size_t at = 0;
        std::vector<size_t> ends(cuts);
        ends.push_back(w.size());
        for (size_t cut : ends) {
            cut = std::min(cut, w.size());
            if (cut > at)
                chunks.emplace_back(w.begin() + long(at), w.begin() + long(cut));
            at = std::max(at, cut);
        }
    }
    return chunks;
}

// `perChunk` frames at a time, a frame beginning at each pack 0 (as a device
// sends them, each frame in one write after a pause).
std::vector<Bytes> Frames(const std::vector<Pack>& packs, int perChunk)
{
    std::vector<Bytes> chunks;
    int begun = 0;
    for (const Pack& p : packs) {
        if ((p.head.PackNo == 0 && begun++ % perChunk == 0) || chunks.empty())
            chunks.emplace_back();
        const Bytes w = packscript::Wire(p);
        chunks.back().insert(chunks.back().end(), w.begin(), w.end());
    }
    return chunks;
}

void ReadUdp(const std::vector<Pack>& packs, Collector& out)
{
    SyncSocket sock;
    QVERIFY(sock.Socket(false, "127.0.0.1", 0) && sock.Bind() && sock.SetTimeouts(5, 5));
    sockaddr_in to{};
    socklen_t len = sizeof to;
    QCOMPARE(getsockname(sock.Fd(), reinterpret_cast<sockaddr*>(&to), &len), 0);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(sender >= 0);
    LiveFrameJoiner joiner(out);
    auto pack = std::make_unique<PackBuf>();
    uint64_t bytes = 0;
    // One datagram at a time, so that none is lost to a full socket buffer.
    for (const Pack& p : packs) {
        const Bytes w = packscript::Wire(p);
        QCOMPARE(::sendto(sender, w.data(), w.size(), 0, reinterpret_cast<sockaddr*>(&to), len),
                 ssize_t(w.size()));
        if (!joiner.RecvUdp(sock, *pack, nullptr, 0, bytes))
            break;
    }
    ::close(sender);
}

void ReadTalk(const Bytes& wire, Collector& out)
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    std::thread writer([&] {
        pair.Write(wire);
        pair.ClosePeer();
    });
    auto pack = std::make_unique<PackBuf>();
    FrameBuf frame;
    bool complete = false;
    while (frame.RecvPackTcp(pair.sock, *pack, complete)) {
        uint8_t* f = nullptr;
        uint32_t length = 0;
        if (complete && frame.Finished(f, length))
            out.Take(f, length, char(f[4]));
    }
    writer.join();
}

} // namespace

Q_DECLARE_METATYPE(Transport)

class TestHostilePacks : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void secondBufferStaysSmall();
};

void TestHostilePacks::layout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<Transport>("transport");
    const auto& t = Layouts();
    for (size_t i = 0; i < t.size(); ++i) {
        QTest::newRow((std::string(t[i].name) + ", tcp").c_str()) << int(i) << Tcp;
        QTest::newRow((std::string(t[i].name) + ", tcp in pieces").c_str()) << int(i) << TcpInPieces;
        QTest::newRow((std::string(t[i].name) + ", tcp cut behind the frame header").c_str())
            << int(i) << TcpCut;
        QTest::newRow((std::string(t[i].name) + ", tcp frame by frame").c_str()) << int(i) << TcpByFrame;
        QTest::newRow((std::string(t[i].name) + ", tcp two frames at a time").c_str())
            << int(i) << TcpByTwoFrames;
        QTest::newRow((std::string(t[i].name) + ", udp").c_str()) << int(i) << Udp;
        QTest::newRow((std::string(t[i].name) + ", talk").c_str()) << int(i) << Talk;
    }
}

void TestHostilePacks::layout()
{
    QFETCH(int, layout);
    QFETCH(Transport, transport);
    const Layout& l = Layouts()[size_t(layout)];
    std::vector<Pack> packs;
    std::map<uint32_t, Bytes> frames;
    l.build(packs, frames);

    Collector out;
    switch (transport) {
    case Tcp: ReadTcp(packscript::Wire(packs), out); break;
    // Within its head, within its first data bytes, the rest.
    case TcpInPieces: ReadTcpInChunks(PackPieces(packs, {5, sizeof(PackHead) + 20}), out); break;
    case TcpCut:
        ReadTcpInChunks(PackPieces(packs, {sizeof(PackHead) + FrameBuf::kHeaderSize + 8}), out);
        break;
    case TcpByFrame: ReadTcpInChunks(Frames(packs, 1), out); break;
    case TcpByTwoFrames: ReadTcpInChunks(Frames(packs, 2), out); break;
    case Udp: ReadUdp(packs, out); break;
    case Talk: ReadTalk(packscript::Wire(packs), out); break;
    }

    std::vector<uint32_t> got;
    for (const Delivered& d : out.frames)
        got.push_back(d.seq);
    QCOMPARE(got, transport == Talk ? l.talk : l.live);
    for (const Delivered& d : out.frames) {
        Bytes want = frames[d.seq];
        const bool decodeOnly = transport != Talk
            && std::find(l.decodeOnly.begin(), l.decodeOnly.end(), d.seq) != l.decodeOnly.end();
        if (decodeOnly)
            tqtest::PutU16(want, 6, uint16_t(tqtest::GetU16(want.data() + 6) | 0x100));
        QVERIFY2(d.bytes == want, qPrintable(QString("frame %1 differs").arg(d.seq)));
        if (transport != Talk)
            QVERIFY2(d.type == char(want[4]),
                     qPrintable(QString("frame %1 handed over as another type").arg(d.seq)));
    }
}

void TestHostilePacks::secondBufferStaysSmall()
{
    // Key frames among small P frames, as a device sends them: the buffers
    // hold the largest frame and one 64 KiB step besides, not two of it.
    std::vector<Pack> packs;
    std::map<uint32_t, Bytes> frames;
    std::vector<uint32_t> want;
    for (uint32_t seq = 1; seq <= 60; ++seq) {
        const bool key = seq % 20 == 1;
        Add8k(packs, frames, key ? 'I' : 'P', seq, key ? 200000 : 17000);
        want.push_back(seq);
    }
    want.pop_back(); // the last frame waits for a successor
    Collector out;
    uint32_t bufferBytes = 0;
    ReadTcpInChunks(Frames(packs, 1), out, &bufferBytes);
    std::vector<uint32_t> got;
    for (const Delivered& d : out.frames) {
        got.push_back(d.seq);
        QVERIFY2(d.bytes == frames[d.seq], qPrintable(QString("frame %1 differs").arg(d.seq)));
    }
    QCOMPARE(got, want);
    QCOMPARE(bufferBytes, FrameBuf::BufferFor(25, 8192) + 65536);
}

QTEST_APPLESS_MAIN(TestHostilePacks)
#include "tst_hostile_packs.moc"
