/*
 * Shows one channel's detection settings at a time and binds them to that channel's 40-byte
 * record. The constructor builds the controls, with the linkage part supplied by the shared head,
 * which learns its byte offsets from headLayout. OnInitDlg does what depends on the device: it
 * sets up the head, sizes the record set, hides condition boxes, then binds each byte range and
 * marks the ranges a channel copy takes. The channel list is rebuilt last.
 */
#include "AVDPage.h"

#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <FixedValueCodec.h>
#include <RecScheduleBox.h>
#include <Slider.h>
#include <TQDeviceKind.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using AvdField = RecordBinder;

// The condition boxes' texts in bit order, and their cells in the 4 x 2 grid.
struct AvdCondition
{
    int text;
    int row;
    int column;
};
// An entry's position is its bit, whatever its text number: 1408 is the third entry, so bit 2, in
// row 1, column 0. Reordering the table would tie the boxes to other bits of the record.
const AvdCondition kAvdConditions[AVDPage::Conditions] = {
    {1415, 0, 0}, {1416, 0, 1}, {1408, 1, 0}, {1409, 1, 1},
    {1410, 2, 0}, {1411, 2, 1}, {1412, 3, 0}, {1413, 3, 1},
};

QLabel* avdLabel(QWidget* parent, const QString& text, int width, int height = 23)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(width, height);
    return label;
}

} // namespace

// Static and built from constants alone, because the constructor calls it in its initialiser list
// while the page is still being made.
AnalysisRecordHead::Layout AVDPage::headLayout()
{
    AnalysisRecordHead::Layout at;
    at.enable = Enable;
    at.list1477 = ListA;
    at.list1478 = ListB;
    at.list1470 = ListC;
    at.outputs = Outputs;
    at.recordChannels = RecordChannels;
    at.check1469 = Check1469;
    at.check1475 = Check1475;
    at.check1476 = Check1476;
    at.check1472 = Check1472;
    at.enableOfAnyChannel = false;
    at.cameraForm = false;
    at.channelCellWidth = 24;
    at.channelCellHeight = 24;
    return at;
}

int AVDPage::shownConditions(int deviceClass)
{
    return deviceClass == DeviceKind::Recorder ? RecorderConditions : Conditions;
}

