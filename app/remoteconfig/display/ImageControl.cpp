/*
 * Shows one channel's camera picture settings beside its live picture and sends changes back
 * through RecordPage. OnInitDlg() picks the Form first, since it decides the record type, how
 * field() addresses it, which rows are offered and which channels can be edited; it then fills the
 * lists and binds the controls to their fields. Once records are shown, recordsShown() fits level
 * rows, enabled state and preview to the channel. A changed mode passes through immediateChoice(),
 * which tells an operator's change from a record being loaded before it asks the host dialog for a
 * save.
 */
#include "ImageControl.h"

#include "ImageControlRecord.h"
#include "PreviewChannelRules.h"

#include <CXmlLanguage.h>
#include <FilledChoiceCodec.h>
#include <LabelWidth.h>
#include <PageHost.h>
#include <PreviewStreamRule.h>
#include <RubberWidget.h>
#include <Slider.h>
#include <TQDeviceKind.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Shared by all instances of the page: the constructor and stopPreview() clear it, startPreview()
// copies the preview's real state into it.
bool ImageControl::picture = false;

namespace {
using F = RecordBinder;

QStringList imageControlTexts(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << LoadStringFromID(n);
    return out;
}

// Replaces a list with signals blocked: clear() and addItems() would otherwise move the index to
// -1 and then to 0, and immediateChoice() would take these steps for changes of entry. The box is
// left on entry 0, so a fill has to come before the entry is chosen from a record.
void imageControlFill(QComboBox* box, const QStringList& entries)
{
    QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(0);
}
} // namespace

