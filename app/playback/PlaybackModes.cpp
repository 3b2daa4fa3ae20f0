/*
 * Maps play modes to the next slower or faster mode, to speed texts, to enabled controls and to
 * key-frame values. The functions keep no state and work on the mode numbers, relying on the slow
 * and the fast modes each being consecutive. The button functions fill the caller's struct only
 * for modes they handle; otherwise they return false and leave it untouched.
 */
#include "PlaybackModes.h"

namespace PlaybackModes
{
bool isSlow(int mode) { return mode >= Slow2 && mode <= Slow16; }
bool isFast(int mode) { return mode >= Fast2 && mode <= Fast16; }

// Repeated calls from 18 give 17, 16, 4, 5, 6, 7 and then stay at 7; normal speed is stepped over.
int windowSlower(int mode)
{
    // Fast2 must be caught here, as the isFast() step would give 15, which is no mode.
    if (mode == Normal || mode == Paused || mode == Single || mode == Fast2)
        return Slow2;
    if (isSlow(mode))
        return mode < Slow16 ? mode + 1 : mode;
    if (isFast(mode))
        return mode - 1;
    return mode;
}

int windowFaster(int mode)
{
    // Slow2 must be caught here, as the isSlow() step would give 3, which is Paused.
    if (mode == Normal || mode == Paused || mode == Single || mode == Slow2)
        return Fast2;
    if (isSlow(mode))
        return mode - 1;
    if (isFast(mode))
        return mode < Fast16 ? mode + 1 : mode;
    return mode;
}

int groupSlower(int mode)
{
    // The group has no single frame; otherwise its ladder is the window's.
    return mode == Single ? mode : windowSlower(mode);
}

int groupFaster(int mode) { return mode == Single ? mode : windowFaster(mode); }

QString speedText(int mode)
{
    switch (mode) {
    case 4: return QStringLiteral("1/2");
    case 5: return QStringLiteral("1/4");
    case 6: return QStringLiteral("1/8");
    case 7: return QStringLiteral("1/16");
    case 16: return QStringLiteral("x 2");
    case 17: return QStringLiteral("x 4");
    case 18: return QStringLiteral("x 8");
    case 19: return QStringLiteral("x 16");
    case 20: return QStringLiteral("x 32");
    default: return QString();
    }
}

bool groupButtons(int mode, Buttons* buttons)
{
    if (mode == Normal)
        *buttons = {false, true, true};
    else if (mode == Stopped)
        *buttons = {true, false, false};
    else if (mode == Paused)
        *buttons = {true, false, true};
    else if (isSlow(mode) || isFast(mode))
        *buttons = {true, true, true};
    else
        return false;
    return true;
}

// The values in braces follow the order play, pause, stop, fast, slow, single, picture. canPlay
// counts only for a stopped window outside the group.
bool windowButtons(int mode, bool synchronised, bool canPlay, WindowButtons* buttons)
{
    const bool moving = mode == Normal || isSlow(mode) || isFast(mode);
    if (synchronised) {
        if (moving)
            *buttons = {false, false, false, false, false, false, true};
        else if (mode == Stopped || mode == Paused)
            *buttons = {false, false, false, false, false, false, false};
        else if (mode == Single)
            *buttons = {false, false, false, false, false, false, std::nullopt};
        else
            return false;
    } else if (mode == Normal) {
        *buttons = {false, true, true, true, true, true, true};
    } else if (mode == Stopped) {
        *buttons = {canPlay, false, false, false, false, false, false};
    } else if (mode == Paused) {
        *buttons = {true, false, true, true, true, true, true};
    } else if (isSlow(mode) || isFast(mode) || mode == Single) {
        *buttons = {true, true, true, true, true, true, true};
    } else {
        return false;
    }
    return true;
}

int keyFrameCommand(unsigned capability)
{
    // Capabilities 1 and 2 are returned as the command itself; 3, for example, gives 0.
    return capability == 1 || capability == 2 ? static_cast<int>(capability) : 0;
}

int keyFrameModeValue(bool keyFramesOnly, unsigned capability)
{
    if (!keyFramesOnly)
        return 0;
    return capability == 1 ? 1000 : (capability == 2 ? 2000 : 0);
}
} // namespace PlaybackModes
