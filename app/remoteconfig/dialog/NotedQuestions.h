// The dialog's questions as its pages get them: each goes to the questions
// that answer them (the dialog's boxes, or a test's), and what a page told
// or asked is noted, so that a Save a page refused after a box said why can
// say why on the status line too.
#pragma once

#include <PageQuestions.h>

class NotedQuestions : public PageQuestions
{
public:
    explicit NotedQuestions(PageQuestions* answering) : m_answering(answering) {}
    void setAnswering(PageQuestions* answering) { m_answering = answering; }

    // How many notices and questions were put so far, and the last one's
    // text.
    int count() const { return m_count; }
    const QString& last() const { return m_last; }

    bool ask(const QString& text, const QString& title) override;
    void tell(const QString& text, const QString& title) override;
    bool confirm(const QString& text) override { return m_answering->confirm(text); }
    bool checkPassword(const QString& password) override { return m_answering->checkPassword(password); }
    std::optional<QString> askCurrentPassword() override { return m_answering->askCurrentPassword(); }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return m_answering->openFile(title, folder, filter);
    }
    FormAnswer showForm(QWidget* form, const QString& title) override { return m_answering->showForm(form, title); }

private:
    void note(const QString& text);

    PageQuestions* m_answering;
    int m_count = 0;
    QString m_last;
};
