/*
 * Turns picture time stamps into due times on a microsecond clock. TQPaceStep serves a single
 * stream and TQSyncLineStep a synchronised group; both take a checked difference from
 * TQPictureStep and add it to a due time kept in the caller's state, so pictures must be passed in
 * the order they are shown.
 */
#include "PlayPacing.h"

uint64_t TQScaleStepByMode(uint64_t step, int mode)
{
    switch (mode) {
    case TQ_MODE_SLOW2: return step << 1;
    case TQ_MODE_SLOW4: return step << 2;
    case TQ_MODE_SLOW8: return step << 3;
    case TQ_MODE_SLOW16: return step << 4;
    case TQ_MODE_FAST2: return step >> 1;
    case TQ_MODE_FAST4: return step >> 2;
    case TQ_MODE_FAST8: return step >> 3;
    case TQ_MODE_FAST16: return step >> 4;
    default: return step;
    }
}

TQPacingResult TQPaceStep(TQPacingState& s, const TQPacingInput& in)
{
    TQPacingResult r;
    const bool isI = in.type == 'I';
    // The first picture only sets the time line and runs at once, with a step of 0. A previous
    // stamp of 0 counts as none and starts the line again.
    if (s.nextDueUs == 0 || s.prevTs == 0) {
        s.nextDueUs = in.nowUs;
        s.prevTs = in.ts;
        s.prevWasI = isI;
        return r;
    }

    uint64_t step = TQPictureStep(in.ts - s.prevTs, isI, s.prevWasI);

    if (in.live) {
        if (in.cushionMs != 0 && in.framesQueued) {
            const int32_t buffered = int32_t(int64_t(in.lastQueuedTs - s.prevTs) / 1000);
            const int64_t cushion = in.cushionMs;
            // With a 200 ms cushion, a 40000 us step becomes 38000 from 200 ms buffered, 34000
            // from 300 and 30000 from 400.
            if (buffered >= cushion) {
                if (buffered < cushion * 3 / 2)
                    step = step * 19 / 20;
                else if (buffered < cushion * 2)
                    step = step * 17 / 20;
                else
                    step = step * 15 / 20;
            }
        }
    } else {
        step = TQScaleStepByMode(step, in.mode);
    }

    s.nextDueUs += step;
    s.prevTs = in.ts;
    s.prevWasI = isI;
    r.step = step;

    // Signed, so that a due time already past gives a negative number and not a huge wait.
    const int64_t diff = int64_t(s.nextDueUs - in.nowUs);
    if (diff >= TQ_PACE_EARLY_US) {
        r.atOnce = false;
        r.dueMs = s.nextDueUs / 1000;
        return r;
    }
    // More than 3 ms late: move the schedule to the present instead of
    // rushing to catch up.
    if (diff <= TQ_PACE_LATE_US)
        s.nextDueUs = in.nowUs;
    return r;
}

uint64_t TQPictureStep(uint64_t delta, bool isI, bool prevWasI)
{
    // Key pictures may stand further apart than others: a stream of key
    // pictures only (fast playback of some devices) keeps its pace.
    const uint64_t limit = (isI && prevWasI) ? 5000000u : 1200000u;
    // The difference is unsigned: a stamp that goes back wraps to a huge value and also takes the
    // 40 ms step. Two seconds between key pictures is kept; between others it becomes 40 ms.
    return delta > limit ? 40000u : delta;
}

int64_t TQSyncLineStep(TQSyncLineState& s, uint64_t time, bool isI, bool prevWasI, int mode,
                       uint64_t nowUs)
{
    if (s.baseUs == 0) {
        s.baseUs = nowUs;
        s.playedTime = time;
        return 0;
    }
    // The clock is not pulled to the present when late, so the lag carries over to the next
    // picture.
    s.baseUs += TQScaleStepByMode(TQPictureStep(time - s.playedTime, isI, prevWasI), mode);
    s.playedTime = time;
    return int64_t(s.baseUs - nowUs);
}
