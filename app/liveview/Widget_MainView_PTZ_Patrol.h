// The point dialog of the patrol table: a preset, a switching interval in
// seconds and a speed. Yes keeps the three texts and ends with 1, Cancel
// ends with -1.
#pragma once

#include <Widget_DialogBase.h>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class TqComboBox;

class Widget_MainView_PTZ_Patrol : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_MainView_PTZ_Patrol(QWidget* parent = nullptr);

    QString getcomboxBox() const { return m_preset; }
    QString getspinbox() const { return m_interval; }
    QString getspinbox_2() const { return m_speed; }
    // Fills the controls from a point: the preset's entry, its interval and
    // its speed (a text that is no number leaves the speed as it was).
    void setedittext(int entry, int interval, const QString& speed);

    TqComboBox* patrolcomboBox = nullptr;
    QSpinBox* patrolintervalspin = nullptr;
    QSpinBox* patrolspeedspin = nullptr;
    QPushButton* m_btnYes = nullptr;
    QPushButton* m_btnCancel = nullptr;

public slots:
    void additems();
    void cancel();

private:
    QString m_preset;
    QString m_interval;
    QString m_speed;
};
