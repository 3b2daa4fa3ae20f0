/*
 * Runs the pages on which each channel's rules are drawn over its live picture. The constructor
 * builds the controls from a Kind, and OnInitDlg binds them to the records once the device is
 * known. The rule lists are not bound themselves: loading fills the working masks m_switches,
 * m_bits and m_types, the list handlers edit those, and storing writes them back. Mouse events on
 * the preview area go to the RuleEditor, whose outcome bits tell act() what to redraw or report.
 * recordsShown puts the rule lists back on the first rule, and recordsStored leaves at most one
 * channel enabled.
 */
#include "AnalysisRulePage.h"

#include "AnalysisRules.h"


#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <HeldValueCodec.h>
#include <PlacedBytes.h>
#include <Model_MsgHelper.h>
#include <PreviewStreamRule.h>
#include <RecScheduleBox.h>
#include <TQDeviceKind.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

using F = RecordBinder;

QLabel* regionPageCaption(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setMinimumSize(110, 23);
    return label;
}

} // namespace

// What depends only on the Kind is done here; what depends on the device waits for OnInitDlg.
// Initialisers run in the order of declaration in the class, so previewArea must stay declared
// before m_preview, which is handed the pointer.
AnalysisRulePage::AnalysisRulePage(QWidget* parent, int channelCount, const Kind& kind)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      channelCaption(regionPageCaption(this, 1489)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      head(this, kind.linkage),
      alarmButton(new QPushButton(LoadStringFromID(1480), this)),
      ruleButton(new QPushButton(LoadStringFromID(1481), this)),
      alarmGroup(new QGroupBox(LoadStringFromID(1480), this)),
      ruleGroup(new QGroupBox(LoadStringFromID(1481), this)),
      caption348(regionPageCaption(this, 348)),
      list348(new ComboBox(this)),
      caption1424(regionPageCaption(this, 1424)),
      list1424(new ComboBox(this)),
      ruleNumber(new ComboBox(this)),
      ruleSwitch(new ComboBox(this)),
      ruleTypeCaption(regionPageCaption(this, kind.ruleTypeCaption)),
      ruleType(new ComboBox(this)),
      ruleBitsCaption(regionPageCaption(this, kind.ruleBitsCaption)),
      ruleBitsList(new ComboBox(this)),
      previewArea(new QWidget(this)),
      clearButton(new QPushButton(LoadStringFromID(427), this)),
      deleteButton(new QPushButton(LoadStringFromID(1272), this)),
      m_kind(kind),
      m_records(addRecords(kind.type, ParamRecords::fixed(AnalysisRecordHead::RecordSize,
                                                          AnalysisRecordHead::MaxChannels))),
      m_editor(editorFor(kind)),
      m_preview(previewArea, this)
{
    infoLabel->setText(LoadStringFromID(kind.caption));
    previewArea->setFixedSize(PreviewWidth, PreviewHeight);
    QPalette palette = previewArea->palette();
    palette.setColor(QPalette::Window, QColor(100, 100, 100));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    previewArea->setPalette(palette);
    previewArea->setAutoFillBackground(true);
    // Corners follow the pointer between presses; a line is one drag.
    previewArea->setMouseTracking(kind.regions);
    previewArea->installEventFilter(this);
    // size() is 375 by 300 by now, because setFixedSize above has resized the widget. Taken
    // earlier, it would give the editor a view that does not match the mouse positions it
    // receives.
    m_editor->setViewSize(previewArea->size());

    for (QComboBox* c : std::initializer_list<QComboBox*>{channels, list348, list1424, ruleNumber, ruleSwitch, ruleType,
                                                          ruleBitsList})
        c->setFixedSize(140, 23);
    list348->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    for (int text : kind.list1424Items)
        list1424->addItem(LoadStringFromID(text));
    ruleNumber->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // The handlers are connected further down, so this choice does not run onRuleNumber and the
    // editor is not told of it. recordsShown later moves the list to its first entry whatever the
    // Kind asked for here.
    ruleNumber->setCurrentIndex(kind.firstRuleShown);
    ruleSwitch->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    for (int text : kind.ruleTypeItems)
        ruleType->addItem(LoadStringFromID(text));
    ruleBitsList->addItems(kind.ruleBitItems);

    auto* top = new QHBoxLayout;
    top->addWidget(channelCaption);
    top->addWidget(channels);
    top->addSpacing(20);
    top->addWidget(copyButton);
    top->addStretch();

    auto* alarm = new QGridLayout(alarmGroup);
    int row = 0;
    alarm->addWidget(head.caption1478, row, 0);
    alarm->addWidget(head.list1478, row++, 1);
    alarm->addWidget(head.caption1477, row, 0);
    alarm->addWidget(head.list1477, row++, 1);
    alarm->addWidget(head.caption1470, row, 0);
    alarm->addWidget(head.list1470, row++, 1);
    alarm->addWidget(head.caption1473, row, 0);
    // The list and the row share one grid cell; head.init shows exactly one of them, so the row
    // number advances only after the second.
    alarm->addWidget(head.outputList, row, 1);
    alarm->addWidget(head.outputRow, row++, 1, Qt::AlignLeft);
    alarm->addWidget(head.check1475, row, 0);
    alarm->addWidget(head.check1476, row++, 1);
    alarm->addWidget(head.check1472, row++, 0);
    alarm->addWidget(head.check1469, row++, 0);
    alarm->addWidget(caption348, row, 0);
    alarm->addWidget(list348, row++, 1);
    alarm->addWidget(caption1424, row, 0);
    alarm->addWidget(list1424, row++, 1);
    // The controls exist on each page, so the public pointers are valid even where the Kind has no
    // such list. OnInitDlg tests the same offsets before it binds them.
    if (kind.list348 < 0) {
        caption348->hide();
        list348->hide();
    }
    if (kind.list1424 < 0) {
        caption1424->hide();
        list1424->hide();
    }

    auto* rules = new QGridLayout(ruleGroup);
    m_ruleGrid = rules;
    rules->addWidget(regionPageCaption(this, kind.ruleNumberCaption), 0, 0);
    rules->addWidget(ruleNumber, 0, 1);
    rules->addWidget(regionPageCaption(this, kind.ruleSwitchCaption), 1, 0);
    rules->addWidget(ruleSwitch, 1, 1);
    rules->addWidget(ruleTypeCaption, 2, 0);
    rules->addWidget(ruleType, 2, 1);
    rules->addWidget(ruleBitsCaption, 3, 0);
    rules->addWidget(ruleBitsList, 3, 1);
    // Row 8 takes the spare height, which keeps the lists of rows 0 to 3 together at the top. Rows
    // that a derived page adds through ruleGrid() belong in 4 to 7 to stay with them.
    rules->setRowStretch(8, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(alarmButton);
    buttons->addWidget(ruleButton);
    auto* left = new QVBoxLayout;
    left->addLayout(buttons);
    left->addWidget(alarmGroup);
    left->addWidget(ruleGroup);
    left->addStretch();

    auto* edit = new QHBoxLayout;
    edit->addWidget(clearButton);
    edit->addWidget(deleteButton);
    deleteButton->setVisible(kind.deleteButton);
    auto* right = new QVBoxLayout;
    right->addWidget(previewArea);
    right->addLayout(edit);
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(10);
    columns->addLayout(right);
    // Putting the layout on the enable box makes the box the parent of these widgets, although
    // they were created as children of the page.
    auto* inside = new QVBoxLayout(head.enable);
    inside->addWidget(head.channelRow, 0, Qt::AlignLeft);
    inside->addLayout(columns);

    // The heading stands where every page's does.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 18, 12, 12);
    page->addWidget(infoLabel);
    page->addLayout(top);
    page->addWidget(head.enable);
    page->addStretch();
    showGroup(true);

    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(alarmButton, &QPushButton::clicked, this, [this] { showGroup(true); });
    connect(ruleButton, &QPushButton::clicked, this, [this] { showGroup(false); });
    // The rule lists are connected only after they are filled: the first item added to an empty
    // combo box moves its index from -1 to 0, which would run these handlers in the middle of
    // construction.
    connect(ruleNumber, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisRulePage::onRuleNumber);
    connect(ruleSwitch, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisRulePage::onRuleSwitch);
    connect(ruleType, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisRulePage::onRuleType);
    connect(ruleBitsList, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisRulePage::onRuleBits);
    connect(clearButton, &QPushButton::clicked, this, [this] { act(m_editor->clear(ruleNumber->currentIndex())); });
    connect(deleteButton, &QPushButton::clicked, this,
            [this] { act(m_editor->removeSelected(ruleNumber->currentIndex())); });
    // The capacity is read at the click, so the copy dialog gets the value OnInitDlg has set for
    // the device.
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, m_kind.copyCorner, m_records.capacity()); });
}

