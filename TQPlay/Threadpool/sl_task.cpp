#include "sl_task.h"

#include "tq_sync.h"

#include <atomic>
#include <cstdlib>
#include <deque>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Task {
    sl_task_fn fn;
    void* arg;
};

// A pool thread. While idle it sits in a doubly linked list anchored at the
// sentinel: the sentinel's back link is the most recently idled worker.
struct Worker {
    Task* task = nullptr;
    pthread_cond_t cond;
    Worker* next = nullptr; // the worker that went idle after this one
    Worker* prev = nullptr; // the worker that went idle before this one
};

pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;
Worker s_idle_thread; // sentinel
bool s_idle_ready = false;
std::atomic<int> s_threads{0};
std::atomic<unsigned> s_idle_timeout_ms{30000};
std::atomic<int> s_fail_creates{0};

void idle_list_init()
{
    if (!s_idle_ready) {
        s_idle_thread.next = &s_idle_thread;
        s_idle_thread.prev = &s_idle_thread;
        s_idle_ready = true;
    }
}

void idle_push(Worker* w)
{
    Worker* newest = s_idle_thread.prev;
    w->prev = newest;
    w->next = &s_idle_thread;
    newest->next = w;
    s_idle_thread.prev = w;
}

void idle_unlink(Worker* w)
{
    w->prev->next = w->next;
    w->next->prev = w->prev;
    w->next = w->prev = nullptr;
}

void* sl_thread_fun(void* p)
{
    Worker* w = static_cast<Worker*>(p);
    for (;;) {
        Task* t = w->task;
        t->fn(t->arg);
        delete t;

        pthread_mutex_lock(&s_mutex);
        w->task = nullptr;
        idle_push(w);
        const timespec until = tq::deadline_after(s_idle_timeout_ms.load());
        // One wait: a signal, the time-out or a spurious wake-up all end it.
        // The hand-over and this check both happen under s_mutex, so a task
        // handed over at the moment of the time-out still runs.
        pthread_cond_timedwait(&w->cond, &s_mutex, &until);
        const bool handed = w->task != nullptr;
        if (!handed)
            idle_unlink(w);
        pthread_mutex_unlock(&s_mutex);
        if (!handed)
            break;
    }
    pthread_cond_destroy(&w->cond);
    delete w;
    --s_threads;
    return nullptr;
}

bool injectedFailure()
{
    return s_fail_creates.load() > 0 && s_fail_creates.fetch_sub(1) > 0;
}

// Starts a detached pool thread with the pool's 2 MiB stack.
bool start_detached(void* (*fun)(void*), void* arg)
{
    pthread_attr_t attr;
    const bool haveAttr = pthread_attr_init(&attr) == 0;
    if (haveAttr) {
        pthread_attr_setstacksize(&attr, 0x200000);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    }
    pthread_t th;
    const int rc = pthread_create(&th, haveAttr ? &attr : nullptr, fun, arg);
    if (rc == 0 && !haveAttr)
        pthread_detach(th);
    if (haveAttr)
        pthread_attr_destroy(&attr);
    return rc == 0;
}

// ---- Threads started for the decoding threads -------------------------------

// A thread keeps the priority of the thread that made it. A pool thread made
// by a decoding thread (its task asked for the timer, or for a drawing task
// while every pool thread was busy) would keep the decoders' lower priority
// for good, and with it every timer or network task it took later. So the
// decoding threads have their pool threads made by this starter, itself
// made at the caller's priority before the first decoding thread.
struct StartRequest {
    void* (*fun)(void*);
    void* arg;
    int state = 0; // 1 started, -1 could not be
};

struct Starter {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t asked = PTHREAD_COND_INITIALIZER;
    pthread_cond_t answered = PTHREAD_COND_INITIALIZER;
    std::deque<StartRequest*> requests;
    bool running = false;
    std::atomic<bool> tried{false}; // made or refused: never asked again
};

Starter s_starter;
thread_local bool t_decoding = false;

void* starter_fun(void*)
{
    pthread_mutex_lock(&s_starter.mutex);
    for (;;) {
        while (s_starter.requests.empty())
            pthread_cond_wait(&s_starter.asked, &s_starter.mutex);
        StartRequest* r = s_starter.requests.front();
        s_starter.requests.pop_front();
        pthread_mutex_unlock(&s_starter.mutex);
        const bool started = start_detached(r->fun, r->arg);
        pthread_mutex_lock(&s_starter.mutex);
        r->state = started ? 1 : -1;
        pthread_cond_broadcast(&s_starter.answered);
    }
    return nullptr;
}

// From a thread that is not a decoding thread: makes the starter once. It
// waits for requests for the life of the process. Without it, decoding
// threads make their pool threads themselves.
void starter_make()
{
    if (t_decoding || s_starter.tried.load(std::memory_order_acquire))
        return;
    pthread_mutex_lock(&s_starter.mutex);
    if (!s_starter.tried.load(std::memory_order_relaxed)) {
        s_starter.running = start_detached(&starter_fun, nullptr);
        s_starter.tried.store(true, std::memory_order_release);
    }
    pthread_mutex_unlock(&s_starter.mutex);
}