// Builds widgets, rows and connections; the lists stay empty until OnInitDlg() knows the form.
// m_preview is given previewArea, which already exists because members are initialised in the
// header's order and previewArea is declared first.
ImageControl::ImageControl(QWidget* parent, PageHost* body)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      choice1800(new ComboBox(this)),
      delay(new Slider(Qt::Horizontal, this)),
      lensFlip(new CheckBox(this)),
      angleFlip(new CheckBox(this)),
      rotation(new ComboBox(this)),
      box2157(new CheckBox(this)),
      choice1804(new ComboBox(this)),
      choice1805(new ComboBox(this)),
      noiseMode(new ComboBox(this)),
      noiseLevel(new Slider(Qt::Horizontal, this)),
      wdrMode(new ComboBox(this)),
      wdrLevel(new Slider(Qt::Horizontal, this)),
      choice1809(new ComboBox(this)),
      whiteBalance(new ComboBox(this)),
      red(new Slider(Qt::Horizontal, this)),
      green(new Slider(Qt::Horizontal, this)),
      blue(new Slider(Qt::Horizontal, this)),
      choice1811(new ComboBox(this)),
      shutter(new ComboBox(this)),
      defogMode(new ComboBox(this)),
      defogStrength(new Slider(Qt::Horizontal, this)),
      iris(new ComboBox(this)),
      previewArea(new RubberWidget(this, 12, 15)),
      m_body(body),
      m_preview(previewArea, nullptr)
{
    picture = false;
    infoLabel->setText(LoadStringFromID(1822));
    lensFlip->setText(LoadStringFromID(1802));
    angleFlip->setText(LoadStringFromID(1803));
    box2157->setText(LoadStringFromID(2157));
    for (QComboBox* c : std::initializer_list<QComboBox*>{channels, choice1800, choice1804, choice1805, noiseMode, wdrMode,
                                                          choice1809, whiteBalance, choice1811, shutter, defogMode, iris}) {
        c->setFixedSize(135, 23);
        if (c != defogMode)
            c->setObjectName(QStringLiteral("specialCombox"));
    }
    rotation->setFixedSize(50, 23);
    // Ranges are set before the value labels are made below. A slider starting at 0 is lifted to 1
    // here, and a label made earlier would still read 0, as nothing is connected yet to correct
    // it.
    delay->setRange(1, 36);
    for (Slider* s : {noiseLevel, wdrLevel, red, green, blue})
        s->setRange(1, 255);
    defogStrength->setRange(0, 255);
    for (Slider* s : {delay, noiseLevel, wdrLevel, red, green, blue, defogStrength})
        s->setFixedWidth(100);
    previewArea->setFixedSize(375, 300);
    ChannelPreview::dressSurface(previewArea);

    auto* column = new QGridLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setHorizontalSpacing(5);
    column->setVerticalSpacing(5);
    auto label = [this](int text) {
        auto* l = new QLabel(LoadStringFromID(text), this);
        l->setFixedSize(110, 23);
        return l;
    };
    // Makes the number beside a slider. The label is the context of the connection, so the
    // connection ends with the label and the lambda cannot write to a deleted one.
    auto value = [this](Slider* s, int width) {
        auto* l = new QLabel(QString::number(s->value()), this);
        l->setFixedSize(width, 23);
        connect(s, &QSlider::valueChanged, l, [l](int v) { l->setText(QString::number(v)); });
        return l;
    };
    auto* rotationLabel = new QLabel(LoadStringFromID(1954), this);
    rotationLabel->setFixedSize(60, 23);
    auto* flips = new QHBoxLayout;
    flips->setContentsMargins(0, 0, 0, 0);
    flips->addWidget(lensFlip);
    flips->addWidget(angleFlip);
    flips->addWidget(rotationLabel);
    flips->addWidget(rotation);
    flips->addStretch();
    // Rotation and box 2157 are entered by hand, because the loop below skips its row bookkeeping
    // for the two special rows. The flips share the line with rotation but are not part of its
    // row, so they stay when rotation is hidden.
    m_rows[rotation] = {rotationLabel, rotation};
    m_rows[box2157] = {box2157};
    // One grid line. A text of -1 places the line of flips and rotation, -2 a control across all
    // three columns; other values are text numbers for a label in column 0, with the control in
    // column 1 and an optional value label in column 2.
    struct Row
    {
        int text;
        QWidget* control;
        QWidget* value;
    };
    const Row rows[] = {{1489, channels, nullptr},
                        {1800, choice1800, nullptr},
                        {1801, delay, value(delay, 30)},
                        {-1, nullptr, nullptr},
                        {-2, box2157, nullptr},
                        {1804, choice1804, nullptr},
                        {1805, choice1805, nullptr},
                        {1806, noiseMode, nullptr},
                        {1807, noiseLevel, value(noiseLevel, 30)},
                        {1808, wdrMode, nullptr},
                        {1807, wdrLevel, value(wdrLevel, 30)},
                        {1809, choice1809, nullptr},
                        {1810, whiteBalance, nullptr},
                        {1620, red, value(red, 30)},
                        {1618, green, value(green, 30)},
                        {1623, blue, value(blue, 30)},
                        {1811, choice1811, nullptr},
                        {1812, shutter, nullptr},
                        {1955, defogMode, nullptr},
                        {1807, defogStrength, value(defogStrength, 50)}};
    int at = 0;
    QList<QLabel*> rowLabels;
    for (const Row& r : rows) {
        if (r.text == -1) {
            column->addLayout(flips, at++, 0, 1, 3);
            continue;
        }
        if (r.text == -2) {
            column->addWidget(r.control, at++, 0, 1, 3);
            continue;
        }
        QLabel* l = label(r.text);
        rowLabels.append(l);
        column->addWidget(l, at, 0);
        column->addWidget(r.control, at, 1);
        if (r.value)
            column->addWidget(r.value, at, 2);
        // Label, control and value are kept under the control, so that setRowShown() can hide the
        // whole row by naming the control alone.
        m_rows[r.control] = {l, r.control};
        if (r.value)
            m_rows[r.control].append(r.value);
        ++at;
    }
    auto* irisLabel = new QLabel(QStringLiteral("Auto Iris"), this);
    irisLabel->setFixedSize(110, 23);
    rowLabels.append(irisLabel);
    // One column as wide as its longest label ("3D noise reduction").
    LabelWidth::share(rowLabels, 110);
    m_rows[iris] = {irisLabel, iris};
    auto* irisRow = new QHBoxLayout;
    irisRow->setContentsMargins(0, 0, 0, 0);
    irisRow->setSpacing(5);
    irisRow->addWidget(irisLabel);
    irisRow->addWidget(iris);
    irisRow->addStretch();
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(column);
    left->addStretch();
    left->addLayout(irisRow);
    left->addStretch();
    auto* content = new QHBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(20);
    content->addLayout(left);
    content->addWidget(previewArea, 0, Qt::AlignTop);
    content->addStretch();
    auto* page = new QVBoxLayout(this);
    // The heading stands where every page's does.
    page->setContentsMargins(12, 18, 12, 12);
    page->setSpacing(10);
    page->addWidget(infoLabel);
    page->addLayout(content);
    page->addStretch();

    // These rows start hidden: rotation, box, defog and iris until the form or the device offers
    // them, the levels until updateLevelRows() finds the mode they belong to.
    for (QWidget* w : std::initializer_list<QWidget*>{rotation, box2157, defogMode, defogStrength, iris, noiseLevel,
                                                      wdrLevel, red, green, blue})
        setRowShown(w, false);

    // The flips save at once; five mode choices do when their entry moves.
    connect(lensFlip, &QCheckBox::clicked, this, [this] { if (m_body) m_body->requestSave(); });
    // For both flips clicked is used and not toggled: setChecked() does not emit clicked, so
    // showing a record cannot ask for a save.
    connect(angleFlip, &QCheckBox::clicked, this, [this] { if (m_body) m_body->requestSave(); });
    // The place in this array is the slot in m_remembered (noiseMode 0, rotation 4). The array,
    // the loop's bound and the size of m_remembered have to change together.
    ComboBox* immediate[] = {noiseMode, wdrMode, whiteBalance, defogMode, rotation};
    for (int k = 0; k < 5; ++k)
        connect(immediate[k], &QComboBox::currentIndexChanged, this, [this, k](int entry) { immediateChoice(k, entry); });
}

