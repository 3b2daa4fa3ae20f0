// The two device-side actions of the cloud storage page as the dialog body
// drives them: the activation test (321) and the upgrade request (337).
// They share one answer, as the body shows either through the activation's
// status (an upgrade answer shows nothing there; the page shows its own
// messages). The upgrade's role is a view onto this one.
//
// The adapter keeps a raw pointer to the receiver: every request sent (or a
// pending activation taken over after a read) is remembered until its
// answer or the connection's end arrives, and stop() withdraws the page
// from each, so that no answer is posted to a page that is gone.
#pragma once

#include <RemoteTestRole.h>

#include <QByteArray>

#include <functional>

class ParamDlg;
class QAlaramEvent;

class CloudStorageTest : public RemoteTestRole
{
public:
    // The page's own start: 0 sent, 1 not sent, 2 the operator declined.
    using Starter = std::function<int()>;

    // An activation answer too short to carry its code: shown as an
    // unknown result, never as success.
    static constexpr int NoCode = 127;

    CloudStorageTest(ParamDlg* page, QAbstractButton* activate, Starter activateStart, QAbstractButton* upgrade,
                     Starter upgradeStart);
    ~CloudStorageTest() override;

    QAbstractButton* button() const override { return m_button; }
    QWidget* carrier() const override;
    int start() override { return m_start ? m_start() : 1; }
    void stop() override;
    RemoteTestAnswer& answer() override { return m_answer; }

    RemoteTestRole* upgradeRole();

    // Sends a request of type 321 or 337 with the page as receiver: pending
    // from before the call, running once it went out. 0 sent, 1 not.
    int send(quint16 type, const QByteArray& request, quint32 timeoutMs);
    // After a read: the page takes over an activation still waiting on the
    // device's connection; true when one was.
    bool attach();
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
    RemoteTestAnswer m_answer;
    bool m_waitsActivate = false;
    bool m_waitsUpgrade = false;
    int m_stage = 0;
    quint32 m_status = 0;
    Upgrade* m_upgrade;
};
