// Which field of the alarm configuration page stops a Save, in the order
// the page checks them: a pure rule over the field texts and boxes, so a
// table of cases covers it without a window.
#pragma once

#include <QString>

namespace AlarmSaveCheck {

enum Field { None = -1, InputPopupMinutes, MotionPopupMinutes, MotionRecordMinutes, SnapshotCount, InputRecordMinutes };

struct Inputs
{
    QString inputPopupMinutes;
    bool inputPopup = false;
    QString motionPopupMinutes;
    bool motionPopup = false;
    QString motionRecordMinutes;
    bool motionRecord = false;
    QString snapshotCount;
    QString inputRecordMinutes;
    bool inputRecord = false;
};

struct Failure
{
    Field field = None;
    int tooltip = 0; // the text number shown at the field
};

// The first failing check: a field that is not a decimal integer, or a
// checked box whose minutes lie outside 1 to 10. An unchecked box's field
// must still hold an integer, of any value.
Failure firstFailure(const Inputs& in);

} // namespace AlarmSaveCheck