ImageControl::~ImageControl()
{
    // The stream must not outlive the page.
    stopPreview();
}

// A hybrid nibble other than 0 is enough for the per-channel form, whatever the device class, and
// is tested before the camera kind. With nibble 1 the result is PerChannel even if ipc0406 is
// true.
ImageControl::Form ImageControl::formOf(int deviceClass, int hybridNibble, bool ipc0406)
{
    if (deviceClass == DeviceKind::IpChannelRecorder || hybridNibble != 0)
        return Form::PerChannel;
    return ipc0406 ? Form::Single587 : Form::Single583;
}

// The texts carry no item data, so an entry is known by its position alone: 1/5 is 0, 1/25 is 3
// and 1/20000 is 26. Inserting or sorting entries would shift the ones behind them.
QStringList ImageControl::shutterTexts()
{
    return {"1/5",   "1/8",   "1/15",  "1/25",  "1/30",  "1/50",   "1/60",    "1/100",   "1/120",
            "1/150", "1/180", "1/200", "1/240", "1/250", "1/300",  "1/360",   "1/480",   "1/500",
            "1/600", "1/700", "1/1000", "1/1500", "1/2500", "1/5000", "1/10000", "1/12000", "1/20000"};
}

// Addresses the same offsets either in the block of the 583 record or in an item of the 587 lists.
// It dereferences m_records, so OnInitDlg() has to add the records before bind() runs.
RecordBinder::Field ImageControl::field(RecordField f)
{
    return m_form == Form::Single583 ? F::block(*m_records, f) : F::item(*m_records, f);
}