// Starts a pool thread at normal priority: on a decoding thread through the
// starter, waiting for its answer (the thread is made, not its task run).
bool start_pool_thread(void* (*fun)(void*), void* arg)
{
    if (!t_decoding)
        return start_detached(fun, arg);
    StartRequest r{fun, arg};
    pthread_mutex_lock(&s_starter.mutex);
    if (!s_starter.running) {
        pthread_mutex_unlock(&s_starter.mutex);
        return start_detached(fun, arg);
    }
    bool queued = true;
    try {
        s_starter.requests.push_back(&r);
    } catch (...) {
        queued = false;
    }
    if (queued) {
        pthread_cond_signal(&s_starter.asked);
        while (r.state == 0)
            pthread_cond_wait(&s_starter.answered, &s_starter.mutex);
    }
    pthread_mutex_unlock(&s_starter.mutex);
    return queued ? r.state > 0 : start_detached(fun, arg);
}

// ---- The decoding pool ------------------------------------------------------

// How far below normal the decoding threads run. With every core decoding, a
// thread of normal priority still gets the larger share of its core when it
// wants it, so the GUI thread keeps its pace; when the GUI is idle the
// decoders have the cores to themselves.
constexpr int kDecodeNice = 10;

// A decoding thread waiting for work, on its own condition so that work
// can go to one thread in particular.
struct DecodeWaiter {
    pthread_cond_t cond; // monotonic
    bool woken = false;  // taken off the idle list for work queued
    DecodeWaiter* next = nullptr; // the thread that went idle after this one
    DecodeWaiter* prev = nullptr;
};

struct DecodePool {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    // Idle threads, the most recently idled at the sentinel's back link.
    // Work wakes that one: a thread that has just finished is still warm, in
    // its caches and on a core that has not gone to sleep, while the threads
    // idle longest stay asleep. Waking the one idle longest instead spreads
    // a light load over every core, each of them waking cold for every frame.
    DecodeWaiter idleList;
    std::deque<Task> queue;
    int threads = 0;
    int limit = 0; // 0: one per core the process may run on
    int cores = 0; // counted once
};

DecodePool s_decode;

// Under s_decode.mutex, as everything below. The list is linked on first use,
// so that it does not depend on the order of static construction.
DecodeWaiter& decode_idle_list()
{
    if (!s_decode.idleList.next)
        s_decode.idleList.next = s_decode.idleList.prev = &s_decode.idleList;
    return s_decode.idleList;
}

void decode_idle_push(DecodeWaiter* w)
{
    decode_idle_list();
    DecodeWaiter* newest = s_decode.idleList.prev;
    w->prev = newest;
    w->next = &s_decode.idleList;
    newest->next = w;
    s_decode.idleList.prev = w;
}

void decode_idle_unlink(DecodeWaiter* w)
{
    w->prev->next = w->next;
    w->next->prev = w->prev;
    w->next = w->prev = nullptr;
}

// Wakes the most recently idled thread for work queued; false when none is
// idle.
bool decode_wake_newest()
{
    DecodeWaiter* w = decode_idle_list().prev;
    if (w == &s_decode.idleList)
        return false;
    decode_idle_unlink(w);
    w->woken = true;
    pthread_cond_signal(&w->cond);
    return true;
}

// Wakes every idle thread to look at the limit again.
void decode_wake_all()
{
    for (DecodeWaiter* w = decode_idle_list().next; w != &s_decode.idleList; w = w->next)
        pthread_cond_signal(&w->cond);
}

int cores_available()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

int decode_limit_locked()
{
    if (s_decode.limit > 0)
        return s_decode.limit;
    if (s_decode.cores == 0)
        s_decode.cores = cores_available();
    // Two at least: one long decode (a large key frame) does not hold up
    // every other stream on a single core.
    return s_decode.cores < 2 ? 2 : s_decode.cores;
}

