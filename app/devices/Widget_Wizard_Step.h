// The wizard's step bar: the numerals of its two steps with an arrow
// between them, highlighted up to the current step.
#pragma once

#include <QFrame>

class Ui_Widget_Wizard_Step;

class Widget_Wizard_Step : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_Wizard_Step(QWidget* parent = nullptr);
    ~Widget_Wizard_Step() override;

    Ui_Widget_Wizard_Step* form() const { return ui; }

public slots:
    void setCurrentIndex(int index);
    void setNum(int index);

private:
    Ui_Widget_Wizard_Step* ui;
};
