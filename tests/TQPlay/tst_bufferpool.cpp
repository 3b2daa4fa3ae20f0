// Media frame header and the size-bucketed frame and picture pools.
#include "BufferMng.h"
#include "FrameWriter.h"
#include "TQPlay.h"

#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Sanitizer runtimes have allocators of their own that stop the process on
// exhaustion instead of returning null.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TQ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// `__has_feature` is asked in a nested `#if`, because a preprocessor without it could not parse
// the call on the same line as the `defined` test.
#define TQ_SANITIZED 1
#endif
#endif

using FramePool = CBufferMng<__TQ_FRAME_S__>;
using PicturePool = CBufferMng<__TQ_PICTURE_S__>;

namespace {

// Address space of this process now, from /proc (bytes).
rlim_t currentAddressSpace()
{
    // The first number in statm is the total virtual size in pages, the same quantity `RLIMIT_AS`
    // limits, so the two can be added up directly.
    std::ifstream in("/proc/self/statm");
    unsigned long pages = 0;
    in >> pages;
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Lowers the address-space limit for its lifetime so that allocations beyond
// a small headroom fail the way they do on an exhausted machine.
class AddressSpaceCap {
public:
    // The cap is relative to what is mapped already: a fixed limit below the current size would
    // fail the very next mapping. Only one cap may be alive at a time, as each restores the limit
    // it found.
    explicit AddressSpaceCap(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        rlimit capped = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an
        // unprivileged process raise the soft one again in the destructor.
        capped.rlim_cur = currentAddressSpace() + headroom;
        m_ok = setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_saved); }
    // False when the system refused the lower limit; the test then has no shortage to work with
    // and must skip.
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
};

} // namespace

class TstBufferPool : public QObject {
    Q_OBJECT

private slots:
    void headerFieldsAtTheirOffsets();
    void refreshFrameFindsItsKeyFrame();
    void bucketForSize_data();
    void bucketForSize();
    void freedBufferIsReusedWithoutRealloc();
    void freeListsAreFirstInFirstOut();
    void largeListReusesTheBiggestBuffer();
    void freeOfNullDoesNothing();
    void exhaustionFailsCleanlyAndPoolRecovers();
    void concurrentDecodeAndRenderUse();
};

// Writes a video and an audio frame field by field with MakeFrame and reads them back through the
// header struct, so the byte layout and the struct have to agree on every field checked.
void TstBufferPool::headerFieldsAtTheirOffsets()
{
    tqtest::FrameFields f;
    f.type = 'I';
    f.codec = 8;
    f.flags = TQ_FRAME_FLAG_DECODE_ONLY;
    // Four different bytes, so that a swapped byte order or a shifted offset changes the value.
    f.seq = 0x01020304;
    f.time = 1700000000123456ull;
    f.timestamp = 987654321ull;
    f.width = 1920;
    f.height = 1080;
    f.fps = 30;
    const std::vector<uint8_t> payload{0, 0, 0, 1, 0x40};
    const std::vector<uint8_t> bytes = tqtest::MakeFrame(f, payload);
    QCOMPARE(bytes.size(), size_t(TQ_FRAME_HEAD_LEN) + payload.size());

    __TQ_FRAME_S__ h;
    std::memcpy(&h, bytes.data(), sizeof h);
    QCOMPARE(std::string(h.magic, 4), std::string(TQ_FRAME_MAGIC));
    QCOMPARE(h.type, uint8_t('I'));
    QCOMPARE(h.codec, uint8_t(8));
    QCOMPARE(h.flags & TQ_FRAME_FLAG_DECODE_ONLY, TQ_FRAME_FLAG_DECODE_ONLY);
    QCOMPARE(bytes[7] & 1, 1); // the decode-only mark is bit 0 of byte 7
    QCOMPARE(h.seq, 0x01020304u);
    QCOMPARE(h.length, uint32_t(payload.size()));
    QCOMPARE(h.time, f.time);
    QCOMPARE(h.timestamp, f.timestamp);
    QCOMPARE(h.u.video.width, uint16_t(1920));
    QCOMPARE(h.u.video.height, uint16_t(1080));
    QCOMPARE(h.fpsOrChannels, uint8_t(30));
    std::vector<uint8_t> whole = bytes;
    // TQFramePayload finds the payload behind the header it is given, so it needs the whole frame
    // in one buffer; `h` holds the header alone. Index 4 is the byte after the four-byte start
    // code.
    auto* frame = reinterpret_cast<__TQ_FRAME_S__*>(whole.data());
    QCOMPARE(TQFramePayload(frame)[4], uint8_t(0x40));

    tqtest::FrameFields a;
    a.type = 'A';
    a.codec = TQ_ACODEC_G711A;
    a.sampleRate = 8000;
    a.channels = 1;
    a.bits = 16;
    a.packetLength = 160;
    // 320 bytes of payload against a packet length of 160: the check of `extra` below cannot pass
    // by picking up the payload length.
    const std::vector<uint8_t> audio = tqtest::MakeFrame(a, std::vector<uint8_t>(320, 0xD5));
    std::memcpy(&h, audio.data(), sizeof h);
    QCOMPARE(h.u.sampleRate, 8000u);
    // The same byte that held the frame rate of the video frame holds the channel count here.
    QCOMPARE(h.fpsOrChannels, uint8_t(1));
    QCOMPARE(h.bitsPerSample, uint8_t(16));
    QCOMPARE(h.extra, uint16_t(160));
}