void* decode_thread_fun(void*)
{
    // Below the process's main thread, which is the GUI thread of a client.
    // Raising the nice value needs no privilege; on Linux it applies to the
    // calling thread alone. The thread may have inherited a lower priority
    // from the one that made it, which it keeps.
    t_decoding = true;
    errno = 0;
    const int mainNice = getpriority(PRIO_PROCESS, id_t(getpid()));
    const id_t self = id_t(syscall(SYS_gettid));
    int target = (errno == 0 ? mainNice : 0) + kDecodeNice;
    if (target > 19)
        target = 19;
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, self);
    if (errno == 0 && own < target)
        setpriority(PRIO_PROCESS, self, target);
    DecodeWaiter me;
    // Without a condition of its own the thread cannot wait: it takes what is
    // queued and leaves.
    const bool canWait = tq::init_monotonic_cond(&me.cond) != 0;
    pthread_mutex_lock(&s_decode.mutex);
    for (;;) {
        // A thread beyond a lowered limit leaves once its work is done.
        if (s_decode.threads > decode_limit_locked())
            break;
        if (s_decode.queue.empty()) {
            if (!canWait)
                break;
            me.woken = false;
            decode_idle_push(&me);
            const timespec until = tq::deadline_after(s_idle_timeout_ms.load());
            while (!me.woken && s_decode.threads <= decode_limit_locked()) {
                const int rc = pthread_cond_timedwait(&me.cond, &s_decode.mutex, &until);
                if (rc != 0 && rc != EINTR)
                    break;
            }
            if (!me.woken)
                decode_idle_unlink(&me);
            if (s_decode.threads > decode_limit_locked())
                break;
            if (s_decode.queue.empty()) {
                // Woken for work a busy thread took first: wait again.
                if (me.woken)
                    continue;
                break;
            }
        }
        const Task t = s_decode.queue.front();
        s_decode.queue.pop_front();
        pthread_mutex_unlock(&s_decode.mutex);
        t.fn(t.arg);
        pthread_mutex_lock(&s_decode.mutex);
    }
    --s_decode.threads;
    pthread_mutex_unlock(&s_decode.mutex);
    if (canWait)
        pthread_cond_destroy(&me.cond);
    return nullptr;
}

} // namespace

int sl_task_add_decode(sl_task_fn fn, void* arg)
{
    if (injectedFailure())
        return -1;
    starter_make();
    pthread_mutex_lock(&s_decode.mutex);
    try {
        s_decode.queue.push_back(Task{fn, arg});
    } catch (...) {
        pthread_mutex_unlock(&s_decode.mutex);
        return -1;
    }
    int rc = 0;
    if (!decode_wake_newest() && s_decode.threads < decode_limit_locked()) {
        ++s_decode.threads;
        if (!start_detached(&decode_thread_fun, nullptr)) {
            --s_decode.threads;
            // Busy threads take it later; with none at all it would never run.
            if (s_decode.threads == 0) {
                s_decode.queue.pop_back();
                rc = -1;
            }
        }
    }
    pthread_mutex_unlock(&s_decode.mutex);
    return rc;
}

int sl_task_add(sl_task_fn fn, void* arg)
{
    if (injectedFailure())
        return -1;
    Task* t = new (std::nothrow) Task{fn, arg};
    if (!t)
        return -1;

    pthread_mutex_lock(&s_mutex);
    idle_list_init();
    Worker* idle = s_idle_thread.prev;
    if (idle != &s_idle_thread && pthread_cond_signal(&idle->cond) == 0) {
        idle->task = t;
        idle_unlink(idle);
        pthread_mutex_unlock(&s_mutex);
        return 0;
    }
    pthread_mutex_unlock(&s_mutex);

    Worker* w = new (std::nothrow) Worker;
    if (!w) {
        delete t;
        return -1;
    }
    if (!tq::init_monotonic_cond(&w->cond)) {
        delete w;
        delete t;
        return -1;
    }
    w->task = t;

    ++s_threads;
    if (!start_pool_thread(&sl_thread_fun, w)) {
        --s_threads;
        pthread_cond_destroy(&w->cond);
        delete w;
        delete t;
        return -1;
    }
    return 0;
}

namespace tq {

int sl_pool_thread_count()
{
    return s_threads.load();
}

int sl_pool_idle_count()
{
    pthread_mutex_lock(&s_mutex);
    idle_list_init();
    int n = 0;
    for (Worker* w = s_idle_thread.next; w != &s_idle_thread; w = w->next)
        ++n;
    pthread_mutex_unlock(&s_mutex);
    return n;
}

void sl_set_idle_timeout_ms(unsigned ms)
{
    s_idle_timeout_ms.store(ms);
}

int sl_decode_thread_count()
{
    pthread_mutex_lock(&s_decode.mutex);
    const int n = s_decode.threads;
    pthread_mutex_unlock(&s_decode.mutex);
    return n;
}

int sl_decode_idle_count()
{
    pthread_mutex_lock(&s_decode.mutex);
    int n = 0;
    for (DecodeWaiter* w = decode_idle_list().next; w != &s_decode.idleList; w = w->next)
        ++n;
    pthread_mutex_unlock(&s_decode.mutex);
    return n;
}

int sl_decode_thread_limit()
{
    pthread_mutex_lock(&s_decode.mutex);
    const int n = decode_limit_locked();
    pthread_mutex_unlock(&s_decode.mutex);
    return n;
}

void sl_set_decode_thread_limit(int n)
{
    pthread_mutex_lock(&s_decode.mutex);
    s_decode.limit = n < 0 ? 0 : n;
    decode_wake_all();
    pthread_mutex_unlock(&s_decode.mutex);
}

void sl_inject_create_failures(int n)
{
    s_fail_creates.store(n);
}

} // namespace tq