// makeEditor wins over the regions flag, so that flag may keep its default of true in a Kind that
// brings its own editor. OnInitDlg picks the range of slot bytes by the same precedence; the two
// must agree, or an editor would be given bytes that are not its own.
std::unique_ptr<RuleEditor> AnalysisRulePage::editorFor(const Kind& kind)
{
    if (kind.makeEditor)
        return kind.makeEditor();
    if (kind.regions)
        return std::make_unique<RegionEditor>(kind.layout);
    return std::make_unique<LineEditor>();
}

bool AnalysisRulePage::camera() const
{
    return deviceClass == DeviceKind::IpCamera;
}

// The flag behind m_kind.picture lives outside the page and would stay true after it, so the
// preview is ended through stopPreview, which clears the flag as well.
AnalysisRulePage::~AnalysisRulePage()
{
    stopPreview();
}

void AnalysisRulePage::showGroup(bool alarm)
{
    alarmGroup->setVisible(alarm);
    ruleGroup->setVisible(!alarm);
}

// head.init must precede head.bind, which relies on the output count found there. The hiding and
// the binding below follow the same conditions, so a list that is not bound is not shown either.
void AnalysisRulePage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    head.init(f, deviceClass, channelCount);
    // One record per channel, and at least one: 0 channels give 1, 100 give 64.
    m_records.setCapacity(std::clamp(channelCount, 1, AnalysisRecordHead::MaxChannels));
    if (camera()) {
        if (m_kind.cameraHidesChannels)
            for (QWidget* w : std::initializer_list<QWidget*>{channelCaption, channels, copyButton})
                w->hide();
        if (m_kind.cameraHidesRuleType) {
            ruleTypeCaption->hide();
            ruleType->hide();
        }
        m_editor->setEmptyValue(0);
    }
    // The text-1424 list and the rule bits share their byte where the list
    // holds it.
    const bool list1424Bound = m_kind.list1424 >= 0 && (!m_kind.list1424OnCamerasOnly || camera());
    // With list1424OnCamerasOnly set, a camera binds list1424 and not the rule bits, and other
    // devices do the reverse, so the shared byte has one writer. With the flag clear the rule bits
    // are bound on every device.
    const bool ruleBitsBound = !(m_kind.list1424OnCamerasOnly && camera());
    if (m_kind.list1424 >= 0 && !list1424Bound) {
        caption1424->hide();
        list1424->hide();
    }
    if (!ruleBitsBound) {
        ruleBitsCaption->hide();
        ruleBitsList->hide();
    }
    head.bind(binder(), m_records);
    if (m_kind.list348 >= 0)
        binder().choice(list348, F::item(m_records, RecordField::u8(m_kind.list348)));
    if (list1424Bound)
        binder().choice(list1424, F::item(m_records, RecordField::u8(m_kind.list1424)));
    // The rule lists edit working copies of the two masks, which go back
    // whole: loading the lists writes nothing into them.
    binder().bind(std::make_shared<HeldValueCodec>(&m_switches),
                  F::item(m_records, RecordField::u8(AnalysisRecordHead::RuleSwitches)));
    if (ruleBitsBound)
        binder().bind(std::make_shared<HeldValueCodec>(&m_bits),
                      F::item(m_records, RecordField::u8(m_kind.ruleBits)));
    // Without a type field m_types stays 0, as onRuleType tests the same offset before it changes
    // the mask; the editor is then told type 0 for each rule.
    if (m_kind.ruleTypes >= 0)
        binder().bind(std::make_shared<HeldValueCodec>(&m_types),
                      F::item(m_records, RecordField::u8(m_kind.ruleTypes)));
    // The range chosen by the regions flag is replaced when the Kind brings its own editor. Such a
    // Kind must set rulesAt and rulesBytes to cover what its editor reads and writes, since both
    // default to 0.
    int slotsAt = m_kind.regions ? m_kind.layout.slotOffset : LineEditor::SlotOffset;
    int slotBytes = m_kind.regions ? 16 * RuleEditor::Rules : LineEditor::SlotSize * LineEditor::Slots;
    if (m_kind.makeEditor) {
        slotsAt = m_kind.rulesAt;
        slotBytes = m_kind.rulesBytes;
    }
    // The editor reads and writes its slots by the record's offsets: it is
    // given the slots' bytes alone, at their place.
    binder().custom(
        F::item(m_records, RecordField::bytes(slotsAt, slotBytes)),
        [this](const FieldBytes& f) {
            // The rule types say which slots hold perimeters.
            m_editor->setRuleBits(m_types, m_bits);
            // The masks must be loaded before this callback runs, because it has just passed
            // m_types and m_bits to the editor. That is why their bindings stand above this one.
            m_editor->load(PlacedBytes::of(f));
        },
        [this](FieldBytes& f) {
            // The editor writes into a copy laid out by record offsets; the last step moves the
            // result back into the field, and without it the drawn rules would not reach the
            // record.
            QByteArray placed = PlacedBytes::of(f);
            m_editor->writeBack(placed);
            PlacedBytes::back(f, placed);
        });
    // A copy takes the whole channel but each target's channels to record.
    using Head = AnalysisRecordHead;
    const auto copied = std::make_shared<CopiedBytesCodec>();
    // The two ranges are bytes 8 to 15 and 20 to 327 (328 - 20 = 308 bytes). Bytes 16 to 19, the
    // channel word, fall between them, and bytes 0 to 7 are not marked for copying either.
    binder().bind(copied, F::item(m_records, RecordField::bytes(Head::Enable, 8))).copied();
    binder()
        .bind(copied, F::item(m_records, RecordField::bytes(Head::Check1469, Head::RecordSize - Head::Check1469)))
        .copied();
    rebuildChannelRows();
}

