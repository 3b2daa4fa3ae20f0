/*
 * Decides the layout and the selected window from its arguments alone, keeping no state; the
 * layout remembered for a double-click belongs to the caller.
 */
#include "PlaybackLayout.h"

namespace PlaybackLayout
{
bool isCode(int code) { return code == 0 || code == 1 || code == 4 || code == 10; }

int windowsOf(int code)
{
    switch (code) {
    case 0: return 1;
    case 1: return 4;
    case 4: return 9;
    case 10: return 16;
    default: return 0;
    }
}

int codeForChannels(int n) { return n <= 4 ? 1 : (n <= 9 ? 4 : 10); }

Change choose(int current, int code, int selected, int lastSingle, int windows)
{
    Change c;
    // Code 0 is let through even while it shows, because the step below depends on it.
    if (!isCode(code) || (code == current && code != 0) || windowsOf(code) > windows)
        return c;
    if (code == 0) {
        int chosen = selected >= 0 && selected < windows ? selected : lastSingle;
        if (chosen < 0 || chosen >= windows)
            return c;
        // With 16 windows, window 15 is followed by (15 + 1) % 16 = 0.
        if (current == 0)
            chosen = (chosen + 1) % windows;
        c.apply = true;
        c.selected = chosen;
        return c;
    }
    c.apply = true;
    c.selected = selected >= 0 && selected < windowsOf(code) ? selected : 0;
    return c;
}

int doubleClick(int current, int& remembered)
{
    if (current != 0) {
        remembered = current;
        return 0;
    }
    // A remembered 0 or unknown code gives no grid to return to.
    return isCode(remembered) && remembered != 0 ? remembered : -1;
}
} // namespace PlaybackLayout
