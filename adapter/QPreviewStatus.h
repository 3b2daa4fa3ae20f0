// A message of a live play instance (event 1020, posted with high priority);
// code 21: decoding resources are short.
#pragma once

#include <QEvent>

class QPreviewStatus : public QEvent {
public:
    static constexpr int DecodeResourcesShort = 21;

    QPreviewStatus(int type, int code) : QEvent(QEvent::Type(type)), m_code(code) {}

    int code() const { return m_code; }

private:
    int m_code;
};
