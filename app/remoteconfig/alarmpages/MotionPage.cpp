/*
 * Edits motion detection for one channel at a time: its switch, sensitivity, recording and linkage
 * on the left, and the detection region over a live picture on the right. OnInitDlg works from the
 * device's class, edition and grid kind, and the choices it makes for the layout return in its
 * bindings, so the two must agree. Loading a record sets the region's size before its contents,
 * then recordsShown settles the enabled state and whether the editor and its stream belong to the
 * channel shown. The preview draws into the region's editor and has to be stopped before that
 * goes.
 */
#include "MotionPage.h"

#include "AlarmLinkage.h"
#include "AlarmRecordChannels.h"
#include "MotionRecord.h"
#include "MotionRegion.h"

#include <ByteCellsCodec.h>
#include <CXmlLanguage.h>
#include <MirrorCodec.h>
#include <Model_MsgHelper.h>
#include <RecScheduleBox.h>
#include <RubberWidget.h>
#include <TQDeviceKind.h>
#include <TQLogging.h>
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

QLabel* motionPageLabel(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(115, 23);
    return label;
}

QStringList motionPageTexts(const QVector<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << LoadStringFromID(n);
    return texts;
}

// Gives the numbers from the start down to 1, and the lists are bound by position: in the list
// from 8, "8" is position 0 and "1" is position 7. A start below 1 gives an empty list.
QStringList motionPageCountdown(int from)
{
    QStringList texts;
    for (int n = from; n >= 1; --n)
        texts << QString::number(n);
    return texts;
}
} // namespace

