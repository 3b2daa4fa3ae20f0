#include "LocalRecordOpens.h"

#include "LocalRecordAdapter.h"

#include <TQDeviceCallGate.h>
#include <TQSeam.h>

#include <QMutexLocker>

namespace {

LocalRecordAdapter& recordAdapter() { return TQSeam<LocalRecordAdapter>::one(); }

} // namespace

LocalRecordOpens::LocalRecordOpens(QMutex& mutex, QObject* receiver) : m_mutex(mutex), m_receiver(receiver) {}

void LocalRecordOpens::add(const std::shared_ptr<Pending>& pending)
{
    m_pending.insert(pending->channel, pending);
}

void LocalRecordOpens::cancel(TQGroupChannel* channel)
{
    if (std::shared_ptr<Pending> pending = m_pending.take(channel))
        pending->cancelled = true;
}

void LocalRecordOpens::cancelIf(const std::function<bool(const Pending&)>& which)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!which(*it.value())) {
            ++it;
            continue;
        }
        it.value()->cancelled = true;
        it = m_pending.erase(it);
    }
}

void LocalRecordOpens::make(const std::shared_ptr<Pending>& pending, const Opened& opened)
{
    {
        QMutexLocker lock(&m_mutex);
        if (pending->cancelled || pending->claimed)
            return;
        pending->claimed = true;
    }
    // The device's logout waits for the calls inside its gate, so the
    // connection stays valid until the open is done or undone; a session
    // that ended or was replaced since the decision opens nothing.
    TQDeviceCallGate::Call call(pending->gate);
    const bool live = call.handle() && call.handle() == pending->connection;
    _TQ_PREVIEW_* stream = nullptr;
    if (live && !pending->stream) {
        // The stream's connect is the slow part: it holds no lock.
        QTQNetPreviewParam preview{};
        preview.channel = pending->channelNo;
        preview.type = pending->streamType;
        preview.protocol = 0;
        preview.autoreconnect = 1;
        preview.user = m_receiver;
        preview.receiver = m_receiver;
        preview.previewMode = 3;
        PlayPreviewParam view{};
        stream = recordAdapter().startPreview(pending->connection, &preview, &view);
    }

    QMutexLocker lock(&m_mutex);
    if (pending->cancelled) {
        // The channel, its device or its strategy stopped meanwhile (the
        // channel may be gone): the stream closes unrecorded.
        if (stream)
            recordAdapter().stopPreview(pending->connection, stream);
        return;
    }
    m_pending.remove(pending->channel);
    if (!live)
        return;
    opened(*pending, stream);
}