void TstBufferPool::refreshFrameFindsItsKeyFrame()
{
    std::vector<uint8_t> bytes(TQ_FRAME_HEAD_LEN, 0);
    std::memcpy(bytes.data(), TQ_FRAME_MAGIC, 4);
    bytes[4] = 'V';
    tqtest::PutU32(bytes, 8, 105);
    // 0x0014 is 20, and the distance starts at bit 2: 20 >> 2 = 5. Frame 105 therefore refers back
    // to key frame 100.
    tqtest::PutU16(bytes, 38, 0x0014);
    __TQ_FRAME_S__ h;
    std::memcpy(&h, bytes.data(), sizeof h);
    QCOMPARE(TQFrameRefDistance(&h), 5u);
    QCOMPARE(h.seq - TQFrameRefDistance(&h), 100u);
    // The other bits of the word are not part of the distance.
    tqtest::PutU16(bytes, 38, uint16_t(0x0014 | 0x3 | 0xE000));
    // The word is now 0xE017, with bits 0, 1 and 13 to 15 set as well. A plain shift without a
    // mask would give 0x3805 instead of 5.
    std::memcpy(&h, bytes.data(), sizeof h);
    QCOMPARE(TQFrameRefDistance(&h), 5u);
}

// Requests on both sides of bucket edges: one that equals a bucket size stays in it, and one byte
// more moves to the next, as 128 and 129 or 2000 and 2001 show.
void TstBufferPool::bucketForSize_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("bucket");
    QTest::newRow("0") << 0 << 128;
    QTest::newRow("1") << 1 << 128;
    QTest::newRow("128") << 128 << 128;
    QTest::newRow("129") << 129 << 160;
    QTest::newRow("2000") << 2000 << 2000;
    QTest::newRow("2001") << 2001 << 2500;
    QTest::newRow("950273") << 950273 << 1048576;
    QTest::newRow("1 MiB") << 1048576 << 1048576;
    QTest::newRow("1 MiB + 1") << 1048577 << FramePool::kLargeKey;
    // The largest int must reach the large key without the arithmetic overflowing on the way.
    QTest::newRow("INT_MAX") << INT_MAX << FramePool::kLargeKey;
}

void TstBufferPool::bucketForSize()
{
    QFETCH(int, request);
    QFETCH(int, bucket);
    QCOMPARE(FramePool::get_appropriate_size(request), bucket);
    // Rows of the large list stop at the key, since allocating for them would mean asking for
    // INT_MAX bytes in the last one.
    if (bucket != FramePool::kLargeKey) {
        FramePool pool;
        CBuffer<__TQ_FRAME_S__>* b = pool.alloc(request);
        QVERIFY(b);
        QCOMPARE(b->capacity(), bucket);
        pool.free(b);
        // `free` takes the pointer by reference and clears it, so the caller is not left with a
        // pointer to a buffer the pool may hand out again.
        QVERIFY(!b);
        QCOMPARE(pool.idle(request), size_t(1));
    }
}

void TstBufferPool::freedBufferIsReusedWithoutRealloc()
{
    FramePool pool;
    CBuffer<__TQ_FRAME_S__>* a = pool.alloc(2500);
    QVERIFY(a);
    // Remembered separately because `free` clears `a`; the same goes for the copies in the tests
    // below.
    CBuffer<__TQ_FRAME_S__>* const object = a;
    unsigned char* const data = a->bytes();
    std::memset(data, 0x5A, 2500);
    pool.free(a);
    // 2001 and 2500 share the 2500 bucket, so the idle buffer fits although the request is
    // smaller.
    CBuffer<__TQ_FRAME_S__>* b = pool.alloc(2001);
    QCOMPARE(b, object);
    QCOMPARE(b->bytes(), data);
    QCOMPARE(b->capacity(), 2500);
    QCOMPARE(pool.idle(2001), size_t(0));
    pool.free(b);
}

