// Message framing and the bit scrambler: golden vectors, the reference
// elimination, and the size limits of receiving and sending.
#include "LoopbackPair.h"
#include "MsgBuf.h"
#include "MsgCodec.h"
#include "TraceCapture.h"
#include "YSFCodec.h"
#include "protocol_constants.h"

#include <QtTest>

#include <list>
#include <thread>

namespace {

// The elimination written the literal way, as a circle of list nodes.
std::vector<uint32_t> ReferenceOrder(uint32_t n, uint32_t start, uint32_t step)
{
    std::list<uint32_t> circle;
    for (uint32_t i = 0; i < n; ++i)
        circle.push_back(i);
    // The cursor starts one place before bit start % n: start 3 over 8 bits puts it on bit 2. A
    // remainder of 0 wraps to the last bit, n - 1. n must not be 0.
    const uint32_t first = start % n;
    auto cur = std::next(circle.begin(), first == 0 ? n - 1 : first - 1);
    // Steps to the next node, going from the last back to the first, which makes the list a
    // circle.
    auto advance = [&](std::list<uint32_t>::iterator it) {
        ++it;
        return it == circle.end() ? circle.begin() : it;
    };
    std::vector<uint32_t> order;
    for (uint32_t k = 0; k < n; ++k) {
        // Whole laps change nothing, so the step is reduced by the n - k nodes still present. With
        // 296 bits and step 1000 the first round moves 112 places.
        for (uint32_t m = step % (n - k); m > 0; --m)
            cur = advance(cur);
        // The node after the cursor goes, not the cursor's own, so cur stays valid through the
        // erase: std::list invalidates only the erased node's iterator. With one node left both
        // are the same, but the loop then ends.
        auto victim = advance(cur);
        order.push_back(*victim);
        circle.erase(victim);
    }
    return order;
}

std::vector<uint8_t> ReferenceEncode(const std::vector<uint8_t>& in, uint32_t start, uint32_t step)
{
    const auto j = ReferenceOrder(uint32_t(in.size() * 8), start, step);
    std::vector<uint8_t> out(in.size(), 0);
    // Output bit k takes input bit j[k], counting from the most significant bit of each byte. With
    // start 3 and step 2 bit 0 is removed second, so 0x80 becomes 0x40. The input must not be
    // empty, as ReferenceOrder divides by the bit count.
    for (uint32_t k = 0; k < j.size(); ++k)
        if (in[j[k] / 8] & (0x80 >> (j[k] % 8)))
            out[k / 8] |= uint8_t(0x80 >> (k % 8));
    return out;
}

// A linear congruential sequence: the same length and seed give the same bytes in each run, so a
// failure can be repeated. Bits 16 to 23 are taken because the low bits of such a generator repeat
// after short periods.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v[i] = uint8_t(seed >> 16);
    }
    return v;
}

// Builds the 16 header bytes before any scrambling. modeExt holds the mode in its low two bits and
// the extension length above them, so 2 | 12 means scrambled with 12 extension bytes.
std::vector<uint8_t> WireHead(uint8_t modeExt, uint16_t type, uint32_t size, uint32_t seq,
                              uint16_t ack = 0)
{
    MsgHeadWrap h;
    h.ModeExt = modeExt;
    h.MsgType = type;
    h.MsgSize = size;
    h.Seq = seq;
    h.AckFlag = ack;
    std::vector<uint8_t> v(16);
    memcpy(v.data(), &h, 16);
    return v;
}

} // namespace

class TestMsgFraming : public QObject {
    Q_OBJECT

private slots:
    void scrambler_sharedVectors();
    void scrambler_handVector();
    void scrambler_matchesReference_data();
    void scrambler_matchesReference();
    void scrambler_roundTrip();
    void scrambledHeartbeat_isTheSharedWireForm();

    void receive_sizeBoundaries_data();
    void receive_sizeBoundaries();
    void receive_scrambledWithExtension();
    void send_scrambledBodyLimit();
    void send_plainIsOneMessage();
    void recv_sizeLimits();
    void msgBuf_copyOwnsItsHeapArea();
    void sequenceNumbers_increase();
};

