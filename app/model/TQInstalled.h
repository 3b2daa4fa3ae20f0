// A process-wide service that a higher subsystem implements and installs at
// start-up: instance() returns the installed one, or a default-made T that
// does nothing, so that callers never test for null.
#pragma once

#include <atomic>

template <class T>
class TQInstalled
{
public:
    static T* instance()
    {
        T* t = s_installed.load();
        return t ? t : idle();
    }
    // Null restores the one that does nothing.
    static void install(T* t) { s_installed.store(t); }

private:
    static T* idle()
    {
        static T t;
        return &t;
    }
    static inline std::atomic<T*> s_installed{nullptr};
};
