// The log page's entries in the shell: its page kind in the page catalogue
// and the log file viewer among the shell's dialogs (ShellDialogs). The
// composition root (ClientStartup::wire) calls install() once.
#pragma once

namespace LogPages {

void install();

} // namespace LogPages
