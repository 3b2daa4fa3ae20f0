// The simulator's byte-level codec against examples worked out by hand from
// the message and pack layouts: header fields, the scrambler (against the
// shared vectors and an independent few-line reference), extensions,
// oversized bodies, pack heads, and the packer against the joiner.
#include "LoginReply.h"
#include "Message.h"
#include "MessageReader.h"
#include "PackHeader.h"
#include "PackJoiner.h"
#include "Packer.h"
#include "ParamStore.h"
#include "Scrambler.h"
#include "protocol_constants.h"

#include <QtTest>

#include <list>

using namespace devsim;

namespace {

// Independent reference: the circle as a list, the cursor as an iterator.
std::vector<uint32_t> ReferenceOrder(uint32_t n, uint32_t start, uint32_t step)
{
    // Counts round the circle literally: the cursor moves, the element after it is removed, and
    // the cursor stays where it is for the next round. Slow but plain, so that it can vouch for
    // Scrambler::eliminationOrder. n must be above 0, because start is taken modulo n.
    std::list<uint32_t> circle;
    for (uint32_t i = 0; i < n; ++i)
        circle.push_back(i);
    auto cur = circle.begin();
    // The start counts from 1: 19 mod 8 = 3 is index 2, and 32 mod 16 = 0 stands for the last
    // index, 15.
    std::advance(cur, start % n == 0 ? n - 1 : start % n - 1);
    std::vector<uint32_t> out;
    for (uint32_t k = 0; k < n; ++k) {
        // Whole laps lead back to the same element, so the step is reduced by the n - k elements
        // still in the circle.
        for (uint32_t m = step % (n - k); m > 0; --m)
            if (++cur == circle.end())
                cur = circle.begin();
        auto victim = std::next(cur) == circle.end() ? circle.begin() : std::next(cur);
        out.push_back(*victim);
        // With one element left, its successor wraps round to itself. Leaving here keeps cur from
        // being erased and then used; in earlier rounds the erase leaves cur valid, as a list does
        // for its other iterators.
        if (victim == cur) // the last position
            break;
        circle.erase(victim);
    }
    return out;
}

Bytes ReferenceEncode(const Bytes& in)
{
    const auto j = ReferenceOrder(uint32_t(in.size() * 8), tqproto::kScrambleStart,
                                  tqproto::kScrambleStep);
    Bytes out(in.size(), 0);
    // Output bit k is input bit j[k], both counted from the top bit of byte 0. With an order that
    // begins 2, 3, the input byte 0x20 (bit 2) becomes 0x80.
    for (size_t k = 0; k < j.size(); ++k)
        if ((in[j[k] / 8] >> (7 - j[k] % 8)) & 1)
            out[k / 8] |= uint8_t(0x80 >> (k % 8));
    return out;
}

} // namespace

class TestDevSimCodec : public QObject {
    Q_OBJECT

private slots:
    void headerFieldsByOffset()
    {
        // The values have differing bytes, so a swapped byte order or a field at the wrong offset
        // shows. The last argument is the acknowledge field, which lands at offset 2 as 0B 0C.
        Message m = MakeMessage(0x0211, 0x01F5, 0xA1B2C3D4, Bytes(5, 0x55), 0x0C0B);
        m.ext = Bytes(8, 0xEE);
        const Bytes w = m.encode();
        // Byte 0 is 0x08: extension length 8 with mode 0 (plain). The size at offset 8 is 5, the
        // body alone without the extension.
        const Bytes want = {0x08, 0x00, 0x0B, 0x0C, 0x11, 0x02, 0xF5, 0x01,
                            0x05, 0x00, 0x00, 0x00, 0xD4, 0xC3, 0xB2, 0xA1};
        QCOMPARE(Bytes(w.begin(), w.begin() + 16), want);
        QCOMPARE(w.size(), size_t(16 + 8 + 5));
        QCOMPARE(int(w[16]), 0xEE);
        // The body starts behind the extension, at 16 + 8 = 24.
        QCOMPARE(int(w[24]), 0x55);
    }

