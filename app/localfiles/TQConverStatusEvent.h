// The progress of a record-file conversion, posted from the conversion task
// to the copy dialog: 10, 20, ... 100 when the whole source is written, -1
// when the conversion failed (its target is gone then).
#pragma once

#include <QEvent>

class TQConverStatusEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1001);

    explicit TQConverStatusEvent(int percent)
        : QEvent(EventType)
        , m_percent(percent)
    {
    }
    ~TQConverStatusEvent() override;

    int percent() const { return m_percent; }

private:
    int m_percent;
};

// The conversion's progress callback: runs on the conversion task's thread
// and only posts the percent to the dialog (user).
int recordConverStatusCallBack(int percent, void* user);
