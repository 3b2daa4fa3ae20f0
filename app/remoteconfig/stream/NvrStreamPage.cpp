/*
 * Edits one stream's encoding settings per channel, with the device's records on one side and a
 * grid of lists and edits on the other. The constructor builds the widgets, lays them out, binds
 * them to record fields and connects the handlers; OnInitDlg then fills the fixed lists and
 * rebuilds the channel rows. recordsShown refills the lists that depend on the shown channel's
 * record, and the handlers keep dependent lists, rows and the bitrate cell in step with a choice.
 * m_filling tells the page's own filling from a choice, m_bitrates holds the offered rates and
 * their range, and m_typed says whether the bitrate cell shows its edit. copyTo stores the shown
 * channel first and then writes its record over the chosen ones.
 */
#include "NvrStreamPage.h"

#include "NvrBitrateCodec.h"

#include <CXmlLanguage.h>
#include <RuleChoiceCodec.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtEndian>

namespace {


ParamType nvrStreamType(NvrStreamChoices::Stream s)
{
    // Mobile leaves the switch for the last return, so the function has a result for a value
    // outside the three cases too.
    switch (s) {
    case NvrStreamChoices::Stream::Main: return ParamType::NewMainStream;
    case NvrStreamChoices::Stream::Sub: return ParamType::NewSubStream;
    case NvrStreamChoices::Stream::Mobile: break;
    }
    return ParamType::NewMobileStream;
}

int nvrStreamCaption(NvrStreamChoices::Stream s)
{
    return s == NvrStreamChoices::Stream::Main ? 253 : s == NvrStreamChoices::Stream::Sub ? 703 : 315;
}

// The IP channel's ability bit of each stream.
quint32 nvrStreamAbility(NvrStreamChoices::Stream s)
{
    return s == NvrStreamChoices::Stream::Main ? 0x1 : s == NvrStreamChoices::Stream::Sub ? 0x2 : 0x4;
}

QLabel* nvrStreamLabel(const QString& text, QWidget* parent, int width = 125)
{
    // The parent owns the label, so callers can drop the pointer. The height of 23 matches the
    // lists and edits beside it.
    auto* l = new QLabel(text, parent);
    l->setFixedSize(width, 23);
    return l;
}

} // namespace

NvrStreamPage::NvrStreamPage(QWidget* parent, Stream stream)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      resolution(new ComboBox(this)),
      frameRate(new ComboBox(this)),
      videoCodec(new ComboBox(this)),
      codecOption(new ComboBox(this)),
      bitrateMode(new ComboBox(this)),
      bitrate(new ComboBox(this)),
      bitrateEdit(new LineEdit(this, 1000)),
      rangeHint(nvrStreamLabel(QString(), this, 100)),
      amr(new ComboBox(this)),
      amrFrames(nvrStreamLabel(QStringLiteral("30 FPS"), this, 55)),
      amrRate(nvrStreamLabel(QStringLiteral("20 Kbps"), this, 70)),
      audio(new ComboBox(this)),
      audioCodec(new ComboBox(this)),
      value100(new LineEdit(this, 1000)),
      rateControl(new ComboBox(this)),
      quality(new ComboBox(this)),
      m_stream(stream),
      m_streams(addRecords(nvrStreamType(stream), ParamRecords::list(TQNetNew_SoleStreamset_t::Size)))
{
    infoLabel->setText(LoadStringFromID(nvrStreamCaption(stream)));
    // The box has to exist before createLayout() and bind(), as both test the pointer to decide
    // whether to place and bind it. On the other two streams it stays null.
    if (stream == NvrStreamChoices::Stream::Mobile)
        enableBox = new CheckBox(this);
    createLayout();
    bind();
    // Typed numbers are held to the range beside them, never clamped: a
    // bitrate to the one the resolution offers (the hint), the 1-100 value
    // to its label.
    m_input.add(bitrateEdit, [this](const QString& text) {
        // An empty result accepts the text. The range is read when the check runs, so a newly
        // chosen resolution counts at once: with 64 to 128 offered, 128 passes, while 200 or a
        // text that gives no number is refused. A range whose upper end lies below its lower one
        // turns the check off.
        const std::optional<qint64> v = TypedInput::wholeNumber(text);
        const int lower = m_bitrates.lower, upper = m_bitrates.upper;
        if (upper < lower || (v && *v >= lower && *v <= upper))
            return QString();
        return TypedInput::outOfRange(LoadStringFromID(258), lower, upper);
    });
    m_input.number(value100, LoadStringFromID(1956), 1, 100);

    setChannelChoice(channels, ChannelRows::Form::Hybrid, nvrStreamAbility(stream));
    // currentIndexChanged is also raised when code changes a list, so the resolution, frame rate
    // and mode handlers test m_filling before they act.
    connect(resolution, qOverload<int>(&QComboBox::currentIndexChanged), this, &NvrStreamPage::onResolutionChosen);
    connect(frameRate, qOverload<int>(&QComboBox::currentIndexChanged), this, &NvrStreamPage::onFrameRateChosen);
    connect(bitrateMode, qOverload<int>(&QComboBox::currentIndexChanged), this, &NvrStreamPage::onBitrateModeChanged);
    connect(rateControl, qOverload<int>(&QComboBox::currentIndexChanged), this, &NvrStreamPage::onRateControlChanged);
    connect(videoCodec, qOverload<int>(&QComboBox::currentIndexChanged), this, &NvrStreamPage::onVideoCodecChanged);
    // clicked comes from the operator and not from setChecked(), so recordsShown calls the handler
    // itself after a record is loaded.
    if (enableBox)
        connect(enableBox, &QCheckBox::clicked, this, &NvrStreamPage::onEnableClicked);
    // The dialog hands the chosen channels to copyTo. Without channels there is nothing to copy
    // and it isn't opened.
    connect(copyButton, &QPushButton::clicked, this, [this] {
        if (channelCount == 0)
            return;
        const PageCopy::Corner corner = m_stream == NvrStreamChoices::Stream::Main ? PageCopy::Corner::BottomLeft
                                                                 : PageCopy::Corner::TopRight;
        copyDialog().open(copyButton, corner, channelCount, NvrStreamChoices::copyTargets(channelInput()), shownChannel(),
                          [this](const QVector<int>& targets) { copyTo(targets); });
    });
}

