// A receiver that keeps what each adapter event said and on which thread its
// customEvent ran.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVector>

struct SeenEvent {
    int type = 0;
    int code = 0;
    void* user = nullptr;
    QByteArray data; // 1007/1008: "value:second:extra"; 1013: "ip:media:http"
    bool hasData = false;
    QThread* thread = nullptr;
};

class EventLog : public QObject {
public:
    using QObject::QObject;

    QVector<SeenEvent> events() const;
    QVector<SeenEvent> ofType(int type) const;
    int count(int type) const { return ofType(type).size(); }
    // True once an event of the type with the code arrived.
    bool has(int type, int code) const;
    void clear();

protected:
    void customEvent(QEvent* e) override;

private:
    mutable QMutex m_mutex;
    QVector<SeenEvent> m_events;
};
