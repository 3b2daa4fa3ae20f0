// A remote playback's status reported through the connection (event 1016).
#pragma once

#include "QTQCodeEvent.h"

class QPlayEvent : public QTQCodeEvent {
public:
    QPlayEvent(int type, int code, void* user) : QTQCodeEvent(type, code, user) {}
};