// The order matters: the form comes first, then the records that field() needs, then the lists,
// then bind(), and last the channel rows and the state of the controls that depend on them.
void ImageControl::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    m_form = formOf(deviceClass, f.hybrid, isIpc0406);
    switch (m_form) {
    case Form::PerChannel:
        m_records = &addRecords(ParamType::ImageControl, ParamRecords::fixed(ItemSize, MaxChannels));
        // A 16-channel recorder gets a capacity of 16, one with 128 channels stops at 64.
        m_records->setCapacity(std::min(channelCount, int(MaxChannels)));
        break;
    case Form::Single587:
        m_records = &addRecords(ParamType::ImageControl, ParamRecords::list(ItemSize));
        break;
    case Form::Single583: {
        m_records = &addRecords(ParamType::ImageControlOld, ParamRecords::blockOnly(ItemSize));
        // The block is asked for with a request of its own: 24 bytes, zero but for the size word,
        // which holds the request's length and not the record's 104.
        QByteArray request(24, '\0');
        RecordBytes::write(request, EveryRecord::SizeWord, 24);
        m_records->setRequest(request);
        break;
    }
    }

    imageControlFill(choice1800, imageControlTexts({1813, 1814, 1820, 1821}));
    imageControlFill(rotation, {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    imageControlFill(choice1804, imageControlTexts({1493, 1494}));
    imageControlFill(choice1805, imageControlTexts({1815, 1816, 1817}));
    imageControlFill(noiseMode, imageControlTexts({1493, 162, 1818}));
    imageControlFill(wdrMode, imageControlTexts({1493, 1494}));
    imageControlFill(choice1809, imageControlTexts({1492, 1815, 1816, 1817}));
    imageControlFill(whiteBalance, imageControlTexts({162, 1818, 1819}));
    imageControlFill(choice1811, imageControlTexts({162, 1818}));
    imageControlFill(shutter, shutterTexts());
    imageControlFill(defogMode, imageControlTexts({1493, 162, 1818}));
    imageControlFill(iris, imageControlTexts({1493, 1494}));
    // Bit 1 of extAbility offers the iris row: a value of 2 gives (2 >> 1) & 1 = 1 and shows it, a
    // value of 1 gives 0.
    setRowShown(iris, (f.extAbility >> 1) & 1u);
    if (m_form == Form::Single587) {
        setRowShown(rotation, true);
        setRowShown(defogMode, true);
        setRowShown(box2157, true);
        {
            // Here the entries carry data, since position no longer equals the number of quarter
            // turns: 180 is at position 1 but stands for 2. The rules in bind() work on this data.
            QSignalBlocker block(rotation);
            rotation->clear();
            rotation->addItem(QStringLiteral("0"), 0);
            rotation->addItem(QStringLiteral("180"), 2);
        }
        imageControlFill(choice1800, imageControlTexts({1813, 1814, 1820}));
    }
    // The Tavol edition offers the box on the older single camera too, in
    // the same bit; its rotation stays hidden.
    if (m_form == Form::Single583 && facts().editions.tavol)
        setRowShown(box2157, true);
    // The single forms have one record: the other channels are listed and
    // refused.
    setChannelChoice(channels, m_form == Form::PerChannel ? ChannelRows::Form::Hybrid : ChannelRows::Form::Numbered,
                     0x800, ChannelRows::Options{false, false, true});
    // Only the per-channel form lists other channels for the defaults than for the normal query,
    // so only there do the rows have to be rebuilt.
    setRowsRebuiltOnDefault(m_form == Form::PerChannel);
    bind();
    rebuildChannelRows();
    recordsShown();
}

// Ties the controls to record fields. Byte 13 is bound in one of two ways: as a whole in the
// per-channel form, or split into the box and the turns in the single forms, so the two never
// compete for the same bits.
void ImageControl::bind()
{
    using namespace ImageControlRecord;
    // The list's entries depend on the channel shown: they are filled as its
    // record is shown, before the entry is chosen.
    auto fillScenes = [this](quint32) {
        if (m_form != Form::PerChannel)
            return;
        // Moving from a channel that offers rotation to one that does not makes the list grow from
        // three entries to four, and rotation and defog disappear. The single forms returned above
        // and keep the lists of OnInitDlg().
        const bool offered = rotationOffered();
        imageControlFill(choice1800, offered ? imageControlTexts({1813, 1814, 1820})
                                             : imageControlTexts({1813, 1814, 1820, 1821}));
        setRowShown(rotation, offered);
        setRowShown(defogMode, offered);
    };
    binder().bind(std::make_shared<FilledChoiceCodec>(choice1800, ChoiceCodec::Form::Position, fillScenes),
                  field(Scene));
    binder().number(delay, field(Delay));
    if (m_form == Form::PerChannel)
        binder().choice(rotation, field(Rotation));
    binder().choice(choice1804, field(Choice1804));
    binder().choice(choice1805, field(Choice1805));
    binder().choice(noiseMode, field(NoiseMode));
    binder().number(noiseLevel, field(NoiseLevel));
    binder().choice(wdrMode, field(WdrMode));
    binder().number(wdrLevel, field(WdrLevel));
    binder().choice(choice1809, field(Choice1809));
    binder().choice(whiteBalance, field(WhiteBalance));
    binder().number(red, field(Red));
    binder().number(green, field(Green));
    binder().number(blue, field(Blue));
    binder().choice(choice1811, field(Choice1811));
    binder().choice(iris, field(Iris));
    binder().choice(shutter, field(Shutter));
    binder().choice(defogMode, field(DefogMode));
    binder().number(defogStrength, field(DefogStrength));
    // Only 1 is on.
    binder().check(angleFlip, field(AngleFlip), {1, 0, true});
    binder().check(lensFlip, field(LensFlip), {1, 0, true});
    if (m_form != Form::PerChannel) {
        // A row that is not offered leaves the byte as it came; an entry
        // without turns of its own stores none.
        ChoiceCodec::Rule turns;
        // For the single 587 form a byte of 3 splits into box bit 1 and turns 3 >> 1 = 1; 1 << 1 =
        // 2 is the data of the entry 180. Choosing 180 goes back the same way: 2 >> 1 = 1 is
        // stored above bit 0, and the box's bit is untouched.
        turns.position = [this](quint32 code) { return rotation->findData(int(code << 1)); };
        turns.code = [this](int position) {
            const QVariant data = rotation->itemData(position);
            return data.isValid() ? qint64(data.toInt() >> 1) : 0;
        };
        binder().choice(rotation, field(Turns), turns);
        binder().check(box2157, field(Box2157));
    }
}

// The flag is set before the base call, so that channelRows() already sees the right kind of
// listing if rows are rebuilt during the query. startQueryDefault() does the same with the
// opposite value.
void ImageControl::startQuery(Done done)
{
    m_listingDefaults = false;
    RecordPage::startQuery(std::move(done));
}

void ImageControl::startQueryDefault(Done done)
{
    m_listingDefaults = true;
    RecordPage::startQueryDefault(std::move(done));
}

// Lists channels by form and query: connected channels for a recorder's defaults, the plain
// numbered list for the single forms, the hybrid list otherwise. On a hybrid of kind 1 with 16
// analog channels, channels 0 to 15 are dropped and the list begins with channel 16.
QVector<ChannelRow> ImageControl::channelRows() const
{
    ChannelRows::Input in = channelInput();
    if (m_form == Form::PerChannel && m_listingDefaults) {
        in.channels = std::min(in.channels, int(MaxChannels));
        return ChannelRows::rows(ChannelRows::Form::Connected, in);
    }
    if (m_form != Form::PerChannel) {
        // The single forms have settings for channel 0 alone, so the channel states are cleared
        // and the other rows are marked as not in the set.
        in.states.clear();
        QVector<ChannelRow> rows = ChannelRows::rows(ChannelRows::Form::Numbered, in);
        for (ChannelRow& r : rows)
            r.inSet = r.channel == 0;
        return rows;
    }
    in.channels = std::min(in.channels, int(MaxChannels));
    QVector<ChannelRow> rows = ChannelRows::rows(ChannelRows::Form::Hybrid, in);
    // A hybrid recorder's analog channels have no camera settings to list.
    if (in.hybrid == 1)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&in](const ChannelRow& r) { return r.channel < in.analog; }),
                   rows.end());
    return rows;
}

