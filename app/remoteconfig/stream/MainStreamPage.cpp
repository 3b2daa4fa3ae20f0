/*
 * Runs the main stream settings page of a recorder: it fills the lists from the device's facts,
 * shows the chosen channel's record in them and stores the choices back. Changes flow one way,
 * from mode to resolution to frame rate to bitrate, and each handler rebuilds the lists after it
 * through the pure rules of MainStreamChoices. OnInitDlg has to read the device facts before any
 * rule runs, and recordsShown then places the selections for the record at hand. Leaving a
 * channel, copying and saving hold the sum of weighted frames against the recorder's budget. A
 * save over that budget drops the edits, queries the device again and writes its own records back.
 */
#include "MainStreamPage.h"

#include "MainStreamRecord.h"
#include "StreamPageLayout.h"

#include <CXmlLanguage.h>
#include <FixedValueCodec.h>
#include <RuleChoiceCodec.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace MainStreamChoices;
using F = RecordBinder;


// Rows of the group's form.
constexpr int kAmrRow = 3;
constexpr int kLevelRow = 4;
constexpr int kAudioRow = 5;

// Text number 0 counts as a numbered text, because -1 marks a fixed one.
QString textOf(const Entry& e)
{
    return e.text >= 0 ? LoadStringFromID(e.text) : e.literal;
}

QStringList textsOf(const QComboBox* box)
{
    QStringList s;
    for (int i = 0; i < box->count(); ++i)
        s << box->itemText(i);
    return s;
}

// Where the list rule puts the selection after a rebuild, before the
// record's own code is looked up: the entry of the record's code, the
// rule's default, the last or the first entry.
int ruleSelection(const BitrateList& list, int code, int count)
{
    // An empty list has no position to select, so -1 clears the selection and callers read it as
    // nothing chosen.
    if (count == 0)
        return -1;
    if (!list.codes.isEmpty()) {
        // With codes {22, 23, 24} and codeDefault 1 in a list of three entries, code 23 gives
        // position 1, and code 5 is not found and falls to the default, also 1. A default outside
        // the list gives the first entry.
        const int at = int(list.codes.indexOf(code));
        if (at >= 0 && at < count)
            return at;
        return list.codeDefault >= 0 && list.codeDefault < count ? list.codeDefault : 0;
    }
    return list.selectLast ? count - 1 : 0;
}

} // namespace

