// Play modes of a playback window and of the synchronised group, as the play
// SDK numbers them: 1 normal, 3 pause, 4..7 slow (1/2 .. 1/16), 16..19 fast
// (x2 .. x16), 48 single frame; 2 marks a stopped window and is never sent.
// The speed ladders and the key-frame-only rule are pure so a table tests
// them without a window.
#pragma once

#include <QString>

#include <optional>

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

// The controls of one playback window, remote or local: the transport ones
// each on its own (play, pause, stop, faster, slower, single frame) and the
// picture's (zoom, snapshot, clip, sound) together, unset where they stay as
// they are.
struct WindowButtons
{
    bool play = false;
    bool pause = false;
    bool stop = false;
    bool fast = false;
    bool slow = false;
    bool single = false;
    std::optional<bool> picture;
};
// What a window's mode enables. A member of the synchronised group gets no
// transport (the page moves the group) and the picture's controls while the
// group moves, none while it is stopped or paused, and keeps them on a single
// frame. A window alone: all but play while playing normally, only play once
// stopped (and only when it has something to play), all but pause while
// paused, all at a slow or fast speed or on a single frame. False for any
// other mode, whose controls stay as they are.
bool windowButtons(int mode, bool synchronised, bool canPlay, WindowButtons* buttons);

// Fast play on a device that can send key frames only: the command that asks
// for them (capability 1 or 2) and the value handed with the play mode (1000
// or 2000); 0 when the capability offers nothing.
int keyFrameCommand(unsigned capability);
int keyFrameModeValue(bool keyFramesOnly, unsigned capability);
} // namespace PlaybackModes
