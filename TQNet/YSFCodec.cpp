#include "YSFCodec.h"

#include "protocol_constants.h"
#include "Threadpool/tq_sync.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using Order = std::vector<uint32_t>;

// The elimination order J(0..N-1) of an N-bit circle. A small step walks a
// linked circle held in one array; a large one ranks with a Fenwick tree, so
// that the cost stays O(N log N) whatever the step.
std::shared_ptr<const Order> BuildOrder(uint32_t n, uint32_t start, uint32_t step)
{
    auto order = std::make_shared<Order>(n);
    uint32_t* out = order->data();
    const uint32_t first = start % n;
    uint32_t cursor = first == 0 ? n - 1 : first - 1;

    if (step < 64) {
        std::vector<uint32_t> next(n);
        for (uint32_t i = 0; i < n; ++i)
            next[i] = i + 1 == n ? 0 : i + 1;
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t r = n - k;
            for (uint32_t m = step % r; m > 0; --m)
                cursor = next[cursor];
            const uint32_t removed = next[cursor];
            next[cursor] = next[removed];
            out[k] = removed;
        }
        return order;
    }

    // Fenwick tree over presence; the cursor is kept as its rank among the
    // positions still in the circle.
    std::vector<uint32_t> tree(n + 1, 0);
    for (uint32_t i = 1; i <= n; ++i) {
        tree[i] += 1;
        const uint32_t j = i + (i & (~i + 1));
        if (j <= n)
            tree[j] += tree[i];
    }
    uint32_t top = 1;
    while (top * 2 <= n)
        top *= 2;
    uint32_t rank = cursor;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t r = n - k;
        rank = uint32_t((uint64_t(rank) + step % r) % r);
        const uint32_t victimRank = rank + 1 == r ? 0 : rank + 1;
        // Find the position whose prefix count is victimRank + 1.
        uint32_t pos = 0;
        uint32_t remaining = victimRank + 1;
        for (uint32_t bit = top; bit != 0; bit >>= 1) {
            if (pos + bit <= n && tree[pos + bit] < remaining) {
                pos += bit;
                remaining -= tree[pos];
            }
        }
        out[k] = pos;
        for (uint32_t i = pos + 1; i <= n; i += i & (~i + 1))
            tree[i] -= 1;
        if (victimRank < rank)
            rank -= 1; // the removed position stood before the cursor
    }
    return order;
}

// Orders are cached per bit count: the header lengths and the common body
// sizes are hot, and building an order costs far more than applying it.
class OrderCache {
public:
    std::shared_ptr<const Order> Get(uint32_t n, uint32_t start, uint32_t step)
    {
        {
            tq_lock_guard<tq_mutex> lock(m_mutex);
            for (size_t i = 0; i < m_entries.size(); ++i) {
                Entry& e = m_entries[i];
                if (e.n == n && e.start == start && e.step == step) {
                    e.lastUse = ++m_clock;
                    return e.order;
                }
            }
        }
        auto order = BuildOrder(n, start, step);
        tq_lock_guard<tq_mutex> lock(m_mutex);
        while (!m_entries.empty() && m_cachedBits + n > kBudgetBits) {
            size_t oldest = 0;
            for (size_t i = 1; i < m_entries.size(); ++i)
                if (m_entries[i].lastUse < m_entries[oldest].lastUse)
                    oldest = i;
            m_cachedBits -= m_entries[oldest].n;
            m_entries.erase(m_entries.begin() + long(oldest));
        }
        if (n <= kBudgetBits) {
            m_entries.push_back({n, start, step, ++m_clock, order});
            m_cachedBits += n;
        }
        return order;
    }

    unsigned Size()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return unsigned(m_entries.size());
    }

    void Clear()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_entries.clear();
        m_cachedBits = 0;
    }

private:
    // 16 MiB of orders: a few full-size bodies besides every small length.
    static constexpr uint64_t kBudgetBits = 4u << 20;
    struct Entry {
        uint32_t n, start, step;
        uint64_t lastUse;
        std::shared_ptr<const Order> order;
    };
    tq_mutex m_mutex;
    std::vector<Entry> m_entries;
    uint64_t m_clock = 0;
    uint64_t m_cachedBits = 0;
};

OrderCache& Cache()
{
    static OrderCache* cache = new OrderCache; // outlives every session at exit
    return *cache;
}

inline uint32_t GetBit(const uint8_t* p, uint32_t i)
{
    return (p[i >> 3] >> (7 - (i & 7))) & 1u;
}

int Permute(char* buf, unsigned len, unsigned start, unsigned step, bool encode)
{
    if (len == 0)
        return 0;
    if (len > 0x1FFFFFFFu)
        return -1;
    try {
        const uint32_t n = len * 8u;
        const auto order = Cache().Get(n, start, step);
        const uint32_t* j = order->data();
        thread_local std::vector<uint8_t> scratch;
        scratch.assign(len, 0);
        uint8_t* out = scratch.data();
        const uint8_t* in = reinterpret_cast<const uint8_t*>(buf);
        if (encode) {
            // out bit k = in bit J(k), a byte at a time
            for (uint32_t byte = 0; byte < len; ++byte) {
                const uint32_t* jj = j + byte * 8u;
                out[byte] = uint8_t(GetBit(in, jj[0]) << 7 | GetBit(in, jj[1]) << 6
                                    | GetBit(in, jj[2]) << 5 | GetBit(in, jj[3]) << 4
                                    | GetBit(in, jj[4]) << 3 | GetBit(in, jj[5]) << 2
                                    | GetBit(in, jj[6]) << 1 | GetBit(in, jj[7]));
            }
        } else {
            // out bit J(k) = in bit k
            for (uint32_t k = 0; k < n; ++k)
                if (GetBit(in, k))
                    out[j[k] >> 3] |= uint8_t(0x80u >> (j[k] & 7));
        }
        memcpy(buf, out, len);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

} // namespace

int YSFEncode(char* buf, unsigned len, unsigned start, unsigned step)
{
    return Permute(buf, len, start, step, true);
}

int YSFDecode(char* buf, unsigned len, unsigned start, unsigned step)
{
    return Permute(buf, len, start, step, false);
}

namespace tqnet {

int ScrambleEncode(void* buf, unsigned len)
{
    return YSFEncode(static_cast<char*>(buf), len, tqproto::kScrambleStart,
                     tqproto::kScrambleStep);
}

int ScrambleDecode(void* buf, unsigned len)
{
    return YSFDecode(static_cast<char*>(buf), len, tqproto::kScrambleStart,
                     tqproto::kScrambleStep);
}

unsigned ScrambleCacheSize()
{
    return Cache().Size();
}

void ScrambleCacheClear()
{
    Cache().Clear();
}

} // namespace tqnet