void TestMsgFraming::scrambler_sharedVectors()
{
    for (const auto& v : tqproto::kScrambleVectors) {
        std::vector<uint8_t> buf(v.plain, v.plain + v.length);
        // Both directions work in place on one buffer, and 0 is success. Checking the scrambled
        // bytes as well as the way back matters: a matching pair of wrong functions would still
        // pass a round trip.
        QCOMPARE(tqnet::ScrambleEncode(buf.data(), v.length), 0);
        QCOMPARE(buf, std::vector<uint8_t>(v.scrambled, v.scrambled + v.length));
        QCOMPARE(tqnet::ScrambleDecode(buf.data(), v.length), 0);
        QCOMPARE(buf, std::vector<uint8_t>(v.plain, v.plain + v.length));
    }
}

void TestMsgFraming::scrambler_handVector()
{
    // start 3, step 2 over one byte: cursor on bit 2, elimination order
    // 5, 0, 3, 7, 4, 2, 6, 1 (worked on paper).
    struct Case { uint8_t in, out; } cases[] = {{0x80, 0x40}, {0x01, 0x10}, {0xA5, 0xD4}, {0xFF, 0xFF}};
    // 0xA5 has bits 0, 2, 5 and 7 set. Read in the order 5, 0, 3, 7, 4, 2, 6, 1 they give 1 1 0 1
    // 0 1 0 0, which is 0xD4. 0xFF stays itself under any order.
    for (const auto& c : cases) {
        char b = char(c.in);
        QCOMPARE(YSFEncode(&b, 1, 3, 2), 0);
        QCOMPARE(uint8_t(b), c.out);
        QCOMPARE(YSFDecode(&b, 1, 3, 2), 0);
        QCOMPARE(uint8_t(b), c.in);
    }
    // A start that is a multiple of the bit count puts the cursor on the last
    // bit: with step 0 the first bit removed is bit 0.
    char b = char(0x80);
    // 16 % 8 is 0, so the cursor is on bit 7 and the bits leave in their natural order 0 to 7: the
    // byte is unchanged.
    QCOMPARE(YSFEncode(&b, 1, 16, 0), 0);
    QCOMPARE(uint8_t(b), uint8_t(0x80));
    b = char(0x80);
    // 17 % 8 is 1. The bits leave as 1, 2, up to 7 and then 0, so the bit set in 0x80 ends up
    // last, giving 0x01.
    QCOMPARE(YSFEncode(&b, 1, 17, 0), 0); // cursor on bit 0, bit 1 goes first
    QCOMPARE(uint8_t(b), uint8_t(0x01));
}

void TestMsgFraming::scrambler_matchesReference_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("step");
    QTest::newRow("protocol values, 1 byte") << 1 << uint(tqproto::kScrambleStart) << uint(tqproto::kScrambleStep);
    // 14 is the length of the header part that is scrambled, bytes 2 to 15.
    QTest::newRow("protocol values, header") << 14 << uint(tqproto::kScrambleStart) << uint(tqproto::kScrambleStep);
    QTest::newRow("protocol values, 333 bytes") << 333 << uint(tqproto::kScrambleStart) << uint(tqproto::kScrambleStep);
    // The cursor begins on bit 39 of 40, seven steps take it round to bit 6, and bit 7 is the
    // first to go.
    QTest::newRow("start 0") << 5 << 0u << 7u;
    QTest::newRow("step 0") << 9 << 4u << 0u;
    QTest::newRow("large step (ranked path)") << 37 << 11u << 1000u;
    // 3 bytes have 24 bits, so step 77 acts as 5 in the first round.
    QTest::newRow("step beyond the bit count") << 3 << 1u << 77u;
    // Adding these two values would overflow 32 bits, so they must be reduced before they are
    // combined. Over 512 bits they come to 496 and 511.
    QTest::newRow("huge start and step") << 64 << 0xFFFFFFF0u << 0xFFFFFFFFu;
}

