/*
 * Sets up an analysis rule page for regions with a crossing direction; the Kind also asks for side
 * letters and arrows.
 */
#include "PerimeterIntrusion.h"

#include <CXmlLanguage.h>

bool PerimeterIntrusion::picture = false;

namespace {

AnalysisRulePage::Kind perimeterIntrusionKind()
{
    AnalysisRulePage::Kind k;
    k.type = ParamType::PerimeterIntrusion;
    k.caption = 2162;
    k.list1424 = 27;
    k.list348 = 28;
    k.ruleBits = 29;
    // The order is the stored value: RegionEditor::paintSides draws 0 as A to B, 1 as B to A and 2
    // as both.
    k.ruleBitItems = {QStringLiteral("A->B"), QStringLiteral("B->A"), QStringLiteral("A<-->B")};
    k.layout.slotOffset = 32;
    k.layout.numberAboveRight = QPoint(17, -14);
    k.layout.numberAboveLeft = QPoint(-34, -4);
    k.layout.sidesAndArrows = true;
    k.picture = &PerimeterIntrusion::picture;
    k.firstRuleShown = 1;
    return k;
}

} // namespace

PerimeterIntrusion::PerimeterIntrusion(QWidget* parent, int channelCount)
    : AnalysisRulePage(parent, channelCount, perimeterIntrusionKind())
{
}
