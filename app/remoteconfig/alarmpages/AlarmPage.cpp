/*
 * Shows and edits the settings of one alarm input at a time, each control tied to a field of that
 * input's record. The constructor builds what no device fact can change; OnInitDlg then takes the
 * facts, clamps the counts, fills the lists, places the controls that depend on coding and output
 * count, and makes the bindings. When a record is shown, recordsShown refreshes what is derived
 * from it: the all-channels box and the enabled state of the channel boxes. A copy to another
 * input goes through copiedTo, which works on the records and not on the controls.
 */
#include "AlarmPage.h"

#include "AlarmInRecord.h"
#include "AlarmLinkage.h"
#include "AlarmRecordChannels.h"

#include <ByteCellsCodec.h>
#include <CXmlLanguage.h>
#include <MirrorCodec.h>
#include <RecScheduleBox.h>
#include <TQDeviceKind.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {
using F = RecordBinder;

QLabel* alarmPageLabel(QWidget* parent, int text)
{
    return new QLabel(LoadStringFromID(text), parent);
}

QStringList alarmPageTexts(const QVector<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << LoadStringFromID(n);
    return texts;
}
} // namespace

// m_alarm is a reference into the base page's records and must be bound here, before the device's
// counts are known; so room is asked for all 64 slots, and OnInitDlg sets the number really
// exchanged.
AlarmPage::AlarmPage(QWidget* parent)
    : RecordPage(parent),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      inputs(new TqComboBox(this)),
      alarmType(new ComboBox(this)),
      delay(new ComboBox(this)),
      duration(new ComboBox(this)),
      box1475(new CheckBox(this)),
      box1476(new CheckBox(this)),
      box1472(new CheckBox(this)),
      label1472(alarmPageLabel(this, 1472)),
      list1472(new ComboBox(this)),
      singleOutput(new CheckBox(this)),
      outputLabel(alarmPageLabel(this, 1473)),
      outputRow(new RecScheduleBox(this, 0, false)),
      recordBox(new CheckBox(this)),
      recordList(new ComboBox(this)),
      allChannels(new CheckBox(this)),
      channelGroup(new QGroupBox(this)),
      m_alarm(addRecords(ParamType::AlarmIn, ParamRecords::fixed(RecordSize, Slots))),
      m_settings(new QGridLayout)
{
    infoLabel->setText(LoadStringFromID(2));
    copyButton->setFixedSize(160, 23);
    // The casts give the braced list a single element type; pointers to TqComboBox and ComboBox
    // side by side would not let the compiler deduce one.
    for (QComboBox* list : {static_cast<QComboBox*>(inputs), static_cast<QComboBox*>(alarmType),
                            static_cast<QComboBox*>(delay), static_cast<QComboBox*>(duration),
                            static_cast<QComboBox*>(list1472), static_cast<QComboBox*>(recordList)})
        list->setFixedSize(120, 23);
    list1472->setObjectName(QStringLiteral("specialCombox"));
    box1475->setText(LoadStringFromID(1475));
    box1476->setText(LoadStringFromID(1476));
    box1472->setText(LoadStringFromID(1472));
    singleOutput->setText(LoadStringFromID(1473));
    recordBox->setText(LoadStringFromID(6));
    allChannels->setText(LoadStringFromID(1471));

    m_settings->setContentsMargins(0, 0, 0, 0);
    m_settings->setHorizontalSpacing(60);
    m_settings->setVerticalSpacing(8);
    m_settings->addWidget(alarmPageLabel(this, 4), 1, 0);
    m_settings->addWidget(inputs, 1, 1);
    m_settings->addWidget(box1475, 1, 2);
    m_settings->addWidget(alarmPageLabel(this, 5), 2, 0);
    m_settings->addWidget(alarmType, 2, 1);
    m_settings->addWidget(box1476, 2, 2);
    m_settings->addWidget(alarmPageLabel(this, 1478), 3, 0);
    m_settings->addWidget(delay, 3, 1);
    m_settings->addWidget(alarmPageLabel(this, 1477), 4, 0);
    m_settings->addWidget(duration, 4, 1);
    // These five wait for OnInitDlg, which puts the ones the device needs into the grid and shows
    // them. Left visible, a widget outside every layout would lie over the page's top left corner.
    outputRow->hide();
    outputLabel->hide();
    box1472->hide();
    label1472->hide();
    list1472->hide();

    m_recordChannels = new AlarmRecordChannels(this, allChannels, channelGroup, 7, LoadStringFromID(1487));
    channelBoxes = m_recordChannels->boxes();

    auto* recordGroup = new QGroupBox(this);
    auto* recordRow = new QHBoxLayout;
    recordRow->addSpacing(8);
    recordRow->addWidget(recordBox);
    recordRow->addSpacing(80);
    recordRow->addWidget(alarmPageLabel(this, 1470));
    recordRow->addSpacing(55);
    recordRow->addWidget(recordList);
    recordRow->addStretch();
    auto* allRow = new QHBoxLayout;
    allRow->addSpacing(8);
    allRow->addWidget(allChannels);
    allRow->addStretch();
    auto* recordColumn = new QVBoxLayout(recordGroup);
    recordColumn->setContentsMargins(6, 6, 6, 6);
    recordColumn->setSpacing(0);
    recordColumn->addSpacing(12);
    recordColumn->addLayout(recordRow);
    recordColumn->addSpacing(8);
    recordColumn->addLayout(allRow);
    recordColumn->addWidget(channelGroup);
    recordColumn->addSpacing(10);

    auto* copyRow = new QHBoxLayout;
    copyRow->addSpacing(320);
    copyRow->addWidget(copyButton);
    copyRow->addStretch();
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addSpacing(15);
    settingsRow->addLayout(m_settings);
    settingsRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(copyRow);
    page->addLayout(settingsRow);
    page->addSpacing(20);
    page->addWidget(recordGroup);
    page->addStretch();

    setChannelChoice(inputs, ChannelRows::Form::Numbered);
    // toggled also comes when code checks the box, unlike clicked, so a change made by loading a
    // record is followed as well.
    connect(recordBox, &QAbstractButton::toggled, this, [this] { followRecordBox(); });
    // m_inputs is read when the button is clicked, through the captured page, and so has the count
    // OnInitDlg stored long after this connection was made.
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, PageCopy::Corner::TopRight, m_inputs, true); });
}

