// The one name dialog of device management: a group's name in the group
// tree, a virtual device's name in the virtual device editor. It refuses a
// name that is empty or only blanks; any other text goes on exactly as typed
// and the caller's model decides.
#pragma once

#include <Widget_DialogBase.h>

#include <memory>

class Ui_Widget_Device_Group_Input;

class Widget_Device_Group_Input : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Device_Group_Input(const QString& name, QWidget* parent = nullptr);
    ~Widget_Device_Group_Input() override;

    void setDefaultFouce();
    int rejectResult() const override { return ResultCancel; }
    Ui_Widget_Device_Group_Input* form() const { return m_ui.get(); }

    // Runs the dialog in a frame titled title with name filled in; true and
    // the entered text in name when the operator pressed Yes.
    static bool ask(const QString& title, QString& name);

public slots:
    void yes();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui_Widget_Device_Group_Input> m_ui;
};
