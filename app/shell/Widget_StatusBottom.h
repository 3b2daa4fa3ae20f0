// The row of alarm kind check boxes under the alarm table: motion, video
// loss, alarm input (and a hidden fourth).
#pragma once

#include <QFrame>

class QCheckBox;

class Widget_StatusBottom : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_StatusBottom(QWidget* parent = nullptr);

    QCheckBox* motionBox() const { return m_motion; }
    QCheckBox* videoLossBox() const { return m_videoLoss; }
    QCheckBox* alarmInputBox() const { return m_alarmInput; }

private:
    QCheckBox* m_motion;
    QCheckBox* m_videoLoss;
    QCheckBox* m_alarmInput;
    QCheckBox* m_hidden;
};