QVector<ChannelRow> AnalysisRulePage::channelRows() const
{
    ChannelRows::Input in = channelInput();
    // The rows are counted by what the device analyses, not by its channels: 128 channels with a
    // divisor of 4 give 32.
    in.channels = AnalysisRecordHead::analysisChannels(channelCount, facts().analysisDivisor);
    in.states.clear();
    return ChannelRows::rows(ChannelRows::Form::Numbered, in);
}

// Clearing the flag lets the first edit after a new query post its notice again; act() sets it.
void AnalysisRulePage::startQuery(Done done)
{
    m_editNotified = false;
    RecordPage::startQuery(std::move(done));
}

void AnalysisRulePage::recordsShown()
{
    m_loading = true;
    // If the rule number changes here, onRuleNumber runs inside this call, sets the lists for the
    // first rule and lowers m_loading. The lines below then set indexes the lists already have, so
    // no handler follows. If the number was 0 already, the handler does not run, which is why the
    // lists are set here too.
    ruleNumber->setCurrentIndex(0);
    ruleSwitch->setCurrentIndex(m_switches & 1);
    ruleType->setCurrentIndex(m_types & 1);
    // A value with no entry in the list selects nothing: with two entries, a value of 3 gives
    // index -1. onRuleBits ignores -1, so the mask keeps the 3 until the user picks an entry.
    const int bits = AnalysisRules::ruleField(m_bits, 0, m_kind.ruleBitsWidth);
    ruleBitsList->setCurrentIndex(bits < ruleBitsList->count() ? bits : -1);
    m_loading = false;
    m_editor->setRuleBits(m_types, m_bits);
    enableRuleLists();
    // The preview follows the channel shown.
    if (m_preview.running() && m_preview.channel() != shownChannel())
        stopPreview();
    // Returns at once while a preview is running, so loading the same channel again does not
    // interrupt its picture.
    startPreview();
}

