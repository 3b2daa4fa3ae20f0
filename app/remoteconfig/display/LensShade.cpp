/*
 * Edits the one lens shading record of a camera through three lists bound to its fields. The
 * constructor lays out the page and makes the bindings, OnInitDlg() fills the lists, and applyOd()
 * enables the option and the level from the OD entry whenever that entry changes or records are
 * shown.
 */
#include "LensShade.h"

#include "LensShadeRecord.h"

#include <CXmlLanguage.h>
#include <FixedValueCodec.h>
#include <LabelWidth.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;

// The label is at least 100 wide and grows with a longer translation, so the text is not cut off.
QHBoxLayout* row(int text, QComboBox* choice, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setFixedWidth(std::max(100, LabelWidth::of(l)));
    choice->setFixedSize(180, 23);
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addSpacing(10);
    r->addWidget(l);
    r->addSpacing(20);
    r->addWidget(choice);
    r->addStretch();
    return r;
}

} // namespace

LensShade::LensShade(QWidget* parent)
    : RecordPage(parent),
      od(new ComboBox(this)),
      option(new ComboBox(this)),
      level(new ComboBox(this)),
      m_record(addRecords(ParamType::LensShade, ParamRecords::fixed(RecordSize, 1)))
{
    infoLabel->setText(LoadStringFromID(1969));
    setDisabledOnFailedQuery(false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(10);
    page->addLayout(row(1970, od, this));
    page->addSpacing(10);
    page->addLayout(row(1971, option, this));
    page->addSpacing(10);
    page->addLayout(row(348, level, this));
    page->addStretch();

    using namespace LensShadeRecord;
    binder().choice(od, F::item(m_record, Od));
    binder().choice(level, F::item(m_record, Level));
    binder().choice(option, F::item(m_record, Option));
    // Whatever the device sent there.
    binder().bind(std::make_shared<FixedValueCodec>(MarkerValue), F::item(m_record, Marker));
    connect(od, qOverload<int>(&QComboBox::currentIndexChanged), this, &LensShade::applyOd);
}

void LensShade::OnInitDlg()
{
    for (QComboBox* onOff : {static_cast<QComboBox*>(od), static_cast<QComboBox*>(option)})
        onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    // Filled downwards so that position equals 6 - level: 6 is at 0, 4 at 2 and 1 at 5. Filling
    // upwards would turn the stored meaning round.
    for (int shown = 6; shown >= 1; --shown)
        level->addItem(QString::number(shown));
    od->setCurrentIndex(0);
    option->setCurrentIndex(0);
    level->setCurrentIndex(0);
    // Called directly, because setting an index that is already 0 emits no signal.
    applyOd();
}

void LensShade::recordsShown()
{
    // Needed besides the signal: a record with the same OD entry as before changes no index.
    applyOd();
}

void LensShade::applyOd()
{
    const bool offered = optionsOffered(od->currentIndex());
    option->setEnabled(offered);
    level->setEnabled(offered);
}
