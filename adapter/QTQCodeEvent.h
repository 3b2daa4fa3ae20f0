// An event that carries a status or message code and the user pointer of the
// operation it belongs to.
#pragma once

#include <QEvent>

class QTQCodeEvent : public QEvent {
public:
    QTQCodeEvent(int type, int code, void* user) : QEvent(QEvent::Type(type)), m_code(code), m_user(user)
    {
    }

    int code() const { return m_code; }
    void* user() const { return m_user; }

private:
    int m_code;
    void* m_user;
};
