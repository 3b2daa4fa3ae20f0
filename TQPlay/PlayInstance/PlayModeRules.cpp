#include "PlayModeRules.h"

#include "TQPlay.h"

TQModeChange TQChooseModeChange(const TQModeRequest& r)
{
    if (r.mode == TQ_MODE_PAUSE) {
        if (r.current == TQ_MODE_PAUSE)
            return TQModeChange::Keep;
        return r.playing ? TQModeChange::RestartPaused : TQModeChange::Pause;
    }
    if (r.realTime)
        return TQModeChange::Refuse;
    // A stopped instance keeps its mode: it begins the next stream in it.
    if (!r.playing || r.mode == r.current)
        return TQModeChange::Keep;
    if (r.mode == TQ_MODE_FLUSH)
        return TQModeChange::Flush;
    // After skipping, the picture shown lies behind what was read: a local
    // file reads again from it, so that steps from the hold follow on.
    if (r.mode == TQ_MODE_HOLD && r.localFile && r.fromSkip)
        return TQModeChange::HoldAtPlayedTime;
    return TQModeChange::Set;
}

bool TQModeSkipsP(int mode)
{
    return mode == TQ_MODE_FAST4 || mode == TQ_MODE_FAST8 || mode == TQ_MODE_FAST16;
}

TQFrameUse TQUseOfFrame(uint8_t type, int mode, bool skipP)
{
    switch (type) {
    case TQ_FRAME_A:
        // Sound goes with pictures at their own pace only.
        return mode == TQ_MODE_NORMAL || mode == TQ_MODE_FLUSH ? TQFrameUse::Play : TQFrameUse::Drop;
    case TQ_FRAME_I:
    case TQ_FRAME_V:
        return TQFrameUse::Decode;
    case TQ_FRAME_P:
        return skipP ? TQFrameUse::Drop : TQFrameUse::Decode;
    default:
        return TQFrameUse::Drop;
    }
}

int TQCushionMs(int ms)
{
    return ms < 200 ? 200 : ms > 5000 ? 5000 : ms;
}
