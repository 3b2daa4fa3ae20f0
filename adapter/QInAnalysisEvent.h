// An intelligent-analysis report (event 1015, report types 566 and 568):
// the rules of QAlaramEvent, except that an accepted report of length 0 has
// an empty, non-null copy.
#pragma once

#include "QAlaramEvent.h"

class QInAnalysisEvent : public QAlaramEvent {
public:
    QInAnalysisEvent(int type, uint16_t code, const char* data, uint32_t length, void* user)
        : QAlaramEvent(type, code, data, length, user)
    {
        if (data && length == 0)
            m_data = QByteArray("", 0);
    }
};
