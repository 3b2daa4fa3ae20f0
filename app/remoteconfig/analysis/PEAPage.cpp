/*
 * Sets up an analysis rule page for tripwires and perimeters by filling a Kind with text numbers,
 * record offsets and a TripwireEditor, and leaves the rest to AnalysisRulePage.
 */
#include "PEAPage.h"

#include "TripwireEditor.h"

#include <CXmlLanguage.h>

bool PEAPage::picture = false;

namespace {

AnalysisRulePage::Kind peaPageKind()
{
    AnalysisRulePage::Kind k;
    k.type = ParamType::Pea;
    k.caption = 1427;
    k.list1424 = -1;
    k.list348 = -1;
    k.ruleBits = 26;
    k.ruleTypes = 25;
    k.ruleBitItems = {LoadStringFromID(1493), LoadStringFromID(1494)};
    // One bit per rule here, not two: TripwireEditor::paint reads bit k of the rule bits for rule
    // k + 1.
    k.ruleBitsWidth = 1;
    k.regions = false;
    k.undrawnNotice = 4992;
    k.picture = &PEAPage::picture;
    k.deleteButton = false;
    k.copyCorner = PageCopy::Corner::TopRight;
    k.cameraHidesChannels = false;
    k.cameraHidesRuleType = false;
    // Recorders' lists on every device, and nothing hidden on cameras.
    k.linkage.cameraForm = false;
    k.stream = PreviewStreamRule::Variant::ClassThreeOnly;
    // tripwires() casts the page's editor to TripwireEditor without a check, so the two must
    // agree.
    k.makeEditor = [] { return std::make_unique<TripwireEditor>(); };
    k.rulesAt = TripwireEditor::SlotOffset;
    k.rulesBytes = TripwireEditor::SlotSize * TripwireEditor::Slots;
    return k;
}

} // namespace

PEAPage::PEAPage(QWidget* parent, int channelCount)
    : AnalysisRulePage(parent, channelCount, peaPageKind())
{
    head.list1470->setObjectName(QStringLiteral("specialCombox"));
}

const TripwireEditor& PEAPage::tripwires() const
{
    return static_cast<const TripwireEditor&>(editor());
}
