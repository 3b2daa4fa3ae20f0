// The one way a configuration page reaches its device, but for its live
// preview: every query, default query and write of a page (and any other
// blocking adapter call a page needs) runs here, on a worker thread of the
// dialog, inside one call of the device's call gate. The worker reads the
// connection handle when the call begins (a new login brings a new one; a
// logout makes it null, and the call then fails at once) and hands it to
// the work for that call alone, so no page keeps a handle. A page's preview
// opens through ParamDlg::openPreview(), on the session the dialog's record
// names at that moment.
//
// Exchanges run one after another in the order they were asked for. Each
// ends on the GUI thread with its continuation, which runs only while the
// object that asked (the page) still lives: an answer that arrives after the
// page, or the whole dialog, went is dropped. The dialog going does not wait
// for a call under way; the worker finishes it (the SDK's time-out bounds
// it, and a logout's gate waits for it) and then ends.
//
//   exchange->run(page, {records.query(false)},
//                 [page](const QVector<ParamReply>& replies) { ... });
//
// Pages on RecordPage never call this themselves: RecordPage::exchange() does.
#pragma once

#include "ParamRecords.h"

#include <TQDeviceAdapter.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class TQDeviceCallGate;

class PageExchange : public QObject
{
    Q_OBJECT
public:
    // Work run on the worker with the device's handle (null when logged
    // out) and its adapter.
    using Work = std::function<void(void* handle, TQDeviceAdapter& adapter)>;
    using Replies = QVector<ParamReply>;

    // Without a gate or an adapter every exchange fails (no device).
    PageExchange(std::shared_ptr<TQDeviceCallGate> gate, TQDeviceAdapter* adapter, QObject* parent = nullptr);
    ~PageExchange() override;

    // Runs work, then done on this object's thread while asker lives.
    void run(QObject* asker, Work work, std::function<void()> done);
    // As run(), but the dialog does not wait for it: busy() stays as it is.
    // For a device-side test's request, which only hands the request over
    // and whose start the status line already announces.
    void runAside(QObject* asker, Work work, std::function<void()> done);

    // Runs work after the exchanges asked before it, also when the dialog
    // goes first (those still waiting then are dropped, this one is not);
    // nothing comes back and nobody waits for it (busy() stays as it is).
    // For a command without an answer, or an ending the device must hear,
    // such as withdrawing a page from a test's answer.
    void runToEnd(Work work);

    // Runs work inside the gate on a thread of its own that nobody waits
    // for and that reports nothing: an ending that outlives the dialog (a
    // firmware transfer's stop, whose task takes a while to end), or a
    // command for a device outside any dialog. Copies freely; without a gate
    // or an adapter it runs nothing.
    class Detached
    {
    public:
        Detached() = default;
        Detached(std::shared_ptr<TQDeviceCallGate> gate, TQDeviceAdapter* adapter)
            : m_gate(std::move(gate)), m_adapter(adapter)
        {
        }
        void run(Work work) const;
        bool valid() const { return m_gate && m_adapter; }

    private:
        std::shared_ptr<TQDeviceCallGate> m_gate;
        TQDeviceAdapter* m_adapter = nullptr;
    };
    Detached detached() const;

    // Runs the requests in order, all in one call of the gate; the first
    // that fails ends the run (those after it come back not run, result 1).
    void run(QObject* asker, const QVector<ParamRequest>& requests, std::function<void(const Replies&)> done);

    // What the last device request of the last exchange that ended came to
    // (for an exchange without a session: not sent), so that a failure can
    // say why; none until an exchange ends after clearOutcome().
    TQRequestOutcome lastOutcome() const { return m_lastOutcome; }
    void clearOutcome() { m_lastOutcome = {}; }

    // An exchange was asked for and has not ended yet.
    bool busy() const { return m_pending > 0; }
    // Worker threads of all exchanges that have not ended, also those whose
    // dialog went while their device call was under way.
    static int runningWorkers();

signals:
    // Changes before the continuation of the exchange that ends the wait
    // runs, so that what the continuation shows is what stays.
    void busyChanged(bool busy);

private:
    struct Shared;
    struct Ending
    {
        QPointer<QObject> asker;
        std::function<void()> done;
        bool counted = true; // the dialog waits for it
    };
    void finish(quint64 id, TQRequestOutcome outcome);
    void queue(quint64 id, Work work, bool toEnd);

    std::shared_ptr<Shared> m_shared;
    std::map<quint64, Ending> m_endings;
    quint64 m_nextId = 1;
    int m_pending = 0;
    TQRequestOutcome m_lastOutcome;
};
