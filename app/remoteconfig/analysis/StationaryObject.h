// The stationary object page (index 56): regions in which an object left or
// taken away raises the alarm, by each rule's kind. Records of type 568:
// text-1424 list at 26, text-348 list at 27, kinds at 28 (rule k in bits 2k,
// 2k+1: 0 left, 1 removed, 2 both), region slots from 40.
#pragma once

#include "AnalysisRulePage.h"

class StationaryObject : public AnalysisRulePage
{
    Q_OBJECT
public:
    StationaryObject(QWidget* parent, int channelCount);

    static bool picture;
};