// All three requests fall into one bucket. After A and B are freed the list is A, B; taking A and
// freeing C makes it B, C, and the next two requests must get them in that order. A stack would
// have handed out B first.
void TstBufferPool::freeListsAreFirstInFirstOut()
{
    FramePool pool;
    CBuffer<__TQ_FRAME_S__>* a = pool.alloc(300);
    CBuffer<__TQ_FRAME_S__>* b = pool.alloc(310);
    CBuffer<__TQ_FRAME_S__>* c = pool.alloc(320);
    QVERIFY(a && b && c);
    CBuffer<__TQ_FRAME_S__>* const pa = a;
    CBuffer<__TQ_FRAME_S__>* const pb = b;
    CBuffer<__TQ_FRAME_S__>* const pc = c;
    pool.free(a);
    pool.free(b);
    CBuffer<__TQ_FRAME_S__>* first = pool.alloc(301);
    pool.free(c); // C goes in behind B
    CBuffer<__TQ_FRAME_S__>* second = pool.alloc(319);
    CBuffer<__TQ_FRAME_S__>* third = pool.alloc(320);
    QCOMPARE(first, pa);
    QCOMPARE(second, pb);
    QCOMPARE(third, pc);
    // Another bucket keeps its own list.
    CBuffer<__TQ_FRAME_S__>* other = pool.alloc(4000);
    QVERIFY(other != pa && other != pb && other != pc);
    pool.free(first);
    pool.free(second);
    pool.free(third);
    pool.free(other);
    QCOMPARE(pool.idle(320), size_t(3));
    QCOMPARE(pool.idle(4096), size_t(1));
}

// Requests above 1 MiB share a single list whatever their size, so an idle buffer there may be
// larger than needed or may have to grow.
void TstBufferPool::largeListReusesTheBiggestBuffer()
{
    FramePool pool;
    CBuffer<__TQ_FRAME_S__>* big = pool.alloc(3 * 1000 * 1000);
    QVERIFY(big);
    QCOMPARE(big->capacity(), 3 * 1000 * 1000); // large requests are served exactly
    QCOMPARE(pool.heldBytes(), int64_t(3 * 1000 * 1000));
    CBuffer<__TQ_FRAME_S__>* const object = big;
    unsigned char* const data = big->bytes();
    pool.free(big);
    QCOMPARE(pool.idle(2 * 1000 * 1000), size_t(1));
    CBuffer<__TQ_FRAME_S__>* reuse = pool.alloc(2 * 1000 * 1000);
    QCOMPARE(reuse, object);
    QCOMPARE(reuse->bytes(), data);
    QCOMPARE(reuse->capacity(), 3 * 1000 * 1000);
    QCOMPARE(pool.heldBytes(), int64_t(3 * 1000 * 1000)); // reuse holds nothing more
    pool.free(reuse);
    // A larger request grows the same buffer, which then keeps its size.
    CBuffer<__TQ_FRAME_S__>* grown = pool.alloc(5 * 1000 * 1000);
    QCOMPARE(grown, object);
    QCOMPARE(grown->capacity(), 5 * 1000 * 1000);
    // 5,000,000 and not 8,000,000: growing replaces the old storage, and the account must drop it.
    // The data address is not compared, as it may change.
    QCOMPARE(pool.heldBytes(), int64_t(5 * 1000 * 1000));
    pool.free(grown);
    QCOMPARE(pool.idle(1048577), size_t(1));
    // Buffers of the large list never land in a bucket, and the other way round.
    QCOMPARE(pool.idle(1048576), size_t(0));
}

void TstBufferPool::freeOfNullDoesNothing()
{
    PicturePool pool;
    CBuffer<__TQ_PICTURE_S__>* p = nullptr;
    pool.free(p);
    QVERIFY(!p);
    QCOMPARE(pool.idle(128), size_t(0));
    // A negative size is refused with null, unlike 0, which gets the smallest bucket.
    QVERIFY(!pool.alloc(-1));
}

