// The two device-side actions of the cloud storage page as the dialog body
// drives them: the activation test (321) and the upgrade request (337).
// They share one answer, as the body shows either through the activation's
// status (an upgrade answer shows nothing there; the page shows its own
// messages). The upgrade's role is a view onto this one.
//
// Every request sent (or a pending activation taken over after a read) is
// remembered until its answer or the connection's end arrives, and stop()
// withdraws the page from each. The calls go through the dialog's exchange
// (RemoteTestCall).
#pragma once

#include <RemoteTestRole.h>

#include <QByteArray>

#include <functional>

class ParamDlg;
class QAlaramEvent;

class CloudStorageTest : public RemoteTestRole
{
public:
    // The page's own start; started: 0 sent, 1 not sent, 2 the operator
    // declined.
    using Starter = std::function<void(Started started)>;

    // An activation answer too short to carry its code: shown as an
    // unknown result, never as success.
    static constexpr int NoCode = 127;

    CloudStorageTest(ParamDlg* page, QAbstractButton* activate, Starter activateStart, QAbstractButton* upgrade,
                     Starter upgradeStart);
    ~CloudStorageTest() override;

    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_button; }
    ParamDlg* carrier() const override { return m_page; }
    void start(Started started) override;
    void stop() override;
    RemoteTestAnswer& answer() override { return m_answer; }

    RemoteTestRole* upgradeRole();

    // Sends a request of type 321 or 337 with the page as receiver: pending
    // and running from then on, running cleared again when it did not go
    // out; then started(0 sent, 1 not) when given.
    void send(quint16 type, const QByteArray& request, quint32 timeoutMs, Started started);
    // After a read: the page takes over an activation still waiting on the
    // device's connection; done(true) when one was and its answer has not
    // come yet.
    void attach(std::function<void(bool attached)> done);
    // An answer event for the page: true when it was one of these two (its
    // type, or an answer without data while one runs).
    bool take(const QAlaramEvent& event);

    // The last upgrade answer: its stage (byte 1) and status (the u32 at 4),
    // both 0 when the answer did not carry them.
    int upgradeStage() const { return m_stage; }
    quint32 upgradeStatus() const { return m_status; }

private:
    class Upgrade;

    ParamDlg* m_page;
    QAbstractButton* m_button;
    Starter m_start;
    RemoteTestScript m_script;
    RemoteTestAnswer m_answer;
    bool m_waitsActivate = false;
    bool m_waitsUpgrade = false;
    bool m_withdrawn = false; // stopped: answers still on their way are not taken
    int m_stage = 0;
    quint32 m_status = 0;
    Upgrade* m_upgrade;
};