// A camera offers rotation itself. On other devices the shown channel's info decides, and a
// channel without such info offers none.
bool ImageControl::rotationOffered() const
{
    if (deviceClass == DeviceKind::IpCamera)
        return true;
    const DevChnInfo* info = ipChannel(shownChannel());
    return info && info->bytes[DevChnInfo::Byte38] == 2;
}

// Before the records have loaded nothing can be edited. After that the shared channel rules
// decide, given whether a record is held for the shown channel.
bool ImageControl::editable() const
{
    if (!m_records || !m_records->loaded())
        return false;
    // The older camera's one record is a block: it holds the first channel.
    const bool held = m_form == Form::Single583 ? shownChannel() == 0 : m_records->holds(shownChannel());
    return PreviewChannelRules::editable(PreviewChannelRules::Page::ImageControl, deviceClass, channelRowsShown(),
                                         shownChannel(), held);
}

// A control without an entry in m_rows is shown or hidden on its own.
void ImageControl::setRowShown(QWidget* control, bool shown)
{
    for (QWidget* w : m_rows.value(control, {control}))
        w->setVisible(shown);
}

// A level row is shown only at the entry that uses it: noise reduction and defog at entry 2, wide
// dynamic range and the colours at entry 1. The numbers follow the order in which OnInitDlg()
// fills the lists and have to move with it.
void ImageControl::updateLevelRows()
{
    setRowShown(noiseLevel, noiseMode->currentIndex() == 2);
    setRowShown(wdrLevel, wdrMode->currentIndex() == 1);
    for (Slider* s : {red, green, blue})
        setRowShown(s, whiteBalance->currentIndex() == 1);
    // isHidden() asks whether the mode row itself was hidden. isVisible() would also be false
    // while the page is not yet on screen, and the strength row would be missing when it appears.
    setRowShown(defogStrength, !defogMode->isHidden() && defogMode->currentIndex() == 2);
}