// Only the shown channel can stay on. With the box unchecked, each record up to the capacity is
// switched off, which matches a box that shows whether any channel is analysed.
void AnalysisRulePage::recordsStored()
{
    AnalysisRecordHead::keepOneEnabled(m_records, shownChannel(), head.enable->isChecked(), m_records.capacity());
}

// The result does not matter here: after a failed Save, too, the next edit posts its notice again.
void AnalysisRulePage::saved(PageResult result)
{
    Q_UNUSED(result);
    m_editNotified = false;
}

// The text is empty when the Save did not end as Done and when no switched-on rule lacks its
// drawing.
QString AnalysisRulePage::saveOutcome(PageResult result) const
{
    if (result != PageResult::Done)
        return QString();
    // A switched-on rule with no area or line never raises an alarm: the
    // device takes it, but the operator must not read that as a working rule.
    int drawn = 0;
    // Bit r stands for rule r, as in m_switches: with the first and third rule complete, drawn is
    // 1 | 4 = 5. The notice counts from 1, so index 1 is named as rule 2.
    for (int r = 0; r < AnalysisRules::Rules; ++r)
        if (m_editor->complete(r))
            drawn |= 1 << r;
    const QVector<int> idle = AnalysisRules::rulesThatCannotFire(head.enable->isChecked(), m_switches, drawn);
    if (idle.isEmpty())
        return QString();
    QStringList numbers;
    for (int r : idle)
        numbers << QString::number(r + 1);
    return LoadStringFromID(m_kind.undrawnNotice).arg(numbers.join(QStringLiteral(", ")));
}

