// The sliders of the configuration pages. A value change of Slider counts as
// an edit of its page only while the pointer is over it, so that the
// operator's moves mark the page changed and values set from a device
// record normally do not. SliderBar counts only while its page's dialog listens to edits
// (DialogEdits) instead.
// Neither shows its value: a page that shows it keeps a label of its own.
#pragma once

#include <QSlider>

class Slider : public QSlider
{
    Q_OBJECT
public:
    Slider(Qt::Orientation orientation, QWidget* parent);
    ~Slider() override;
    bool event(QEvent* event) override;

private slots:
    void OnValueChanged(int value);

private:
    bool m_mouseOver = false;
};

class SliderBar : public QSlider
{
    Q_OBJECT
public:
    SliderBar(Qt::Orientation orientation, QWidget* parent);
    ~SliderBar() override;

private slots:
    void OnValueChanged(int value);
};