void TestMsgFraming::scrambler_matchesReference()
{
    QFETCH(int, length);
    QFETCH(uint, start);
    QFETCH(uint, step);
    const auto plain = Pattern(size_t(length), uint32_t(length) * 7u + start);
    auto buf = plain;
    QCOMPARE(YSFEncode(reinterpret_cast<char*>(buf.data()), unsigned(length), start, step), 0);
    QCOMPARE(buf, ReferenceEncode(plain, start, step));
    QCOMPARE(YSFDecode(reinterpret_cast<char*>(buf.data()), unsigned(length), start, step), 0);
    QCOMPARE(buf, plain);
}

void TestMsgFraming::scrambler_roundTrip()
{
    for (unsigned len : {0u, 1u, 2u, 13u, 14u, 4096u, 102400u}) {
        const auto plain = Pattern(len, len);
        auto buf = plain;
        QCOMPARE(tqnet::ScrambleEncode(buf.data(), len), 0);
        // A single byte can map to itself, as 0xFF does, and an empty buffer has nothing to
        // change, so a difference is asked for only from two bytes up.
        if (len > 1)
            QVERIFY(buf != plain);
        QCOMPARE(tqnet::ScrambleDecode(buf.data(), len), 0);
        QCOMPARE(buf, plain);
    }
}

void TestMsgFraming::scrambledHeartbeat_isTheSharedWireForm()
{
    MsgHeadWrap h;
    h.ModeExt = MsgHeadWrap::kModeScrambled;
    h.MsgType = 32;
    // Set by hand because MsgHeadWrap::Make would draw the next number from the running counter,
    // and the scrambled bytes depend on it.
    h.Seq = 1;
    uint8_t wire[16];
    QVERIFY(tqnet::EncodeMsg(h, nullptr, wire));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(wire), 16),
             QByteArray(reinterpret_cast<const char*>(tqproto::kScrambledHeartbeatSeq1), 16));
}

void TestMsgFraming::receive_sizeBoundaries_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ext");
    QTest::addColumn<uint>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("onHeap");
    // Extension and body count together against the inline area of 102400 bytes: 8 + 102393 is
    // 102401 and goes to the heap. The same sum is held against 2 MiB, so 4 + 2097149 is one byte
    // too many. A scrambled body has no heap case and is refused above 102400.
    QTest::newRow("plain 102400 inline") << 0 << 0 << 102400u << true << false;
    QTest::newRow("plain 102401 on the heap") << 0 << 0 << 102401u << true << true;
    QTest::newRow("plain extension tips it over") << 0 << 8 << 102393u << true << true;
    QTest::newRow("plain 2 MiB") << 0 << 0 << 2097152u << true << true;
    QTest::newRow("plain 2 MiB + 1 fails") << 0 << 0 << 2097153u << false << false;
    QTest::newRow("plain extension past 2 MiB fails") << 0 << 4 << 2097149u << false << false;
    QTest::newRow("scrambled 102400") << 2 << 0 << 102400u << true << false;
    QTest::newRow("scrambled 102401 fails") << 2 << 0 << 102401u << false << false;
    QTest::newRow("scrambled empty body") << 2 << 0 << 0u << true << false;
    // Only mode 2 is scrambled; the other three values are read as plain.
    QTest::newRow("mode 1 is plain") << 1 << 0 << 1000u << true << false;
    QTest::newRow("mode 3 is plain") << 3 << 4 << 1000u << true << false;
}

