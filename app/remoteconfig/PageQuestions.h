// The modal questions a configuration page puts to the operator. A page asks
// through the questions it was handed (ParamDlg::questions()) and never
// builds a box itself: the dialog answers with its boxes, a test with an
// implementation that answers by itself.
//
// Each question waits for the operator's answer before it returns. The
// bodies here are what a page outside any dialog gets: nobody answers, so
// every question comes back as cancelled and nothing is shown.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

class PageQuestions
{
public:
    virtual ~PageQuestions() = default;

    // A question with Yes and Cancel under a title: true for Yes.
    virtual bool ask(const QString& text, const QString& title)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        return false;
    }
    // A notice: the text under a title with OK alone; the page goes on
    // once it is closed.
    virtual void tell(const QString& text, const QString& title)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
    }
    // OK and Cancel without a title, kept above the program's other
    // windows: true for OK.
    virtual bool confirm(const QString& text)
    {
        Q_UNUSED(text);
        return false;
    }
    // The session's password typed again (kept above the other windows);
    // true once the operator typed it and pressed OK, false for Cancel.
    virtual bool checkPassword(const QString& password)
    {
        Q_UNUSED(password);
        return false;
    }
    // The account's current password as the operator typed it; none for
    // Cancel.
    virtual std::optional<QString> askCurrentPassword() { return std::nullopt; }
    // An existing file to open, chosen in folder among the files filter
    // names; "" when none was chosen.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(folder);
        Q_UNUSED(filter);
        return QString();
    }

    // A form of the page's own (an IP camera's settings, the camera
    // search) shown modal in a dialog frame under a title. The form is
    // taken over and gone when this returns; the answer is the code the
    // form ended with (ResultType) and the object it handed over with it.
    struct FormAnswer
    {
        int code = -1;
        std::unique_ptr<QObject> handed;
    };
    virtual FormAnswer showForm(QWidget* form, const QString& title);
};