void NvrStreamPage::createLayout()
{
    for (QComboBox* box : {resolution, frameRate, videoCodec, codecOption, bitrateMode, bitrate, audio, audioCodec,
                           rateControl, quality})
        box->setFixedSize(185, 23);
    bitrateEdit->setFixedSize(185, 23);
    value100->setFixedSize(185, 23);
    amr->setFixedSize(80, 23);
    channels->setFixedSize(185, 23);
    copyButton->setFixedSize(120, 23);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // gaps[i] is the space between widgets i and i + 1, and value() gives 0 where the list is too
    // short. The closing stretch keeps the widgets at the left.
    auto cell = [](const QVector<QWidget*>& widgets, const QVector<int>& gaps) {
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (int i = 0; i < widgets.size(); ++i) {
            if (i > 0)
                box->addSpacing(gaps.value(i - 1));
            box->addWidget(widgets[i]);
        }
        box->addStretch();
        return box;
    };
    // Records the widgets of each row in m_rows, which is what setRowShown and rowShown work on. A
    // null text leaves the label column empty, while the row keeps its place in the grid.
    auto row = [&](Row r, const QString& text, const QVector<QWidget*>& widgets, const QVector<int>& gaps = {}) {
        QLabel* label = text.isNull() ? nullptr : nvrStreamLabel(text, this);
        if (label)
            grid->addWidget(label, r, 0);
        grid->addLayout(cell(widgets, gaps), r, 1);
        m_rows[r] = widgets;
        // The label goes in front, so the last widget of the row stays last, which is the one
        // rowShown looks at.
        if (label)
            m_rows[r].prepend(label);
    };
    auto text = [](int n) { return LoadStringFromID(n); };
    row(ResolutionRow, text(255), {resolution});
    row(FrameRateRow, text(257), {frameRate});
    row(VideoCodecRow, text(1958), {videoCodec});
    row(CodecOptionRow, text(1959), {codecOption});
    row(BitrateModeRow, text(259), {bitrateMode});
    // The list and the edit lie side by side with no gap, and a hidden widget takes no room in the
    // layout, so whichever is shown fills the same place. The 20 pixels come after it, before the
    // unit.
    row(BitrateRow, text(258), {bitrate, bitrateEdit, nvrStreamLabel(text(260), this, 35), rangeHint}, {0, 20, 0});
    row(AmrRow, QStringLiteral("AMR"), {amr, amrFrames, amrRate}, {2, 2});
    row(AudioRow, text(264), {audio});
    row(AudioCodecRow, text(1960), {audioCodec});
    row(Value100Row, text(1956), {value100, nvrStreamLabel(QStringLiteral("(1~100)"), this)}, {40});
    row(RateControlRow, text(1957), {rateControl});
    row(QualityRow, QString(), {quality});
    // Matches m_typed, which starts false: the cell begins with its list.
    bitrateEdit->hide();
    rangeHint->hide();
    // These rows start hidden; whether one appears depends on the device or on the shown channel.
    for (Row r : {VideoCodecRow, CodecOptionRow, AudioCodecRow, Value100Row, RateControlRow, QualityRow})
        setRowShown(r, false);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addSpacing(6);
    top->addWidget(nvrStreamLabel(text(1489), this));
    top->addSpacing(10);
    top->addWidget(channels);
    top->addSpacing(30);
    top->addWidget(copyButton);
    top->addStretch();

    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addSpacing(6);
    gridRow->addLayout(grid);
    gridRow->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addSpacing(6);
    column->addWidget(infoLabel);
    column->addSpacing(40);
    if (enableBox) {
        enableBox->setText(text(1494));
        column->addWidget(enableBox);
        column->addSpacing(10);
    }
    column->addLayout(top);
    column->addSpacing(10);
    column->addLayout(gridRow);
    column->addStretch();
}

