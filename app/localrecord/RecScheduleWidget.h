// A schedule strip under its hour ruler: short marks every half hour, long
// ones every two hours, labelled 0, 2, ..., 22 and 0 again at the right end.
#pragma once

#include <QBitArray>
#include <QFrame>

namespace Ui {
class RecScheduleWidget;
}
class RecScheduleBoard;

class RecScheduleWidget : public QFrame
{
    Q_OBJECT
public:
    explicit RecScheduleWidget(QWidget* parent = nullptr);
    ~RecScheduleWidget() override;

    void setDataPointer(const QBitArray& bits);
    QBitArray getData() const;
    RecScheduleBoard* board() const;

public slots:
    void doRefreshSchedule();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::RecScheduleWidget* ui;
};
