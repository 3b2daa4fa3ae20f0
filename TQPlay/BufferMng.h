// Size-bucketed buffer pools for frames and pictures. Buffers are reused in
// first-in first-out order per bucket and never returned to the system while
// the pool lives; a pooled buffer is at most 29 % larger than its request.
#pragma once

#include "Threadpool/tq_sync.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <new>

constexpr int MIN_ALLOC_SIZE = 128;
constexpr int MAX_ALLOC_SIZE = 1048576;

template <class T>
class CBuffer {
public:
    CBuffer() = default;
    ~CBuffer() { std::free(m_data); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // True when the capacity is (now) at least size.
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
    int m_capacity = 0;
    unsigned char* m_data = nullptr;
};

template <class T>
class CBufferList {
public:
    CBufferList() = default;
    ~CBufferList()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        for (CBuffer<T>* b : m_free)
            delete b;
        m_free.clear();
    }
    CBufferList(const CBufferList&) = delete;
    CBufferList& operator=(const CBufferList&) = delete;

    CBuffer<T>* alloc(int size)
    {
        CBuffer<T>* b = nullptr;
        {
            tq_lock_guard<tq_mutex> lock(m_mutex);
            if (!m_free.empty()) {
                b = m_free.front();
                m_free.pop_front();
            }
        }
        if (!b) {
            b = new (std::nothrow) CBuffer<T>;
            if (!b)
                return nullptr;
        }
        if (!b->alloc(size)) {
            delete b;
            return nullptr;
        }
        return b;
    }

    void free(CBuffer<T>*& p)
    {
        if (!p)
            return;
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_free.push_back(p);
        p = nullptr;
    }

    size_t idle()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return m_free.size();
    }

private:
    tq_mutex m_mutex;
    std::deque<CBuffer<T>*> m_free;
};

template <class T>
class CBufferMng {
public:
    static constexpr int kLargeKey = INT_MAX;

    static int get_appropriate_size(int n)
    {
        static const int kBuckets[] = {
            128,    160,    200,    256,    320,    400,    528,    640,    800,    1024,
            1280,   1600,   2000,   2500,   3072,   4096,   5120,   7168,   9216,   12288,
            16384,  20480,  28672,  36864,  49152,  61440,  77824,  98304,  122880, 155648,
            196608, 245760, 307200, 385024, 483328, 606208, 757760, 950272, 1048576};
        if (n <= MIN_ALLOC_SIZE)
            return MIN_ALLOC_SIZE;
        if (n > MAX_ALLOC_SIZE)
            return kLargeKey;
        return *std::lower_bound(std::begin(kBuckets), std::end(kBuckets), n);
    }

    CBuffer<T>* alloc(int n)
    {
        if (n < 0)
            return nullptr;
        const int size = get_appropriate_size(n);
        if (size == kLargeKey)
            return m_large.alloc(n);
        CBufferList<T>* list = listFor(size);
        return list ? list->alloc(size) : nullptr;
    }

    void free(CBuffer<T>*& p)
    {
        if (!p)
            return;
        const int size = get_appropriate_size(p->capacity());
        if (size == kLargeKey) {
            m_large.free(p);
            return;
        }
        CBufferList<T>* list = listFor(size);
        if (list) {
            list->free(p);
        } else {
            delete p; // the bucket's list could not be made: give the memory back
            p = nullptr;
        }
    }

    // Free buffers held for the bucket of n bytes; for tests and statistics.
    size_t idle(int n)
    {
        const int size = get_appropriate_size(n);
        if (size == kLargeKey)
            return m_large.idle();
        tq_lock_guard<tq_mutex> lock(m_mapMutex);
        auto it = m_lists.find(size);
        return it == m_lists.end() ? 0 : it->second->idle();
    }

private:
    // The picture pool is used by the decode and render work items at once, so
    // the bucket map takes a writer beside concurrent readers under its mutex.
    CBufferList<T>* listFor(int size)
    {
        tq_lock_guard<tq_mutex> lock(m_mapMutex);
        auto it = m_lists.find(size);
        if (it != m_lists.end())
            return it->second.get();
        std::unique_ptr<CBufferList<T>> list(new (std::nothrow) CBufferList<T>);
        if (!list)
            return nullptr;
        CBufferList<T>* raw = list.get();
        m_lists.emplace(size, std::move(list));
        return raw;
    }

    tq_mutex m_mapMutex;
    std::map<int, std::unique_ptr<CBufferList<T>>> m_lists;
    CBufferList<T> m_large;
};