void NvrStreamPage::bind()
{
    auto& b = binder();
    // The lists are shown by their rules; a list the operator changed
    // stores its entry's code.
    b.bind(std::make_shared<RuleChoiceCodec>(resolution,
                                             [this]() -> qint64 {
                                                 // -1 stands for no chosen entry.
                                                 if (resolution->currentIndex() < 0)
                                                     return -1;
                                                 // The entry's data is the resolution's index in the
                                                 // record, which can differ from its position in the
                                                 // list.
                                                 return resolution->currentData().toUInt();
                                             }),
           RecordBinder::item(m_streams, RecordField::u8(TQNetNew_SoleStreamset_t::Resolution)));
    b.bind(std::make_shared<RuleChoiceCodec>(frameRate,
                                             [this]() -> qint64 {
                                                 bool number = false;
                                                 // The rate itself is stored, taken from the entry's
                                                 // text: "25" stores 25. A text that is no number
                                                 // counts as no choice.
                                                 const int fps = frameRate->currentText().toInt(&number);
                                                 return frameRate->currentIndex() >= 0 && number ? fps : -1;
                                             }),
           RecordBinder::item(m_streams, RecordField::u8(TQNetNew_SoleStreamset_t::FrameRate)));
    // The mode, the listed entry's code and the rate are one setting: a
    // change of any of its controls stores all three.
    const auto rate = RecordBinder::item(m_streams, RecordField::bytes(TQNetNew_SoleStreamset_t::BitrateMode, 4));
    // All three codecs get the same controls and the address of m_bitrates, so they see the range
    // of the moment. fillBitrates therefore assigns to the member in place.
    const NvrBitrateCodec::Controls rateControls{bitrateMode, bitrate, bitrateEdit};
    for (QWidget* row : {static_cast<QWidget*>(bitrateMode), static_cast<QWidget*>(bitrate),
                         static_cast<QWidget*>(bitrateEdit)})
        b.bind(std::make_shared<NvrBitrateCodec>(row, rateControls, &m_bitrates), rate);
    b.choice(audio, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::Audio));
    b.choice(rateControl, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::RateControl));
    b.choice(quality, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::Quality));
    // The codec before its options: choosing it fills them.
    b.choice(videoCodec, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::VideoCodec));
    b.choiceData(codecOption, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::CodecOption));
    b.choice(audioCodec, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::AudioCodec));
    b.number(value100, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::Value100), {1, 100});
    // The AMR field is bound on the main stream alone, the one stream whose page can show that
    // row.
    if (m_stream == NvrStreamChoices::Stream::Main)
        b.choice(amr, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::Amr));
    if (enableBox)
        b.check(enableBox, RecordBinder::item(m_streams, TQNetNew_SoleStreamset_t::StreamSwitch));
}