// Makes the widgets and the binding table only. The lists that depend on the device stay empty
// until OnInitDlg knows its facts.
MainStreamPage::MainStreamPage(QWidget* parent)
    : StreamRecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      mode(new ComboBox(this)),
      m_main(addRecords(ParamType::MainStream, ParamRecords::list(24, 8))),
      m_modeLabel(StreamPageLayout::label(LoadStringFromID(265), this)),
      m_bitrateLabel(nullptr),
      m_group(new QGroupBox(LoadStringFromID(254), this)),
      m_form(nullptr)
{
    using namespace StreamPageLayout;
    infoLabel->setText(LoadStringFromID(253));
    resolution = new ComboBox(m_group);
    frameRate = new ComboBox(m_group);
    bitrate = new ComboBox(m_group);
    amr = new ComboBox(m_group);
    amrFrames = new QLabel(QStringLiteral("30 FPS"), m_group);
    amrRate = new QLabel(QStringLiteral("20 Kbps"), m_group);
    level = new ComboBox(m_group);
    audio = new ComboBox(m_group);
    mode->setFixedSize(140, 23);
    amr->setFixedSize(80, 23);
    amrFrames->setFixedSize(55, 23);
    amrRate->setFixedSize(70, 23);

    auto* modeRow = new QHBoxLayout;
    modeRow->addSpacing(22);
    modeRow->addWidget(m_modeLabel);
    modeRow->addWidget(mode);
    modeRow->addStretch();

    // The order of the addRow calls fixes the row numbers: resolution 0, frame rate 1, bitrate 2,
    // AMR 3, level 4, audio 5. A row inserted before the last one shifts those after it, and
    // kAmrRow, kLevelRow and kAudioRow must follow or setRowVisible hides the wrong row.
    m_form = groupForm(m_group);
    addRow(m_form, 255, resolution);
    addRow(m_form, 257, frameRate);
    addRow(m_form, 258, bitrate);
    // Kept because OnInitDlg changes this label's text for two of the editions.
    m_bitrateLabel = qobject_cast<QLabel*>(m_form->labelForField(bitrate));
    auto* amrRow = new QHBoxLayout;
    amrRow->addWidget(amr);
    amrRow->addSpacing(2);
    amrRow->addWidget(amrFrames);
    amrRow->addSpacing(2);
    amrRow->addWidget(amrRate);
    amrRow->addStretch();
    m_form->addRow(label(QStringLiteral("AMR"), m_group), amrRow);
    // The level has a row of its own name, not the resolution's.
    addRow(m_form, 2088, level);
    addRow(m_form, 264, audio);
    column(this, 40, {modeRow, channelRow(this, channels, copyButton)}, m_group);

    // The binding table. The lists' own rules show the record
    // (recordsShown); a store runs only for a list that shows another entry
    // than when the record was shown, and writes nothing when no entry is
    // chosen: the device's value stays.
    using namespace MainStreamRecord;
    auto listed = [](QComboBox* list, RuleChoiceCodec::Code code) {
        return std::make_shared<RuleChoiceCodec>(list, std::move(code));
    };
    // The header's mode goes with the save, after every channel was stored
    // through the new mode's lists (checkBeforeSave).
    binder().bind(listed(mode, nullptr), F::block(m_main, Mode));
    // The mode says which of the two bytes holds the resolution.
    auto resolutionCode = [this](int offset) -> qint64 {
        // Both resolution bindings ask here, each with its own offset, and only the one the mode
        // selects gets a code. If the rule answers offset 15 with code 2, the binding for byte 12
        // gets -1 and leaves its byte alone, while the one for byte 15 gets 2.
        const StoredCode code = resolutionToStore(m_d, modeValue(), resolution->currentIndex());
        return code.offset == offset ? code.code : -1;
    };
    // The capture by value copies resolutionCode into the codec, which outlives this constructor;
    // a reference would dangle.
    binder().bind(listed(resolution, [=] { return resolutionCode(Resolution.offset); }), F::item(m_main, Resolution));
    binder().bind(listed(resolution, [=] { return resolutionCode(Resolution960.offset); }),
                  F::item(m_main, Resolution960));
    binder().bind(listed(frameRate,
                         [this]() -> qint64 {
                             if (m_d.oneResolution())
                                 return -1; // its own row
                             return frameRateToStore(m_d, chosenFrameRate());
                         }),
                  F::item(m_main, FrameRate));
    // The one-resolution recorder takes one frame rate whatever its list
    // shows: its system's, written on every store.
    for (const int rate : {25, 30})
        binder()
            .bind(std::make_shared<FixedValueCodec>(quint32(rate)), F::item(m_main, FrameRate))
            .when([this, rate] { return m_d.oneResolution() && frameRateToStore(m_d, 0) == rate; });
    binder().bind(listed(bitrate,
                         [this] {
                             return qint64(bitrateToStore(m_d, bitrateInput(), bitrate->currentIndex(),
                                                          bitrate->currentText()));
                         }),
                  F::item(m_main, Bitrate));
    binder().choice(level, F::item(m_main, Level));
    binder().choice(audio, F::item(m_main, Audio));
    binder().choice(amr, F::item(m_main, Amr));

    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, ChannelRows::Options{false, true});
    offerCopy(copyButton);
}