// Runs for operator changes and for loaded records alike, as the level rows have to follow the
// mode in both cases.
void ImageControl::immediateChoice(int which, int entry)
{
    updateLevelRows();
    // Showing a record sets the entries with edits held off: that is no
    // operator's change and saves nothing.
    const bool operatorChange = listensToEdits();
    const bool save = operatorChange && savesAtOnce(m_remembered[which], entry);
    // Remembered even when nothing is saved, so a loaded entry becomes the base for the next
    // comparison. If a record shows entry 1, the operator's move to 2 saves, because 2 differs
    // from 1.
    m_remembered[which] = entry;
    if (save && m_body)
        m_body->requestSave();
}

void ImageControl::recordsShown()
{
    updateLevelRows();
    const bool canEdit = editable();
    // Only direct children are switched, so the inner parts of a combo box are left to it. The
    // channel list stays enabled, or the operator could not leave a channel that cannot be edited.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w != channels && w != infoLabel && w != previewArea && w->parentWidget() == this)
            w->setEnabled(canEdit);
    }
    // The stop has to come before the start: startPreview() returns at once while a preview runs,
    // so the old channel's picture would stay beside the new channel's settings.
    if (m_preview.running() && (!canEdit || m_preview.channel() != shownChannel()))
        stopPreview();
    if (canEdit)
        startPreview();
}

// Does nothing while a preview runs, offline, or when the shown channel cannot be edited, so
// callers need no checks of their own.
void ImageControl::startPreview()
{
    if (m_preview.running() || !online() || !editable())
        return;
    const int channel = m_form == Form::PerChannel ? shownChannel() : 0;
    if (pServerInfo && PreviewStreamRule::mayPreview(pServerInfo->rsp, channel)) {
        openPreview(m_preview, channel,
                    PreviewStreamRule::choose(PreviewStreamRule::Variant::Fast, previewInputs(channel)));
    }
    // Taken from the preview and not set to true, since the device may not allow a preview or
    // opening it may fail.
    picture = m_preview.running();
}

void ImageControl::stopPreview()
{
    m_preview.stop();
    picture = false;
}
