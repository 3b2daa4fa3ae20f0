// The line crossing page (index 57): tripwire lines drawn with the mouse
// over the channel's picture, each with a switch, a type (a rule of type 1
// cannot be drawn) and a crossing direction. Records of type 566: rule types
// at 25, text-1424 list at 27, text-348 list at 28, directions at 29 (rule k
// in bits 2k, 2k+1: 0 A->B, 1 B->A, 2 both), line slots from 32.
#pragma once

#include "AnalysisRulePage.h"

class LineCrossing : public AnalysisRulePage
{
    Q_OBJECT
public:
    LineCrossing(QWidget* parent, int channelCount);

    static bool picture;
};
