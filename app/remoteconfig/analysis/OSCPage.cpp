/*
 * Sets up an analysis rule page whose rules have areas, and adds four check boxes that show and
 * change which areas of the chosen rule are in use. oscPageKind supplies the text numbers, the
 * record offsets and the AreaEditor that AnalysisRulePage works with. The flags live in that
 * editor: they go to the boxes when records are shown or another rule is chosen, and come back on
 * a click.
 */
#include "OSCPage.h"

#include "AreaEditor.h"

#include <CXmlLanguage.h>

#include <QGridLayout>
#include <QLabel>

bool OSCPage::picture = false;

namespace {

AnalysisRulePage::Kind oscPageKind()
{
    AnalysisRulePage::Kind k;
    k.type = ParamType::Osc;
    k.caption = 1417;
    k.list1424 = 26;
    k.list1424OnCamerasOnly = true;
    k.list1424Items = {1425, 1426};
    k.list348 = 27;
    k.ruleBits = 26;
    k.ruleTypes = 25;
    k.ruleBitItems = {LoadStringFromID(1425), LoadStringFromID(1426)};
    k.ruleBitsWidth = 1;
    k.ruleNumberCaption = 1419;
    k.ruleSwitchCaption = 1420;
    k.ruleTypeCaption = 1421;
    k.ruleTypeItems = {1422, 1423};
    k.ruleBitsCaption = 1424;
    k.ruleBitsFollowType = false;
    k.regions = false;
    k.picture = &OSCPage::picture;
    k.deleteButton = false;
    k.copyCorner = PageCopy::Corner::TopRight;
    k.cameraHidesRuleType = false;
    k.linkage.list1478Items = {1505, 1507, 1508, 1509, 1507, 1508, 1510, 1511};
    k.linkage.list1470Items = {1505, 1507, 1508, 1509, 1509, 1512, 1513, 1515};
    // areas() and areaClicked() cast the page's editor to AreaEditor without a check, so this must
    // go on making one.
    k.makeEditor = [] { return std::make_unique<AreaEditor>(); };
    k.rulesAt = AreaEditor::FlagOffset;
    k.rulesBytes = AreaEditor::Bytes;
    return k;
}

} // namespace

OSCPage::OSCPage(QWidget* parent, int channelCount)
    : AnalysisRulePage(parent, channelCount, oscPageKind())
{
    QGridLayout* grid = ruleGrid();
    auto* caption = new QLabel(LoadStringFromID(1794), this);
    grid->addWidget(caption, 4, 0, 1, 2);
    for (int k = 0; k < 4; ++k) {
        areaBoxes[size_t(k)] = new CheckBox(this);
        areaBoxes[size_t(k)]->setText(LoadStringFromID(1795) + QString::number(k + 1));
        // Two boxes to a row under the caption: k = 3 lands in row 6, column 1.
        grid->addWidget(areaBoxes[size_t(k)], 5 + k / 2, k % 2);
        // A click emits clicked but setChecked does not, so showAreaFlags can fill the boxes
        // without writing the flags back.
        connect(areaBoxes[size_t(k)], &QAbstractButton::clicked, this, &OSCPage::areaClicked);
    }
    // After the page's own handler, which has the editor choose the rule.
    connect(ruleNumber, qOverload<int>(&QComboBox::currentIndexChanged), this, &OSCPage::showAreaFlags);
}

const AreaEditor& OSCPage::areas() const
{
    return static_cast<const AreaEditor&>(editor());
}

void OSCPage::recordsShown()
{
    AnalysisRulePage::recordsShown();
    showAreaFlags();
}

void OSCPage::showAreaFlags()
{
    const int r = ruleNumber->currentIndex();
    if (r < 0)
        return;
    // Bit k stands for box k + 1: flags of 5 tick the first and third boxes.
    const int flags = areas().flags(r);
    for (int k = 0; k < 4; ++k)
        areaBoxes[size_t(k)]->setChecked((flags >> k) & 1);
}

void OSCPage::areaClicked()
{
    const int r = ruleNumber->currentIndex();
    if (r < 0)
        return;
    int flags = 0;
    for (int k = 0; k < 4; ++k)
        flags |= areaBoxes[size_t(k)]->isChecked() ? 1 << k : 0;
    static_cast<AreaEditor&>(editorOf()).setFlags(r, flags);
}