// Members are built in the order the class declares them, whatever the order here: enable and
// recordGroup must come before the controls parented to them, and m_region before m_preview, which
// is handed its editor. The region gets a function and not a record, so that it finds the record
// of the channel shown at the time of each call.
MotionPage::MotionPage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      enable(new GroupBox(this)),
      sensitivity(new ComboBox(enable)),
      recordGroup(new GroupBox(enable)),
      recordList(new ComboBox(recordGroup)),
      allChannels(new CheckBox(recordGroup)),
      channelGroup(new QGroupBox(recordGroup)),
      list1472(new ComboBox(enable)),
      box1472(new CheckBox(enable)),
      list1473(new ComboBox(enable)),
      outputRow(new RecScheduleBox(enable, 0, false)),
      delay(new ComboBox(enable)),
      duration(new ComboBox(enable)),
      box1475(new CheckBox(enable)),
      box1476(new CheckBox(enable)),
      pushBox(new CheckBox(enable)),
      selectAllButton(new PushButton(enable)),
      clearButton(new PushButton(enable)),
      m_motion(addRecords(ParamType::Motion, ParamRecords::fixed(RecordSize, Slots))),
      m_region(new MotionRegion(enable, [this] { return m_motion.item(shownChannel()); })),
      m_preview(m_region->editor(), m_region),
      m_linkage(new QGridLayout),
      m_editorColumn(new QWidget(enable)),
      m_sensitivityLabel(motionPageLabel(enable, 348)),
      m_label1472(motionPageLabel(enable, 1472)),
      m_label1473(motionPageLabel(enable, 1473)),
      m_label1474(motionPageLabel(enable, 1474)),
      m_label1477(motionPageLabel(enable, 1477))
{
    infoLabel->setText(LoadStringFromID(347));
    channels->setObjectName(QStringLiteral("specialCombox"));
    copyButton->setFixedSize(180, 23);
    enable->setTitle(LoadStringFromID(1494));
    enable->setCheckable(true);
    recordGroup->setTitle(LoadStringFromID(1469));
    recordGroup->setCheckable(true);
    allChannels->setText(LoadStringFromID(1471));
    box1472->setText(LoadStringFromID(1472));
    box1475->setText(LoadStringFromID(1475));
    box1476->setText(LoadStringFromID(1476));
    pushBox->setText(QStringLiteral("Push"));
    selectAllButton->setText(LoadStringFromID(349));
    clearButton->setText(LoadStringFromID(350));
    selectAllButton->setFixedSize(150, 23);
    clearButton->setFixedSize(150, 23);
    for (ComboBox* list : {sensitivity, list1472, list1473, delay, duration}) {
        list->setObjectName(QStringLiteral("specialCombox"));
        list->setFixedSize(135, 23);
    }
    recordList->setObjectName(QStringLiteral("specialCombox"));
    recordList->setFixedSize(128, 23);

    // Left column: the sensitivity (or, in area mode, the four areas'
    // levels), the record group and the linkage grid.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    left->addSpacing(2);
    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addSpacing(12);
    sensitivityRow->addWidget(m_sensitivityLabel);
    sensitivityRow->addSpacing(13);
    sensitivityRow->addWidget(sensitivity);
    sensitivityRow->addStretch();
    left->addLayout(sensitivityRow);
    // The four area rows are built beside the single sensitivity row and stay hidden until
    // applyGridSize finds a grid that has a level per area.
    for (int i = 0; i < 4; ++i) {
        m_areaLabels[i] = new QLabel(LoadStringFromID(348) + QString::number(i + 1), enable);
        m_areaLabels[i]->setFixedSize(115, 23);
        areaLevels[i] = new ComboBox(enable);
        areaLevels[i]->setObjectName(QStringLiteral("specialCombox"));
        areaLevels[i]->setFixedSize(135, 23);
        auto* row = new QHBoxLayout;
        row->addSpacing(12);
        row->addWidget(m_areaLabels[i]);
        row->addSpacing(13);
        row->addWidget(areaLevels[i]);
        row->addStretch();
        left->addLayout(row);
        m_areaLabels[i]->hide();
        areaLevels[i]->hide();
    }

    auto* recordRow = new QHBoxLayout;
    recordRow->addSpacing(5);
    recordRow->addWidget(new QLabel(LoadStringFromID(1470), recordGroup));
    recordRow->addStretch();
    recordRow->addWidget(recordList);
    auto* allRow = new QHBoxLayout;
    allRow->addSpacing(8);
    allRow->addWidget(allChannels);
    allRow->addStretch();
    channelGroup->setFixedHeight(120);
    // The helper puts its own grid into channelGroup and makes the boxes, so channelBoxes can be
    // taken only after this.
    m_recordChannels = new AlarmRecordChannels(this, allChannels, channelGroup, 0, QString());
    channelBoxes = m_recordChannels->boxes();
    auto* recordColumn = new QVBoxLayout(recordGroup);
    recordColumn->setContentsMargins(5, 5, 5, 5);
    recordColumn->setSpacing(4);
    recordColumn->addLayout(recordRow);
    recordColumn->addLayout(allRow);
    recordColumn->addWidget(channelGroup);
    left->addWidget(recordGroup);

    m_linkage->setHorizontalSpacing(0);
    m_linkage->setVerticalSpacing(5);
    left->addLayout(m_linkage);
    left->addStretch();

    // Right column: the editor over the live picture and its two buttons.
    auto* right = new QVBoxLayout(m_editorColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(3);
    right->addSpacing(1);
    right->addWidget(m_region->editor());
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    buttons->addWidget(selectAllButton);
    buttons->addSpacing(16);
    buttons->addWidget(clearButton);
    buttons->addSpacing(20);
    right->addLayout(buttons);
    right->addStretch();

    auto* columns = new QHBoxLayout(enable);
    columns->setContentsMargins(5, 5, 5, 5);
    columns->setSpacing(6);
    // Equal stretch gives both columns a like share of the width. When recordsShown hides the
    // editor column, the left one takes the whole.
    columns->addLayout(left, 1);
    columns->addWidget(m_editorColumn, 1);

    auto* channelRow = new QHBoxLayout;
    channelRow->addSpacing(8);
    channelRow->addWidget(new QLabel(LoadStringFromID(1489), this));
    channelRow->addWidget(channels);
    channelRow->addSpacing(50);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(15);
    page->addLayout(channelRow);
    page->addSpacing(5);
    page->addWidget(enable);
    page->addStretch();

    // These three are shown again by OnInitDlg where class, outputs or edition call for them; only
    // then are box1472 and the output row put into the grid.
    box1472->hide();
    outputRow->hide();
    pushBox->hide();

    // The region is an overlay on the live picture, so a change in it is painted by having the
    // preview draw again.
    connect(m_region, &MotionRegion::redraw, this, [this] { m_preview.redraw(); });
    connect(selectAllButton, &QPushButton::clicked, this, [this] { m_region->selectAll(); });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // Has to run before the levels are written: in the other order the bytes put back below
        // would be cleared with the areas.
        m_region->clearAll();
        // The area levels cleared with the areas stay what their lists show.
        QByteArray* r = m_motion.item(shownChannel());
        // Only an area grid of 200 rows has a level per area; in other grids these bytes are left
        // alone. A list with nothing selected, index -1, has no value to put back.
        if (r && m_region->mode() == MotionRegion::Mode::Areas && m_region->size().rows == 200)
            for (int i = 0; i < 4; ++i)
                if (areaLevels[i]->currentIndex() >= 0)
                    RecordBytes::write(*r, MotionRecord::AreaLevels[i], quint32(areaLevels[i]->currentIndex()));
    });
    // m_channels is 0 until OnInitDlg has run, and stays 0 on a device that reports no channels;
    // the button then does nothing.
    connect(copyButton, &QPushButton::clicked, this, [this] {
        if (m_channels > 0)
            openCopy(copyButton, PageCopy::Corner::TopRight);
    });
}

