// The device-side test calls of a page (a test's request, withdrawing the
// page from its answer, taking over a test a closed dialog left waiting),
// made through the dialog's exchange: on its worker, inside the device's
// call gate, with the handle the worker reads. The page is the answer's
// receiver and the events' user; the adapter holds it guarded, so an answer
// after the page went reaches nobody.
//
//   RemoteTestCall::send(page, 309, request, 30000, [](bool sent) { ... });
#pragma once

#include <PageResult.h>

#include <QByteArray>
#include <QVector>

#include <functional>

class ParamDlg;

namespace RemoteTestCall {

// Called on the GUI thread once the worker returned, only while the page
// lives; at once with false for a page outside a dialog.
using Done = std::function<void(bool ok)>;

// Sends the request; ok when it went out.
void send(ParamDlg* page, quint16 type, QByteArray request, quint32 timeoutMs, Done done);
// Withdraws the page from the answers of tests of the types, unless another
// page took one over meanwhile. Runs after what the page asked before, also
// when the dialog goes right after.
void stop(ParamDlg* page, const QVector<int>& types);
// Makes the page the receiver of a test of the type that waits without one;
// ok when one did.
void attach(ParamDlg* page, quint16 type, Done done);

// A read that takes over the page's tests a closed dialog left waiting:
// attach(attached) is asked now, on the worker beside the read (the dialog
// repaints whole after each answer it takes in a turn of its own, so one
// turn, not two); what this returns is the read's done. Once both are back,
// a read that succeeded leaves the page disabled while a test it took over
// still waits, then done(read). An answer that came while the read was out
// is shown after the read's own words, never under them.
std::function<void(PageResult)> afterRead(ParamDlg* page, std::function<void(Done attached)> attach,
                                          std::function<void(PageResult)> done);

} // namespace RemoteTestCall
