// One day board of the local record schedule page: a schedule strip under
// its ruler, with an enabled state of its own (the page saves only the days
// whose board is enabled).
#pragma once

#include <QBitArray>
#include <QFrame>

namespace Ui {
class Widget_RecordSche_time;
}
class RecScheduleWidget;

class Widget_RecordSche_time : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_RecordSche_time(QWidget* parent = nullptr);
    ~Widget_RecordSche_time() override;

    // A disabled board takes no mouse input.
    void setDisabled1(bool disabled);
    bool getDisabled1() const { return m_disabled; }
    // Shows a copy of the map; edits never reach the caller's array.
    void initScheTimes(const QBitArray& bits);
    // Shows a day without recording.
    void setDefault();
    QBitArray getBitArray() const;
    RecScheduleWidget* schedule() const;

private:
    Ui::Widget_RecordSche_time* ui;
    bool m_disabled = false;
};
