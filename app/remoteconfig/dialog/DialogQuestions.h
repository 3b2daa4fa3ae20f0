// The configuration dialog's answer to its pages' questions: each question is
// the box the operator knows from the rest of the program, in a dialog frame
// without a parent, modal to the whole application, and the page waits for
// the button pressed. The dialog hands it to every page it prepares.
#pragma once

#include <PageQuestions.h>

class DialogQuestions : public PageQuestions
{
public:
    // The question box (Widget_ConfirmBox): Yes and Cancel.
    bool ask(const QString& text, const QString& title) override;
    void tell(const QString& text, const QString& title) override;
    // The small OK and Cancel box (Confirm_Widget), above other windows.
    bool confirm(const QString& text) override;
    // Widget_Check_Password above other windows, its field focused.
    bool checkPassword(const QString& password) override;
    // CheckCurrentPassword; the text it hands over with OK.
    std::optional<QString> askCurrentPassword() override;
    // A file chooser of the program's own look (not the desktop's), 600 by
    // 400; start names the folder it opens in, or a file there it opens
    // with chosen.
    QString openFile(const QString& title, const QString& start, const QString& filter) override;
    FormAnswer showForm(QWidget* form, const QString& title) override;
};
