// The frame assembler and the live joiner fed pack by pack: whole frames out
// of 1400- and 8192-byte units, what is lost after a non-media pack, a
// truncated frame or a pack that does not fit, repeated and reordered packs,
// and the decode-only mark of a key frame the device skipped ahead from.
// Every row runs the way a datagram arrives (data in the pack) and the way a
// TCP stream is read (data straight into the frame where they can go).
#include "LiveFrameJoiner.h"
#include "LoopbackPair.h"
#include "PackBuf.h"
#include "PackScript.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <thread>
#include <vector>

namespace {

using packscript::Bytes;
using packscript::Frame;
using packscript::Pack;
using packscript::Packs;

// Drives a LiveFrameJoiner with scripted packs and compares what its sink receives with the frames
// the packs were cut from. A table of scenarios builds each pack list and names the frames due;
// each runs in three modes, through Offer, through Direct and DirectStored where they apply, or
// over a loopback socket with RecvTcp. The joiner holds a finished frame until a later one begins,
// so the last frame of a script does not come out and serves to push out the one before. Further
// tests cover the pack head checks, buffer reuse and datagram lengths.
Pack NonMedia(uint32_t frameNo)
{
    Pack p;
    p.head.PackType = 1;
    p.head.PackNum = 1;
    p.head.FrameNo = frameNo;
    // Has to equal the length of data, or SetPack refuses the datagram before the joiner sees it.
    p.head.PackSize = 4;
    p.data.assign(4, 0xAB);
    return p;
}

enum Mode { Datagrams, Stream, Socket };

// A copy of one frame as handed to the sink, with the header fields the checks need read out of
// its bytes.
struct Delivered {
    uint32_t seq;
    char type;
    uint16_t flags;
    bool lostGap;
    Bytes bytes;
};

class Recorder : public LiveFrameJoiner::Sink {
public:
    // The bytes are copied because the joiner reuses its buffer for later frames. Type, flags and
    // sequence number are read from offsets 4, 6 and 8 of the frame itself, so the type argument
    // is left unnamed.
    void OnFrame(uint8_t* f, uint32_t len, char, bool lostGap) override
    {
        Delivered d;
        d.seq = tqtest::GetU32(f + 8);
        d.type = char(f[4]);
        d.flags = tqtest::GetU16(f + 6);
        d.lostGap = lostGap;
        d.bytes.assign(f, f + len);
        frames.push_back(d);
    }
    std::vector<Delivered> frames;
};

// One scenario: the packs in arrival order and the frames that must come
// out (by sequence number) with the exact bytes they were made of.
struct Scenario {
    const char* name;
    std::function<void(std::vector<Pack>&, std::map<uint32_t, Bytes>&)> build;
    std::vector<uint32_t> expected;
    // Frames from expected that must carry flag 0x100 in their header; the others must not have
    // it.
    std::vector<uint32_t> decodeOnly = {};
    // Frames from expected that must arrive with lostGap set; for the others it must be false.
    std::vector<uint32_t> lost = {};
};

void Add(std::vector<Pack>& out, std::map<uint32_t, Bytes>& frames, char type, uint32_t seq,
         size_t payload, uint8_t unitCode)
{
    // Stored before it is cut, so the packs and the later comparison use the same bytes. A unit
    // code of 0 cuts into 1400 bytes, 1 into 8192.
    frames[seq] = Frame(type, seq, payload);
    for (const Pack& p : Packs(frames[seq], seq, unitCode))
        out.push_back(p);
}

const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> table = {
        {"1400-byte units",
         [](auto& p, auto& f) {
             // 5040 bytes with the header: three full packs and one of 840.
             Add(p, f, 'I', 1, 5000, 0);
             Add(p, f, 'P', 2, 2760, 0); // exactly two units with its header
             Add(p, f, 'P', 3, 1, 0);
             Add(p, f, 'P', 4, 10, 0);
         },
         {1, 2, 3}},
        {"8192-byte units",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 60000, 1);
             // 8152 + 40 fills exactly one 8192-byte unit; the frame after it needs 25 packs.
             Add(p, f, 'P', 2, 8152, 1);
             Add(p, f, 'P', 3, 200000, 1);
             Add(p, f, 'P', 4, 10, 1);
         },
         {1, 2, 3}},
        {"non-media pack loses the frame until the next key frame",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 3000, 0);
             std::vector<Pack> two;
             f[2] = Frame('P', 2, 3000);
             two = Packs(f[2], 2, 0);
             p.push_back(two[0]);
             // Comes between the first and second of frame 2's three packs. Frame 2 is lost
             // although all its own packs arrive, and P frame 3 goes with it; V frame 4 counts as
             // a key frame and starts delivery again.
             p.push_back(NonMedia(2));
             p.push_back(two[1]);
             p.push_back(two[2]);
             Add(p, f, 'P', 3, 100, 0);
             Add(p, f, 'V', 4, 3000, 0);
             Add(p, f, 'P', 5, 100, 0);
             Add(p, f, 'P', 6, 100, 0);
         },
         {1, 4, 5}},
        {"truncated frame dropped, then everything until a key frame",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 3000, 100);
             for (const Pack& x : Packs(f[1], 1, 0))
                 p.push_back(x);
             // Intact, but it depends on the lost key frame, so it must not come out. Frame 3
             // restarts delivery and is pushed out by frame 4.
             Add(p, f, 'P', 2, 100, 0);
             Add(p, f, 'I', 3, 100, 0);
             Add(p, f, 'P', 4, 100, 0);
         },
         {3}},
        {"pack ending beyond its frame (1400 units, 46 packs) is rejected",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 46 * 1400 - 40);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             // The last pack starts at 45 * 1400 = 63000 and would now end at 71192, past the
             // 64400 bytes of the frame. The data grow with the claim, so the pack itself stays
             // well formed.
             one.back().head.PackSize = 8192;
             one.back().data.resize(8192, 0xCC);
             for (const Pack& x : one)
                 p.push_back(x);
             Add(p, f, 'P', 2, 100, 0);
             Add(p, f, 'I', 3, 100, 0);
             Add(p, f, 'P', 4, 100, 0);
         },
         {3}},
        {"pack numbered beyond the frame's buffer is not placed",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 3000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             // PackNum is raised along with PackNo, or the head check would already refuse the
             // pack. Its place would be 199 * 1400 = 278600, far outside a frame of three packs.
             one[1].head.PackNum = 200;
             one[1].head.PackNo = 199;
             for (const Pack& x : one)
                 p.push_back(x);
             Add(p, f, 'I', 2, 100, 0);
             Add(p, f, 'P', 3, 100, 0);
         },
         {2}},
        {"repeated pack number completes nothing early",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 4000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             p.push_back(one[0]);
             // After packs 0, 0 and 1 three have arrived for a frame of three, yet pack 2 is still
             // missing: counting arrivals instead of distinct numbers would finish the frame with
             // a hole.
             p.push_back(one[0]);
             p.push_back(one[1]);
             p.push_back(one[1]);
             p.push_back(one[2]);
             Add(p, f, 'P', 2, 100, 0);
             p.push_back(p.back()); // a late repeat of a held one-pack frame
             Add(p, f, 'P', 3, 100, 0);
         },
         {1, 2}},
        {"reordered datagram of the next frame drops the held frame",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 2000, 0);
             f[2] = Frame('P', 2, 2000);
             std::vector<Pack> two = Packs(f[2], 2, 0);
             // Pack 1 of frame 2 comes before its pack 0 while frame 1 is held, which drops frame
             // 1. Frame 2 still gets both packs and comes out, marked lost because the frame
             // before it is gone.
             p.push_back(two[1]);
             p.push_back(two[0]);
             Add(p, f, 'P', 3, 100, 0);
         },
         {2},
         {},
         {2}},
        {"packs of one frame out of order",
         [](auto& p, auto& f) {
             f[1] = Frame('I', 1, 5000);
             std::vector<Pack> one = Packs(f[1], 1, 0);
             // Nothing is held yet, so a late first pack costs nothing here, and the frame is
             // finished by whichever of its four packs comes last.
             p.push_back(one[2]);
             p.push_back(one[0]);
             p.push_back(one[3]);
             p.push_back(one[1]);
             Add(p, f, 'P', 2, 100, 0);
             Add(p, f, 'P', 3, 100, 0);
         },
         {1, 2}},
        {"key frame the device skipped ahead from is decode-only",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 100, 0);
             // Number 2 is missing between I 1 and V 3, so the held frame 1 gets the mark. V 6
             // follows I 5 directly, so 5 stays unmarked.
             Add(p, f, 'V', 3, 100, 0);
             Add(p, f, 'P', 4, 100, 0);
             Add(p, f, 'I', 5, 100, 0);
             Add(p, f, 'V', 6, 100, 0);
             Add(p, f, 'P', 7, 100, 0);
         },
         {1, 3, 4, 5, 6},
         {1}},
        {"P frame after a gap is marked lost until the next I frame",
         [](auto& p, auto& f) {
             Add(p, f, 'I', 1, 100, 0);
             // Frame 2 is missing, so 3 and 4 are both marked; I 5 needs no earlier frame and
             // clears the mark for 6.
             Add(p, f, 'P', 3, 100, 0);
             Add(p, f, 'P', 4, 100, 0);
             Add(p, f, 'I', 5, 100, 0);
             Add(p, f, 'P', 6, 100, 0);
             Add(p, f, 'P', 7, 100, 0);
         },
         {1, 3, 4, 5, 6},
         {},
         {3, 4}},
    };
    return table;
}

} // namespace

