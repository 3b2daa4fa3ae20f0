// Which playback windows show, and which is selected, for the page's four
// layouts (the live view's codes): 0 one window, 1 four, 4 nine, 10 sixteen.
// Pure, so the button and double-click rules are checked without a window.
#pragma once

namespace PlaybackLayout
{
bool isCode(int code);
// Windows a layout shows: 1, 4, 9 or 16; 0 for an unknown code.
int windowsOf(int code);
// The layout a day search of n channels takes.
int codeForChannels(int n);

struct Change {
    bool apply = false; // false: the layout stays as it is
    int selected = -1;  // the window selected afterwards
};

// The layout `code` asked for while `current` shows, `selected` is the
// selected window (-1 none), `lastSingle` the window last shown alone (-1
// none) and the page has `windows` windows. Asking for one window while one
// window shows steps to the next window, from the last back to the first.
Change choose(int current, int code, int selected, int lastSingle, int windows);

// A double-click on a window: the layout to switch to, or -1 for none.
// Leaving a grid remembers it in `remembered`; in one window it returns to
// what was remembered.
int doubleClick(int current, int& remembered);
} // namespace PlaybackLayout