void MainStreamPage::OnInitDlg()
{
    if (!pServerInfo)
        return;
    // Every list rule below reads m_d, so it is set before the first list is filled.
    m_d = StreamDeviceFacts::read(pServerInfo->rsp, facts().editions);
    keepEditsUnmarked(m_d.classNibble == 3);
    m_bitrateLabel->setText(LoadStringFromID(m_d.tivok || m_d.qelu ? 266 : 258));
    rebuildChannelRows();

    m_modeLabel->hide();
    mode->hide();
    fill(resolution, resolutions(m_d));
    // The qualified name is needed: the variable hides the function of the same name within its
    // own initializer.
    const Modes modes = MainStreamChoices::modes(m_d);
    // The mode value travels as item data, since an entry's position need not equal its value.
    // modeValue and the findData call in recordsShown rely on it.
    for (int value : modes.values)
        mode->addItem(textOf(modeEntry(value)), value);
    m_modeLabel->setVisible(modes.visible);
    mode->setVisible(modes.visible);
    if (modes.label960)
        m_modeLabel->setText(LoadStringFromID(256));
    mode->setCurrentIndex(mode->count() > 0 ? 0 : -1);

    for (int n = 1; n <= 6; ++n)
        level->addItem(QString::number(n));
    level->addItem(LoadStringFromID(1492));
    m_form->setRowVisible(kLevelRow, m_d.level);
    audio->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    fill(bitrate, editionBitrates(m_d));
    fillFrameRates(initialFrameRates(m_d));
    frameRate->setCurrentIndex(frameRate->count() > 0 ? 0 : -1);
    // Called by hand because the signals are not connected yet. It may replace the initial frame
    // rates by those of the first resolution, and it ends by building the bitrate list.
    onResolutionChanged();
    showAudioRow();
    if (m_d.classNibble == 3)
        infoLabel->hide();
    amr->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    m_form->setRowVisible(kAmrRow, m_d.amr);
    amrFrames->setVisible(m_d.amr);
    amrRate->setVisible(m_d.amr);

    // Connected last, so that filling the lists above does not run the handlers on half-filled
    // lists.
    connect(frameRate, qOverload<int>(&QComboBox::currentIndexChanged), this, &MainStreamPage::rebuildBitrates);
    connect(resolution, qOverload<int>(&QComboBox::currentIndexChanged), this, &MainStreamPage::onResolutionChanged);
    connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &MainStreamPage::onModeChanged);
}

// ---- the lists' rules ---------------------------------------------------------

QByteArray* MainStreamPage::shown()
{
    // Points into the record set itself, so a write through it changes what a save sends. Callers
    // test for null before they read it.
    return m_main.item(shownChannel());
}

int MainStreamPage::modeValue() const
{
    // Without the test an empty selection would read as 0, because invalid item data converts to
    // 0, and would pass for mode 0.
    return mode->currentIndex() < 0 ? -1 : mode->currentData().toInt();
}

int MainStreamPage::chosenFrameRate() const
{
    // Returns 0 when nothing is chosen. An edition list carries the number as item data, the other
    // lists only as text, so m_listMode must match the list's present content.
    if (frameRate->currentIndex() < 0)
        return 0;
    return m_listMode ? frameRate->currentData().toInt() : frameRate->currentText().toInt();
}

BitrateInput MainStreamPage::bitrateInput() const
{
    // A snapshot of the widgets for the bitrate rules. restoreUnderMode fills the same structure
    // from a record instead, for channels that are not on screen.
    BitrateInput in;
    in.modePosition = mode->currentIndex();
    in.resolutionPosition = resolution->currentIndex();
    in.resolutions = resolution->count();
    in.resolutionText = resolution->currentText();
    in.frameRate = chosenFrameRate();
    return in;
}

void MainStreamPage::fill(QComboBox* box, const Entries& entries)
{
    // Clearing a box and adding its first entry both move the current index. On a connected box
    // the handlers therefore run while the list is still partial, and callers set the final
    // selection and rebuild the dependent lists afterwards.
    box->clear();
    for (const Entry& e : entries)
        box->addItem(textOf(e));
}

