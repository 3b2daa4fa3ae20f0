// The alarm list's parts in the program: the locator makes it and hands it
// the main window; it takes the hub's alarm records; the group tree and the
// device sessions end a channel's or a device's linkage through it; the
// main window's close ends all of it. The composition root
// (ClientStartup::wire) calls install() once.
#pragma once

namespace AlarmServices {

void install();

} // namespace AlarmServices
