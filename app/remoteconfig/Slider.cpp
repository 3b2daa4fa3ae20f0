/*
 * Turns slider value changes into page edits: Slider posts one only while its hover flag is set,
 * SliderBar hands each change to ParamDlg::reportEdit.
 */
#include "Slider.h"

#include "ParamDlg.h"

Slider::Slider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, &Slider::OnValueChanged);
}

Slider::~Slider() = default;

bool Slider::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        m_mouseOver = true;
    else if (event->type() == QEvent::Leave)
        m_mouseOver = false;
    return QSlider::event(event);
}

void Slider::OnValueChanged(int)
{
    // A value set by code while the pointer rests here counts as an edit too.
    if (m_mouseOver)
        ParamDlg::postEdited(this);
}

SliderBar::SliderBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, &SliderBar::OnValueChanged);
}

SliderBar::~SliderBar() = default;

void SliderBar::OnValueChanged(int)
{
    ParamDlg::reportEdit(this);
}
