/*
 * Runs the page's field checks from a fixed table and returns the first failure, or a default
 * Failure (None, 0) when all pass.
 */
#include "AlarmSaveCheck.h"

namespace AlarmSaveCheck {

namespace {

// 0: fine, 1: not an integer, 2: out of 1 to 10 while checked.
int judge(const QString& text, bool checked)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return 1;
    // "11" gives 2 when checked and 0 when not; an empty text or "1.5" has already given 1.
    return checked && (value < 1 || value > 10) ? 2 : 0;
}

} // namespace

Failure firstFailure(const Inputs& in)
{
    struct Check
    {
        Field field;
        const QString& text;
        bool checked;
        int notInteger;
        int outOfRange;
    };
    // The row order decides which of several bad fields is reported. SnapshotCount is judged as
    // unchecked, so it has no range check and its 0 is never returned.
    const Check checks[] = {
        {InputPopupMinutes, in.inputPopupMinutes, in.inputPopup, 849, 850},
        {MotionPopupMinutes, in.motionPopupMinutes, in.motionPopup, 849, 850},
        {MotionRecordMinutes, in.motionRecordMinutes, in.motionRecord, 846, 847},
        {SnapshotCount, in.snapshotCount, false, 859, 0},
        {InputRecordMinutes, in.inputRecordMinutes, in.inputRecord, 846, 847},
    };
    for (const Check& c : checks) {
        switch (judge(c.text, c.checked)) {
        case 1: return {c.field, c.notInteger};
        case 2: return {c.field, c.outOfRange};
        default: break;
        }
    }
    return {};
}

} // namespace AlarmSaveCheck
