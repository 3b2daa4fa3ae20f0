// Answers the password check and the question that guard a reboot or a
// disk format as the operator would.
#pragma once

#include <ShellQuestionAnswer.h>
#include <Widget_Check_Password.h>

#include <QLineEdit>

// Types the password into the next password check and presses OK (or
// Cancel when password is null), then answers the question that follows
// with Yes (0) or Cancel (1) unless button is -1.
inline void answerPasswordThenQuestion(const QString& password, int button, QString* asked)
{
    QTimer::singleShot(0, [password, button, asked] {
        auto* check = QApplication::activeModalWidget()
                          ? QApplication::activeModalWidget()->findChild<Widget_Check_Password*>()
                          : nullptr;
        QVERIFY(check);
        if (password.isNull()) {
            check->cancelButton()->click();
            return;
        }
        check->passwordEdit()->setText(password);
        static QString unread;
        if (button >= 0)
            answerNextQuestion(button, asked ? asked : &unread);
        check->okButton()->click();
    });
}
