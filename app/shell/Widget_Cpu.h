// The clock and CPU meter at the right end of every tab row: local time and
// date, and a bar of the machine's CPU load, both refreshed once a second by
// one timer; hovering shows who is logged in.
#pragma once

#include "CpuLoad.h"

#include <QFrame>

class QLabel;
class QTimer;
class TqCpuToolTip;
class myProgressBar1;

class Widget_Cpu : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_Cpu(QWidget* parent = nullptr);

    QLabel* timeLabel() const { return m_pLbTime; }
    QLabel* dateLabel() const { return m_pLbDate; }
    myProgressBar1* loadBar() const { return m_bar; }
    TqCpuToolTip* toolTip() const { return m_toolTip; }
    int lastLoad() const { return m_lastLoad; }

public slots:
    void xytimerUpDate();
    void cpuUpDate();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_pLbTime;
    QLabel* m_pLbDate;
    QLabel* m_cpuLabel;
    myProgressBar1* m_bar;
    TqCpuToolTip* m_toolTip;
    int m_lastLoad = 0;
    CpuTicks m_present;
    CpuTicks m_previous;
};