MotionPage::~MotionPage()
{
    // Escape closes the dialog without its stop of the previews: the
    // stream must end before the overlay it draws goes.
    stopPreview();
}

// The same test as AlarmPage::variantCoding. OnInitDlg does not ask it for cameras that use their
// own delay list.
bool MotionPage::variantCoding(const Editions& e, int deviceClass)
{
    return e.juq || (e.tavol && deviceClass != DeviceKind::IpChannelRecorder);
}

// The first match wins, so the order of the tests matters: a camera gets its four entries in every
// edition, and a Tavol or JUQ recorder its five even with pelma set. A Tavol device of another
// class falls through to the last two cases. As the list is bound by position, the order of the
// texts fixes what the stored byte means.
QVector<int> MotionPage::recordEntries(const Editions& e, int classNibble)
{
    if (classNibble == DeviceKind::IpCamera)
        return {1505, 1507, 1508, 1509};
    const bool recorder = classNibble == DeviceKind::Recorder;
    if (recorder && (e.tavol || e.juq))
        return {1507, 1509, 1512, 1513, 1515};
    if (e.pelma)
        return {1505, 1507, 2192, 1508, 1509, 1512, 1513, 1515};
    return {1509, 1512, 1513, 1515};
}

// The class is tested first: a network recorder lists its channels as Connected even when its
// hybrid value is 1.
ChannelRows::Form MotionPage::rowsForm(int deviceClass, int hybrid)
{
    if (deviceClass == DeviceKind::IpChannelRecorder)
        return ChannelRows::Form::Connected;
    if (hybrid == 1)
        return ChannelRows::Form::Hybrid;
    return ChannelRows::Form::Numbered;
}