void MainStreamPage::fillFrameRates(const FrameRates& rates)
{
    // Set before the box changes: clearing and refilling can signal an index change, which runs
    // rebuildBitrates, and chosenFrameRate then reads this flag.
    m_listMode = rates.listed;
    frameRate->clear();
    for (int v : rates.values) {
        if (rates.listed)
            frameRate->addItem(QString::number(v), v);
        else
            frameRate->addItem(QString::number(v));
    }
}

void MainStreamPage::selectFrameRate(int fps)
{
    // A rate the list does not hold clears the selection: 30 in a list of 1 to 25 gives -1, and
    // chosenFrameRate then returns 0.
    frameRate->setCurrentIndex(frameRate->findText(QString::number(fps)));
}

void MainStreamPage::onModeChanged()
{
    // Rebuilds everything that depends on the mode, in the order resolution, frame rate, bitrate,
    // because each rule reads the choices made before it. The selections come from the shown
    // record's codes, not from the previous list positions.
    const int value = modeValue();
    QByteArray* r = shown();
    fill(resolution, modeResolutions(m_d, value));
    if (r) {
        const int position = modeResolutionPosition(value, RecordBytes::u8(*r, MainStreamRecord::Resolution),
                                                    RecordBytes::u8(*r, MainStreamRecord::Resolution960));
        // A position past the end of the new list clears the selection, so no other resolution is
        // picked in its place.
        resolution->setCurrentIndex(position < resolution->count() ? position : -1);
    }
    if (const auto change = modeFrameRates(m_d, value)) {
        fillFrameRates(change->rates);
        if (r)
            selectFrameRate(modeFrameRateShown(value, RecordBytes::u8(*r, MainStreamRecord::FrameRate)));
    }
    // Needed even though the boxes are connected: setting an index that is already current sends
    // no signal.
    rebuildBitrates();
}

void MainStreamPage::onResolutionChanged()
{
    QByteArray* r = shown();
    if (const auto change = resolutionFrameRates(m_d, resolution->currentIndex(), resolution->currentText(), m_listMode)) {
        // This changes the record itself, not just the display. With a cap of 15 a record at 25 is
        // lowered to 15, before the list is rebuilt, so that the selection below already finds the
        // lowered rate.
        if (r && change->capRecordAt > 0 && RecordBytes::u8(*r, MainStreamRecord::FrameRate) > change->capRecordAt)
            RecordBytes::write(*r, MainStreamRecord::FrameRate, quint32(change->capRecordAt));
        {
            // Held by pointer because blocking is optional. The scope ends before the selection,
            // which signals as usual.
            std::unique_ptr<QSignalBlocker> quiet(change->quiet ? new QSignalBlocker(frameRate) : nullptr);
            fillFrameRates(change->rates);
        }
        if (r && change->selectRecord) {
            const int fps = RecordBytes::u8(*r, MainStreamRecord::FrameRate);
            // On type 9 a list of 15 values shows 15 for a faster record, such as 25, where a
            // plain lookup of 25 could clear the selection. The record keeps its rate here.
            selectFrameRate(m_d.resolutionType == 9 && fps > 15 && change->rates.values.size() == 15 ? 15 : fps);
        }
    }
    // Reads m_listMode after the refill above, which may have changed it. A rate larger than the
    // number of entries leaves the selection as it is: 30 against 25 entries changes nothing,
    // while 20 is looked up.
    if (r && !m_listMode) {
        const int fps = RecordBytes::u8(*r, MainStreamRecord::FrameRate);
        if (fps <= frameRate->count())
            selectFrameRate(fps);
    }
    // The three editions got their list once in OnInitDlg, and the rule may answer that it stays.
    // Clearing it here would leave them without entries.
    if (!m_d.tivok && !m_d.qelu && !m_d.jorvek)
        bitrate->clear();
    rebuildBitrates();
}