    void scramblerMatchesTheSharedVectors()
    {
        // Fixed vectors pin the scrambling itself; a round trip alone would also pass if encode
        // and decode were wrong in the same way.
        for (const auto& v : tqproto::kScrambleVectors) {
            Bytes b(v.plain, v.plain + v.length);
            Scrambler::encode(b.data(), b.size());
            QCOMPARE(b, Bytes(v.scrambled, v.scrambled + v.length));
            Scrambler::decode(b.data(), b.size());
            QCOMPARE(b, Bytes(v.plain, v.plain + v.length));
        }
    }

    void oneByteOrderWorkedByHand()
    {
        // Start 19 mod 8 = 3: the cursor stands on bit 2. Step 7 mod 8 moves
        // it to bit 1, so bit 2 goes first; 7 mod 7 = 0 removes bit 3; then
        // one step to 4 removes 5; two steps (6, 7) remove 0; and so on.
        const std::vector<uint32_t> want = {2, 3, 5, 0, 7, 4, 1, 6};
        QCOMPARE(Scrambler::eliminationOrder(8, 19, 7), want);
        QCOMPARE(ReferenceOrder(8, 19, 7), want);
        // A start that is a multiple of the bit count starts on the last bit.
        QCOMPARE(Scrambler::eliminationOrder(16, 32, 7).front(), ReferenceOrder(16, 0, 7).front());
        // From bit 15, seven steps reach bit 6: bit 7 goes first.
        QCOMPARE(Scrambler::eliminationOrder(16, 32, 7).front(), 7u);
    }

