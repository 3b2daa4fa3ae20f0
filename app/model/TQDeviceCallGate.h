// Lets worker threads make calls on a device's connection handle while the
// GUI thread may log the device out. A worker enters the gate for the
// length of one call and gets the handle, or null once the gate is closed;
// closing waits for the calls under way (each bounded by its own time-out)
// before the handle is stopped. The gate is shared: a worker that outlives
// the device finds it closed.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

class TQDeviceCallGate
{
public:
    // The handle of a new session; calls may enter again.
    void open(void* handle);
    // No call enters from now on; returns once every call under way has left.
    void closeAndWait();

    // The handle, or null when the gate is closed. A non-null result must be
    // followed by leave() once the call has returned.
    void* enter();
    void leave();

    // Enters for the scope of the object.
    class Call
    {
    public:
        explicit Call(const std::shared_ptr<TQDeviceCallGate>& gate)
            : m_gate(gate), m_handle(gate ? gate->enter() : nullptr)
        {
        }
        ~Call()
        {
            if (m_handle)
                m_gate->leave();
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        void* handle() const { return m_handle; }

    private:
        std::shared_ptr<TQDeviceCallGate> m_gate;
        void* m_handle;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    void* m_handle = nullptr;
    int m_calls = 0;
};