void AnalysisRulePage::enableRuleLists()
{
    const int r = ruleNumber->currentIndex();
    // With no rule chosen r is -1; the test comes before the shift, because shifting by a negative
    // count is undefined. A mask of 5 gives on for r = 2 and off for r = 1.
    const bool on = r >= 0 && ((m_switches >> r) & 1);
    // A type list without a field of the record keeps its choice in the list.
    const int type = m_kind.ruleTypes >= 0 ? (r >= 0 ? (m_types >> r) & 1 : 0) : ruleType->currentIndex();
    const AnalysisRules::Offered offered = AnalysisRules::listsOffered(on, type, m_kind.ruleBitsFollowType);
    ruleType->setEnabled(offered.type);
    ruleBitsList->setEnabled(offered.field);
}

// Brings the editor and the three lists to rule r. Filling the lists only shows the masks and is
// no edit, which m_loading tells their handlers.
void AnalysisRulePage::onRuleNumber(int r)
{
    if (r < 0)
        return;
    m_editor->chooseRule(r);
    m_loading = true;
    ruleSwitch->setCurrentIndex((m_switches >> r) & 1);
    ruleType->setCurrentIndex((m_types >> r) & 1);
    const int bits = AnalysisRules::ruleField(m_bits, r, m_kind.ruleBitsWidth);
    ruleBitsList->setCurrentIndex(bits < ruleBitsList->count() ? bits : -1);
    m_loading = false;
    // Called directly, because the list handlers run only when an index really changes, and two
    // rules may have the same settings.
    enableRuleLists();
}

// While loading, the mask is left alone but the lists are still enabled or disabled. Switching on
// the third rule (r = 2) over a mask of 1 gives 5.
void AnalysisRulePage::onRuleSwitch(int s)
{
    if (s < 0)
        return;
    const int r = ruleNumber->currentIndex();
    if (!m_loading && r >= 0)
        m_switches = AnalysisRules::withRuleBit(m_switches, r, s != 0);
    enableRuleLists();
}

