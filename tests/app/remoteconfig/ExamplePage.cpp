/*
 * Builds a configuration page on RecordPage: the constructor creates the controls, registers the
 * records of the page's parameter type and ties controls to record fields through the binder.
 * OnInitDlg then gives the lists and day boxes their texts and builds the channel rows. A change
 * of resolution refills the frame rate list from frameRates, a pure function of the resolution's
 * index and the device's NTSC fact.
 */
#include "ExamplePage.h"

#include <CXmlLanguage.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;
namespace R = ExampleRecord;
} // namespace

ExamplePage::ExamplePage(QWidget* parent)
    : RecordPage(parent),
      onOff(new ComboBox(this)),
      name(new LineEdit(this, 19)),
      channels(new ComboBox(this)),
      copyButton(new QPushButton(this)),
      enabled(new CheckBox(this)),
      resolution(new ComboBox(this)),
      frameRate(new ComboBox(this)),
      bitRate(new LineEdit(this, 5)),
      channelName(new LineEdit(this, 15)),
      quality(new Slider(Qt::Horizontal, this)),
      m_records(addRecords(Type, ParamRecords::list(ItemSize, BlockSize)))
{
    infoLabel->setText(QStringLiteral("Example: a page on the toolkit"));
    copyButton->setText(LoadStringFromID(1490));
    quality->setRange(0, 100);
    // The position in days is the weekday's bit in the record, so this order matters to the mask
    // binding and to OnInitDlg, which indexes the same seven boxes.
    for (int d = 0; d < 7; ++d)
        days.append(new CheckBox(this));

    auto* form = new QFormLayout;
    form->addRow(LoadStringFromID(1494), onOff);
    form->addRow(QStringLiteral("Name"), name);
    auto* channelRow = new QHBoxLayout;
    channelRow->addWidget(channels);
    channelRow->addWidget(copyButton);
    form->addRow(LoadStringFromID(1489), channelRow);
    form->addRow(QStringLiteral("Enabled"), enabled);
    form->addRow(QStringLiteral("Resolution"), resolution);
    form->addRow(QStringLiteral("Frame rate"), frameRate);
    form->addRow(QStringLiteral("Bit rate (32-8192)"), bitRate);
    auto* dayRow = new QHBoxLayout;
    for (CheckBox* d : days)
        dayRow->addWidget(d);
    form->addRow(QStringLiteral("Days"), dayRow);
    form->addRow(QStringLiteral("Channel name"), channelName);
    form->addRow(QStringLiteral("Quality"), quality);
    auto* page = new QVBoxLayout(this);
    page->addWidget(infoLabel);
    page->addLayout(form);
    page->addStretch();

    // The binding table: the block, then the shown channel's record.
    binder().choice(onOff, F::block(m_records, R::Switch));
    binder().text(name, F::block(m_records, R::Name));
    binder().check(enabled, F::item(m_records, R::Enabled)).copied();
    binder().choice(resolution, F::item(m_records, R::Resolution)).copied();
    binder().choiceData(frameRate, F::item(m_records, R::FrameRate)).copied();
    binder().number(bitRate, F::item(m_records, R::BitRate), {32, 8192}).copied();
    // The vector is copied here, so the boxes must already exist; binding before the loop above
    // would bind an empty mask.
    binder().mask(QVector<QAbstractButton*>(days.begin(), days.end()), F::item(m_records, R::Days)).copied();
    binder().text(channelName, F::item(m_records, R::ChannelName));
    // The slider runs from 0 to 100 while the record holds 0 to 10. Saving divides as integers, so
    // a slider at 57 is stored as 5 and shows as 50 when it is loaded again.
    binder()
        .custom(
            quality, F::item(m_records, R::Quality), [this](const FieldBytes& f) { quality->setValue(int(f.value()) * 10); },
            [this](FieldBytes& f) { f.setValue(quint32(quality->value() / 10)); })
        .copied();

    setChannelChoice(channels, ChannelRows::Form::Hybrid);
    // The signal also fires when the first entry goes into the empty list, so filling resolution
    // in OnInitDlg already fills the frame rates.
    connect(resolution, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExamplePage::fillFrameRates);
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft); });
}

void ExamplePage::OnInitDlg()
{
    onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    // The order is a contract with frameRates, which switches on the entry's index: 0 is CIF, 1 is
    // D1 and 2 is 1080P.
    resolution->addItems({QStringLiteral("CIF"), QStringLiteral("D1"), QStringLiteral("1080P")});
    for (int d = 0; d < 7; ++d)
        days[d]->setText(LoadStringFromID(1532 + d));
    rebuildChannelRows();
}

// Depends on its arguments alone, so it can be checked without a page. D1 gives 5, 10, 15 and 30
// on NTSC but 25 as its last on PAL; an index of -1, when no resolution is chosen, gives an empty
// list.
QVector<int> ExamplePage::frameRates(int resolution, bool ntsc)
{
    const int top = ntsc ? 30 : 25;
    switch (resolution) {
    case 0: return {5, 10, 15, 20, top};
    case 1: return {5, 10, 15, top};
    case 2: return {5, 10, 15};
    default: return {};
    }
}

void ExamplePage::fillFrameRates()
{
    // Read before clear(), which drops the entry and its data. A rate still offered stays chosen:
    // 15 survives a change from CIF to D1, while 20 is missing there and falls back to the first
    // entry, 5.
    const QVariant was = frameRate->currentData();
    frameRate->clear();
    // The rate goes in as the entry's data because its position is no stable code: position 3 is
    // 20 for CIF but 25 for D1 on PAL. The record binding uses choiceData for the same reason.
    for (int rate : frameRates(resolution->currentIndex(), facts().ntsc))
        frameRate->addItem(QString::number(rate), rate);
    const int keep = was.isValid() ? frameRate->findData(was) : -1;
    frameRate->setCurrentIndex(keep >= 0 ? keep : 0);
}
