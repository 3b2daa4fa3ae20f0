// Play modes of a playback window and of the synchronised group, as the play
// SDK numbers them: 1 normal, 3 pause, 4..7 slow (1/2 .. 1/16), 16..19 fast
// (x2 .. x16), 48 single frame; 2 marks a stopped window and is never sent.
// The speed ladders and the key-frame-only rule are pure so a table tests
// them without a window.
#pragma once

#include <QString>

namespace PlaybackModes
{
enum Mode { Normal = 1, Stopped = 2, Paused = 3, Slow2 = 4, Slow16 = 7, Fast2 = 16, Fast16 = 19, Single = 48 };

bool isSlow(int mode);
bool isFast(int mode);

// A window's ladder; any other mode stays as it is.
int windowSlower(int mode);
int windowFaster(int mode);
// The group's ladder: normal speed is reached only by play().
int groupSlower(int mode);
int groupFaster(int mode);

// "1/2" .. "1/16", "x 2" .. "x 32"; empty for normal, paused, stopped and
// anything unknown.
QString speedText(int mode);

// The transport buttons of a playback page: play, pause, and the rest
// (stop, slower, faster, sound). Windows played each alone enable them all.
struct Buttons
{
    bool play = true;
    bool pause = true;
    bool rest = true;
};
// What the synchronised group's mode enables: all but play while it plays,
// play alone once stopped, all but pause while paused, all at a slow or fast
// speed. False for any other mode, whose buttons stay as they are.
bool groupButtons(int mode, Buttons* buttons);

// Fast play on a device that can send key frames only: the command that asks
// for them (capability 1 or 2) and the value handed with the play mode (1000
// or 2000); 0 when the capability offers nothing.
int keyFrameCommand(unsigned capability);
int keyFrameModeValue(bool keyFramesOnly, unsigned capability);
} // namespace PlaybackModes
