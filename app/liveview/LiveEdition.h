// The edition differences of the live view, read from the edition flags of
// the settings (all false while no settings exist).
#pragma once

namespace LiveEdition {

// The idle logo on live tiles (editions GIRU, KOZ, KESPINO, WADUMIR, WKCMS).
bool showsLogo();
bool brelvane();
bool pelma();
bool tavol();
bool vantriks();
bool mudrek();
// An enlarged cell switches to the sub stream instead of the main stream
// (VUPO, VUPOLM).
bool enlargeToSubStream();
// The flag most editions share; it picks the wording of "previous page".
bool shared();
// Openings may fill 128 cells instead of 64.
bool supports128Channels();

} // namespace LiveEdition
