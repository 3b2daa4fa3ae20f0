// The question box: a message, Yes and Cancel, and an optional check box.
// Yes (and Return or Enter reaching the box) ends the frame with 0; Cancel,
// the close button, Escape and a close event end it with -1. A box that only
// informs (notice()) offers one button, OK, in Yes's place: there is nothing
// to decline.
#pragma once

#include "Widget_DialogBase.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class Widget_ConfirmBox : public Widget_DialogBase
{
    Q_OBJECT
public:
    Widget_ConfirmBox(const QString& message, QWidget* parent = nullptr,
                      bool withCheckBox = false, const QString& checkBoxText = QString());

    // A box that tells the message and asks nothing.
    static Widget_ConfirmBox* notice(const QString& message, QWidget* parent = nullptr);

    bool isChecked() const;
    // Escape must not answer "yes", which is 0 for this box.
    int rejectResult() const override { return ResultCancel; }

    QLabel* messageLabel() const { return m_pMsg; }
    QCheckBox* checkBox() const { return m_checkBox; }
    QPushButton* yesButton() const { return m_pBtnYes; }
    QPushButton* cancelButton() const { return m_pBtnCancel; }

public slots:
    void yesRequest();
    void cancelRequest();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QLabel* m_pMsg;
    QCheckBox* m_checkBox;
    QHBoxLayout* m_buttonRow;
    QPushButton* m_pBtnYes;
    QPushButton* m_pBtnCancel;
};
