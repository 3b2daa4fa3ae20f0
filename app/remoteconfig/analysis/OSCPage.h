// The object left and removed page (index 32): per channel up to four rules,
// each with a switch, a type (left or removed), a scene and up to four
// rectangular areas dragged over the channel's picture; the four area boxes
// say which of a rule's areas are in use. Records of type 568: rule types at
// 25, scenes at 26 (on cameras the text-1424 list's index instead), text-348
// list at 27, area flags at 32 to 39, area rectangles from 40.
#pragma once

#include "AnalysisRulePage.h"

#include <array>

class AreaEditor;

class OSCPage : public AnalysisRulePage
{
    Q_OBJECT
public:
    OSCPage(QWidget* parent, int channelCount);

    const AreaEditor& areas() const;

    std::array<CheckBox*, 4> areaBoxes{};

    static bool picture;

protected:
    void recordsShown() override;

private:
    void showAreaFlags();
    void areaClicked();
};
