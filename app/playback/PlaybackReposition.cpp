#include "PlaybackReposition.h"

#include "PlaybackAdapter.h"

#include <TQDeviceCallGate.h>

#include <QMetaObject>

PlaybackReposition::PlaybackReposition(QObject* parent) : QObject(parent) {}

PlaybackReposition::~PlaybackReposition()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.reset();
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void PlaybackReposition::move(PlaybackAdapter* adapter, const std::shared_ptr<TQDeviceCallGate>& gate,
                              _TQ_PREVIEW_* record, const ReposRecordDataReq& req)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = Job{adapter, gate, record, req};
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_wake.notify_all();
}

void PlaybackReposition::forget(_TQ_PREVIEW_* record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending && m_pending->record == record)
        m_pending.reset();
}

void PlaybackReposition::settle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running; });
}

bool PlaybackReposition::busy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running || m_pending;
}

void PlaybackReposition::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pending; });
            if (m_quit)
                return;
            job = *m_pending;
            m_pending.reset();
            m_running = true;
        }
        {
            // Held for the call: the device is not logged out under it. A
            // session that ended meanwhile stopped the playback with it, and
            // the adapter then finds the record gone.
            TQDeviceCallGate::Call call(job.gate);
            if (call.handle() && job.adapter)
                job.adapter->reposition(call.handle(), job.record, &job.req);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
        // The owner joins this thread before it goes, so posting to it is
        // safe; whether all is done is judged when the owner gets it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!busy())
                    emit done();
            },
            Qt::QueuedConnection);
    }
}