void NvrStreamPage::OnInitDlg()
{
    // Without server information the lists stay empty and no channel rows are built.
    if (!pServerInfo)
        return;
    m_d = StreamDeviceFacts::read(pServerInfo->rsp, facts().editions);
    m_filling = true;
    {
        QSignalBlocker block(bitrateMode);
        // The order is fixed by the device: recordsShown uses the stored mode byte as the position
        // in this list, so 0 is the listed rate and 1 the typed one.
        bitrateMode->addItems({LoadStringFromID(262), LoadStringFromID(261)});
        bitrateMode->setCurrentIndex(0);
    }
    audio->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    rateControl->addItems({LoadStringFromID(1961), LoadStringFromID(263)});
    for (int t : {1962, 1963, 1964, 681, 281, 282})
        quality->addItem(LoadStringFromID(t));
    videoCodec->addItems({QStringLiteral("H.264"), QStringLiteral("H.265")});
    audioCodec->addItems({QStringLiteral("G711A"), QStringLiteral("G711U"), QStringLiteral("G726"), QStringLiteral("ADPCM")});
    amr->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    m_filling = false;
    // Both handlers are run for position 0 so that the codec's options and the quality row fit the
    // first entries, whether or not filling the lists raised a signal.
    onVideoCodecChanged(0);
    onRateControlChanged(0);

    // A camera's rows are settled here once. On a recorder, recordsShown decides the rate control
    // and video codec rows anew for each channel.
    if (camera()) {
        copyButton->hide();
        setRowShown(Value100Row, true);
        setRowShown(RateControlRow, true);
        if (isIpc0406 == 1) {
            setRowShown(VideoCodecRow, true);
            setRowShown(CodecOptionRow, true);
        }
    }
    setRowShown(AmrRow, m_stream == NvrStreamChoices::Stream::Main && m_d.amr);
    setRowsRebuiltOnDefault(deviceClass == 3);
    // Comes last, so that whatever it shows finds the lists filled and m_d read.
    rebuildChannelRows();
}

// ---- rows and channels --------------------------------------------------------

void NvrStreamPage::setRowShown(Row row, bool shown)
{
    // m_typed isn't touched, so a bitrate row that is hidden and shown again comes back with the
    // same control.
    for (QWidget* w : m_rows[row]) {
        // The bitrate cell shows one of its list and edit.
        if (w == bitrate)
            w->setVisible(shown && !m_typed);
        else if (w == bitrateEdit || w == rangeHint)
            w->setVisible(shown && m_typed);
        else
            w->setVisible(shown);
    }
}

bool NvrStreamPage::rowShown(Row row) const
{
    // isHidden() reads the widget's own flag, so the answer doesn't depend on the page being on
    // screen. A row never laid out counts as hidden.
    return !m_rows[row].isEmpty() && !m_rows[row].back()->isHidden();
}

QVector<ChannelRow> NvrStreamPage::channelRows() const
{
    return NvrStreamChoices::channelRows(channelInput(), camera(), m_stream == NvrStreamChoices::Stream::Mobile);
}

int NvrStreamPage::rowAfterRebuild(const QVector<ChannelRow>& rows) const
{
    return NvrStreamChoices::rowAfterQuery(rows, shownChannel(), camera(), channelInput());
}

bool NvrStreamPage::refuseChannel(const ChannelRow& row)
{
    // Only a recorder of IP channels refuses a channel whose camera lacks
    // the stream: a hybrid recorder's are offered as listed. A typed number
    // out of its range keeps the channel shown, as it stops a Save.
    return (deviceClass == 3 && RecordPage::refuseChannel(row)) || m_input.refused(binder());
}

const QByteArray* NvrStreamPage::shownRecord() const
{
    // Null when the shown channel has no record, which callers have to check. The pointer leads
    // into m_streams and is not a copy.
    return m_streams.holds(shownChannel()) ? m_streams.item(shownChannel()) : nullptr;
}

int NvrStreamPage::cameraType() const
{
    const DevChnInfo* info = ipChannel(shownChannel());
    // 0 also stands for a channel without IP channel data.
    return info ? info->bytes[DevChnInfo::Byte38] : 0;
}

quint32 NvrStreamPage::cameraKind() const
{
    const DevChnInfo* info = ipChannel(shownChannel());
    // The value is read from raw bytes in little-endian order, whatever the host's own order.
    // Without channel data the result is 0, so the tests for kind 5 fail.
    return info ? qFromLittleEndian<quint32>(info->bytes + DevChnInfo::Word40) : 0;
}

