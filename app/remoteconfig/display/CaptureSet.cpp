/*
 * Offers five choices per channel, each bound straight to one byte of the channel's record. The
 * constructor lays out the rows and makes the bindings while the lists are still empty; OnInitDlg
 * fills the lists and only then builds the channel rows. Since a byte holds the index of its
 * entry, the order in which entries are added is part of the record format.
 */
#include "CaptureSet.h"

#include "CaptureSetRecord.h"

#include <CXmlLanguage.h>
#include <LabelWidth.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;

// The label and the choice belong to the parent widget; the returned row has no owner until the
// caller adds it to a layout.
QHBoxLayout* settingRow(int text, QComboBox* choice, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    // A text wider than 120 pixels widens its label and pushes that row's choice to the right
    // instead of being cut off.
    l->setFixedSize(std::max(120, LabelWidth::of(l)), 23);
    choice->setFixedSize(150, 23);
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addSpacing(10);
    r->addWidget(l);
    r->addSpacing(10);
    r->addWidget(choice);
    r->addStretch();
    return r;
}

} // namespace

CaptureSet::CaptureSet(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      first(new ComboBox(this)),
      stream(new ComboBox(this)),
      step(new ComboBox(this)),
      step2(new ComboBox(this)),
      second(new ComboBox(this)),
      m_records(addRecords(ParamType::CaptureSet, ParamRecords::list(RecordSize)))
{
    // Headed as its button (text 2118 names the snapshot schedule page).
    infoLabel->setText(LoadStringFromID(2117));
    setRowsRebuiltOnDefault(true);

    auto* channelLabel = new QLabel(LoadStringFromID(1489), this);
    channelLabel->setFixedSize(120, 23);
    channels->setFixedSize(150, 23);
    copyButton->setFixedSize(120, 23);
    auto* channelRow = new QHBoxLayout;
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->setSpacing(0);
    channelRow->addSpacing(10);
    channelRow->addWidget(channelLabel);
    channelRow->addSpacing(10);
    channelRow->addWidget(channels);
    channelRow->addSpacing(150);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();

    // The heading stands where every page's does, the snapshot schedule
    // page's beside it included.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(10);
    page->addLayout(channelRow);
    // The order on the page, which differs from the record's: second comes last here, though its
    // byte follows directly on that of first.
    const std::pair<int, QComboBox*> settings[] = {{2120, first}, {2121, stream}, {2122, step}, {2123, step2}, {2124, second}};
    for (const auto& [text, choice] : settings) {
        page->addSpacing(10);
        page->addLayout(settingRow(text, choice, this));
    }
    page->addStretch();

    using namespace CaptureSetRecord;
    // Each choice is also marked as copied, so a choice added to the page without the mark would
    // stay behind when the operator copies a channel.
    binder().choice(first, F::item(m_records, First)).copied();
    binder().choice(second, F::item(m_records, Second)).copied();
    binder().choice(stream, F::item(m_records, Stream)).copied();
    binder().choice(step, F::item(m_records, CaptureSetRecord::Step)).copied();
    binder().choice(step2, F::item(m_records, Step2)).copied();
    setChannelChoice(channels, ChannelRows::Form::AnalogThenIp);
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft, -1, true); });
}

void CaptureSet::OnInitDlg()
{
    for (QComboBox* onOff : {static_cast<QComboBox*>(first), static_cast<QComboBox*>(second)})
        onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    stream->addItems({LoadStringFromID(254), LoadStringFromID(704)});
    // Both step lists take the same entries in the same order, so a stored value means the same
    // step in either.
    for (int text : stepTexts()) {
        step->addItem(LoadStringFromID(text));
        step2->addItem(LoadStringFromID(text));
    }
    // Stands last so that the entries are already there when the channel rows are built.
    rebuildChannelRows();
}

QVector<int> CaptureSet::stepTexts()
{
    // The position is the stored value: 0 is text 1505, 3 is text 1512, 6 is text 1520. An entry
    // put in the middle would change the meaning of every later value.
    return {1505, 1507, 1509, 1512, 1516, 1518, 1520};
}
