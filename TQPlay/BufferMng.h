// Size-bucketed buffer pools for frames and pictures. Buffers are reused in
// first-in first-out order per bucket and never returned to the system while
// the pool lives; a pooled buffer is at most 29 % larger than its request.
//
// Running out of memory is an ordinary outcome here (a wall of 1080p streams
// on a small machine): every path reports it as a null buffer, none throws or
// stops the process, and freeing a buffer never needs memory, so a pool that
// once failed stays fully usable.
#pragma once

#include "Threadpool/tq_sync.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>

constexpr int MIN_ALLOC_SIZE = 128;
constexpr int MAX_ALLOC_SIZE = 1048576;

template <class T>
class CBufferList;

template <class T>
class CBuffer {
public:
    CBuffer() = default;
    ~CBuffer() { std::free(m_data); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // True when the capacity is (now) at least size. A failed growth keeps the
    // old data and capacity.
    bool alloc(int size)
    {
        if (size <= m_capacity)
            return true;
        void* p = std::realloc(m_data, size_t(size));
        if (!p)
            return false;
        m_data = static_cast<unsigned char*>(p);
        m_capacity = size;
        return true;
    }

    int capacity() const { return m_capacity; }
    unsigned char* bytes() { return m_data; }
    T* data() { return reinterpret_cast<T*>(m_data); }

private:
    friend class CBufferList<T>;

    int m_capacity = 0;
    unsigned char* m_data = nullptr;
    CBuffer* m_next = nullptr; // link while the buffer waits in a free list
};

// Free buffers of one size class, oldest first. The list is threaded through
// the buffers themselves so that giving a buffer back cannot fail.
template <class T>
class CBufferList {
public:
    // held, when given, counts the bytes of the buffers this list made that
    // are still alive, wherever they are.
    explicit CBufferList(std::atomic<int64_t>* held = nullptr) : m_held(held) {}
    ~CBufferList()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        while (m_head) {
            CBuffer<T>* b = m_head;
            m_head = b->m_next;
            release(b);
        }
        m_tail = nullptr;
        m_count = 0;
    }
    CBufferList(const CBufferList&) = delete;
    CBufferList& operator=(const CBufferList&) = delete;

    // A buffer of at least size bytes: the one returned longest ago, else a
    // new one. Null when memory runs out.
    CBuffer<T>* alloc(int size)
    {
        CBuffer<T>* b = nullptr;
        {
            tq_lock_guard<tq_mutex> lock(m_mutex);
            if (m_head) {
                b = m_head;
                m_head = b->m_next;
                if (!m_head)
                    m_tail = nullptr;
                b->m_next = nullptr;
                --m_count;
            }
        }
        if (!b) {
            b = new (std::nothrow) CBuffer<T>;
            if (!b)
                return nullptr;
        }
        const int before = b->capacity();
        if (!b->alloc(size)) {
            release(b);
            return nullptr;
        }
        if (m_held && b->capacity() != before)
            m_held->fetch_add(b->capacity() - before, std::memory_order_relaxed);
        return b;
    }

    // Destroys a buffer that is in no list.
    void release(CBuffer<T>* b)
    {
        if (m_held)
            m_held->fetch_sub(b->capacity(), std::memory_order_relaxed);
        delete b;
    }

    void free(CBuffer<T>*& p)
    {
        if (!p)
            return;
        tq_lock_guard<tq_mutex> lock(m_mutex);
        p->m_next = nullptr;
        if (m_tail)
            m_tail->m_next = p;
        else
            m_head = p;
        m_tail = p;
        ++m_count;
        p = nullptr;
    }

    size_t idle()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::atomic<int64_t>* m_held;
    tq_mutex m_mutex;
    CBuffer<T>* m_head = nullptr;
    CBuffer<T>* m_tail = nullptr;
    size_t m_count = 0;
};

template <class T>
class CBufferMng {
public:
    // The key of the list for requests above the largest bucket.
    static constexpr int kLargeKey = INT_MAX;

    CBufferMng() = default;
    ~CBufferMng()
    {
        for (auto& slot : m_lists)
            delete slot.load(std::memory_order_acquire);
    }
    CBufferMng(const CBufferMng&) = delete;
    CBufferMng& operator=(const CBufferMng&) = delete;

    static int get_appropriate_size(int n)
    {
        const int i = bucketIndex(n);
        return i < 0 ? kLargeKey : kBuckets[i];
    }

    // A buffer of at least n bytes, or null.
    CBuffer<T>* alloc(int n)
    {
        if (n < 0)
            return nullptr;
        const int i = bucketIndex(n);
        if (i < 0)
            return m_large.alloc(n);
        CBufferList<T>* list = listAt(i);
        return list ? list->alloc(kBuckets[i]) : nullptr;
    }

    // Back to the list of its capacity's bucket; p becomes null.
    void free(CBuffer<T>*& p)
    {
        if (!p)
            return;
        const int i = bucketIndex(p->capacity());
        if (i < 0) {
            m_large.free(p);
            return;
        }
        CBufferList<T>* list = listAt(i);
        if (list) {
            list->free(p);
        } else {
            m_large.release(p); // the bucket's list could not be made: give the memory back
            p = nullptr;
        }
    }

    // Free buffers held for the bucket of n bytes; for tests and statistics.
    size_t idle(int n)
    {
        const int i = bucketIndex(n);
        if (i < 0)
            return m_large.idle();
        CBufferList<T>* list = m_lists[i].load(std::memory_order_acquire);
        return list ? list->idle() : 0;
    }

    // Bytes of all buffers this pool made, in use or idle.
    int64_t heldBytes() const { return m_held.load(std::memory_order_relaxed); }

private:
    static constexpr int kBuckets[] = {
        128,    160,    200,    256,    320,    400,    528,    640,    800,    1024,
        1280,   1600,   2000,   2500,   3072,   4096,   5120,   7168,   9216,   12288,
        16384,  20480,  28672,  36864,  49152,  61440,  77824,  98304,  122880, 155648,
        196608, 245760, 307200, 385024, 483328, 606208, 757760, 950272, 1048576};
    static constexpr int kBucketCount = int(std::size(kBuckets));

    // Index of the smallest bucket >= n; -1 for the large list.
    static int bucketIndex(int n)
    {
        // Checked here, where the class is complete: inside the class body
        // some compilers do not yet know the table's bound.
        static_assert(kBuckets[0] == MIN_ALLOC_SIZE && kBuckets[kBucketCount - 1] == MAX_ALLOC_SIZE,
                      "bucket table spans the allocation limits");
        if (n <= MIN_ALLOC_SIZE)
            return 0;
        if (n > MAX_ALLOC_SIZE)
            return -1;
        return int(std::lower_bound(std::begin(kBuckets), std::end(kBuckets), n) -
                   std::begin(kBuckets));
    }

    // The picture pool is used by the decode and render work items at once and
    // a bucket's list may be made at that moment: readers take the slot without
    // a lock, and the one creator that wins the exchange publishes its list.
    CBufferList<T>* listAt(int i)
    {
        CBufferList<T>* list = m_lists[i].load(std::memory_order_acquire);
        if (list)
            return list;
        CBufferList<T>* made = new (std::nothrow) CBufferList<T>(&m_held);
        if (!made)
            return nullptr;
        if (m_lists[i].compare_exchange_strong(list, made, std::memory_order_acq_rel))
            return made;
        delete made; // another thread made it first
        return list;
    }

    std::atomic<int64_t> m_held{0};
    std::atomic<CBufferList<T>*> m_lists[kBucketCount] = {};
    CBufferList<T> m_large{&m_held};
};
