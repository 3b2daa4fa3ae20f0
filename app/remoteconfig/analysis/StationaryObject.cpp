/*
 * Sets up an analysis rule page for regions with an object kind, using the same record type as
 * OSCPage but other offsets.
 */
#include "StationaryObject.h"

#include <CXmlLanguage.h>

bool StationaryObject::picture = false;

namespace {

AnalysisRulePage::Kind stationaryObjectKind()
{
    AnalysisRulePage::Kind k;
    k.type = ParamType::Osc;
    k.caption = 2163;
    k.list1424 = 26;
    k.list348 = 27;
    k.ruleBits = 28;
    // The order is the stored value: 0 and 1 are the single kinds, 2 is both, shown as the two
    // texts joined.
    k.ruleBitItems = {LoadStringFromID(1422), LoadStringFromID(1423),
                      LoadStringFromID(1422) + QLatin1Char('&') + LoadStringFromID(1423)};
    k.layout.slotOffset = 40;
    k.layout.numberAboveRight = QPoint(17, -5);
    k.layout.numberAboveLeft = QPoint(-34, -5);
    k.picture = &StationaryObject::picture;
    k.firstRuleShown = 1;
    return k;
}

} // namespace

StationaryObject::StationaryObject(QWidget* parent, int channelCount)
    : AnalysisRulePage(parent, channelCount, stationaryObjectKind())
{
}