class TestFrameAssembler : public QObject {
    Q_OBJECT

private slots:
    void joiner_data();
    void joiner();
    void validPack_data();
    void validPack();
    void bufferReusedWithoutGrowth();
    void datagramLengthMustAgree();
};

void TestFrameAssembler::joiner_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("mode");
    const auto& t = Scenarios();
    for (size_t i = 0; i < t.size(); ++i) {
        // Rows carry an index into the table, as a Scenario is not a type QtTest can store in a
        // column.
        QTest::newRow((std::string(t[i].name) + ", datagrams").c_str()) << int(i) << int(Datagrams);
        QTest::newRow((std::string(t[i].name) + ", stream").c_str()) << int(i) << int(Stream);
        QTest::newRow((std::string(t[i].name) + ", socket").c_str()) << int(i) << int(Socket);
    }
}

void TestFrameAssembler::joiner()
{
    QFETCH(int, scenario);
    QFETCH(int, mode);
    const Scenario& s = Scenarios()[size_t(scenario)];
    std::vector<Pack> packs;
    std::map<uint32_t, Bytes> frames;
    s.build(packs, frames);

    Recorder rec;
    LiveFrameJoiner joiner(rec);
    auto owned = std::make_unique<PackBuf>();
    PackBuf& pack = *owned;
    const bool stream = mode == Stream;
    if (mode == Socket) {
        // The receive loop of a TCP stream: data straight into the frame,
        // with the following packs of a frame read in the same calls.
        LoopbackPair pair;
        QVERIFY(pair.ok);
        const Bytes all = packscript::Wire(packs);
        // Writing needs its own thread: a blocking write of the whole script could fill the socket
        // buffers with nobody reading. Closing the peer is what ends the receive loop.
        std::thread writer([&] {
            pair.Write(all);
            pair.ClosePeer();
        });
        uint64_t bytes = 0;
        while (joiner.RecvTcp(pair.sock, pack, bytes)) {
        }
        writer.join();
        // Every byte of the script has to be consumed, including packs whose data were thrown
        // away, or the stream would be out of step for the next head.
        QCOMPARE(bytes, uint64_t(all.size()));
    }
    // The socket mode has already delivered everything, so it loops over an empty list.
    for (const Pack& p : mode == Socket ? std::vector<Pack>() : packs) {
        const Bytes wire = packscript::Wire(p);
        uint8_t* to = nullptr;
        // False means the pack has to go through Offer below. True with a null place means its
        // data are not wanted; otherwise the data must be in place before DirectStored is called.
        if (stream && joiner.Direct(p.head, &to)) {
            // Stands for the socket read straight into the frame buffer.
            if (to) {
                memcpy(to, p.data.data(), p.data.size());
                joiner.DirectStored(p.head);
            }
            continue;
        }
        QVERIFY(pack.SetPack(wire.data(), uint32_t(wire.size())));
        joiner.Offer(pack);
    }

    std::vector<uint32_t> got;
    for (const Delivered& d : rec.frames)
        got.push_back(d.seq);
    // Compares order and count too, so a doubled or swapped frame fails as well as a missing one.
    QCOMPARE(got, s.expected);
    for (const Delivered& d : rec.frames) {
        // A copy, because the decode-only mark is patched into the expected bytes below.
        Bytes want = frames[d.seq];
        const bool decodeOnly =
            std::find(s.decodeOnly.begin(), s.decodeOnly.end(), d.seq) != s.decodeOnly.end();
        QCOMPARE(bool(d.flags & 0x100), decodeOnly);
        if (decodeOnly)
            tqtest::PutU16(want, 6, 0x100);
        QVERIFY2(d.bytes == want, qPrintable(QString("frame %1 differs").arg(d.seq)));
        const bool lost = std::find(s.lost.begin(), s.lost.end(), d.seq) != s.lost.end();
        QCOMPARE(d.lostGap, lost);
    }
}

