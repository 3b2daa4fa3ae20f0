/*
 * Describes the line crossing page to its base class through a filled Kind and adds no handling of
 * its own.
 */
#include "LineCrossing.h"

bool LineCrossing::picture = false;

namespace {

AnalysisRulePage::Kind lineCrossingKind()
{
    AnalysisRulePage::Kind k;
    k.type = ParamType::Pea;
    k.caption = 2161;
    k.list1424 = 27;
    k.list348 = 28;
    k.ruleBits = 29;
    k.ruleTypes = 25;
    k.ruleBitItems = {QStringLiteral("A->B"), QStringLiteral("B->A"), QStringLiteral("A<-->B")};
    k.regions = false;
    k.undrawnNotice = 4991;
    // The base gets the address of the static, so every page of this class shares one value.
    k.picture = &LineCrossing::picture;
    return k;
}

} // namespace

LineCrossing::LineCrossing(QWidget* parent, int channelCount)
    : AnalysisRulePage(parent, channelCount, lineCrossingKind())
{
}
