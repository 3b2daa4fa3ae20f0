// The perimeter intrusion page (index 55): regions whose edges an object
// crosses in the direction of each rule, with the sides A and B of every edge
// and arrows of the direction drawn over the picture. Records of type 703:
// text-1424 list at 27, text-348 list at 28, directions at 29 (rule k in
// bits 2k, 2k+1: 0 A->B, 1 B->A, 2 both), region slots from 32.
#pragma once

#include "AnalysisRulePage.h"

class PerimeterIntrusion : public AnalysisRulePage
{
    Q_OBJECT
public:
    PerimeterIntrusion(QWidget* parent, int channelCount);

    static bool picture;
};
