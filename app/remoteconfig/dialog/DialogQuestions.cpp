/*
 * Runs each question as a local frame with exec() and turns the result code into the page's
 * answer. The Yes and Cancel box is compared with ResultYes, the boxes with OK with
 * ResultAccepted, and any other code counts as a refusal. An object a box hands back arrives in
 * the frame's m_pResult; it is taken over and the pointer cleared while the frame still exists.
 */
#include "DialogQuestions.h"

#include <CheckCurrentPassword.h>
#include <Confirm_Widget.h>
#include <Dialog_Base.h>
#include <TextResult.h>
#include <Widget_Check_Password.h>
#include <Widget_ConfirmBox.h>

#include <QFileDialog>

bool DialogQuestions::ask(const QString& text, const QString& title)
{
    Dialog_Base box(new Widget_ConfirmBox(text, nullptr, false), title);
    return box.exec() == ResultYes;
}

void DialogQuestions::tell(const QString& text, const QString& title)
{
    Dialog_Base box(Widget_ConfirmBox::notice(text), title);
    box.exec();
}

bool DialogQuestions::confirm(const QString& text)
{
    Dialog_Base box(new Confirm_Widget(text), QString());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    return box.exec() == ResultAccepted;
}

bool DialogQuestions::checkPassword(const QString& password)
{
    auto* check = new Widget_Check_Password(password);
    Dialog_Base frame(check, QString());
    frame.setWindowStaysOnTopHint(true);
    frame.raise();
    frame.activateWindow();
    check->setDefaultFouce();
    return frame.exec() == ResultAccepted;
}

std::optional<QString> DialogQuestions::askCurrentPassword()
{
    Dialog_Base box(new CheckCurrentPassword, QStringLiteral("Password Verification"));
    box.activateWindow();
    box.raise();
    // No value means the operator did not confirm. An empty string means the box was confirmed
    // with an empty text or without a TextResult.
    if (box.exec() != ResultAccepted)
        return std::nullopt;
    std::unique_ptr<QObject> result(box.m_pResult);
    box.m_pResult = nullptr;
    auto* typed = qobject_cast<TextResult*>(result.get());
    return typed ? typed->text() : QString();
}

QString DialogQuestions::openFile(const QString& title, const QString& start, const QString& filter)
{
    auto* chooser = new QFileDialog(nullptr, QString(), start, QString());
    // Set ahead of the other properties: only Qt's own dialog is an ordinary widget that can sit
    // inside the frame.
    chooser->setOption(QFileDialog::DontUseNativeDialog, true);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setNameFilter(filter);
    Dialog_Base frame(chooser, title);
    frame.setFixedSize(600, 400);
    // The chooser is read while its frame is still in scope.
    if (frame.exec() != ResultAccepted || chooser->selectedFiles().isEmpty())
        return QString();
    return chooser->selectedFiles().first();
}

PageQuestions::FormAnswer DialogQuestions::showForm(QWidget* form, const QString& title)
{
    Dialog_Base frame(form, title);
    FormAnswer answer;
    // The code goes back unjudged, with the handed object whatever the code was.
    answer.code = frame.exec();
    answer.handed.reset(frame.m_pResult);
    frame.m_pResult = nullptr;
    return answer;
}
