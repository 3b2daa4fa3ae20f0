/*
 * Turns each custom event into a SeenEvent that outlives it. customEvent picks the event class by
 * the type number, copies out code, user and payload as far as that class has them, and appends
 * the record under the mutex. The readers work on copies: has is built on ofType, and ofType on
 * events. A type without a case is still recorded, with only its type and thread set.
 */
#include "EventLog.h"

#include "QTQAdapterEvents.h"

void EventLog::customEvent(QEvent* e)
{
    SeenEvent s;
    s.type = int(e->type());
    s.thread = QThread::currentThread();
    switch (s.type) {
    case 1000: case 1002: case 1005: case 1011: case 1012: case 1016: {
        auto* c = static_cast<QTQCodeEvent*>(e);
        s.code = c->code();
        s.user = c->user();
        break;
    }
    case 1006: case 1010: case 1015: {
        auto* a = static_cast<QAlaramEvent*>(e);
        s.code = a->code();
        s.user = a->user();
        s.hasData = a->data() != nullptr;
        // Copied because Qt deletes a posted event after delivery; hasData tells a null pointer
        // from an empty payload.
        if (a->data())
            s.data = QByteArray(a->data(), a->length());
        break;
    }
    case 1020:
        s.code = static_cast<QPreviewStatus*>(e)->code();
        break;
    case 1001: case 1003: case 1004: {
        auto* d = static_cast<QDevDataEvent*>(e);
        s.user = d->user();
        s.hasData = d->data() != nullptr;
        if (d->data())
            s.data = QByteArray(d->data(), int(d->length()));
        break;
    }
    case 1007: case 1008: {
        auto* f = static_cast<QFileEvent*>(e);
        s.code = f->status();
        s.user = f->user();
        // Value 5, second 20 and extra 0 become "5:20:0".
        s.data = QByteArray::number(f->value()) + ':' + QByteArray::number(f->second()) + ':' +
                 QByteArray::number(f->extra());
        break;
    }
    case 1013: {
        auto* i = static_cast<QIDLoginEvent*>(e);
        s.data = QByteArray(i->ip()) + ':' + QByteArray::number(i->mediaPort()) + ':' +
                 QByteArray::number(i->httpPort());
        break;
    }
    case 1017: {
        auto* l = static_cast<QQueryLogEvent*>(e);
        s.user = l->user();
        s.hasData = l->data() != nullptr;
        if (l->data())
            s.data = QByteArray(l->data(), int(l->length()));
        break;
    }
    default:
        break;
    }
    // Locked for the append alone; the copying above touches only the local record.
    QMutexLocker lock(&m_mutex);
    m_events.push_back(s);
}

QVector<SeenEvent> EventLog::events() const
{
    QMutexLocker lock(&m_mutex);
    return m_events;
}

QVector<SeenEvent> EventLog::ofType(int type) const
{
    QVector<SeenEvent> out;
    // events() has released the mutex by the time the loop runs over its copy.
    for (const SeenEvent& s : events())
        if (s.type == type)
            out.push_back(s);
    return out;
}

bool EventLog::has(int type, int code) const
{
    for (const SeenEvent& s : ofType(type))
        if (s.code == code)
            return true;
    return false;
}

void EventLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}