void TestFrameAssembler::validPack_data()
{
    QTest::addColumn<int>("packType");
    QTest::addColumn<int>("packNum");
    QTest::addColumn<int>("packNo");
    QTest::addColumn<int>("packSize");
    QTest::addColumn<bool>("valid");
    // Pack numbers count from 0, so 2 is the last of 3, and 8192 data bytes are the most a pack
    // may hold.
    QTest::newRow("last pack") << 0 << 3 << 2 << 8192 << true;
    QTest::newRow("PackNo equal to PackNum") << 0 << 3 << 3 << 10 << false;
    QTest::newRow("PackNo above PackNum") << 0 << 1 << 7 << 10 << false;
    QTest::newRow("no packs at all") << 0 << 0 << 0 << 10 << false;
    QTest::newRow("8193 data bytes") << 0 << 1 << 0 << 8193 << false;
    QTest::newRow("non-media, whatever its numbers") << 1 << 0 << 5 << 10 << true;
}

void TestFrameAssembler::validPack()
{
    QFETCH(int, packType);
    QFETCH(int, packNum);
    QFETCH(int, packNo);
    QFETCH(int, packSize);
    QFETCH(bool, valid);
    PackBuf p;
    p.head.PackType = uint8_t(packType);
    p.head.PackNum = uint16_t(packNum);
    p.head.PackNo = uint16_t(packNo);
    p.head.PackSize = uint16_t(packSize);
    QCOMPARE(p.ValidPack(), valid);
}

