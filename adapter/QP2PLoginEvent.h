// The result of a P2P tunnel request (event 1014).
#pragma once

#include <QEvent>

#include <cstdint>

class QP2PLoginEvent : public QEvent {
public:
    QP2PLoginEvent(int type, uint16_t value) : QEvent(QEvent::Type(type)), m_value(value) {}

    uint16_t value() const { return m_value; }

private:
    uint16_t m_value;
};
