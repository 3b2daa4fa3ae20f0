// Registers the local settings dialog with the shell, which opens it from
// the control panel's System button. main() calls install() before the
// start-up runs.
#pragma once

namespace LocalSettingsDialogs {

void install();

} // namespace LocalSettingsDialogs
