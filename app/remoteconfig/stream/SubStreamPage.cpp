/*
 * Shows one channel's sub stream record and edits it through lists whose contents depend on the
 * device. OnInitDlg() reads the device facts and fills the lists, recordsShown() selects the
 * entries for the shown record, and the bindings made in the constructor write chosen entries back
 * as codes. The bitrate list may be refilled whenever the frame rate changes, so m_bitrates always
 * goes with the widget's entries. Copying and saving add checks across all channels' frame-rate
 * codes.
 */
#include "SubStreamPage.h"

#include "MainStreamPage.h"

#include "StreamPageLayout.h"
#include "SubStreamRecord.h"

#include <CXmlLanguage.h>
#include <RuleChoiceCodec.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using namespace SubStreamChoices;
using F = RecordBinder;


// Rows of the form.
constexpr int kSubSwitchRow = 0;
// These numbers follow the order of the addRow() calls in the constructor, with frame rate at 2
// and bitrate at 3; a row moved there must be moved here too.
constexpr int kSubResolutionRow = 1;
constexpr int kSubAudioRow = 4;

QString shownText(const QString& key)
{
    // Numbered texts are kept as "t<n>" by the rules.
    if (key.startsWith(QLatin1Char('t')))
        return LoadStringFromID(key.mid(1).toInt());
    return key;
}

} // namespace

SubStreamPage::SubStreamPage(QWidget* parent)
    : StreamRecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      m_sub(addRecords(ParamType::SubStream, ParamRecords::list(24)))
{
    infoLabel->setText(LoadStringFromID(703));
    using namespace StreamPageLayout;
    auto* group = new QGroupBox(LoadStringFromID(704), this);
    switchBox = new ComboBox(group);
    resolution = new ComboBox(group);
    frameRate = new ComboBox(group);
    bitrate = new ComboBox(group);
    audio = new ComboBox(group);
    m_form = groupForm(group);
    addRow(m_form, 705, switchBox);
    addRow(m_form, 709, resolution);
    addRow(m_form, 706, frameRate);
    addRow(m_form, 707, bitrate);
    addRow(m_form, 708, audio);
    column(this, 50, {channelRow(this, channels, copyButton)}, group);

    // The lists show the record through the rules (recordsShown); a store
    // writes only a list the operator (or a rule answering him) changed,
    // and nothing when no entry is chosen.
    using namespace SubStreamRecord;
    binder().choice(switchBox, F::item(m_sub, Switch));
    binder().bind(std::make_shared<RuleChoiceCodec>(frameRate,
                                                    [this]() -> qint64 {
                                                        // Without this test, position -1 would be turned
                                                        // into code 0, or 14 on a camera, and be stored as
                                                        // if chosen.
                                                        if (frameRate->currentIndex() < 0)
                                                            return -1;
                                                        return frameRateCode(m_d, frameRate->currentIndex());
                                                    }),
                  F::item(m_sub, FrameRate));
    // m_bitrates is read when the value is stored, not now, so a list refilled since then is
    // translated by its own entries.
    binder().bind(std::make_shared<RuleChoiceCodec>(
                      bitrate, [this] { return qint64(bitrateToStore(m_d, m_bitrates, bitrate->currentIndex())); }),
                  F::item(m_sub, Bitrate));
    binder().choice(audio, F::item(m_sub, Audio));

    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, ChannelRows::Options{false, true});
    offerCopy(copyButton);
}

void SubStreamPage::OnInitDlg()
{
    // Without a device the facts keep their defaults and the lists stay empty.
    if (!pServerInfo)
        return;
    m_d = StreamDeviceFacts::read(pServerInfo->rsp, facts().editions);
    // A camera shows a single fixed resolution in place of the switch; the other devices show the
    // switch under another label.
    if (m_d.camera()) {
        m_form->setRowVisible(kSubSwitchRow, false);
        resolution->addItem(LoadStringFromID(710));
        m_form->setRowVisible(kSubResolutionRow, true);
    } else {
        m_form->setRowVisible(kSubResolutionRow, false);
        if (auto* label = qobject_cast<QLabel*>(m_form->labelForField(switchBox)))
            label->setText(LoadStringFromID(711));
        switchBox->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    }
    rebuildChannelRows();
    audio->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    m_maxFps = SubStreamChoices::maxFrameRate(m_d);
    // The texts count from 1 on each device; frameRateCode() supplies the offset when the position
    // is stored.
    for (int n = 1; n <= m_maxFps; ++n)
        frameRate->addItem(QString::number(n));
    fillBitrates(initialBitrates(m_d));
    if (m_d.classNibble == 3)
        infoLabel->hide();
    // activated comes only from the operator's own choice, so selecting an entry in recordsShown()
    // does not set off the rules.
    connect(frameRate, qOverload<int>(&QComboBox::activated), this, &SubStreamPage::onFrameRateChosen);
}

