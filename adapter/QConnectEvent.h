// A connection, stream or play-instance status (events 1000, 1002, 1005).
#pragma once

#include "QTQCodeEvent.h"

class QConnectEvent : public QTQCodeEvent {
public:
    QConnectEvent(int type, int code, void* user) : QTQCodeEvent(type, code, user) {}
};