void MotionPage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    m_editions = f.editions;
    const int cls = f.classNibble;
    const bool camera = cls == DeviceKind::IpCamera;
    m_channels = AlarmLinkage::boundedChannels(f.channels);
    m_outputs = AlarmLinkage::boundedOutputs(f.alarmOutputs);
    // Room for one record remains even if the device reports no channels.
    m_motion.setCapacity(std::max(m_channels, 1));

    // The grid: its kind and the device's size; in grid kind 2 the
    // recorders with IP channels give each channel's size in its record.
    const int kind = isIpc0406 ? 1 : f.motionGrid;
    // The size goes in after the kind. It is what the device as a whole uses, and the starting
    // size where each record brings its own.
    const MotionRegion::Size grid = MotionRegion::deviceGrid(kind, cls, f.ntsc);
    m_region->setKind(kind);
    m_region->setSize(grid.rows, grid.columns);
    // Tells applyGridSize whether to take the size from each record. Where this is false, the size
    // set above holds for every channel.
    m_gridFromRecords = kind == 2 && !camera && (cls == DeviceKind::IpChannelRecorder || f.hybrid == 1);
    qCDebug(lcRemoteConfig) << "motion grid kind" << kind << grid.rows << "x" << grid.columns;

    if (m_editions.bomrik) {
        // No motion switch: the page shows and edits the linkage as it is.
        enable->setCheckable(false);
    } else {
        // A group box becomes checked when it is made checkable, so this one and the record group
        // are cleared before a record is loaded, with their signals blocked so that nothing reacts
        // to it.
        const QSignalBlocker quiet(enable);
        enable->setChecked(false);
    }
    {
        const QSignalBlocker quiet(recordGroup);
        recordGroup->setChecked(false);
    }
    m_recordChannels->setCount(m_channels);

    sensitivity->addItems(motionPageCountdown(8));
    for (ComboBox* level : areaLevels)
        level->addItems(motionPageCountdown(11));
    // The list is bound by position, so both forms share position 0, text 1492, and part from
    // position 1 on.
    list1472->addItems(m_editions.tavol || m_editions.juq
                           ? motionPageTexts({1492, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509})
                           : motionPageTexts({1492, 1491}));
    duration->addItems(motionPageTexts({1492, 1507, 1508, 1510, 1511}));
    recordList->addItems(motionPageTexts(recordEntries(m_editions, cls)));
    list1473->addItems(motionPageTexts({1492, 1491}));
    // A camera's own delay list stands for the values of its positions.
    const bool cameraDelays = camera && (ipcInfo == 0 || ipcInfo == 1);
    const bool variant = !cameraDelays && variantCoding(m_editions, cls);
    // The camera's list has no item data and so must be bound by position, while fillDelay's
    // entries carry their values. The binding further down tests cameraDelays again for this
    // reason; a change to one test needs the same change to the other.
    if (cameraDelays)
        delay->addItems(motionPageTexts({1505, 1507, 1508, 1509}));
    else
        AlarmLinkage::fillDelay(delay, variant);

    // The linkage grid.
    if (cls == DeviceKind::Recorder || cls == DeviceKind::AnalogIpRecorder) {
        // These two classes offer text 1472 as a list, the others as a check box, except that a
        // camera shows neither. The binding of the byte repeats this class test and has to follow
        // it.
        m_linkage->addWidget(m_label1472, 0, 0);
        m_linkage->addWidget(list1472, 0, 1);
    } else {
        m_label1472->hide();
        list1472->hide();
        if (!camera) {
            m_linkage->addWidget(box1472, 0, 0);
            box1472->show();
        }
    }
    m_linkage->addWidget(m_label1473, 1, 0);
    m_linkage->addWidget(list1473, 1, 1);
    m_linkage->addWidget(m_label1474, 2, 0);
    m_linkage->addWidget(delay, 2, 1);
    m_linkage->addWidget(box1475, 3, 0);
    m_linkage->addWidget(box1476, 3, 1);
    m_linkage->addWidget(m_label1477, 4, 0);
    m_linkage->addWidget(duration, 4, 1);
    m_linkage->addWidget(pushBox, 5, 0);
    // A camera offers the text-1473 list whatever its outputs; the output
    // row is the recorders'.
    const bool outputRowShown = m_outputs >= 2 && !camera;
    // The row takes the place of the text-1473 list in cell 1, 1; the hidden list takes no room
    // there.
    if (outputRowShown) {
        AlarmLinkage::shapeOutputRow(outputRow, m_outputs);
        list1473->hide();
        m_linkage->addWidget(outputRow, 1, 1);
        outputRow->show();
    }
    if (!camera) {
        // A recorder without outputs loses the delay along with the output controls, since both
        // belong to the same linkage.
        if (m_outputs == 0) {
            for (QWidget* w : {static_cast<QWidget*>(m_label1473), static_cast<QWidget*>(list1473),
                               static_cast<QWidget*>(m_label1474), static_cast<QWidget*>(delay)})
                w->hide();
        } else {
            m_label1474->setText(LoadStringFromID(1478));
        }
    } else {
        // Everything is hidden first and the exceptions are shown after it, so the order counts:
        // isIpc0406 brings the delay and its label back, with text 1478 on it. Of the linkage
        // controls box1476 is left visible for each camera.
        for (QWidget* w : {static_cast<QWidget*>(m_label1477), static_cast<QWidget*>(duration),
                           static_cast<QWidget*>(box1475), static_cast<QWidget*>(m_label1474),
                           static_cast<QWidget*>(delay)})
            w->hide();
        if (cameraDelays)
            recordGroup->hide();
        if (isIpc0406) {
            m_label1474->setText(LoadStringFromID(1478));
            m_label1474->show();
            delay->show();
        }
        // Cameras of the other kinds show no text-1473 list either, though it stays bound below.
        m_label1473->setVisible(cameraDelays || isIpc0406);
        list1473->setVisible(cameraDelays || isIpc0406);
    }
    // Needs both the edition and the device's own report that push is enabled.
    pushBox->setVisible(m_editions.brelvane && f.pushEnabled);
    qCDebug(lcRemoteConfig) << "motion page: push enabled" << f.pushEnabled;

    using namespace MotionRecord;
    binder().choice(sensitivity, F::item(m_motion, Sensitivity)).copied();
    // Without a switch on the page the Enable byte gets no control: it is left as read, and
    // followSwitches looks it up in the record to enable or disable the rest.
    if (!m_editions.bomrik)
        binder().check(enable, F::item(m_motion, Enable)).copied();
    binder().check(box1476, F::item(m_motion, Box1476)).copied();
    binder().choice(duration, F::item(m_motion, Duration)).copied();
    binder().choice(recordList, F::item(m_motion, RecordList)).copied();
    binder().check(recordGroup, F::item(m_motion, RecordGroup)).copied();
    binder().check(box1475, F::item(m_motion, Box1475)).copied();
    // Both forms use the same byte, so just one of them may be bound: the list on the classes that
    // were given it in the grid above, and the check box elsewhere, on cameras too, where it stays
    // hidden.
    if (cls == DeviceKind::Recorder || cls == DeviceKind::AnalogIpRecorder)
        binder().choice(list1472, F::item(m_motion, Choice1472)).copied();
    else
        binder().check(box1472, F::item(m_motion, Choice1472)).copied();
    // Position for the camera's list, item data for the others. Through choiceData the camera's
    // entries would have no value to send, as none was stored with them.
    if (cameraDelays)
        binder().choice(delay, F::item(m_motion, Delay)).copied();
    else
        binder().choiceData(delay, F::item(m_motion, Delay)).copied();
    if (outputRowShown) {
        // The field is as long as the row has buttons, so output bytes past the device's count are
        // outside the binding.
        const int n = m_outputs;
        binder()
            .bind(std::make_shared<ByteCellsCodec>(outputRow, std::min(n, AlarmLinkage::MaxOutputs)),
                  F::item(m_motion, RecordField::bytes(Outputs.offset, n)))
            .copied();
    } else {
        // A network recorder reports the list at byte 56, the others at 54;
        // both bytes take it.
        const bool class3 = cls == DeviceKind::IpChannelRecorder;
        binder().choice(list1473, F::item(m_motion, class3 ? List1473Class3 : List1473));
        // A codec of its own for the second byte, in the same position form as the first binding,
        // so that both bytes carry the same number for an entry.
        auto list = std::make_shared<ChoiceCodec>(list1473, ChoiceCodec::Form::Position);
        binder().bind(std::make_shared<MirrorCodec>(list), F::item(m_motion, class3 ? List1473 : List1473Class3));
    }
    binder().check(pushBox, F::item(m_motion, PushBox)).copied();
    // Bound in every mode, not just while visible: where the size comes from the records, one
    // channel can show the four lists and the next the single one.
    for (int i = 0; i < 4; ++i)
        binder().choice(areaLevels[i], F::item(m_motion, AreaLevels[i])).copied();
    m_recordChannels->bind(binder(), m_motion, ChannelsLow.offset, ChannelsHigh.offset);
    // The region: its size first (grid kind 2 on recorders with IP
    // channels: the record's), then its cells or areas.
    binder().custom(
        F::item(m_motion, Region),
        [this](const QByteArray& r) {
            applyGridSize(&r);
            m_region->load(r);
        },
        [this](QByteArray& r) { m_region->store(r); });

    ChannelRows::Options options;
    options.ipSuffix = true;
    setChannelChoice(channels, rowsForm(cls, f.hybrid), cls == DeviceKind::IpChannelRecorder ? 0x80u : 0u, options);
    // The rows come last, once their form is chosen and the controls are filled and bound.
    rebuildChannelRows();
    followSwitches();
}

