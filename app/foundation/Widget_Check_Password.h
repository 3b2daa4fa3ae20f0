// Asks for the device's password again before a reboot or a disk format and
// lets the operator through only when the typed text equals it exactly: OK
// (or Return) ends the frame with 1 on a match, a mismatch keeps the box open;
// Cancel ends it with -1.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Widget_Check_Password : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The longest password a device connection accepts.
    static constexpr int MaxPasswordLength = 35;

    Widget_Check_Password(const QString& expected, QWidget* parent = nullptr);
    ~Widget_Check_Password() override;

    void setDefaultFouce();

    QLabel* label() const { return m_label; }
    QLineEdit* passwordEdit() const { return m_pEdtPassword; }
    QPushButton* okButton() const { return m_pBtnLogin; }
    QPushButton* cancelButton() const { return m_pBtnCancel; }

public slots:
    void loginResponse();
    void cancelResponse();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateWidget();
    void SetStyle();
    void InitText();

    QString m_expected;
    QLabel* m_label;
    QLineEdit* m_pEdtPassword;
    QPushButton* m_pBtnLogin;
    QPushButton* m_pBtnCancel;
};