void TestMsgFraming::receive_sizeBoundaries()
{
    QFETCH(int, mode);
    QFETCH(int, ext);
    QFETCH(uint, body);
    QFETCH(bool, ok);
    QFETCH(bool, onHeap);

    LoopbackPair pair;
    QVERIFY(pair.ok);
    const auto payload = Pattern(body, body);
    std::vector<uint8_t> extension(size_t(ext), 0xEE);
    auto head = WireHead(uint8_t(mode | ext), 2000, body, 42);
    std::vector<uint8_t> wire = head;
    if (mode == 2) {
        // header bytes 2..15 (plus any extension) and the body are scrambled
        std::vector<uint8_t> hx(head);
        hx.insert(hx.end(), extension.begin(), extension.end());
        QCOMPARE(tqnet::ScrambleEncode(hx.data() + 2, unsigned(hx.size() - 2)), 0);
        wire = hx;
        auto sb = payload;
        // An oversized body goes out as it is, since the receiver is to refuse it by its size.
        if (body <= 102400)
            QCOMPARE(tqnet::ScrambleEncode(sb.data(), body), 0);
        wire.insert(wire.end(), sb.begin(), sb.end());
    } else {
        wire.insert(wire.end(), extension.begin(), extension.end());
        wire.insert(wire.end(), payload.begin(), payload.end());
    }
    // Bodies reach 2 MiB, more than socket buffers can be relied on to take, so writing on the
    // receiving thread could block for good.
    std::thread writer([&] { pair.Write(wire); });

    // Being static, the buffer also carries over from row to row: an inline message after a heap
    // one must report OnHeap() false again.
    static MsgBuf msg; // 100 KiB: off the test's stack
    TraceCapture trace({"NetErr"});
    QVERIFY(trace.ok());
    const bool received = RecvMsg(pair.sock, msg);
    const QByteArray traced = trace.Finish();
    // Has to come before the join: closing the socket makes a blocked write fail, so the writer
    // thread can finish.
    pair.sock.KillSocket(); // the writer may still be blocked on a refused body
    writer.join();

    QCOMPARE(received, ok);
    if (!ok) {
        if (mode != 2)
            QVERIFY(traced.contains(QByteArray::number(body + uint(ext)) + " bytes is over the limit"));
        return;
    }
    QCOMPARE(msg.OnHeap(), onHeap);
    QCOMPARE(msg.Head().MsgType, uint16_t(2000));
    QCOMPARE(msg.Head().Seq, 42u);
    QCOMPARE(msg.BodySize(), body);
    QCOMPARE(msg.Head().ExtLen(), uint32_t(ext));
    // For an empty body the pointers may be null, which memcmp doesn't allow even with length 0.
    QVERIFY(body == 0 || memcmp(msg.Body(), payload.data(), body) == 0);
}

void TestMsgFraming::receive_scrambledWithExtension()
{
    // The extension length is readable before unscrambling; the header and
    // extension are unscrambled together, and the body on its own.
    LoopbackPair pair;
    QVERIFY(pair.ok);
    const std::vector<uint8_t> body = {1, 2, 3, 4, 5};
    auto hx = WireHead(2 | 12, 77, uint32_t(body.size()), 9, 13);
    for (int i = 0; i < 12; ++i)
        hx.push_back(uint8_t(0xA0 + i));
    // Covers 26 bytes, 14 of header and 12 of extension, in one pass. Two separate passes would
    // give different bytes. The first two bytes stay readable.
    QCOMPARE(tqnet::ScrambleEncode(hx.data() + 2, unsigned(hx.size() - 2)), 0);
    auto sb = body;
    QCOMPARE(tqnet::ScrambleEncode(sb.data(), unsigned(sb.size())), 0);
    hx.insert(hx.end(), sb.begin(), sb.end());
    QVERIFY(pair.Write(hx));

    static MsgBuf msg;
    QVERIFY(RecvMsg(pair.sock, msg));
    QCOMPARE(msg.Head().MsgType, uint16_t(77));
    QCOMPARE(msg.Head().AckFlag, uint16_t(13));
    QCOMPARE(msg.Head().ExtLen(), 12u);
    // Data() begins at the extension; Body() begins after it.
    QCOMPARE(msg.Data()[0], uint8_t(0xA0));
    QCOMPARE(msg.Data()[11], uint8_t(0xAB));
    QCOMPARE(std::vector<uint8_t>(msg.Body(), msg.Body() + msg.BodySize()), body);
}

