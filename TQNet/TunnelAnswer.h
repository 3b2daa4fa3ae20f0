// The answer of a tunnel kit to one address lookup, handed from the kit's
// callback thread to the connection task that waits for it. A Stop wakes
// the wait whether an answer came or not.
#pragma once

#include "Threadpool/tq_sync.h"

#include <cstdint>

class TunnelAnswer {
public:
    // Forgets the last answer and marks the task as waiting; false, with
    // nothing changed, when stop is set. stop is looked at under the lock:
    // a Stop either comes first and is seen here, or comes after and its
    // Cancel wakes the wait.
    bool Arm(tq_event& stop);
    // Blocks until an answer or a Cancel.
    void Wait();
    // Whether an answer has arrived; if so, its port (0 is failure) and kind.
    bool Take(uint16_t& port, uint8_t& kind);
    // The task waits no longer.
    void Disarm();
    // The kit's callback: keeps the answer even when the task is not
    // waiting yet (it looks at the answer before it waits) and wakes a
    // waiting task.
    void Deliver(uint16_t port, uint8_t kind);
    // Wakes a task waiting for a kit that may never call back.
    void Cancel();

private:
    tq_mutex m_mutex; // the fields below
    tq_event m_event{0, 0};
    bool m_waiting = false;
    bool m_arrived = false;
    uint16_t m_port = 0;
    uint8_t m_kind = 0;
};
