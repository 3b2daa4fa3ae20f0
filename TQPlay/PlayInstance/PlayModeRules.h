// What a play mode asks of a stream play instance, as pure decisions: how a
// request for a mode is carried out, which frames are decoded or played in a
// mode, and the cushion a live instance may keep. The instance holds the
// mode and does the work; these say what is to be done, so that every rule
// can be checked on a table.
#pragma once

#include "PlayPacing.h"

#include <cstdint>

// How a request for a play mode is carried out.
enum class TQModeChange {
    Keep,             // nothing changes: the mode asked for is in force, or the instance is stopped
    Refuse,           // a live instance shows what comes: it has no speed to change
    Pause,            // a stopped instance takes the pause, and starts paused
    RestartPaused,    // a playing instance stops, takes the pause and starts again
    Flush,            // the queues go by a stop and a start; the mode and the sound stay
    HoldAtPlayedTime, // a local file that skipped P frames holds, reading again from the time shown
    Set,              // the mode is taken as it is
};

struct TQModeRequest {
    int mode = TQ_MODE_NORMAL;    // asked for
    int current = TQ_MODE_NORMAL; // in force
    bool playing = false;
    bool realTime = false;  // shows frames as they come: live, without a cushion
    bool localFile = false; // a local file instance, which reads its own frames
    bool fromSkip = false;  // a fast mode skipped P frames since the stream began
};

TQModeChange TQChooseModeChange(const TQModeRequest& request);

// The fast modes that decode key frames only.
bool TQModeSkipsP(int mode);

// What becomes of a frame taken from the queue.
enum class TQFrameUse {
    Decode,
    Play, // to the sound output
    Drop,
};

// type: the frame's type byte; skipP: the mode in force skips P frames.
TQFrameUse TQUseOfFrame(uint8_t type, int mode, bool skipP);

// The cushion a live instance keeps when it has one, in milliseconds.
int TQCushionMs(int ms);