void TestFrameAssembler::bufferReusedWithoutGrowth()
{
    // Frames no larger than the first reuse its buffer: nothing is allocated
    // per frame once it has grown.
    Recorder rec;
    LiveFrameJoiner joiner(rec);
    PackBuf pack;
    for (uint32_t seq = 1; seq <= 30; ++seq) {
        // Frame 1 is 60040 bytes and takes 8 units of 8192, which makes 65536. The P frames, 1240
        // to 4040 bytes, fit in one pack each.
        const Bytes f = Frame(seq == 1 ? 'I' : 'P', seq, seq == 1 ? 60000 : 1000 + seq * 100);
        for (const Pack& p : Packs(f, seq, 1)) {
            uint8_t* to = nullptr;
            if (joiner.Direct(p.head, &to)) {
                QVERIFY(to);
                memcpy(to, p.data.data(), p.data.size());
                joiner.DirectStored(p.head);
            } else {
                const Bytes wire = packscript::Wire(p);
                QVERIFY(pack.SetPack(wire.data(), uint32_t(wire.size())));
                joiner.Offer(pack);
            }
        }
    }
    // Frame 30 is still held, as no later one began.
    QCOMPARE(int(rec.frames.size()), 29);
    QCOMPARE(joiner.Frame().Capacity(), 65536u);
}

void TestFrameAssembler::datagramLengthMustAgree()
{
    Pack p = Packs(Frame('I', 1, 100), 1, 0)[0];
    Bytes wire = packscript::Wire(p);
    PackBuf pack;
    // 12 bytes of head and 140 of data agree with PackSize; one byte fewer or more must be
    // refused.
    QVERIFY(pack.SetPack(wire.data(), uint32_t(wire.size())));
    QVERIFY(!pack.SetPack(wire.data(), uint32_t(wire.size() - 1)));
    wire.push_back(0);
    QVERIFY(!pack.SetPack(wire.data(), uint32_t(wire.size())));
    // An extension is skipped: the data start behind it.
    Bytes ext(wire.begin(), wire.begin() + 12);
    // Marks the extension in the head while PackSize stays at 140, so the datagram is 12 + 8 + 140
    // = 160 bytes long. The filler differs from the frame's start, so data taken from the wrong
    // offset would not compare equal.
    ext[0] = uint8_t(ext[0] | (8 << 0));
    ext.insert(ext.end(), 8, 0xEE);
    ext.insert(ext.end(), p.data.begin(), p.data.end());
    QVERIFY(pack.SetPack(ext.data(), uint32_t(ext.size())));
    QCOMPARE(memcmp(pack.Data(), p.data.data(), p.data.size()), 0);
}

// No application object is needed, since these tests wait for no Qt events.
QTEST_APPLESS_MAIN(TestFrameAssembler)
#include "tst_frameassembler.moc"
