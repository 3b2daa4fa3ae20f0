// The login dialog content: a user name (any name may be typed), a password
// and the switch that makes the next start log this user in by itself. Shown
// at start-up when nobody was logged in automatically, and by switch user.
#pragma once

#include <Widget_DialogBase.h>

class Ui_Widget_Account_Login;

class Widget_Account_Login : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Account_Login(QWidget* parent = nullptr);
    ~Widget_Account_Login() override;

    void setDefaultFouce();

    // The form, for tests.
    Ui_Widget_Account_Login* form() const { return ui; }

public slots:
    void loginResponse();
    void cancelResponse();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Init();
    void SetStyle();
    void InitText();

    Ui_Widget_Account_Login* ui;
};
