// What the configuration dialog's status line says when a read or a save of
// a page failed: the action, and why when the device's exchange tells it
// (no answer in time, the device's refusal and its code, the user's missing
// right, the session gone). Without a reason it is the action and "failed."
// as before.
#pragma once

#include <TQDeviceAdapter.h>

#include <QString>

namespace RemoteFailure {

enum class Reason { Unknown, NoAnswer, Refused, NoRight, ConnectionLost };

// parameterRight: the login gave the user the right to the parameters; a
// refusal of a user without it is put down to that.
Reason reason(const TQRequestOutcome& outcome, bool parameterRight);

// action: what failed, as the status line names it ("Reading Live display",
// "Save", "Refresh Network", "Save all").
QString text(const QString& action, const TQRequestOutcome& outcome, bool parameterRight);

} // namespace RemoteFailure
