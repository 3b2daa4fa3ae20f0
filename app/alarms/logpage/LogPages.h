// Registers the log page and the log file viewer with the shell. main()
// calls install() before the start-up runs.
#pragma once

namespace LogPages {

void install();

} // namespace LogPages
