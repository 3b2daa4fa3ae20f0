// When to show the next decoded picture: the stream's own time stamps from the
// first picture on, a live stream played a little fast while it holds more
// than its cushion, playback steps scaled by the play mode. A pure step so
// that every rule can be checked on a table.
#pragma once

#include <cstdint>

// Play modes.
enum : int {
    TQ_MODE_NORMAL = 1,
    TQ_MODE_FLUSH = 2,
    TQ_MODE_HOLD = 3,
    TQ_MODE_SLOW2 = 4,
    TQ_MODE_SLOW4 = 5,
    TQ_MODE_SLOW8 = 6,
    TQ_MODE_SLOW16 = 7,
    TQ_MODE_FAST2 = 16,
    TQ_MODE_FAST4 = 17,
    TQ_MODE_FAST8 = 18,
    TQ_MODE_FAST16 = 19,
    TQ_MODE_STEP = 48,
    TQ_MODE_PAUSE = 49,
};

struct TQPacingState {
    uint64_t nextDueUs = 0; // 0: the time line has not started
    uint64_t prevTs = 0;    // time stamp of the previous picture paced; 0: none
    bool prevWasI = false;
};

struct TQPacingInput {
    char type = 'P';      // frame type of the picture to pace
    uint64_t ts = 0;      // its time stamp, microseconds
    uint64_t nowUs = 0;   // the clock, microseconds at millisecond resolution
    bool live = false;    // a live instance: the cushion scales, the mode does not
    int cushionMs = 0;
    bool framesQueued = false;
    uint64_t lastQueuedTs = 0; // time stamp of the last frame waiting to be decoded
    int mode = TQ_MODE_NORMAL;
};

struct TQPacingResult {
    bool atOnce = true; // else through the timer at dueMs
    uint64_t dueMs = 0;
    uint64_t step = 0;  // the step taken, microseconds
};

// How far a render may come early and still run at once, and how late a
// picture may be before the time line restarts at the present.
constexpr int64_t TQ_PACE_EARLY_US = 3001;
constexpr int64_t TQ_PACE_LATE_US = -3000;
// A held picture is redrawn at this pace, not as fast as the renderers allow.
constexpr uint64_t TQ_HOLD_REDRAW_MS = 40;

TQPacingResult TQPaceStep(TQPacingState& state, const TQPacingInput& in);

// The step between two pictures: their time difference, or one 40 ms step
// when that is no sensible advance (a gap, a jump back, a wrapped stamp).
uint64_t TQPictureStep(uint64_t delta, bool isI, bool prevWasI);

// The time line of a synchronised playback: one clock for the pictures of all
// members, stepped by frame times (microseconds since 1970) from one picture
// of the group to the next, whichever member it belongs to.
struct TQSyncLineState {
    uint64_t baseUs = 0;     // when the last picture is due on the clock; 0: not started
    uint64_t playedTime = 0; // frame time of the last picture scheduled
};

// Schedules the next picture of the group (frame time, whether it is an 'I'
// picture, whether its member's previous one was) and returns how long to
// wait for it from nowUs: negative when the line is behind, which must not
// wrap into a long sleep.
int64_t TQSyncLineStep(TQSyncLineState& state, uint64_t time, bool isI, bool prevWasI, int mode,
                       uint64_t nowUs);

// A playback step scaled by the play mode (slow modes multiply, fast modes
// divide); other modes leave it.
uint64_t TQScaleStepByMode(uint64_t step, int mode);
