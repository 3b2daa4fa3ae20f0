// The first super user dialog content: shown at start-up on a database
// without a super user (unless the edition creates one by itself). It stores
// the new super user, logs it in and hands a user object to the frame.
#pragma once

#include <Widget_DialogBase.h>

class TQUser;
class Ui_Widget_Account_AddSupper;

class Widget_Account_AddSupper : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Account_AddSupper(QWidget* parent = nullptr);
    ~Widget_Account_AddSupper() override;

    void setDefaultFocus();

    Ui_Widget_Account_AddSupper* form() const { return ui; }

public slots:
    void registerResponse();
    void cancelResponse();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetStyle();
    void InitText();

    TQUser* m_user; // until the users model takes it
    Ui_Widget_Account_AddSupper* ui;
};
