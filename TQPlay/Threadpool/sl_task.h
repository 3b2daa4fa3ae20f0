// The task pool that runs every thread of both SDKs.
#pragma once

typedef long (*sl_task_fn)(void*);

// Hands fn(arg) to an idle pool thread, or to a new detached thread when none
// is idle. 0 when it was handed over; -1 when it could not be (nothing runs).
// Never waits for fn.
int sl_task_add(sl_task_fn fn, void* arg);

// Hands fn(arg) to the decoding pool: at most one thread per core the process
// may run on, each below normal priority, so that when the cores are busy the
// GUI thread and the drawing threads run first and a wall of many streams
// cannot crowd them out. Work waits first in, first out while every thread is
// busy; a thread takes the next item once fn has returned, so fn must not
// wait for other work of this pool. 0 when queued; -1 when it could not be
// (nothing runs). Never waits for fn.
int sl_task_add_decode(sl_task_fn fn, void* arg);

namespace tq {
// Threads currently in the pool (working or idle); for tests and statistics.
int sl_pool_thread_count();
// Threads waiting idle for work; for tests and statistics.
int sl_pool_idle_count();
// Milliseconds an idle thread of either pool waits for work before it ends
// (30 000 by default); tests shorten it.
void sl_set_idle_timeout_ms(unsigned ms);
// Threads of the decoding pool (working or idle), and how many it may have.
int sl_decode_thread_count();
int sl_decode_thread_limit();
// Threads of the decoding pool waiting idle for work.
int sl_decode_idle_count();
// Sets the decoding pool's limit (at least 1); 0 goes back to one thread per
// core the process may run on. For tests.
void sl_set_decode_thread_limit(int n);
// Makes the next n calls of sl_task_add or sl_task_add_decode fail as a
// refusing pool would; tests use it to exercise the shortage paths of the
// callers.
void sl_inject_create_failures(int n);
} // namespace tq
