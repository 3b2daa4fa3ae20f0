/*
 * Edits the exception events, with one set of controls for the kind chosen in the selector. The
 * selector runs against the record order, and recordOfEntry does the turning for both the rows and
 * the first record shown. OnInitDlg fits the output controls to the number of outputs (none, one
 * list, or a row of buttons) and binds the fields accordingly. From then on followSwitches derives
 * what is enabled from the group box and the single output list, after each change of theirs and
 * after each record shown.
 */
#include "EventsPage.h"

#include "AlarmLinkage.h"
#include "EventsRecord.h"

#include <ByteCellsCodec.h>
#include <CXmlLanguage.h>
#include <MirrorCodec.h>
#include <RecScheduleBox.h>
#include <SwitchListCodec.h>
#include <TQDeviceKind.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;

QLabel* eventsPageLabel(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(150, 23);
    return label;
}
} // namespace

EventsPage::EventsPage(QWidget* parent)
    : RecordPage(parent),
      events(new TqComboBox(this)),
      enable(new GroupBox(this)),
      m_events(addRecords(ParamType::Events, ParamRecords::fixed(RecordSize, Kinds)))
{
    m_events.setRequest(ParamRecords::Request::None);
    infoLabel->setText(LoadStringFromID(69));
    events->setFixedSize(200, 23);
    enable->setTitle(LoadStringFromID(1494));
    enable->setCheckable(true);
    // Unchecked before the toggled connection at the end is made: followSwitches uses the output
    // and delay lists, which do not exist yet here.
    enable->setChecked(false);

    outputLabel = new QLabel(LoadStringFromID(1473), enable);
    outputLabel->setFixedSize(115, 23);
    output = new ComboBox(enable);
    output->setFixedSize(135, 23);
    // The list and the button row both start hidden; OnInitDlg shows one of them or neither, once
    // the number of outputs is known.
    output->hide();
    outputRow = new RecScheduleBox(enable, 0, false);
    outputRow->hide();
    delayLabel = eventsPageLabel(enable, 1478);
    delay = new ComboBox(enable);
    delay->setFixedSize(200, 23);
    durationLabel = eventsPageLabel(enable, 1477);
    duration = new ComboBox(enable);
    duration->setFixedSize(200, 23);
    box1475 = new CheckBox(enable);
    box1475->setText(LoadStringFromID(1475));
    box1476 = new CheckBox(enable);
    box1476->setText(LoadStringFromID(1476));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(0);
    grid->addWidget(outputLabel, 0, 0);
    grid->addWidget(output, 0, 1);
    grid->addWidget(delayLabel, 1, 0);
    grid->addWidget(delay, 1, 1);
    grid->addWidget(durationLabel, 2, 0);
    grid->addWidget(duration, 2, 1);
    grid->addWidget(box1475, 3, 0);
    grid->addWidget(box1476, 4, 0);
    // Kept because OnInitDlg adds the button row to this grid later.
    m_grid = grid;
    auto* inside = new QHBoxLayout(enable);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addSpacing(10);
    inside->addLayout(grid);
    inside->addStretch();

    auto* selectorRow = new QHBoxLayout;
    selectorRow->setContentsMargins(0, 0, 0, 0);
    selectorRow->addSpacing(23);
    selectorRow->addWidget(eventsPageLabel(this, 70));
    selectorRow->addWidget(events);
    selectorRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(10);
    page->addLayout(selectorRow);
    page->addSpacing(16);
    page->addWidget(enable);
    page->addStretch();

    setChannelChoice(events, ChannelRows::Form::Numbered);
    // The selector's first entry is record 2, so the page starts there and not on record 0.
    setShownRow(recordOfEntry(0));
    connect(enable, &QGroupBox::toggled, this, [this] { followSwitches(); });
    // qOverload names the signal that carries the index; in Qt 5 there is a second one of the same
    // name that carries the text.
    connect(output, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { followSwitches(); });
}

bool EventsPage::variantCoding(bool tavol, int deviceClass)
{
    return tavol && deviceClass != DeviceKind::IpChannelRecorder;
}

