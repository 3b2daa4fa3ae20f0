// The configuration dialog's wait for its device. A page's query, default
// query or save runs as an action of the dialog: while the device is
// awaited, the status line says what for, the cursor is busy and the
// dialog's controls take nothing; once the answer came, the action's steps
// run with the result (never after the dialog went) and the status line
// gets back what it said before, unless the action put up its own words.
// A login again while waiting shows the page again once the wait ended.
//
// The dialog owns the wait and is its Dialog: its controls, its status line
// and its page shown.
#pragma once

#include "PageResult.h"

#include <TQDeviceAdapter.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PageExchange;
class ParamDlg;

class DeviceWait : public QObject
{
    Q_OBJECT
public:
    class Dialog
    {
    public:
        virtual ~Dialog() = default;
        // The controls take input or not; the cursor says so.
        virtual void setBusy(bool busy) = 0;
        virtual QString statusText() const = 0;
        virtual void setStatus(const QString& text) = 0;
        // Shows the page shown again, as after a login.
        virtual void showAgain() = 0;
    };

    enum class Op { Query, QueryDefault, Save };

    DeviceWait(Dialog& dialog, QObject* parent);

    // The device's exchange whose busy spells are the wait.
    void watch(PageExchange* exchange);
    // Runs the page's operation: waitText shows while the device is
    // awaited (a general one when empty); then follows with the result.
    void run(ParamDlg* page, Op op, const QString& waitText, std::function<void(PageResult)> then);
    // An action waits for its page's answer or the exchange runs.
    bool waiting() const;
    // The device logged in again meanwhile: the page is shown again once
    // the wait ended.
    void showAgainAfter() { m_showAgain = true; }
    // What the device's exchange of the last action came to: why it failed.
    TQRequestOutcome lastOutcome() const { return m_lastOutcome; }

private:
    void ended();
    void onBusy(bool busy);

    Dialog& m_dialog;
    QPointer<PageExchange> m_exchange;
    int m_ops = 0;              // actions waiting for their page's answer
    QString m_waitText;         // what the status line says meanwhile
    QString m_statusBefore;
    QString m_statusInWait;     // the text the wait put up
    bool m_showAgain = false;
    TQRequestOutcome m_lastOutcome;
};
