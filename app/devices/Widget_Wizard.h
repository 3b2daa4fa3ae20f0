// The first-run wizard: a welcome page, the device import page and a
// closing page. It keeps nothing itself: what the operator adds or imports
// is stored by the import page as it goes, so closing at any step keeps it.
#pragma once

#include <Widget_DialogBase.h>

class Ui_Widget_Wizard;
class Widget_Wizard_1234;
class Widget_Wizard_First;

class Widget_Wizard : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Wizard(QWidget* parent = nullptr);
    ~Widget_Wizard() override;

    Ui_Widget_Wizard* form() const { return ui; }
    Widget_Wizard_First* welcome() const { return m_first; }
    Widget_Wizard_1234* steps() const { return m_steps; }
    int step() const { return m_step; }

    // Shows and labels the buttons for the current step.
    void updateStatus();

signals:
    void showStepRequest(int index);

private slots:
    void next();
    void previous();
    void cancel();

private:
    Ui_Widget_Wizard* ui;
    Widget_Wizard_First* m_first;
    Widget_Wizard_1234* m_steps;
    int m_step = 0;
};