// The editor is given the masks through setRuleBits, so a change to m_bits has to be passed on at
// once or it would go on with the old ones.
void AnalysisRulePage::onRuleBits(int d)
{
    const int r = ruleNumber->currentIndex();
    if (d < 0 || m_loading || r < 0)
        return;
    m_bits = AnalysisRules::withRuleField(m_bits, r, d, m_kind.ruleBitsWidth);
    m_editor->setRuleBits(m_types, m_bits);
}

void AnalysisRulePage::onRuleType(int t)
{
    const int r = ruleNumber->currentIndex();
    if (t >= 0 && !m_loading && r >= 0 && m_kind.ruleTypes >= 0) {
        const int types = AnalysisRules::withRuleBit(m_types, r, t != 0);
        // typeChanged is called only for a real change and before setRuleBits, so the editor still
        // has the old types while it handles the call. Choosing the same type again leaves the
        // rule as it is.
        if (types != m_types)
            m_editor->typeChanged(r);
        m_types = types;
        m_editor->setRuleBits(m_types, m_bits);
    }
    // Needed without a type field as well: the list's own index then decides whether the rule-bits
    // list is offered.
    enableRuleLists();
}

void AnalysisRulePage::startPreview()
{
    // Without this test on running(), a second call would open the preview again over the one in
    // progress; the other two tests require a connection and loaded records.
    if (m_preview.running() || !online() || !m_records.loaded())
        return;
    const int channel = shownChannel();
    const DevChnInfo* info = ipChannel(channel);
    PreviewStreamRule::Inputs in;
    in.deviceClass = deviceClass;
    in.hybridNibble = facts().hybrid;
    in.hasIpList = ipChannelCount() > 0;
    // The capability is a 32-bit little-endian value inside a byte array, hence the conversion.
    // Bit 0x02 decides: 0x03 counts as having a sub stream, 0x01 does not, and neither does a
    // channel with no entry in the IP list.
    in.channelHasSubStream = info && (qFromLittleEndian<quint32>(info->bytes + DevChnInfo::Capability) & 0x02) != 0;
    // Opening may leave the preview stopped, so the flag is then taken from running() and not
    // simply set to true.
    openPreview(m_preview, channel, PreviewStreamRule::choose(m_kind.stream, in));
    *m_kind.picture = m_preview.running();
}

// The destructor calls this without asking whether a preview is running, so it has to work when
// there is none.
void AnalysisRulePage::stopPreview()
{
    m_preview.stop();
    *m_kind.picture = false;
}

// The outcome is a set of bits tested one by one: Redraw and Edited together both repaint the
// overlay and post the notice. Invalid is reported each time and is not held back by
// m_editNotified.
void AnalysisRulePage::act(int outcome)
{
    if (outcome & RuleEditor::Redraw)
        m_preview.redraw();
    if ((outcome & RuleEditor::Edited) && !m_editNotified) {
        // One notice until the next query or Save.
        m_editNotified = true;
        postEdited();
    }
    if (outcome & RuleEditor::Invalid)
        Msg() << QStringLiteral("Error position! Couldn't save!");
}

// Passes presses, moves and releases to the editor for the chosen rule, but only while edits are
// listened to and the enable box is checked. It returns false for the preview area, so the widget
// still receives the events itself.
bool AnalysisRulePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != previewArea)
        return RecordPage::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (!listensToEdits() || !head.enable->isChecked())
        return false;
    const int r = ruleNumber->currentIndex();
    // The cast is valid because the type test above lets only mouse events through. The position
    // is relative to the preview area, the same space as the size given to setViewSize.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (type == QEvent::MouseButtonPress)
        act(m_editor->press(at, r));
    else if (type == QEvent::MouseMove)
        act(m_editor->move(at, r));
    else
        act(m_editor->release(r));
    return false;
}

// Serves both the live preview and paintRules. The slot count starts at 0 for each painting, so
// nothing carries over from the one before.
void AnalysisRulePage::paintOverlay(PreviewPainter& painter)
{
    int slot = 0;
    m_editor->paint(painter, slot);
}
