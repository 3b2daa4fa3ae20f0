// The yes-or-cancel question the shell asks before it stops busy pages: a
// confirmation box in a frame titled text 1630. 0 is Yes.
#pragma once

class QString;

namespace ShellQuestion {

int ask(const QString& question);

} // namespace ShellQuestion
