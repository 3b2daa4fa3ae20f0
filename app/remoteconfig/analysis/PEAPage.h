// The tripwire and perimeter page (index 30): per channel up to four rules,
// each a tripwire line with a one-way or two-way crossing mark or a
// perimeter of eight vertices, placed press by press over the channel's
// picture, selected by their first point and removed by Clear. Records of
// type 566 as the line crossing page has them, read otherwise: rule types at
// 25 (bit set: a perimeter), two-way rules at 26, slots from 32 all 0xFF but
// the rules. Its preview takes the short buffer on recorders with IP
// channels only.
#pragma once

#include "AnalysisRulePage.h"

class TripwireEditor;

class PEAPage : public AnalysisRulePage
{
    Q_OBJECT
public:
    PEAPage(QWidget* parent, int channelCount);

    const TripwireEditor& tripwires() const;

    static bool picture;
};
