// The sound pop-up of the playback pages: a sound on/off button under a
// vertical volume slider. Its owner places and shows it; the state survives
// closing and reopening.
#pragma once

#include <QFrame>

class QPushButton;
class QSlider;

class widget_void : public QFrame
{
    Q_OBJECT
public:
    explicit widget_void(QWidget* parent = nullptr);

    void Init();
    bool soundOn() const { return m_soundOn; }
    int volume() const { return m_volume; }
    QSlider* voiceSlider() const { return m_slider; }
    QPushButton* audioButton() const { return m_audioBtn; }

public slots:
    void audioBtnRespond();
    void on_voiceSlider_sliderMoved(int position);

signals:
    // 0 to 100.
    void currentValueChanged(int value);
    // 1 sound on, 0 off.
    void audioSetSignal(int value);

private:
    QSlider* m_slider;
    QPushButton* m_audioBtn;
    bool m_soundOn = true;
    int m_volume = 50;
};