// ---- showing a channel ----------------------------------------------------------

void NvrStreamPage::recordsShown()
{
    const QByteArray* r = shownRecord();
    if (!r)
        return;
    // From here to the reset below, changes to the lists come from the record, and the handlers
    // must not answer them with suggestions or refills.
    m_filling = true;
    // The modes offered depend on the channel's camera, so the list is rebuilt for each one. This
    // must precede choosing the mode below, which is checked against the list's length.
    if (tavolRules())
        fillBitrateModes();
    if (!camera()) {
        const NvrStreamChoices::CameraRows rows = NvrStreamChoices::cameraRows(cameraType());
        setRowShown(RateControlRow, rows.rateControl);
        setRowShown(VideoCodecRow, rows.videoCodec);
    }
    const int index = RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::Resolution);
    const int mode = RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::BitrateMode);
    const int code = RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::BitrateCode);
    {
        // Blocking the signals keeps the emptying and refilling from reaching other listeners too,
        // which m_filling can't do.
        QSignalBlocker block(resolution);
        resolution->clear();
        int at = -1;
        for (const NvrStreamChoices::Resolution& res : NvrStreamChoices::resolutions(*r)) {
            if (res.index == index) {
                // count() is read before the entry is added, so it is the position the entry is
                // about to get: with indexes 1, 3 and 5 listed and 3 stored, at becomes 1. The
                // stored resolution also decides which frame rates and bitrates are offered.
                at = resolution->count();
                const NvrStreamChoices::Entry e = TQNetNew_SoleStreamset_t::entry(*r, index);
                fillFrameRates(e, RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::FrameRate));
                // The stored code picks the entry in mode 0. In the other modes the list, hidden
                // behind the edit, rests on its first entry.
                fillBitrates(e, code, mode == 0);
            }
            resolution->addItem(res.text, res.index);
        }
        if (at >= 0)
            resolution->setCurrentIndex(at);
    }
    // On the main stream code 28 is selected in the typed modes as well, where fillBitrates has
    // just left the list on its first entry.
    if (code == 28 && m_stream == NvrStreamChoices::Stream::Main && NvrStreamChoices::bitratePosition(m_bitrates, 28) >= 0)
        bitrate->setCurrentIndex(NvrStreamChoices::bitratePosition(m_bitrates, 28));
    // A mode the list doesn't offer leaves it without a choice: mode 2 with two entries gives -1,
    // and showCell then leaves the cell as it was.
    bitrateMode->setCurrentIndex(mode < bitrateMode->count() ? mode : -1);
    m_filling = false;
    // Called directly because the handler was held off by m_filling. The refill is needed even if
    // the mode is unchanged, since the edit and hint still belong to the channel shown before.
    showCell(bitrateMode->currentIndex(), true);

    setRowShown(AudioRow, camera() || RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::AudioPresent) == 1);
    // Has to follow the rate control row's own change above, as rowShown reads its result.
    setRowShown(QualityRow, rowShown(RateControlRow) && rateControl->currentIndex() > 0);
    if (m_stream == NvrStreamChoices::Stream::Main)
        showAmr();
    if (enableBox)
        onEnableClicked();
}

void NvrStreamPage::fillFrameRates(const NvrStreamChoices::Entry& e, int stored)
{
    // The former value is put back instead of false, because recordsShown calls this in the middle
    // of its own filling and must stay guarded afterwards.
    const bool was = m_filling;
    m_filling = true;
    const QVector<int> rates = NvrStreamChoices::frameRates(e);
    frameRate->clear();
    for (int f : rates)
        frameRate->addItem(QString::number(f));
    frameRate->setCurrentIndex(NvrStreamChoices::frameRatePosition(rates, stored));
    m_filling = was;
}

void NvrStreamPage::fillBitrates(const NvrStreamChoices::Entry& e, int code, bool select)
{
    const NvrStreamChoices::Bitrates b = NvrStreamChoices::bitrates(m_stream, e.mask);
    const bool was = m_filling;
    m_filling = true;
    bitrate->clear();
    for (int i = 0; i < b.values.size(); ++i)
        bitrate->addItem(QString::number(b.values[i]), b.codes[i]);
    const int at = NvrStreamChoices::bitratePosition(b, code);
    // With codes 5, 7 and 9 offered and 7 stored, position 1 is chosen if select is set. A code
    // not on offer, or select unset, gives the first entry, and an empty list gives -1.
    bitrate->setCurrentIndex(select && at >= 0 ? at : b.isEmpty() ? -1 : 0);
    m_filling = was;
    // A mask that offers nothing keeps the range of before.
    const int lower = m_bitrates.lower, upper = m_bitrates.upper;
    m_bitrates = b;
    // m_bitrates then has no entries but keeps its limits, so the check of typed numbers and the
    // bitrate codecs still have a range to read.
    if (b.isEmpty()) {
        m_bitrates.lower = lower;
        m_bitrates.upper = upper;
    }
}