// Runs each time the region binding loads a record, so that buttons, labels and lists follow the
// grid of the channel shown. A null record leaves the size as it is and only sets the controls by
// it.
void MotionPage::applyGridSize(const QByteArray* record)
{
    if (m_gridFromRecords && record)
        m_region->setSize(RecordBytes::u8(*record, MotionRecord::GridRows),
                          RecordBytes::u8(*record, MotionRecord::GridColumns));
    const bool areas = m_region->mode() == MotionRegion::Mode::Areas;
    // Takes both area mode and 200 rows. An area grid of another height keeps the single
    // sensitivity list.
    const bool fourLevels = areas && m_region->size().rows == 200;
    selectAllButton->setText(LoadStringFromID(areas ? 1629 : 349));
    m_sensitivityLabel->setVisible(!fourLevels);
    sensitivity->setVisible(!fourLevels);
    // The four rows and the single row are switched by the same flag in opposite senses, so
    // exactly one of the two forms is offered.
    for (int i = 0; i < 4; ++i) {
        m_areaLabels[i]->setVisible(fourLevels);
        areaLevels[i]->setVisible(fourLevels);
    }
}

// Only channels of a network recorder are questioned; on other classes the editor is there for
// each channel. For them the answer is bit 0 of the second capability byte, and a channel without
// an entry in the IP list counts as unsupported.
bool MotionPage::editorSupported(int channel) const
{
    if (facts().classNibble != DeviceKind::IpChannelRecorder)
        return true;
    const DevChnInfo* info = ipChannel(channel);
    return info && (info->bytes[DevChnInfo::Capability + 1] & 0x01);
}