    void scramblerAgainstReference_data()
    {
        QTest::addColumn<int>("length");
        for (int n : {1, 2, 3, 14, 16, 64, 333, 4096})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void scramblerAgainstReference()
    {
        QFETCH(int, length);
        Bytes b(static_cast<size_t>(length));
        // 37 is odd, so the pattern runs through all 256 byte values before it repeats.
        for (int i = 0; i < length; ++i)
            b[size_t(i)] = uint8_t(i * 37 + 11);
        Bytes s = b;
        Scrambler::encode(s.data(), s.size());
        QCOMPARE(s, ReferenceEncode(b));
        Scrambler::decode(s.data(), s.size());
        QCOMPARE(s, b);
    }

    void scrambledHeartbeatOnTheWire()
    {
        // An empty body leaves just the 16-byte head, of which bytes 0 and 1 stay plain.
        const Bytes w = MakeMessage(32, 0, 1, {}, 0, true).encode();
        QCOMPARE(w, Bytes(std::begin(tqproto::kScrambledHeartbeatSeq1),
                          std::end(tqproto::kScrambledHeartbeatSeq1)));
    }

    void readerSkipsExtensionsAndUndoesScrambling_data()
    {
        QTest::addColumn<bool>("scrambled");
        QTest::addColumn<int>("ext");
        QTest::addColumn<int>("body");
        QTest::newRow("plain") << false << 0 << 80;
        // 252 (0xFC) is the longest extension that byte 0 can express.
        QTest::newRow("plain ext 252") << false << 252 << 3;
        QTest::newRow("scrambled empty body") << true << 0 << 0;
        QTest::newRow("scrambled ext 4") << true << 4 << 520;
        // The head and extension take 216 bytes; with the cap at 128, 112 extension bytes are
        // scrambled and the other 88 are plain. The body must still be found and unscrambled
        // behind them.
        QTest::newRow("scrambled ext 200 (header part capped at 128)") << true << 200 << 17;
    }
    void readerSkipsExtensionsAndUndoesScrambling()
    {
        QFETCH(bool, scrambled);
        QFETCH(int, ext);
        QFETCH(int, body);
        Message m = MakeMessage(211, 501, 77, Bytes(size_t(body), 0x3C), 0, scrambled);
        // The bytes are changed in place and their number stays the same, so the size set by
        // MakeMessage still holds.
        for (int i = 0; i < body; ++i)
            m.body[size_t(i)] = uint8_t(i);
        m.ext = Bytes(size_t(ext), 0x99);
        Bytes w = m.encode();
        // The mode and the extension length share byte 0 and must be readable before unscrambling.
        QCOMPARE(int(w[0] & 3), scrambled ? 2 : 0);
        QCOMPARE(int(w[0] & 0xFC), ext);
        // Two messages fed a byte at a time.
        w.insert(w.end(), w.begin(), w.end());
        MessageReader r;
        Message out;
        int got = 0;
        for (uint8_t byte : w) {
            r.feed(&byte, 1);
            // Polling after each byte catches a message reported too early, whose body would not
            // match. An error status ends this loop quietly, but then the count of 2 below fails.
            while (r.next(out) == MessageReader::Status::Ready) {
                ++got;
                QCOMPARE(out.head.type, uint16_t(211));
                QCOMPARE(out.head.subtype, uint16_t(501));
                QCOMPARE(out.head.seq, 77u);
                QCOMPARE(out.body, m.body);
                QCOMPARE(out.ext.size(), size_t(ext));
            }
        }
        QCOMPARE(got, 2);
    }

    void readerRefusesOversizedBodies()
    {
        for (bool scrambled : {false, true}) {
            Message m = MakeMessage(1, 0, 1, {}, 0, scrambled);
            Bytes w = m.encode();
            // Patch MsgSize in the plain header and scramble again.
            MessageHeader h = m.head;
            // One byte over the limit of each mode: 102400 bytes scrambled, 2 MiB (2097152 bytes)
            // plain.
            h.size = scrambled ? 102401 : 2 * 1024 * 1024 + 1;
            Bytes head(16);
            h.encode(head.data());
            // Bytes 2 to 15 are the 14 scrambled bytes of a head without extension; byte 0 keeps
            // the mode in plain.
            if (scrambled)
                Scrambler::encode(head.data() + 2, 14);
            MessageReader r;
            // Just the head is fed, so the refusal must come from the size field, before a single
            // body byte arrives.
            r.feed(head.data(), head.size());
            Message out;
            QCOMPARE(r.next(out), MessageReader::Status::Error);
        }
        // One byte below the limits is only waiting for its body.
        MessageHeader h;
        // The largest scrambled size that is accepted: 102401 was refused above, while this one
        // waits for its body.
        h.size = 102400;
        h.mode = 2;
        Bytes head(16);
        h.encode(head.data());
        Scrambler::encode(head.data() + 2, 14);
        MessageReader r;
        r.feed(head.data(), head.size());
        Message out;
        QCOMPARE(r.next(out), MessageReader::Status::NeedMore);
    }

    void datagramLengthMustMatch()
    {
        const Bytes w = MakeMessage(11, 0, 5, Bytes(448, 1)).encode();
        Message m;
        QVERIFY(Message::decodeDatagram(w.data(), w.size(), m));
        QCOMPARE(m.body.size(), size_t(448));
        // A datagram is complete in itself, so one byte too few is a failure and not a reason to
        // wait, and one byte too many is no start of a next message.
        QVERIFY(!Message::decodeDatagram(w.data(), w.size() - 1, m));
        Bytes longer = w;
        longer.push_back(0);
        QVERIFY(!Message::decodeDatagram(longer.data(), longer.size(), m));
    }

    void packHeadByOffset()
    {
        PackHeader h;
        h.unitCode = 1;
        h.extLength = 8;
        h.packType = 0;
        h.packNum = 0x0102;
        h.frameNo = 0x0A0B0C0D;
        h.packNo = 0x0201;
        // 0x1FFF is 8191, one less than the 8192 of unit code 1, and its two bytes differ, so
        // their order shows.
        h.packSize = 0x1FFF;
        uint8_t b[12];
        h.encode(b);
        // Byte 0 is 0x09: the extension length 8 plus the unit code 1 in the lower bits. The other
        // fields follow low byte first.
        const Bytes want = {0x09, 0x00, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x02, 0xFF, 0x1F};
        QCOMPARE(Bytes(b, b + 12), want);
        const PackHeader back = PackHeader::decode(b);
        QCOMPARE(back.extLength, uint8_t(8));
        QCOMPARE(back.unit(), size_t(8192));
        QCOMPARE(PackHeader::unitBytes(0), size_t(1400));
        // Code 0 means 1400 bytes; codes 1 and 3 both give 8192, as code 2 does in packCounts.
        QCOMPARE(PackHeader::unitBytes(3), size_t(8192));
    }

    void packCounts_data()
    {
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("unitCode");
        QTest::addColumn<int>("packs");
        QTest::addColumn<int>("lastSize");
        // The frame is 40 bytes longer than the payload: 1360 + 40 just fills one pack of 1400,
        // and one byte more opens a second pack that holds that byte.
        QTest::newRow("1360 in 1400s") << 1360 << 0 << 1 << 1400;
        QTest::newRow("1361 in 1400s") << 1361 << 0 << 2 << 1;
        // 71 full packs carry 99400 of the 100040 bytes, which leaves 640 for the 72nd.
        QTest::newRow("100000 in 1400s") << 100000 << 0 << 72 << (100040 - 71 * 1400);
        QTest::newRow("8152 in 8192s") << 8152 << 1 << 1 << 8192;
        QTest::newRow("8153 in 8192s") << 8153 << 2 << 2 << 1;
    }
    void packCounts()
    {
        QFETCH(int, payload);
        QFETCH(int, unitCode);
        QFETCH(int, packs);
        QFETCH(int, lastSize);
        const Bytes frame(size_t(payload) + 40, 7);
        const auto p = Packer::pack(frame, 99, uint8_t(unitCode));
        QCOMPARE(int(p.size()), packs);
        for (size_t i = 0; i < p.size(); ++i) {
            // Each pack repeats the frame's number and pack count, and packNo counts from 0, so a
            // pack can be placed without its neighbours.
            const PackHeader h = PackHeader::decode(p[i].data());
            QCOMPARE(int(h.packNum), packs);
            QCOMPARE(int(h.packNo), int(i));
            QCOMPARE(h.frameNo, 99u);
            QCOMPARE(int(h.unitCode), unitCode);
            // Just the last pack may be shorter than the unit; the position of a pack's data in
            // the frame follows from packNo times the unit.
            QCOMPARE(size_t(h.packSize), i + 1 == p.size() ? size_t(lastSize) : h.unit());
            QCOMPARE(p[i].size(), 12 + size_t(h.packSize));
        }
    }

    void packerAndJoinerRoundTrip_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("unitCode");
        QTest::addColumn<int>("ext");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("small") << 41 << 0 << 0 << false;
        // Exactly two units of 1400: the frame must end with the second pack, without an empty
        // third.
        QTest::newRow("exact units") << 2800 << 0 << 0 << false;
        QTest::newRow("large 8192 ext") << 200000 << 1 << 16 << false;
        // 30000 bytes make 22 packs, the last with 600 bytes. Reversed, that short pack comes
        // first.
        QTest::newRow("out of order") << 30000 << 0 << 4 << true;
    }
    void packerAndJoinerRoundTrip()
    {
        QFETCH(int, length);
        QFETCH(int, unitCode);
        QFETCH(int, ext);
        QFETCH(bool, reversed);
        Bytes frame(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
            frame[size_t(i)] = uint8_t(i * 13);
        auto packs = Packer::pack(frame, 5, uint8_t(unitCode), uint8_t(ext));
        // A second, short frame follows in the same stream, to show that the joiner finishes frame
        // 5 and starts afresh with frame 6.
        auto next = Packer::pack(Bytes(40, 1), 6, uint8_t(unitCode));
        // The order of the packs is turned round, not their bytes, and frame 6 still comes last.
        // Joining by arrival order would give a wrong frame here.
        if (reversed)
            std::reverse(packs.begin(), packs.end());
        PackJoiner j;
        Bytes stream;
        for (const auto& p : packs)
            stream.insert(stream.end(), p.begin(), p.end());
        stream.insert(stream.end(), next[0].begin(), next[0].end());
        // In odd-sized pieces, as TCP delivers them.
        std::vector<Bytes> frames;
        // 777 is less than a full pack of 1400, so pieces end inside pack heads and data; the last
        // piece is whatever remains.
        for (size_t at = 0; at < stream.size(); at += 777) {
            j.feed(stream.data() + at, std::min<size_t>(777, stream.size() - at));
            Bytes f;
            PackJoiner::Status s;
            // The loop ends with the first status that is not a frame; s keeps it for the check
            // below, where waiting for more is fine and an error is not.
            while ((s = j.next(f)) == PackJoiner::Status::Frame)
                frames.push_back(f);
            QVERIFY(s != PackJoiner::Status::Error);
        }
        QCOMPARE(frames.size(), size_t(2));
        QCOMPARE(frames[0], frame);
        QCOMPARE(frames[1], Bytes(40, 1));
    }

    void joinerRefusesInvalidPacks()
    {
        PackJoiner j;
        Bytes f;
        auto p = Packer::pack(Bytes(100, 0), 1, 0);
        // Byte 8 is the low byte of packNo. Numbers count from 0, so a frame of one pack has room
        // for number 0 alone.
        p[0][8] = 1; // PackNo 1 of PackNum 1
        QCOMPARE(j.addPack(p[0].data(), p[0].size(), f), PackJoiner::Status::Error);
        Bytes big(12, 0);
        PackHeader h;
        h.packNum = 1;
        // One more than the largest unit, 8192. The 12-byte head arrives without data, so the
        // joiner must refuse on the head alone.
        h.packSize = 8193;
        h.encode(big.data());
        PackJoiner k;
        k.feed(big.data(), big.size());
        QCOMPARE(k.next(f), PackJoiner::Status::Error);
    }

    void parameterReplyAndWriteLayouts()
    {
        // The write body of a 12-byte block and three 8-byte items is 56
        // bytes: N = 52, the block, L = 36, three times (8, item).
        Bytes w(56, 0);
        auto put = [&](size_t at, uint32_t v) { PutU32(w.data() + at, v); };
        // Neither length counts its own word: 52 is the 12-byte block, the 4-byte L and the
        // 36-byte list.
        put(0, 52);
        put(4, 12);
        put(8, 0xB1);
        put(12, 0xB2);
        put(16, 36);
        for (uint32_t i = 0; i < 3; ++i) {
            // The first word is the stride to the next element; the second belongs to the item and
            // is its own size. They are equal here but may differ, as the padded reply below
            // shows.
            put(20 + i * 12, 8);
            put(24 + i * 12, 8);
            put(28 + i * 12, 0xC0 + i);
        }
        ParamStore s;
        std::string error;
        // The device's area: a 12-byte block and 8-byte items.
        ParamSeed area{600, Bytes(12, 0), {}, 8, {}, 0};
        // The block begins with its own length, like the one in the write body.
        PutU32(area.block.data(), 12);
        s.seed({area});
        QVERIFY2(s.write(600, w, &error), error.c_str());
        const ParamSeed stored = s.current(600);
        QCOMPARE(stored.block.size(), size_t(12));
        QCOMPARE(stored.items.size(), size_t(3));
        QCOMPARE(GetU32(stored.items[2].data() + 4), 0xC2u);

        Bytes reply;
        QVERIFY(s.query(600, {}, false, reply));
        // 56 bytes, the same layout as the write body: length, block, list length, then three
        // elements of 4 + 8.
        QCOMPARE(reply.size(), size_t(4 + 12 + 4 + 3 * 12));
        QCOMPARE(GetU32(reply.data()), uint32_t(reply.size() - 4));
        QCOMPARE(GetU32(reply.data() + 16), 36u);
        // With padding the stride grows to 12 while the item still says 8, so whoever reads the
        // list must advance by the stride and not by the item's size.
        s.setStridePadding(4);
        QVERIFY(s.query(600, {}, false, reply));
        QCOMPARE(GetU32(reply.data() + 20), 12u); // stride 12, item 8
        QCOMPARE(GetU32(reply.data() + 24), 8u);

        Bytes twoShort = w;
        PutU32(twoShort.data() + 16, 38); // list ends two bytes later than its elements
        QVERIFY(!s.write(600, twoShort, &error));
    }

    // Live colour items carry their channel word at offset 4 (bit n below
    // 32, else 0xFFFF0000 + n); queries and writes find them by it.
    void liveColourItemsByChannelWord_data()
    {
        QTest::addColumn<uint32_t>("channel");
        QTest::newRow("channel 0") << 0u;
        QTest::newRow("channel 31, the top bit") << 31u;
        QTest::newRow("channel 32, the first word form") << 32u;
        QTest::newRow("channel 40") << 40u;
    }

    void liveColourItemsByChannelWord()
    {
        QFETCH(uint32_t, channel);
        // All four channels are seeded in each case, so that finding or changing the wrong one
        // shows.
        const uint32_t channels[] = {0, 31, 32, 40};
        ParamSeed seed;
        seed.paramType = 508;
        for (uint32_t ch : channels) {
            Bytes item(16, 0);
            PutU32(item.data(), 16);
            // Channel 31 gives 0x80000000, channel 32 gives 0xFFFF0020 and channel 40 gives
            // 0xFFFF0028. A single bit stays below 0xFFFF0000, so the two forms cannot be
            // confused.
            PutU32(item.data() + 4, ch < 32 ? 1u << ch : 0xFFFF0000u + ch);
            item[8] = uint8_t(ch + 1); // the factory colour tells the channels apart
            item[14] = 2;              // the device's value range
            seed.items.push_back(item);
        }
        ParamStore s;
        s.seed({seed});
        const uint32_t word = channel < 32 ? 1u << channel : 0xFFFF0000u + channel;

        // The query's 36-byte block names the channel at its offset 4.
        Bytes request(40, 0);
        // The first 36 is the length of what follows, the second the block's own size; the block's
        // offset 4 is therefore the request's offset 8.
        PutU32(request.data(), 36);
        PutU32(request.data() + 4, 36);
        PutU32(request.data() + 8, word);
        auto queried = [&]() {
            Bytes reply;
            // One item makes 32 bytes: the length, a 4-byte block, the list length, then a stride
            // word with 16 bytes of item, which starts at 16. A reply with more items fails this
            // test and gives an empty result, which the callers' size check catches.
            if (!s.query(508, request, false, reply) || reply.size() != 4 + 4 + 4 + 20)
                return Bytes();
            return Bytes(reply.begin() + 16, reply.end());
        };
        Bytes item = queried();
        QCOMPARE(item.size(), size_t(16));
        QCOMPARE(GetU32(item.data() + 4), word);
        QCOMPARE(int(item[8]), int(channel + 1));

        // A write ([N][block 4][L][16][item]) replaces that channel's item;
        // the range stays the device's.
        auto write = [&](uint32_t itemWord, uint8_t value, uint8_t restore) {
            // The item starts at offset 16. Its byte 14, the value range, stays 0 here, unlike the
            // 2 that the device was seeded with.
            Bytes w(32, 0);
            PutU32(w.data(), 28);
            PutU32(w.data() + 4, 4);
            PutU32(w.data() + 8, 20);
            PutU32(w.data() + 12, 16);
            PutU32(w.data() + 16, 16);
            PutU32(w.data() + 20, itemWord);
            w[16 + 8] = value;
            w[16 + 12] = restore;
            w[16 + 13] = value;
            return w;
        };
        std::string error;
        QVERIFY2(s.write(508, write(word, 200, 0), &error), error.c_str());
        item = queried();
        QCOMPARE(int(item[8]), 200);
        QCOMPARE(int(item[13]), 200);
        // The write carried 0 in this byte, so the 2 must come from the stored item.
        QCOMPARE(int(item[14]), 2);
        QCOMPARE(int(item[12]), 0);
        for (const Bytes& other : s.current(508).items) {
            const uint32_t w = GetU32(other.data() + 4);
            // Turns the word back into its channel: 0x80000000 has 31 trailing zero bits, and
            // 0xFFFF0028 less 0xFFFF0000 is 40. The seeded colour was the channel plus 1, so
            // equality means the write left this item alone.
            if (w != word)
                QCOMPARE(int(other[8]) - 1, int(w < 0xFFFF0000u ? qCountTrailingZeroBits(w) : w - 0xFFFF0000u));
        }

        // Byte 12 = 1 brings the factory item back.
        QVERIFY2(s.write(508, write(word, 0, 1), &error), error.c_str());
        item = queried();
        // The write itself carried 0 as its colour; channel + 1 shows that the factory item was
        // taken instead.
        QCOMPARE(int(item[8]), int(channel + 1));
        // The factory item has 0 in byte 13, so the 200 of the earlier write is gone as well.
        QCOMPARE(int(item[13]), 0);

        // A channel the device does not have is refused.
        QVERIFY(!s.write(508, write(1u << 5, 9, 0), &error));
    }

    void loginReplyOffsets()
    {
        DeviceProfile p;
        p.deviceClass = 4;
        p.deviceCode = 0xFFFFFFFFFFFFFFFFull;
        p.channels = 40;
        p.replyLength = 1500;
        p.byte418 = 0x10;
        // A poke sets one raw byte of the reply by its offset, here one inside the 1500 bytes.
        p.pokes[600] = 0x5A;
        Account a;
        // One mask word per 32 channels: bit 0 of the first is channel 0, bit 7 of the second is
        // channel 39, the last of the 40.
        a.ptzMask = {0x1, 0x80};
        const Bytes r = LoginReply::build(p, a, 0xCAFEBABE);
        QCOMPARE(r.size(), size_t(1500));
        QCOMPARE(GetU16(r.data() + 182), uint16_t(268));
        QCOMPARE(GetU16(r.data() + 6), tqproto::kDeviceFamilyTag);
        // The class takes the lower four bits of byte 5; the upper four are masked out and not
        // checked.
        QCOMPARE(int(r[5] & 0x0F), 4);
        QCOMPARE(GetU32(r.data() + 160), 0xCAFEBABEu);
        QCOMPARE(GetU32(r.data() + 124), 0xFFFFFFFFu); // live, channels 0-31
        // 40 channels fill the first word and leave 8 bits, 0xFF, for the second, which stands
        // apart from it at offset 288.
        QCOMPARE(GetU32(r.data() + 288), 0xFFu);       // live, channels 32-39
        QCOMPARE(GetU32(r.data() + 136), 0x1u);        // PTZ from the account
        QCOMPARE(GetU32(r.data() + 384), 0x80u);
        QCOMPARE(int(r[418]), 0x10);
        QCOMPARE(int(r[600]), 0x5A);
        // With the last argument true the reply must carry a different family tag.
        QVERIFY(GetU16(LoginReply::build(p, a, 1, true).data() + 6) != tqproto::kDeviceFamilyTag);
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestDevSimCodec)
#include "tst_devsim_codec.moc"