bool AlarmPage::variantCoding(const Editions& e, int deviceClass)
{
    return e.juq || (e.tavol && deviceClass != DeviceKind::IpChannelRecorder);
}

// The order of the texts is part of the record format, as the list is bound by position: entry 0
// is text 1505 in the long list but 1509 in the short one. Reordering a list or inserting a text
// changes what the stored byte means.
QVector<int> AlarmPage::recordEntries(const Editions& e, int classNibble)
{
    const QVector<int> longList{1505, 1507, 2192, 1508, 1509, 1512, 1513, 1515};
    const QVector<int> shortList{1509, 1512, 1513, 1515};
    // The condition reads as (juq or pelma) ? long : short. JUQ takes the long list here, while on
    // the Recorder class it gets the five entries below.
    if (classNibble != DeviceKind::Recorder)
        return e.juq || e.pelma ? longList : shortList;
    // Tested before pelma, so a recorder with either of these editions gets the five entries even
    // if pelma is set too.
    if (e.juq || e.tavol)
        return {1507, 1509, 1512, 1513, 1515};
    return e.pelma ? longList : shortList;
}

int AlarmPage::recordsExchanged(int channels, int inputs)
{
    // For example 16 channels and 20 inputs give 20, 16 and 4 give 16, and a reported 100 counts
    // as 64. The outer minimum keeps the result within the slots should MaxChannels and Slots ever
    // part.
    return std::min(std::max(AlarmLinkage::boundedChannels(channels), AlarmLinkage::boundedChannels(inputs)), Slots);
}

// One row per input, not per record: with 16 channels and 4 inputs 16 records are exchanged, but
// only the first 4 can be chosen. Row n stands for record n, its caption counting from 1.
QVector<ChannelRow> AlarmPage::channelRows() const
{
    QVector<ChannelRow> rows;
    for (int n = 0; n < m_inputs; ++n)
        rows.append({LoadStringFromID(1488) + QString::number(n + 1), n, true});
    return rows;
}