void MainStreamPage::rebuildBitrates()
{
    // A list that stays and names no codes keeps its selection too. One that stays but names codes
    // keeps its entries and gets its selection anew.
    const BitrateList list = bitrates(m_d, bitrateInput());
    if (!list.stays)
        fill(bitrate, list.entries);
    const QByteArray* r = shown();
    if (list.stays && list.codes.isEmpty())
        return;
    // Codes can be matched only against a record. Without one, a list just refilled stands on its
    // first entry.
    if (!list.codes.isEmpty() && !r)
        return;
    // The -1 for a missing record is never compared with codes, because the return above has
    // already taken that case.
    bitrate->setCurrentIndex(
        ruleSelection(list, r ? int(RecordBytes::u32(*r, MainStreamRecord::Bitrate)) : -1, bitrate->count()));
}

void MainStreamPage::showAudioRow()
{
    // An audioChannels of 0 sets no limit. With 4, channel positions 0 to 3 show the row and
    // position 4 hides it.
    const bool hidden = m_d.camera() || (m_d.audioChannels != 0 && channels->currentIndex() >= m_d.audioChannels);
    if (hidden && audio->count() > 0)
        audio->setCurrentIndex(0);
    m_form->setRowVisible(kAudioRow, !hidden);
}

void MainStreamPage::showAmrLabels()
{
    // Both labels show the last entry of their list, so this runs after the lists are rebuilt.
    // While a list is empty its label keeps the text it had.
    if (frameRate->count() > 0)
        amrFrames->setText(frameRate->itemText(frameRate->count() - 1) + ' ' + LoadStringFromID(257));
    if (bitrate->count() > 0)
        amrRate->setText(bitrate->itemText(bitrate->count() - 1) + ' ' + LoadStringFromID(260));
}

void MainStreamPage::startQuery(Done done)
{
    // Tells recordsShown to take the mode from the header that arrives, in place of the operator's
    // choice.
    m_fresh = true;
    RecordPage::startQuery(std::move(done));
}

void MainStreamPage::startQueryDefault(Done done)
{
    m_fresh = true;
    RecordPage::startQueryDefault(std::move(done));
}

void MainStreamPage::recordsShown()
{
    QByteArray* r = shown();
    // Returns with m_fresh still set, so the device's mode is taken up once a record can be shown.
    if (!r)
        return;
    // The recorder's mode as the device holds it, when records arrive; a
    // channel shown later keeps the mode the operator chose meanwhile.
    if (m_fresh && byMode(m_d)) {
        // The mode is set before the resolution, whose list depends on it. A mode the list does
        // not offer leaves the present choice.
        const int at = mode->findData(int(RecordBytes::u8(m_main.block(), MainStreamRecord::Mode)));
        if (at >= 0)
            mode->setCurrentIndex(at);
    }
    m_fresh = false;
    const int fps = RecordBytes::u8(*r, MainStreamRecord::FrameRate);
    if (m_d.resolutionType != 7) {
        if (m_d.oneResolution()) {
            // The position has no effect on a save here, since the fixed rate of the system is
            // stored.
            frameRate->setCurrentIndex(frameRate->count() > 0 ? 0 : -1);
        } else {
            const int at = frameRate->findText(QString::number(fps));
            // The edition list keeps its choice where the record's rate is
            // none of its entries (but for the fourth resolution).
            if (at >= 0 || !(m_listMode && resolution->currentIndex() != 3))
                frameRate->setCurrentIndex(at);
        }
    }
    if (byMode(m_d)) {
        // Outside class 3 the handler is called directly, because switching channels leaves the
        // mode's index alone and so sends no signal.
        if (m_d.classNibble == 3)
            resolution->setCurrentIndex(resolution->count() > 0 ? 0 : -1);
        else
            onModeChanged();
    } else {
        resolution->setCurrentIndex(
            resolutionPosition(m_d, RecordBytes::u8(*r, MainStreamRecord::Resolution), resolution->count()));
    }
    // Rebuilt once more in case the selections above changed no index and sent no signal. The
    // record's code is then looked up in exactly this list, and -1 keeps the selection the rule
    // made.
    rebuildBitrates();
    const int at =
        bitratePosition(m_d, bitrateInput(), int(RecordBytes::u32(*r, MainStreamRecord::Bitrate)), textsOf(bitrate));
    if (at >= 0 && at < bitrate->count())
        bitrate->setCurrentIndex(at);
    showAudioRow();
    showAmrLabels();
}