void TestMsgFraming::send_scrambledBodyLimit()
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    const auto body = Pattern(102401, 1);
    MsgHeadWrap h = MsgHeadWrap::Make(216, 3, 102401, MsgHeadWrap::kModeScrambled);
    // Nothing may reach the wire on refusal, because the reader below takes the next bytes of this
    // same connection for the start of a message.
    QVERIFY(!SendMsg(pair.sock, h, body.data()));

    h.MsgSize = 102400;
    // The reader runs beside the sender, as 102416 bytes need not fit in the socket buffers.
    // Header and body are decoded separately, the way they were encoded.
    std::thread reader([&] {
        auto wire = pair.Read(16 + 102400);
        QCOMPARE(wire.size(), size_t(16 + 102400));
        QCOMPARE(wire[0], uint8_t(2));
        QCOMPARE(tqnet::ScrambleDecode(wire.data() + 2, 14), 0);
        QCOMPARE(tqnet::ScrambleDecode(wire.data() + 16, 102400), 0);
        MsgHeadWrap got;
        memcpy(&got, wire.data(), 16);
        QCOMPARE(got.MsgType, uint16_t(216));
        QCOMPARE(got.MsgSubType, uint16_t(3));
        QCOMPARE(got.MsgSize, 102400u);
        QVERIFY(memcmp(wire.data() + 16, body.data(), 102400) == 0);
    });
    QVERIFY(SendMsg(pair.sock, h, body.data()));
    reader.join();
}

void TestMsgFraming::send_plainIsOneMessage()
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    const char body[] = "abcdefgh";
    MsgHeadWrap h = MsgHeadWrap::Make(31, 0, 8, MsgHeadWrap::kModePlain);
    // The sender clears these bits, which the zero in wire[0] shows. Left in, they would make a
    // receiver take the first 16 bytes after the header for an extension.
    h.ModeExt |= 0x10; // an extension length is never sent
    QVERIFY(SendMsg(pair.sock, h, body));
    auto wire = pair.Read(24);
    QCOMPARE(wire[0], uint8_t(0));
    MsgHeadWrap got;
    memcpy(&got, wire.data(), 16);
    QCOMPARE(got.MsgType, uint16_t(31));
    QCOMPARE(got.MsgSize, 8u);
    QCOMPARE(got.Seq, h.Seq);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(wire.data() + 16), 8), QByteArray("abcdefgh"));
}

void TestMsgFraming::recv_sizeLimits()
{
    LoopbackPair pair;
    QVERIFY(pair.ok);
    char b[4];
    QVERIFY(pair.sock.Recv(b, 0));
    // One byte over 4 MiB. The buffer holds only 4 bytes, so the refusal has to come before
    // anything is read.
    QVERIFY(!pair.sock.Recv(b, 4194305));
    QVERIFY(!pair.sock.Recv(b, -1));
    QCOMPARE(pair.sock.Recv(b, 4, 0), 0);
    // Nothing was consumed by the refused calls.
    QVERIFY(pair.Write("wxyz", 4));
    QVERIFY(pair.sock.Recv(b, 4));
    QCOMPARE(QByteArray(b, 4), QByteArray("wxyz"));
    // A closed peer fails an exact receive.
    pair.ClosePeer();
    QVERIFY(!pair.sock.Recv(b, 1));
}

void TestMsgFraming::msgBuf_copyOwnsItsHeapArea()
{
    static MsgBuf a;
    static MsgBuf b;
    a.Clear();
    // 200000 is above the inline size, so the body goes to the heap.
    QVERIFY(a.InitForMoreData(200000));
    a.Head().MsgSize = 200000;
    memset(a.Body(), 0x5A, 200000);
    b = a;
    QVERIFY(b.OnHeap());
    QVERIFY(b.Data() != a.Data());
    a.Clear();
    // The source is cleared first, so a shared area would no longer be valid here. Reading the
    // last byte shows that the copy took the full length.
    QCOMPARE(b.Body()[199999], uint8_t(0x5A));
    QVERIFY(!b.InitForMoreData(MsgBuf::kMaxSize + 1));
    QVERIFY(b.InitForMoreData(MsgBuf::kInlineSize)); // fits inline, nothing to do
}

void TestMsgFraming::sequenceNumbers_increase()
{
    const uint32_t a = MsgHeadWrap::NextSeq();
    const uint32_t b = MsgHeadWrap::Make(32, 0, 0, 0).Seq;
    // Make draws from the same counter as NextSeq. The exact step of one holds as long as nothing
    // else in the process takes a number in between.
    QCOMPARE(b, a + 1);
}

QTEST_GUILESS_MAIN(TestMsgFraming)
#include "tst_msgframing.moc"