void SubStreamPage::fillBitrates(const Bitrates& b)
{
    // The copy is kept for translating positions to codes, so the widget should be filled only
    // through here. Clearing drops the selection, and a caller showing a record has to select
    // again.
    m_bitrates = b;
    bitrate->clear();
    for (int i = 0; i < b.texts.size(); ++i) {
        if (i < b.codes.size())
            bitrate->addItem(shownText(b.texts[i]), b.codes[i]);
        else
            bitrate->addItem(shownText(b.texts[i]));
    }
}

QVector<int> SubStreamPage::frameRateCodes() const
{
    return bytesAt(m_sub, SubStreamRecord::FrameRate);
}

void SubStreamPage::recordsShown()
{
    // Surplus records go first, so that what is shown and later summed covers existing channels
    // only.
    keepChannelRecords(m_sub, MaxRecords);
    const QByteArray* r = m_sub.item(shownChannel());
    if (!r)
        return;
    const int code = RecordBytes::u8(*r, SubStreamRecord::FrameRate);
    const int position = frameRatePosition(m_d, code);
    // Code 0 gives position -1 and a code past the list is turned into -1; either way no entry is
    // selected.
    frameRate->setCurrentIndex(position < frameRate->count() ? position : -1);
    resolution->setCurrentIndex(resolution->count() > 0 ? 0 : -1);
    const int bitrateCode = int(RecordBytes::u32(*r, SubStreamRecord::Bitrate));
    // The list must be rebuilt before the position is looked up, because that lookup searches the
    // codes of the new list.
    if (special(m_d)) {
        fillBitrates(specialBitrates());
    } else if (m_d.bitrateByFps) {
        fillBitrates(bitratesByFrameRate(m_d.standard != 0, code));
    }
    const int at = bitratePosition(m_d, m_bitrates, bitrateCode);
    // When the code has no entry, cameras and the two kinds of refilled list keep the selection
    // they have; other devices show none.
    if (at >= 0 && at < bitrate->count())
        bitrate->setCurrentIndex(at);
    else if (!m_d.camera() && !m_d.bitrateByFps && !special(m_d))
        bitrate->setCurrentIndex(-1);
    showAudioRow(shownChannel());
}

void SubStreamPage::showAudioRow(int channel)
{
    // A camera shows the audio row for reading only. Elsewhere it depends on the channel: with 4
    // audio channels, positions 0 to 3 show it.
    if (m_d.camera()) {
        m_form->setRowVisible(kSubAudioRow, true);
        audio->setEnabled(false);
        return;
    }
    m_form->setRowVisible(kSubAudioRow, channel < m_d.audioChannels);
}

void SubStreamPage::onFrameRateChosen()
{
    // The special recorders keep their fixed bitrate list, and their other channels are not
    // lowered.
    if (special(m_d))
        return;
    const int code = frameRateCode(m_d, frameRate->currentIndex());
    // The old bitrate may lie outside the new range, so the first entry is taken. Returning here
    // also means that the fast-channel rule does not apply to these devices.
    if (m_d.bitrateByFps) {
        fillBitrates(bitratesByFrameRate(m_d.standard != 0, code));
        bitrate->setCurrentIndex(bitrate->count() > 0 ? 0 : -1);
        return;
    }
    // On PAL, choosing 10 here lowers another channel's 25 to 5. That goes straight into the other
    // records, while the shown one gets its code through the binding.
    const Lowered lowered = fastChannelRule(m_d.standard, m_d.fpsLimitType, frameRateCodes(), shownChannel(), code);
    for (int n : lowered.channels)
        RecordBytes::write(*m_sub.item(n), SubStreamRecord::FrameRate, quint32(lowered.to));
}

void SubStreamPage::copyTo(const QVector<int>& targets)
{
    // The limit check below is skipped when nothing was copied, and for cameras, whose codes start
    // at 15 and do not compare with m_maxFps.
    if (!copyShownRecord(m_sub, targets, m_d.audioChannels, SubStreamRecord::Audio.offset) || m_d.camera()
        || m_sub.count() == 0)
        return;
    bool over = false;
    // Every record is looked at, not just the targets; one code of 30 against a limit of 25 is
    // enough for the message and a new query.
    for (int code : frameRateCodes())
        over = over || code > m_maxFps;
    if (!over)
        return;
    questions().tell(LoadStringFromID(712), LoadStringFromID(713));
    startQuery([](PageResult) {});
}

PageResult SubStreamPage::checkBeforeSave()
{
    if (!m_d.fpsBudget || !m_sub.loaded())
        return PageResult::Done;
    // The shown controls must be in their record before the sum, or the check would judge the old
    // frame rate.
    storeShown();
    const int limit = budget(channelCount);
    const int sum = frameSum(frameRateCodes());
    // A sum equal to the budget passes: 4 channels allow 40, so codes 25, 5, 5, 5 are accepted and
    // 26, 5, 5, 5 are refused.
    if (sum <= limit)
        return PageResult::Done;
    // Refused before anything is sent; the edits stay for the operator.
    questions().tell(MainStreamPage::budgetMessage(limit, sum), LoadStringFromID(1631));
    return PageResult::Failed;
}
