// Answers the next modal question (a Widget_ConfirmBox in its frame) as the
// operator would.
#pragma once

#include <Widget_ConfirmBox.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Answers the next modal question with Yes (0) or Cancel (1) and records
// its text.
inline void answerNextQuestion(int button, QString* asked)
{
    QTimer::singleShot(0, [button, asked] {
        auto* box = QApplication::activeModalWidget()
                        ? QApplication::activeModalWidget()->findChild<Widget_ConfirmBox*>()
                        : nullptr;
        QVERIFY(box);
        *asked = box->messageLabel()->text();
        (button == 0 ? box->yesButton() : box->cancelButton())->click();
    });
}