void NvrStreamPage::fillBitrateModes()
{
    const int modes = NvrStreamChoices::bitrateModes(m_d.tavol, camera(), cameraKind());
    QSignalBlocker block(bitrateMode);
    bitrateMode->clear();
    bitrateMode->addItems({LoadStringFromID(262), LoadStringFromID(261)});
    if (modes == 3)
        bitrateMode->addItem(LoadStringFromID(2005));
    // A provisional choice made with signals blocked; recordsShown goes on to set the stored mode.
    bitrateMode->setCurrentIndex(modes == 3 ? 2 : 0);
}

void NvrStreamPage::showAmr()
{
    // The AMR row names the last entry of each list, whatever is chosen in it, so it has to be
    // refreshed after the lists are refilled. An empty list leaves the old text.
    if (frameRate->count() > 0)
        amrFrames->setText(frameRate->itemText(frameRate->count() - 1) + QLatin1Char(' ') + LoadStringFromID(257));
    if (bitrate->count() > 0)
        amrRate->setText(bitrate->itemText(bitrate->count() - 1) + QLatin1Char(' ') + LoadStringFromID(260));
}

void NvrStreamPage::showCell(int mode, bool refill)
{
    if (mode < 0 || mode > 2)
        return;
    // True when the cell changes between list and edit: mode 0 while the edit is shown, or mode 1
    // or 2 while the list is. It must be worked out before m_typed takes its new value. Going from
    // mode 1 to 2 is no swap, so without refill the edit and hint keep their text.
    const bool swap = (mode == 0) == m_typed;
    m_typed = mode != 0;
    bitrate->setVisible(!m_typed);
    bitrateEdit->setVisible(m_typed);
    rangeHint->setVisible(m_typed);
    if (mode == 0 || !(swap || refill))
        return;
    const QByteArray* r = shownRecord();
    const int stored = r ? RecordBytes::u16(*r, TQNetNew_SoleStreamset_t::Bitrate) : 0;
    if (mode == 1) {
        rangeHint->setText(QString::number(m_bitrates.lower) + QLatin1Char('~') + QString::number(m_bitrates.upper)
                           + QStringLiteral("Kbps"));
        bitrateEdit->setText(QString::number(NvrStreamChoices::shownTypedBitrate(stored, m_bitrates.lower)));
    } else {
        // Mode 2 shows the stream's suggested range and a rate suggested from the stored frame
        // rate, not the stored bitrate.
        const QPair<int, int> range = NvrStreamChoices::suggestedRange(m_stream);
        rangeHint->setText(QString::number(range.first) + QLatin1Char('~') + QString::number(range.second)
                           + QStringLiteral("Kbps"));
        bitrateEdit->setText(QString::number(NvrStreamChoices::suggested(m_stream, r ? RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::FrameRate) : 0)));
    }
}

// ---- the operator's choices ------------------------------------------------------

void NvrStreamPage::onResolutionChosen(int position)
{
    const QByteArray* r = shownRecord();
    if (m_filling || position < 0 || !r)
        return;
    const NvrStreamChoices::Entry e = TQNetNew_SoleStreamset_t::entry(*r, resolution->itemData(position).toInt());
    // The frame rate and bitrate code looked up in the new lists are the record's, not what the
    // lists showed a moment ago.
    fillFrameRates(e, RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::FrameRate));
    fillBitrates(e, RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::BitrateCode), true);
    if (m_stream == NvrStreamChoices::Stream::Main) {
        showAmr();
        // Must follow fillBitrates, because the suggestion is fitted to the m_bitrates of the new
        // resolution.
        if (tavolRules() && cameraKind() != 5)
            applySuggestion(NvrStreamChoices::tavolSuggestion(e.width, e.height, RecordBytes::u8(*r, TQNetNew_SoleStreamset_t::FrameRate)));
    }
}

