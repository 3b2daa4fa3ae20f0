// A local recording crossed into a new day (event 1012); the user is the
// stream record.
#pragma once

#include "QTQCodeEvent.h"

class QCrossDayEvent : public QTQCodeEvent {
public:
    QCrossDayEvent(int type, int code, void* user) : QTQCodeEvent(type, code, user) {}
};