void TstBufferPool::exhaustionFailsCleanlyAndPoolRecovers()
{
#ifdef TQ_SANITIZED
    QSKIP("a sanitizer's allocator does not fail allocations");
#endif
    FramePool pool;
    std::vector<CBuffer<__TQ_FRAME_S__>*> held;
    // Outcomes are noted in flags and checked after the cap is gone, so the checks do not run
    // short of memory themselves.
    bool bucketFailed = false;
    bool largeFailed = false;
    {
        // With 64 MiB of headroom the 512 MB request cannot fit, and neither can the 256 buffers
        // of 1 MiB in the loop, so both failures are reached.
        AddressSpaceCap cap(64u << 20);
        if (!cap.ok())
            QSKIP("the address-space limit cannot be lowered here");
        // A frame far beyond what is left: the large list fails.
        largeFailed = pool.alloc(512 * 1000 * 1000) == nullptr;
        // Bucket buffers until memory runs out.
        for (int i = 0; i < 256 && !bucketFailed; ++i) {
            CBuffer<__TQ_FRAME_S__>* b = pool.alloc(1048576);
            if (b)
                held.push_back(b);
            else
                bucketFailed = true;
        }
        // Giving buffers back needs no memory, even now.
        for (CBuffer<__TQ_FRAME_S__>*& b : held)
            pool.free(b);
    }
    QVERIFY(largeFailed);
    QVERIFY(bucketFailed);
    QVERIFY(held.size() > 0);
    // The loop that freed the buffers set the entries of `held` to null but left its size, which
    // still counts how many were allocated.
    QCOMPARE(pool.idle(1048576), held.size());
    QCOMPARE(pool.idle(1048577), size_t(0)); // the failed large buffer was not kept
    QCOMPARE(pool.heldBytes(), int64_t(held.size()) * 1048576);
    // With memory back, the pool serves from what it kept, then grows again.
    std::vector<CBuffer<__TQ_FRAME_S__>*> again;
    // Four more than the pool kept: the last ones can only come from new memory. A request of
    // 1,000,000 bytes lands in the same 1 MiB bucket.
    for (size_t i = 0; i < held.size() + 4; ++i) {
        CBuffer<__TQ_FRAME_S__>* b = pool.alloc(1000000);
        QVERIFY(b);
        std::memset(b->bytes(), 1, 1000000);
        again.push_back(b);
    }
    for (CBuffer<__TQ_FRAME_S__>*& b : again)
        pool.free(b);
    // The very request that failed under the cap must work now, so the failure left nothing behind
    // that blocks the large list.
    CBuffer<__TQ_FRAME_S__>* large = pool.alloc(512 * 1000 * 1000);
    QVERIFY(large);
    pool.free(large);
}

void TstBufferPool::concurrentDecodeAndRenderUse()
{
    // One thread allocates pictures and hands them over, another writes and
    // checks them and gives them back, while buckets are still being made.
    PicturePool pool;
    constexpr int kRounds = 20000;
    std::atomic<int> produced{0};
    std::atomic<int> consumed{0};
    std::atomic<bool> corrupt{false};
    // Each slot carries one buffer from one thread to the other; null means the slot is empty.
    std::vector<std::atomic<CBuffer<__TQ_PICTURE_S__>*>> mailbox(64);
    for (auto& m : mailbox)
        m.store(nullptr);

    std::thread decode([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Sizes run from 129 to at most 300128, so byte 128, which the other thread reads, is
            // there in each buffer. The product stays below INT_MAX: 19999 * 7919 is about 158
            // million.
            const int size = 129 + (i * 7919) % 300000;
            CBuffer<__TQ_PICTURE_S__>* b = pool.alloc(size);
            if (!b) {
                // The flag also ends the render loop, which would otherwise wait for rounds that
                // never come.
                corrupt = true;
                return;
            }
            std::memset(b->bytes(), i & 0xFF, size_t(size));
            auto& box = mailbox[size_t(i) % mailbox.size()];
            CBuffer<__TQ_PICTURE_S__>* expected = nullptr;
            // Stores only into an empty slot, so no buffer still waiting is overwritten. A failed
            // exchange puts the slot's content into `expected`, which has to be null again before
            // the next try.
            while (!box.compare_exchange_weak(expected, b))
                expected = nullptr;
            ++produced;
        }
    });
    std::thread render([&] {
        while (consumed.load() < kRounds && !corrupt) {
            for (auto& box : mailbox) {
                // Taking the pointer and emptying the slot is one atomic step, so the buffer has a
                // single owner at any time.
                CBuffer<__TQ_PICTURE_S__>* b = box.exchange(nullptr);
                if (!b)
                    continue;
                const unsigned char first = b->bytes()[0];
                // Both bytes were filled with the same value in one round. A difference means
                // someone else wrote to the buffer meanwhile, as would happen if the pool gave it
                // out twice.
                if (b->bytes()[128] != first)
                    corrupt = true;
                pool.free(b);
                // Counted after the buffer went back, so once the count reaches kRounds all
                // buffers are in the pool again.
                ++consumed;
            }
        }
    });
    decode.join();
    render.join();
    QVERIFY(!corrupt);
    QCOMPARE(consumed.load(), kRounds);
}

QTEST_GUILESS_MAIN(TstBufferPool)
#include "tst_bufferpool.moc"