void MotionPage::recordsShown()
{
    m_recordChannels->reflect();
    followSwitches();
    const int c = shownChannel();
    const bool supported = editorSupported(c);
    // Chosen means that the channel differs from the one shown before. A first showing, with
    // m_lastShown still negative, or a reload of the same channel does not count and brings up no
    // message.
    const bool chosen = m_lastShown >= 0 && c != m_lastShown;
    // Stored before the early return below; otherwise a reload of an unsupported channel would
    // count as chosen again and repeat the message.
    m_lastShown = c;
    if (!supported) {
        // No region editor on this camera: the column goes, and no stream;
        // the operator who chose the channel is told why.
        if (chosen)
            Msg() << (LoadStringFromID(1487) + QString::number(c + 1) + QLatin1Char(' ') + LoadStringFromID(1754));
        stopPreview();
        // While this is set startPreview returns at once, so no stream can open for the hidden
        // column.
        m_editorRemoved = true;
        m_editorColumn->hide();
        return;
    }
    m_editorColumn->show();
    // The old state is kept for the test below, and the flag is cleared before startPreview, which
    // would refuse while it is set.
    const bool wasRemoved = m_editorRemoved;
    m_editorRemoved = false;
    // Restarts in two cases: the running stream belongs to another channel, or the operator moved
    // from an unsupported channel to one with an editor. A preview that is stopped for another
    // reason stays stopped. The stop comes first because startPreview does nothing while a stream
    // runs.
    if ((m_preview.running() && m_preview.channel() != c) || (wasRemoved && chosen)) {
        stopPreview();
        startPreview();
    }
}