// Counts down from the last record, Kinds - 1 - entry. An entry outside 0 to 2, such as the -1 of
// a list with nothing selected, gives -1 and not a wrong record.
int EventsPage::recordOfEntry(int entry)
{
    return entry >= 0 && entry < Kinds ? Kinds - 1 - entry : -1;
}

QVector<ChannelRow> EventsPage::channelRows() const
{
    QVector<ChannelRow> rows;
    for (int entry = 0; entry < Kinds; ++entry)
        rows.append({LoadStringFromID(71 + entry), recordOfEntry(entry), true});
    return rows;
}

void EventsPage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    const bool variant = variantCoding(f.editions.tavol, f.C());
    m_outputs = AlarmLinkage::boundedOutputs(f.alarmOutputs);

    // The entries carry their values as item data, so the delay is bound with choiceData below,
    // while the duration goes by position.
    AlarmLinkage::fillDelay(delay, variant);
    duration->addItems({LoadStringFromID(1492), LoadStringFromID(1507), LoadStringFromID(1508),
                        LoadStringFromID(1510), LoadStringFromID(1511)});
    if (m_outputs == 1) {
        output->addItems({LoadStringFromID(1492), LoadStringFromID(1491)});
        output->show();
    } else if (m_outputs == 0) {
        // The delay is hidden together with the output controls; its binding below is made all the
        // same.
        for (QWidget* w : {static_cast<QWidget*>(outputLabel), static_cast<QWidget*>(output),
                           static_cast<QWidget*>(delayLabel), static_cast<QWidget*>(delay)})
            w->hide();
    } else {
        AlarmLinkage::shapeOutputRow(outputRow, m_outputs);
        // The row goes into the cell of the output list, which is hidden in this case and takes no
        // room.
        m_grid->addWidget(outputRow, 0, 1);
        outputRow->show();
    }

    using namespace EventsRecord;
    binder().check(enable, F::item(m_events, Enable));
    binder().choice(duration, F::item(m_events, Duration));
    binder().check(box1475, F::item(m_events, Box1475));
    binder().check(box1476, F::item(m_events, Box1476));
    binder().choiceData(delay, F::item(m_events, Delay));
    // With no output neither branch runs, and the output bytes from 12 and from 16 on stay without
    // a binding.
    if (m_outputs == 1) {
        // The device reads the single output at byte 12 and again at 16.
        binder().bind(std::make_shared<SwitchListCodec>(output), F::item(m_events, SingleOutput));
        binder().bind(std::make_shared<MirrorCodec>(std::make_shared<SwitchListCodec>(output)),
                      F::item(m_events, SingleOutputCopy));
    } else if (m_outputs > 1) {
        // Four outputs bind bytes 16 to 19; the output bytes after them are not part of the field.
        const int n = m_outputs;
        binder().bind(std::make_shared<ByteCellsCodec>(outputRow, std::min(n, AlarmLinkage::MaxOutputs)),
                      F::item(m_events, RecordField::bytes(Outputs.offset, n)));
    }
    rebuildChannelRows();
    followSwitches();
}

void EventsPage::recordsShown()
{
    // Applies the rule to the values just loaded, whether or not loading them raised the change
    // signals it is connected to.
    followSwitches();
}

void EventsPage::followSwitches()
{
    // The unchecked group box disables what it holds, the delay too (the
    // box disables its children before it reports the toggle, so a rule
    // enabling one here would bring it back); inside a checked box the
    // delay follows the single output, and stays offered without one.
    const bool on = enable->isChecked();
    durationLabel->setEnabled(on);
    duration->setEnabled(on);
    // The output list has entries only with exactly one output. Otherwise its index is -1, which
    // delayOffered accepts, so the delay depends on the group box alone; with one output index 0
    // turns the delay off and index 1 leaves it on.
    const bool delayed = AlarmLinkage::delayOffered(on, output->currentIndex());
    delayLabel->setEnabled(delayed);
    delay->setEnabled(delayed);
}