// ---- storing --------------------------------------------------------------------

void MainStreamPage::restoreUnderMode(const StreamDeviceFacts& d, QByteArray& r, int mode, int modePosition,
                                      const std::function<QString(const Entry&)>& text)
{
    // Carries one record over to a new mode through the same rules as the page's handlers, but
    // without touching a widget, so it also serves channels that are not shown.
    const Entries entries = modeResolutions(d, mode);
    int position = modeResolutionPosition(mode, RecordBytes::u8(r, MainStreamRecord::Resolution),
                                          RecordBytes::u8(r, MainStreamRecord::Resolution960));
    if (position >= entries.size())
        position = -1;
    // Offset 0 means there is nothing to store; the real targets are bytes 12 and 15. A position
    // of -1 tells the rule that no resolution is chosen.
    const StoredCode code = resolutionToStore(d, mode, position);
    if (code.offset > 0)
        RecordBytes::write(r, code.offset, 1, quint32(code.code));
    int fps = RecordBytes::u8(r, MainStreamRecord::FrameRate);
    if (const auto change = modeFrameRates(d, mode)) {
        const int shown = modeFrameRateShown(mode, fps);
        // The rate is replaced only if the new mode's list offers it; otherwise the record keeps
        // its own.
        if (change->rates.values.contains(shown)) {
            fps = shown;
            RecordBytes::write(r, MainStreamRecord::FrameRate, quint32(fps));
        }
    }
    BitrateInput in;
    in.modePosition = modePosition;
    in.resolutionPosition = position;
    in.resolutions = entries.size();
    in.resolutionText = position >= 0 ? text(entries[position]) : QString();
    // Takes the rate after the change above, so that the bitrate list is the one for the new mode.
    in.frameRate = fps;
    const BitrateList list = bitrates(d, in);
    if (list.stays)
        return; // the edition's list: its codes do not follow the mode
    QStringList texts;
    for (const Entry& e : list.entries)
        texts << text(e);
    const int old = int(RecordBytes::u32(r, MainStreamRecord::Bitrate));
    // The old code is looked up in the new list first, and the list's own rule decides only where
    // that finds no entry. An empty list ends with -1 and the old bitrate stays.
    int at = bitratePosition(d, in, old, texts);
    if (at < 0 || at >= texts.size())
        at = ruleSelection(list, old, texts.size());
    if (at < 0)
        return;
    const int stored = bitrateToStore(d, in, at, texts[at]);
    if (stored >= 0)
        RecordBytes::write(r, MainStreamRecord::Bitrate, quint32(stored));
}

// ---- the frame budget, copy and save ------------------------------------------------

QString MainStreamPage::budgetMessage(int budget, int sum)
{
    // The second number is what remains of the budget, negative once it is exceeded: a budget of
    // 100 and a sum of 120 show -20.
    return LoadStringFromID(283) + QString::number(budget) + QLatin1Char('\n') + LoadStringFromID(284)
           + QString::number(budget - sum);
}

bool MainStreamPage::framesWithinBudget()
{
    // Weighs the stored records, so callers store the shown controls first. It also shows the
    // message itself, and callers only decide what follows.
    const int value = modeValue();
    const int budget = frameBudget(m_d, value);
    if (budget < 0)
        return true;
    int sum = 0;
    // Bounded by both counts, because the number of records need not equal the number of channels.
    // Two large channels at 25 frames and a small one at 25 weigh 100 + 100 + 25 = 225.
    for (int n = 0; n < m_d.channels && n < m_main.count(); ++n) {
        const QByteArray& r = *m_main.item(n);
        sum += weightedFrames(value, RecordBytes::u8(r, MainStreamRecord::Resolution),
                              RecordBytes::u8(r, MainStreamRecord::Resolution960),
                              RecordBytes::u8(r, MainStreamRecord::FrameRate));
    }
    // A sum equal to the budget is accepted.
    if (sum <= budget)
        return true;
    questions().tell(budgetMessage(budget, sum), LoadStringFromID(1631));
    return false;
}

