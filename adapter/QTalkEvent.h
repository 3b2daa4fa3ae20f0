// The device ended two-way talk (event 1011, code 350).
#pragma once

#include "QTQCodeEvent.h"

class QTalkEvent : public QTQCodeEvent {
public:
    QTalkEvent(int type, int code, void* user) : QTQCodeEvent(type, code, user) {}
};