void MotionPage::followSwitches()
{
    const RemoteDeviceFacts f = facts();
    // Sensitivity is the analog channels' own on a hybrid recorder.
    const bool ipOnHybrid = f.hybrid == 1 && shownChannel() >= f.analog && f.classNibble == DeviceKind::Recorder;
    sensitivity->setEnabled(!ipOnHybrid);
    m_sensitivityLabel->setEnabled(!ipOnHybrid);
    if (m_editions.bomrik) {
        // The group box cannot be checked in this edition, so the switch is read from the record
        // itself. Without a record it counts as off, and all is disabled.
        const QByteArray* r = m_motion.item(shownChannel());
        const bool on = r && RecordBytes::u8(*r, MotionRecord::Enable) != 0;
        // Direct children are enough, because a disabled widget disables what it holds; the boxes
        // inside the record group keep their own state for when it is enabled again.
        for (QWidget* w : enable->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->setEnabled(on);
    }
}

void MotionPage::copiedTo(int target)
{
    // A copy takes the settings of the channel shown but the target's own
    // channels 1-32 and grid size; a network recorder's channel of another
    // grid keeps its own sensitivity and cells too.
    const QByteArray* from = m_motion.item(shownChannel());
    QByteArray* to = m_motion.item(target);
    if (!from || !to)
        return;
    // A copy of the whole target before anything is written: Settings is taken first and covers
    // the fields that are put back from here afterwards. Writing through to does not change this
    // copy.
    const QByteArray own = *to;
    // Takes one field from the given record, shown or own, into the target. It replaces as many
    // bytes as it takes, so the fields behind it keep their offsets.
    const auto take = [to](const RecordField& f, const QByteArray& source) {
        to->replace(f.offset, f.width, source.mid(f.offset, f.width));
    };
    namespace R = MotionRecord;
    take(R::Settings, *from);
    take(R::ChannelsLow, own);
    take(R::GridSize, own);
    const MotionRegion::Size grid = m_region->size();
    if (facts().classNibble == DeviceKind::IpChannelRecorder && RecordBytes::u8(own, R::GridRows) != grid.rows
        && RecordBytes::u8(own, R::GridColumns) != grid.columns) {
        take(R::Sensitivity, own);
        take(R::LargeMask, own);
    }
}

// Opens the stream of the channel shown, or does nothing if the editor is removed, a stream
// already runs or the device is not online. To change channels the caller must therefore stop the
// preview first, as recordsShown does.
void MotionPage::startPreview()
{
    if (m_editorRemoved || m_preview.running() || !online())
        return;
    const int c = shownChannel();
    const RemoteDeviceFacts f = facts();
    PreviewStreamRule::Inputs in;
    in.deviceClass = f.classNibble;
    in.hybridNibble = f.hybrid;
    const DevChnInfo* info = ipChannel(c);
    in.hasIpList = info != nullptr;
    // The test of info comes first, so a channel without an entry in the IP list is passed on as
    // one without a sub stream. The flag is bit 1 of the first capability byte; editorSupported
    // reads the byte after it.
    in.channelHasSubStream = info && (info->bytes[DevChnInfo::Capability] & 0x02);
    openPreview(m_preview, c, PreviewStreamRule::choose(PreviewStreamRule::Variant::ByDevice, in));
}

// Called without asking whether a stream runs, from the destructor and for channels without an
// editor.
void MotionPage::stopPreview()
{
    m_preview.stop();
}