void MainStreamPage::reload()
{
    // After the action that asked for it has ended (a refused Save reports
    // its failure first), so that the dialog shows both in turn.
    QMetaObject::invokeMethod(this, [this] { startQuery([](PageResult) {}); }, Qt::QueuedConnection);
}

bool MainStreamPage::refuseChannel(const ChannelRow& row)
{
    if (RecordPage::refuseChannel(row))
        return true;
    if (m_main.loaded()) {
        // The controls' values reach the record only by a store, so this comes before the sum and
        // before another channel takes over the lists. Going over the budget does not refuse the
        // change of channel; it queues a fresh query that discards the edits.
        storeShown();
        if (!framesWithinBudget())
            reload();
    }
    return false;
}

void MainStreamPage::copyTo(const QVector<int>& targets)
{
    // The copy is made first and weighed afterwards; over the budget the query replaces all
    // records, the copied ones included. A copy that reports false skips the check.
    if (copyShownRecord(m_main, targets, m_d.audioChannels, MainStreamRecord::Audio.offset) && !framesWithinBudget())
        reload();
}

PageResult MainStreamPage::checkBeforeSave()
{
    // Records that never arrived the base refuses to write.
    if (!m_main.loaded())
        return PageResult::Done;
    storeShown();
    if (!framesWithinBudget()) {
        // Lets startSave tell this stop from any other, as the result alone does not say why it
        // stopped.
        m_overBudget = true;
        return PageResult::Stopped;
    }
    const int value = modeValue();
    QByteArray& header = m_main.block();
    // The records need converting only when the chosen mode differs from the one in the header. A
    // mode of -1 means no choice, and the header keeps its value.
    if (byMode(m_d) && value >= 0 && value != RecordBytes::u8(header, MainStreamRecord::Mode)) {
        for (int n = 0; n < m_main.count(); ++n)
            restoreUnderMode(m_d, *m_main.item(n), value, mode->currentIndex(), textOf);
        RecordBytes::write(header, MainStreamRecord::Mode, quint32(value));
        // Puts the converted records into the lists, which still show the values from before the
        // conversion.
        showRecords();
        // Checked a second time because the conversion may have changed resolution codes and frame
        // rates, and with them the sum.
        if (!framesWithinBudget()) {
            m_overBudget = true;
            return PageResult::Stopped;
        }
    }
    return PageResult::Done;
}

void MainStreamPage::startSave(Done done)
{
    // Cleared at the start and not at the end: saveOutcome and lastSaveWrote read it after the
    // save is over.
    m_overBudget = false;
    RecordPage::startSave([this, done](PageResult result) {
        if (result != PageResult::Stopped || !m_overBudget) {
            done(result);
            return;
        }
        // Over the budget, after the message: the device's records replace
        // every edit, and the write sends those back as they came (no
        // control is stored into them, no rule writes), so the device never
        // takes frames it cannot record.
        startQuery([this, done](PageResult queried) {
            // If the query fails nothing is written, and its result stands as the result of the
            // save.
            if (queried != PageResult::Done) {
                done(queried);
                return;
            }
            writeRecords(done);
        });
    });
}

QString MainStreamPage::saveOutcome(PageResult result) const
{
    // The write went through, but with the device's own values: the
    // operator's edits were not saved.
    return result == PageResult::Done && m_overBudget ? LoadStringFromID(4975) : QString();
}

bool MainStreamPage::lastSaveWrote() const
{
    // After a stop over the budget this answers false even if the write went through, since that
    // write carried none of the operator's edits.
    return !m_overBudget && RecordPage::lastSaveWrote();
}
