// The task pool that runs every thread of both SDKs.
#pragma once

typedef long (*sl_task_fn)(void*);

// Hands fn(arg) to an idle pool thread, or to a new detached thread when none
// is idle. 0 when it was handed over; -1 when it could not be (nothing runs).
// Never waits for fn.
int sl_task_add(sl_task_fn fn, void* arg);

namespace tq {
// Threads currently in the pool (working or idle); for tests and statistics.
int sl_pool_thread_count();
// Threads waiting idle for work; for tests and statistics.
int sl_pool_idle_count();
// Milliseconds an idle pool thread waits for work before it ends (30 by default);
// tests shorten it.
void sl_set_idle_timeout_ms(unsigned ms);
// Makes the next n calls of sl_task_add fail as a refusing pool would; tests
// use it to exercise the shortage paths of the callers.
void sl_inject_create_failures(int n);
} // namespace tq
