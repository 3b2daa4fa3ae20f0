// The user page's entry in the shell's page catalogue. The composition root
// (ClientStartup::wire) calls install() once.
#pragma once

namespace AccountPages {

void install();

} // namespace AccountPages
