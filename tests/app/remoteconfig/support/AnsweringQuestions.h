// The questions a page puts to the operator, answered by the test as it
// scripted them and kept in the order asked, without a box on the screen:
//
//   AnsweredPages answered(trip.body());  // every page of the dialog, while it lives
//   answered.answers.yes = {false};       // the first yes-or-no: Cancel
//   ...
//   QCOMPARE(answered.answers.asked(), QStringList{"ask t153 | t1631"});
//
// A yes-or-no question (ask, confirm, checkPassword) takes the next of
// `yes`, and `otherwise` once they are used up. A form or page made
// without a dialog takes an AnsweringQuestions of the test's directly.
#pragma once

#include <PageQuestions.h>
#include <ParamDlg.h>
#include <RemoteSetWidget.h>
#include <ResultType.h>
#include <Widget_DialogBase.h>

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class AnsweringQuestions : public PageQuestions
{
public:
    QVector<bool> yes;
    bool otherwise = true;
    // What askCurrentPassword() answers (none: Cancel).
    std::optional<QString> currentPassword;
    // What openFile() answers ("" for none chosen).
    QString file;
    // How a form is answered: the form, alive until this returns, is
    // filled and its OK clicked here; the answer is the code and object of
    // its last doneRequest, Cancel when it asked for none.
    std::function<void(QWidget* form)> fillForm;

    struct Question
    {
        QString kind; // ask, tell, confirm, password, current password, file, form
        QString text; // for a file its start and filter, for a form its object name
        QString title;
    };
    // Each question, in the order asked.
    const QVector<Question>& questions() const { return m_questions; }
    // "kind text | title" of each question.
    QStringList asked() const
    {
        QStringList out;
        for (const Question& q : m_questions)
            out << q.kind + QLatin1Char(' ') + q.text + QStringLiteral(" | ") + q.title;
        return out;
    }
    // The kind and text alone ("tell t712").
    QStringList texts() const
    {
        QStringList out;
        for (const Question& q : m_questions)
            out << q.kind + QLatin1Char(' ') + q.text;
        return out;
    }

    bool ask(const QString& text, const QString& title) override { return answer("ask", text, title); }
    void tell(const QString& text, const QString& title) override { note("tell", text, title); }
    bool confirm(const QString& text) override { return answer("confirm", text, QString()); }
    bool checkPassword(const QString& password) override { return answer("password", password, QString()); }
    std::optional<QString> askCurrentPassword() override
    {
        note("current password", QString(), QString());
        return currentPassword;
    }
    QString openFile(const QString& title, const QString& start, const QString& filter) override
    {
        note("file", start + QStringLiteral(" ") + filter, title);
        return file;
    }
    FormAnswer showForm(QWidget* form, const QString& title) override
    {
        note("form", form->objectName(), title);
        FormAnswer reply;
        if (auto* content = qobject_cast<Widget_DialogBase*>(form)) {
            QObject::connect(content, &Widget_DialogBase::doneRequest, content,
                             [&reply](ResultType code, QObject* handed) {
                                 reply.code = code;
                                 reply.handed.reset(code == ResultAccepted ? handed : nullptr);
                             });
        }
        if (fillForm)
            fillForm(form);
        delete form;
        return reply;
    }

private:
    bool answer(const char* kind, const QString& text, const QString& title)
    {
        note(kind, text, title);
        if (m_next < yes.size())
            return yes[m_next++];
        return otherwise;
    }
    void note(const char* kind, const QString& text, const QString& title)
    {
        m_questions.append({QString::fromLatin1(kind), text, title});
    }

    QVector<Question> m_questions;
    int m_next = 0;
};

// The questions of a dialog and of every page it made or makes answered by
// answers while this lives; the dialog's boxes again afterwards.
class AnsweredPages
{
public:
    explicit AnsweredPages(RemoteSetWidget* body) : m_body(body) { hand(&answers); }
    ~AnsweredPages()
    {
        if (m_body)
            hand(nullptr);
    }
    AnsweredPages(const AnsweredPages&) = delete;
    AnsweredPages& operator=(const AnsweredPages&) = delete;

    AnsweringQuestions answers;

private:
    void hand(PageQuestions* questions)
    {
        m_body->setQuestions(questions);
        for (ParamDlg* page : m_body->findChildren<ParamDlg*>())
            page->setQuestions(&m_body->questions());
    }

    QPointer<RemoteSetWidget> m_body;
};
