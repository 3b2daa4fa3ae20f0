// The lock screen content: a list of the stored users and a password; its
// only way out is a successful login of one of them, which may switch the
// current user. Building it writes the lock row of the system log.
#pragma once

#include <Widget_DialogBase.h>

class Ui_Widget_Account_Lock;

class Widget_Account_Lock : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Account_Lock(QWidget* parent = nullptr);
    ~Widget_Account_Lock() override;

    void setDefaultFouce();

    Ui_Widget_Account_Lock* form() const { return ui; }

public slots:
    void login();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Init();
    void setStyle();
    void InitText();

    Ui_Widget_Account_Lock* ui;
};
