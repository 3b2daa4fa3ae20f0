#include "sl_task.h"

#include "tq_sync.h"

#include <atomic>
#include <cstdlib>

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

} // namespace

int sl_task_add(sl_task_fn fn, void* arg)
{
    if (s_fail_creates.load() > 0 && s_fail_creates.fetch_sub(1) > 0)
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

    pthread_attr_t attr;
    const bool haveAttr = pthread_attr_init(&attr) == 0;
    if (haveAttr) {
        pthread_attr_setstacksize(&attr, 0x200000);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    }
    int rc;
    pthread_t th;
    ++s_threads;
    rc = pthread_create(&th, haveAttr ? &attr : nullptr, sl_thread_fun, w);
    if (rc != 0)
        --s_threads;
    else if (!haveAttr)
        pthread_detach(th);
    if (haveAttr)
        pthread_attr_destroy(&attr);
    if (rc != 0) {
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

void sl_inject_create_failures(int n)
{
    s_fail_creates.store(n);
}

} // namespace tq
