// One counter of the alarm indicator: a flat button showing how many alarms
// of its kind entered the alarm table since it was last reset (a click
// resets it), under a yellow overlay whose opacity can pulse.
#pragma once

#include <QPushButton>

class QTimer;

class Flicker : public QPushButton
{
    Q_OBJECT
public:
    explicit Flicker(QWidget* parent = nullptr);

    void add();
    void reset();
    int count() const { return m_count; }
    int flashLevel() const { return m_level; }
    QTimer* flashTimer() const { return m_timer; }

public slots:
    void doTimerTimeOut();
    void doClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Nothing starts it: the overlay stays clear unless someone does.
    QTimer* m_timer;
    bool m_rising = true;
    int m_level = 0; // the overlay's alpha, 0 to 255
    int m_count = 0;
};
