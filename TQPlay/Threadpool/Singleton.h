// Lazily created single instance of T, created on first use under a mutex and
// destroyed by destroy() or at process exit.
#pragma once

#include <atomic>
#include <cstdlib>
#include <mutex>

template <class T>
class Singleton {
public:
    static T* instance()
    {
        T* p = value_.load(std::memory_order_acquire);
        if (p)
            return p;
        std::lock_guard<std::mutex> lock(cri_);
        p = value_.load(std::memory_order_relaxed);
        if (!p) {
            p = new T;
            value_.store(p, std::memory_order_release);
            static bool registered = false;
            if (!registered) {
                registered = true;
                std::atexit(&Singleton::destroy);
            }
        }
        return p;
    }

    static void destroy()
    {
        std::lock_guard<std::mutex> lock(cri_);
        delete value_.exchange(nullptr, std::memory_order_acq_rel);
    }

    // The instance when it exists, without creating it.
    static T* peek() { return value_.load(std::memory_order_acquire); }

private:
    static inline std::atomic<T*> value_{nullptr};
    static inline std::mutex cri_;
};
