// The local settings dialog among the shell's dialogs (ShellDialogs): the
// main window opens it from the control panel's System button. The
// composition root (ClientStartup::wire) calls install() once.
#pragma once

namespace LocalSettingsDialogs {

void install();

} // namespace LocalSettingsDialogs