// Members are initialised in the order the class declares them, not the order written here.
// conditionGroup must stay declared before m_conditionGrid, which is installed on it.
AVDPage::AVDPage(QWidget* parent)
    : RecordPage(parent),
      channels(new ComboBox(this)),
      channelCaption(avdLabel(this, LoadStringFromID(1489), 115)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      sensitivity(new Slider(Qt::Horizontal, this)),
      conditionGroup(new QGroupBox(LoadStringFromID(1407), this)),
      head(this, headLayout()),
      m_records(addRecords(ParamType::Avd, ParamRecords::fixed(RecordSize, AnalysisRecordHead::MaxChannels))),
      m_conditionGrid(new QGridLayout(conditionGroup))
{
    infoLabel->setText(LoadStringFromID(1405));
    channels->setFixedSize(135, 23);
    copyButton->setFixedSize(120, 23);
    sensitivity->setRange(1, 5);
    sensitivity->setValue(1);
    for (ComboBox* c : {head.list1477, head.list1478, head.list1470})
        c->setFixedSize(180, 23);

    for (const AvdCondition& c : kAvdConditions) {
        auto* box = new CheckBox(conditionGroup);
        box->setText(LoadStringFromID(c.text));
        m_conditionGrid->addWidget(box, c.row, c.column);
        // Appended in table order, so conditions[n] is the box of bit n; OnInitDlg relies on this
        // both to hide boxes and to bind the mask.
        conditions.append(box);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(channelCaption);
    top->addWidget(channels);
    top->addSpacing(50);
    top->addWidget(copyButton);
    top->addStretch();

    auto* scale = new QHBoxLayout;
    scale->addSpacing(130);
    // The digits 1 to 5 stand above the slider, one for each value of its range. Their places come
    // from fixed widths and gaps, so a change to the caption's width or the slider's range needs a
    // matching change here.
    for (int n = 1; n <= 5; ++n) {
        if (n > 1)
            scale->addSpacing(25);
        scale->addWidget(avdLabel(this, QString::number(n), 40));
    }
    scale->addStretch();

    auto* level = new QHBoxLayout;
    auto* levelCaption = new QLabel(LoadStringFromID(348), this);
    levelCaption->setFixedWidth(120);
    level->addWidget(levelCaption);
    level->addWidget(sensitivity);

    auto* linkage = new QGridLayout;
    linkage->addWidget(head.caption1477, 0, 0);
    linkage->addWidget(head.list1477, 0, 1);
    linkage->addWidget(head.check1472, 0, 2);
    linkage->addWidget(head.caption1478, 1, 0);
    linkage->addWidget(head.list1478, 1, 1);
    linkage->addWidget(head.check1475, 1, 2);
    linkage->addWidget(head.caption1470, 2, 0);
    linkage->addWidget(head.list1470, 2, 1);
    linkage->addWidget(head.check1476, 2, 2);
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(head.caption1473);
    outputs->addSpacing(30);
    outputs->addWidget(head.outputList);
    outputs->addWidget(head.outputRow);
    outputs->addStretch();
    // The linkage controls go into a layout installed on head.enable, which makes them its
    // children: hiding or disabling that widget takes them along.
    auto* inside = new QVBoxLayout(head.enable);
    inside->addLayout(linkage);
    inside->addLayout(outputs);
    inside->addWidget(head.check1469);
    inside->addWidget(head.channelRow, 0, Qt::AlignLeft);

    // The heading stands where every page's does.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 18, 12, 12);
    page->addWidget(infoLabel);
    page->addLayout(top);
    page->addLayout(scale);
    page->addLayout(level);
    page->addWidget(conditionGroup);
    page->addWidget(head.enable);
    page->addStretch();

    setChannelChoice(channels, ChannelRows::Form::Numbered);
    // The count is read at the click, not when the page is built; with no channels the button does
    // nothing.
    connect(copyButton, &QPushButton::clicked, this, [this] {
        if (channelCount > 0)
            openCopy(copyButton, PageCopy::Corner::TopRight, m_records.capacity());
    });
}

void AVDPage::OnInitDlg()
{
    head.init(facts(), deviceClass, channelCount);
    // At least one record is kept even with no channels, and at most 64: a count of 0 gives 1, a
    // count of 100 gives 64.
    m_records.setCapacity(std::clamp(channelCount, 1, AnalysisRecordHead::MaxChannels));
    // On an older recorder this runs over bits 4 to 7, the lower two rows of the grid; elsewhere
    // it starts at 8 and does nothing. The boxes stay in conditions, as the mask binding below
    // needs all eight.
    for (int bit = shownConditions(deviceClass); bit < Conditions; ++bit) {
        m_conditionGrid->removeWidget(conditions[bit]);
        conditions[bit]->hide();
    }

    head.bind(binder(), m_records);
    binder().number(sensitivity, AvdField::item(m_records, RecordField::u8(Sensitivity)));
    // Hidden boxes keep their bits; bits past the boxes go back clear.
    binder().mask(QVector<QAbstractButton*>(conditions.begin(), conditions.end()),
                  AvdField::item(m_records, RecordField::u8(ConditionWord)));
    binder().bind(std::make_shared<FixedValueCodec>(0),
                  AvdField::item(m_records, RecordField::bytes(ConditionWord + 1, 3)));
    // A copy takes the whole channel but each target's channels to record.
    const auto copied = std::make_shared<CopiedBytesCodec>();
    // The two ranges leave a gap: bytes 8 to 19 (20 - 8 = 12 bytes) and 24 to 39 (40 - 24 = 16
    // bytes) are copied, while 20 to 23, the channels to record, stay the target's own.
    binder().bind(copied, AvdField::item(m_records, RecordField::bytes(Enable, RecordChannels - Enable))).copied();
    binder().bind(copied, AvdField::item(m_records, RecordField::bytes(Check1469, RecordSize - Check1469))).copied();
    rebuildChannelRows();
}

// Starts from the base's input but replaces the channel count with the one analysisChannels
// derives from the device's divisor, and drops the states, so the rows are made without them. The
// list can thus differ in length from the record set, which OnInitDlg sizes by the plain channel
// count.
QVector<ChannelRow> AVDPage::channelRows() const
{
    ChannelRows::Input in = channelInput();
    in.channels = AnalysisRecordHead::analysisChannels(channelCount, facts().analysisDivisor);
    in.states.clear();
    return ChannelRows::rows(ChannelRows::Form::Numbered, in);
}
