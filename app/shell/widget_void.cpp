/*
 * Builds a vertical volume slider over a sound button and reports what the user does through two
 * signals. A drag becomes a percentage in currentValueChanged, a click flips the on/off state sent
 * by audioSetSignal. Switching the sound off only disables the slider, so the volume is kept until
 * it is on again.
 */
#include "widget_void.h"

#include <Model_IconProvider.h>

#include <QGridLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

widget_void::widget_void(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("widget_void");
    resize(25, 165);
    setMinimumSize(25, 0);
    setMaximumSize(25, 200);
    setContextMenuPolicy(Qt::NoContextMenu);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    const QMargins m = grid->contentsMargins();
    grid->setContentsMargins(0, m.top(), 0, m.bottom());
    auto* column = new QVBoxLayout;
    column->setObjectName("verticalLayout");
    column->setSpacing(6);
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setObjectName("voiceSlider");
    m_slider->setMinimumWidth(20);
    m_slider->setMaximumWidth(20);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(10);
    m_slider->setValue(50);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_audioBtn = new QPushButton(this);
    m_audioBtn->setObjectName("audioBtn");
    m_audioBtn->setMaximumSize(20, 20);
    column->addWidget(m_slider);
    column->addWidget(m_audioBtn);
    grid->addLayout(column, 0, 0);
    connect(m_slider, &QSlider::sliderMoved, this, &widget_void::on_voiceSlider_sliderMoved);
    Init();
    // Popup makes the frame a window of its own that closes on a click outside.
    setWindowFlags(Qt::Popup);
}

void widget_void::Init()
{
    m_volume = 50;
    m_soundOn = true;
    m_slider->setEnabled(true);
    m_audioBtn->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
    // Init can be called again from outside; without UniqueConnection a second call would make one
    // click toggle twice and so change nothing.
    connect(m_audioBtn, &QPushButton::clicked, this, &widget_void::audioBtnRespond, Qt::UniqueConnection);
}

void widget_void::audioBtnRespond()
{
    m_soundOn = !m_soundOn;
    m_slider->setEnabled(m_soundOn);
    emit audioSetSignal(m_soundOn ? 1 : 0);
    m_audioBtn->setIcon(
        QIcon(Model_IconProvider::GetByName(m_soundOn ? "playback-sound_on" : "playback-sound_off")));
}

void widget_void::on_voiceSlider_sliderMoved(int position)
{
    // Integer percent of the slider's maximum: on QSlider's default range of 0 to 99, position 99
    // gives 100 and 49 gives 4900 / 99 = 49.
    m_volume = position * 100 / m_slider->maximum();
    emit currentValueChanged(m_volume);
}
