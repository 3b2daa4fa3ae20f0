// Collects the operator's current password before a device user's password
// is changed. OK ends the frame with 1 and hands the typed text back as a
// TextResult the caller takes over (and compares itself); Cancel ends it
// with -1.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CheckCurrentPassword : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit CheckCurrentPassword(QWidget* parent = nullptr);
    ~CheckCurrentPassword() override;

    QLineEdit* passwordEdit() const { return m_lineEdit; }
    QPushButton* okButton() const { return m_pBtnOK; }
    QPushButton* cancelButton() const { return m_pBtnCancel; }

public slots:
    void OnBtnOkClicked();
    void OnBtnCancelClicked();

private:
    void CreateWidget();

    QLabel* m_label;
    QLineEdit* m_lineEdit;
    QPushButton* m_pBtnOK;
    QPushButton* m_pBtnCancel;
};