void AlarmPage::OnInitDlg()
{
    if (!pServerInfo)
        return;
    const RemoteDeviceFacts f = facts();
    const Editions& e = f.editions;
    const bool variant = variantCoding(e, f.classNibble);
    // The clamped counts come before the rest because the capacity, the shown channel boxes, the
    // output row and the selector's rows are all sized by them.
    m_channels = AlarmLinkage::boundedChannels(f.channels);
    m_inputs = AlarmLinkage::boundedChannels(f.alarmInputs);
    m_outputs = AlarmLinkage::boundedOutputs(f.alarmOutputs);
    m_alarm.setCapacity(recordsExchanged(m_channels, m_inputs));
    m_recordChannels->setCount(m_channels);

    alarmType->addItems(alarmPageTexts({7, 8, 1492}));
    // Filled in either coding; in the plain one the list stays hidden and unbound, and box1472
    // takes its byte.
    list1472->addItems(alarmPageTexts({1492, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509}));
    AlarmLinkage::fillDelay(delay, variant);
    duration->addItems(alarmPageTexts({1492, 1507, 1508, 1510, 1511}));
    recordList->addItems(alarmPageTexts(recordEntries(e, f.classNibble)));

    // Where byte 19 is coded as the list's index the list is laid out in
    // row 5 and the single output box beside the delay; the output row then
    // takes row 6.
    int outputRowAt = 5;
    if (variant) {
        m_settings->addWidget(singleOutput, 3, 2);
        m_settings->addWidget(label1472, 5, 0);
        m_settings->addWidget(list1472, 5, 1);
        label1472->show();
        list1472->show();
        outputRowAt = 6;
    } else {
        m_settings->addWidget(box1472, 3, 2);
        m_settings->addWidget(singleOutput, 4, 2);
        box1472->show();
    }
    // From two outputs on, the row of buttons replaces the check box, across grid columns 1 and 2.
    // With one output or none the check box stays.
    if (m_outputs >= 2) {
        singleOutput->hide();
        AlarmLinkage::shapeOutputRow(outputRow, m_outputs);
        m_settings->addWidget(outputLabel, outputRowAt, 0);
        m_settings->addWidget(outputRow, outputRowAt, 1, 1, 2);
        outputLabel->show();
        outputRow->show();
    }

    using namespace AlarmInRecord;
    // The delay is bound by its item data and the other lists by position. Binding it by position
    // would send 1 for text 1509 in the variant coding, where the device takes 4.
    binder().choice(alarmType, F::item(m_alarm, AlarmType)).copied();
    binder().choiceData(delay, F::item(m_alarm, Delay)).copied();
    binder().choice(duration, F::item(m_alarm, Duration)).copied();
    binder().choice(recordList, F::item(m_alarm, RecordList)).copied();
    binder().check(box1475, F::item(m_alarm, Box1475)).copied();
    binder().check(box1476, F::item(m_alarm, Box1476)).copied();
    if (variant)
        binder().choice(list1472, F::item(m_alarm, Choice1472)).copied();
    else
        binder().check(box1472, F::item(m_alarm, Choice1472)).copied();
    if (m_outputs >= 2) {
        // Buttons and field have the same length: with 4 outputs the binding covers bytes 20 to
        // 23, and the remaining output bytes are outside it.
        const int n = m_outputs;
        binder()
            .bind(std::make_shared<ByteCellsCodec>(outputRow, std::min(n, AlarmLinkage::MaxOutputs)),
                  F::item(m_alarm, RecordField::bytes(Outputs.offset, n)))
            .copied();
    } else {
        // A network recorder reports the single output at byte 20, the
        // others at byte 9; both bytes take it.
        const bool class3 = f.classNibble == DeviceKind::IpChannelRecorder;
        binder().check(singleOutput, F::item(m_alarm, class3 ? SingleOutputClass3 : SingleOutput));
        binder().bind(std::make_shared<MirrorCodec>(std::make_shared<CheckCodec>(singleOutput)),
                      F::item(m_alarm, class3 ? SingleOutput : SingleOutputClass3));
    }
    binder().check(recordBox, F::item(m_alarm, RecordBox)).copied();
    m_recordChannels->bind(binder(), m_alarm, ChannelsLow.offset, ChannelsHigh.offset);
    rebuildChannelRows();
    // Called once by hand: a box that starts unchecked sends no toggled signal, and the channel
    // boxes would stay enabled under it.
    followRecordBox();
}

void AlarmPage::recordsShown()
{
    // The all box follows clicks on the channel boxes, and loading a record checks them without a
    // click, so it has to be worked out again here.
    m_recordChannels->reflect();
    followRecordBox();
}

void AlarmPage::copiedTo(int target)
{
    // The copy takes the whole settings of the input shown, bytes 8 to 71,
    // but the target's own channels 1-32.
    const QByteArray* from = m_alarm.item(shownChannel());
    QByteArray* to = m_alarm.item(target);
    if (!from || !to)
        return;
    // Taken before the replace below, which also overwrites bytes 12 to 15.
    const QByteArray ownChannels = to->mid(12, 4);
    // Bytes 0 to 7 stay the target's own. 64 bytes replace 64, so a full record keeps its length
    // of 72 and the offsets of its fields.
    to->replace(8, RecordSize - 8, from->mid(8, RecordSize - 8));
    to->replace(12, 4, ownChannels);
}

// Changes only what can be operated, not the checks: switching recording off and on again brings
// back the same channels.
void AlarmPage::followRecordBox()
{
    const bool on = recordBox->isChecked();
    allChannels->setEnabled(on);
    channelGroup->setEnabled(on);
}
