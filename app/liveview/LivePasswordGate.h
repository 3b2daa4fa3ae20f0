// The forced change of a device's factory password, which the live view
// asks for before it opens, configures or subscribes to a device that must
// change it. The dialog belongs to device management, which installs it;
// without one the change counts as refused.
#pragma once

#include <QString>

#include <functional>

class TQDevice;

namespace LivePasswordGate {

// Shows the dialog for the device, titled title, modally; true when the
// device took the new password and the devices model stored it.
using Dialog = std::function<bool(TQDevice* device, const QString& title)>;
// Null removes it.
void setDialog(Dialog dialog);

// The device's stored password is the factory one and must change first.
bool mustChange(const TQDevice* device);

// Runs the dialog titled with text titleText; toasts doneText on success,
// otherwise failedText. True when the password was changed. The command that led
// here is not carried out either way: the operator repeats it.
bool run(TQDevice* device, int titleText, int doneText, int failedText);

} // namespace LivePasswordGate
