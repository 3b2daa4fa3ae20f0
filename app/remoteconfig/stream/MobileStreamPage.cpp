/*
 * Runs the page that shows and edits one channel's mobile stream record at a time. The constructor
 * ties the frame rate, bitrate and audio lists to fields of the shown record, and OnInitDlg later
 * reads the device facts and fills the lists from them. Each time records are shown, recordsShown
 * turns the stored codes into list positions, and the bound codecs turn positions back into codes.
 * A chosen frame rate can also lower the rate of other channels, and a copy is held against a
 * limit on fast channels, so both work on the records of all channels.
 */
#include "MobileStreamPage.h"

#include "MobileStreamRecord.h"
#include "StreamPageLayout.h"

#include <CXmlLanguage.h>
#include <RuleChoiceCodec.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace SubStreamChoices;
using F = RecordBinder;


// Positions in m_form, set by the order of the addRow calls in the constructor. A row added or
// moved there must be followed here, or the wrong row is hidden.
constexpr int kMobileResolutionRow = 0;
constexpr int kMobileAudioRow = 3;

} // namespace

MobileStreamPage::MobileStreamPage(QWidget* parent)
    : StreamRecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      m_mobile(addRecords(ParamType::MobileStream, ParamRecords::list(24)))
{
    infoLabel->setText(LoadStringFromID(315));
    using namespace StreamPageLayout;
    auto* group = new QGroupBox(LoadStringFromID(316), this);
    resolution = new ComboBox(group);
    frameRate = new ComboBox(group);
    bitrate = new ComboBox(group);
    audio = new ComboBox(group);
    m_form = groupForm(group);
    addRow(m_form, 317, resolution);
    addRow(m_form, 318, frameRate);
    addRow(m_form, 319, bitrate);
    addRow(m_form, 320, audio);
    column(this, 50, {channelRow(this, channels, copyButton)}, group);

    // The lists are shown by their rules (recordsShown); a list the
    // operator changed stores its entry's code.
    using namespace MobileStreamRecord;
    // The lambdas read m_d and the list position when called, not when bound, so they can be set
    // up before OnInitDlg has read the device facts.
    binder().bind(std::make_shared<RuleChoiceCodec>(frameRate,
                                                    [this]() -> qint64 {
                                                        if (frameRate->currentIndex() < 0)
                                                            return -1;
                                                        return mobileFrameRateCode(m_d, frameRate->currentIndex());
                                                    }),
                  F::item(m_mobile, FrameRate));
    binder().bind(std::make_shared<RuleChoiceCodec>(
                      bitrate, [this] { return qint64(mobileBitrateToStore(m_d, bitrate->currentIndex())); }),
                  F::item(m_mobile, Bitrate));
    binder().choice(audio, F::item(m_mobile, Audio));

    setChannelChoice(channels, ChannelRows::Form::Numbered);
    offerCopy(copyButton);
}

void MobileStreamPage::OnInitDlg()
{
    if (!pServerInfo)
        return;
    m_d = StreamDeviceFacts::read(pServerInfo->rsp, facts().editions);
    keepEditsUnmarked(m_d.classNibble == 3);
    if (m_d.classNibble == 3)
        resolution->addItem(LoadStringFromID(321));
    m_form->setRowVisible(kMobileResolutionRow, m_d.classNibble == 3);
    rebuildChannelRows();
    for (int v : mobileFrameRates(m_d))
        frameRate->addItem(QString::number(v));
    for (const QString& t : mobileBitrates(m_d).texts)
        bitrate->addItem(t);
    audio->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    audio->setEnabled(false);
    if (m_d.classNibble == 3)
        infoLabel->hide();
    // The activated signal comes only from the operator's choice, so the positions set in
    // recordsShown do not start the lowering of other channels.
    connect(frameRate, qOverload<int>(&QComboBox::activated), this, &MobileStreamPage::onFrameRateChosen);
}

QVector<int> MobileStreamPage::frameRateCodes() const
{
    return bytesAt(m_mobile, MobileStreamRecord::FrameRate);
}

void MobileStreamPage::recordsShown()
{
    keepChannelRecords(m_mobile, MaxRecords);
    const QByteArray* r = m_mobile.item(shownChannel());
    if (!r)
        return;
    // A position past the end of the list selects nothing instead of a wrong entry.
    const int position = mobileFrameRatePosition(m_d, RecordBytes::u8(*r, MobileStreamRecord::FrameRate));
    frameRate->setCurrentIndex(position < frameRate->count() ? position : -1);
    const int at = mobileBitratePosition(m_d, int(RecordBytes::u32(*r, MobileStreamRecord::Bitrate)));
    // With class nibble 3, a code that has no entry leaves the list's selection as it was; on
    // other devices it clears the selection.
    if (m_d.classNibble != 3 || at >= 0)
        bitrate->setCurrentIndex(at < bitrate->count() ? at : -1);
    resolution->setCurrentIndex(resolution->count() > 0 ? 0 : -1);
    // With 4 audio channels, channels 0 to 3 show the row and channel 4 hides it, unless the class
    // nibble is 3.
    m_form->setRowVisible(kMobileAudioRow, m_d.classNibble == 3 || shownChannel() < m_d.audioChannels);
}

void MobileStreamPage::onFrameRateChosen()
{
    const int code = mobileFrameRateCode(m_d, frameRate->currentIndex());
    // The rule gets the codes of all channels and the new code of the shown one. The channels it
    // returns are written straight into their records, since the bound lists only reach the shown
    // channel.
    const Lowered lowered =
        mobileFastChannelRule(m_d.standard, m_d.fpsLimitType, frameRateCodes(), shownChannel(), code);
    for (int n : lowered.channels)
        RecordBytes::write(*m_mobile.item(n), MobileStreamRecord::FrameRate, quint32(lowered.to));
}

void MobileStreamPage::copyTo(const QVector<int>& targets)
{
    // The order matters: the copy runs first, so the fast channels are counted with the copied
    // rates in place. With two or more on a device that is no camera, the operator is told and the
    // records are queried again.
    if (!copyShownRecord(m_mobile, targets, m_d.audioChannels, MobileStreamRecord::Audio.offset) || m_d.camera()
        || fastMobileChannels(m_d.standard, frameRateCodes()) < 2)
        return;
    questions().tell(LoadStringFromID(322), LoadStringFromID(323));
    startQuery([](PageResult) {});
}