void NvrStreamPage::onFrameRateChosen(int position)
{
    const QByteArray* r = shownRecord();
    if (m_filling || !tavolRules() || !r)
        return;
    // For kind 5 a new frame rate touches nothing but the number typed in mode 2, and no choice of
    // rate empties the edit.
    if (cameraKind() == 5) {
        if (bitrateMode->currentIndex() == 2)
            bitrateEdit->setText(position < 0 ? QString() : QString::number(NvrStreamChoices::suggested(m_stream, position)));
        return;
    }
    if (m_stream != NvrStreamChoices::Stream::Main || resolution->currentIndex() < 0)
        return;
    const NvrStreamChoices::Entry e = TQNetNew_SoleStreamset_t::entry(*r, resolution->currentData().toInt());
    const NvrStreamChoices::Bitrates range = NvrStreamChoices::bitrates(m_stream, e.mask);
    // As in fillBitrates, a mask that offers nothing leaves the former limits.
    if (!range.isEmpty()) {
        m_bitrates.lower = range.lower;
        m_bitrates.upper = range.upper;
    }
    // The rate is counted up from the entry's lowest one: a minFps of 5 and position 10 give 15.
    applySuggestion(NvrStreamChoices::tavolSuggestion(e.width, e.height, e.minFps + position));
}

void NvrStreamPage::applySuggestion(int suggestion)
{
    const NvrStreamChoices::Applied a = NvrStreamChoices::applySuggestion(m_bitrates, suggestion);
    // The mode goes first. Changing it runs onBitrateModeChanged, and showCell may fill the edit
    // with the stored rate; the suggested number set afterwards replaces that. A negative mode
    // leaves the list as it is.
    if (a.mode >= 0)
        bitrateMode->setCurrentIndex(a.mode);
    if (a.mode == 1)
        bitrateEdit->setText(QString::number(a.typed));
    else if (a.position >= 0 && a.position < bitrate->count())
        bitrate->setCurrentIndex(a.position);
}

void NvrStreamPage::onBitrateModeChanged(int mode)
{
    if (!m_filling)
        showCell(mode, false);
}

void NvrStreamPage::onRateControlChanged(int position)
{
    // Quality is offered from the second rate control entry on, and not while the rate control row
    // itself is hidden.
    setRowShown(QualityRow, position > 0 && rowShown(RateControlRow));
}

void NvrStreamPage::onVideoCodecChanged(int position)
{
    // Not held back by m_filling, so a codec loaded from a record fills its options as well.
    // Losing the choice keeps the former ones.
    if (position < 0)
        return;
    codecOption->clear();
    for (const NvrStreamChoices::Option& o : NvrStreamChoices::codecOptions(position))
        codecOption->addItem(LoadStringFromID(o.text), o.code);
    codecOption->setCurrentIndex(0);
}

void NvrStreamPage::onEnableClicked()
{
    // Both callers check enableBox first, as it is null on the main and sub streams. The bitrate
    // list and edit are switched together, so the one now hidden is in the right state when the
    // mode brings it up.
    const bool on = enableBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{channels, resolution, frameRate, bitrateMode, bitrate, audio,
                                                      bitrateEdit})
        w->setEnabled(on);
}

// ---- storing and copying ---------------------------------------------------------

void NvrStreamPage::copyTo(const QVector<int>& targets)
{
    // A refused number stops the copy before anything is stored or written.
    if (m_input.refused(binder()))
        return;
    bool any = false;
    // Picking just the shown channel changes no other record, so the page isn't reported as edited
    // for it.
    for (int t : targets)
        any = any || t != shownChannel();
    if (any)
        postEdited();
    // Brings the controls' changes into the record before it is read as the source; otherwise the
    // targets would get the values from before the edit.
    storeShown();
    const QByteArray* r = shownRecord();
    if (!r || resolution->currentIndex() < 0)
        return;
    // A copy of its own, so the source stays the same while other records of m_streams are
    // written.
    const QByteArray source = *r;
    // The width and height go along with the source because a resolution's index is looked up in
    // one particular record.
    const NvrStreamChoices::Entry e = TQNetNew_SoleStreamset_t::entry(source, resolution->currentData().toInt());
    for (int t : targets)
        if (t != shownChannel() && m_streams.holds(t))
            NvrStreamChoices::copyRecord(m_stream, source, e.width, e.height, *m_streams.item(t));
}
