/*
 * Edits the audio settings held in a single block, with each control bound to one field of it.
 * OnInitDlg first settles from the device code whether the codec list names the rates itself, and
 * the lists and the visibility of the rate row follow from that. Afterwards two signals keep the
 * controls consistent: a new codec rebuilds the rate list, and the audio switch enables or
 * disables the two levels.
 */
#include "VoiceControl.h"

#include "VoiceRecord.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;

QLabel* rowLabel(int text, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setFixedWidth(100);
    return l;
}

// The layout has no parent until addLayout takes it over, so the result has to be added to the
// page.
QHBoxLayout* row(QLabel* label, QComboBox* choice)
{
    choice->setFixedSize(180, 23);
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addSpacing(10);
    r->addWidget(label);
    r->addSpacing(10);
    r->addWidget(choice);
    r->addStretch();
    return r;
}

// Eleven entries from 0 to 10, so the list index is the level itself.
QStringList levels()
{
    QStringList l;
    for (int v = 0; v <= 10; ++v)
        l << QString::number(v);
    return l;
}

} // namespace

VoiceControl::VoiceControl(QWidget* parent)
    : RecordPage(parent),
      audioOn(new CheckBox(this)),
      level1(new ComboBox(this)),
      level2(new ComboBox(this)),
      codec(new ComboBox(this)),
      rate(new ComboBox(this)),
      rateLabel(rowLabel(2143, this)),
      m_record(addRecords(ParamType::Voice, ParamRecords::blockOnly(BlockSize)))
{
    infoLabel->setText(LoadStringFromID(1985));
    setDisabledOnFailedQuery(false);
    m_record.setRequest(ParamRecords::Request::AllChannels);
    audioOn->setText(LoadStringFromID(1988));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(10);
    page->addWidget(audioOn);
    page->addSpacing(10);
    page->addLayout(row(rowLabel(1986, this), level1));
    page->addSpacing(10);
    page->addLayout(row(rowLabel(1987, this), level2));
    page->addSpacing(10);
    page->addLayout(row(rowLabel(1960, this), codec));
    page->addSpacing(10);
    page->addLayout(row(rateLabel, rate));
    page->addStretch();

    // The codec before the rate: showing a codec rebuilds the rate list the
    // rate is then shown in.
    using namespace VoiceRecord;
    binder().check(audioOn, F::block(m_record, AudioOn));
    binder().choice(level1, F::block(m_record, Level1));
    binder().choice(level2, F::block(m_record, Level2));
    binder().choice(codec, F::block(m_record, Codec));
    binder().choice(rate, F::block(m_record, Rate));
    connect(codec, qOverload<int>(&QComboBox::currentIndexChanged), this, &VoiceControl::onCodecChanged);
    connect(audioOn, &QCheckBox::toggled, this, &VoiceControl::applyAudioOn);
}

void VoiceControl::OnInitDlg()
{
    // Set before any list is filled: onCodecChanged, already connected, reads it as soon as the
    // codec list gets its first entry.
    m_rateInCodec = facts().code == DeviceCode::Ipc0406;
    level1->addItems(levels());
    level2->addItems(levels());
    rate->addItems(rates(2).entries);
    rate->setCurrentIndex(0);
    rateLabel->setVisible(!m_rateInCodec);
    rate->setVisible(!m_rateInCodec);
    // The first entry becomes current and runs onCodecChanged. Where the rate is a choice of its
    // own, this replaces the rates filled in above with the list for codec 0, fixed at 64k.
    codec->addItems(codecs(m_rateInCodec));
    applyAudioOn();
}

// The position in the list is the codec's number in the record, so entries must not be sorted or
// moved.
QStringList VoiceControl::codecs(bool rateInCodec)
{
    if (rateInCodec)
        return {QStringLiteral("G711A"),    QStringLiteral("G711U"),    QStringLiteral("ADPCM"),
                QStringLiteral("G726 16k"), QStringLiteral("G726 24k"), QStringLiteral("G726 32k"),
                QStringLiteral("G726 40k")};
    return {QStringLiteral("G.711U"), QStringLiteral("G.711A"), QStringLiteral("G726")};
}

VoiceControl::Rates VoiceControl::rates(int codecIndex)
{
    const QStringList g726{QStringLiteral("16k"), QStringLiteral("24k"), QStringLiteral("32k"), QStringLiteral("40k")};
    if (codecIndex == 2)
        return {g726, 0, true};
    // 64k is added behind the four G726 rates, so those keep their indices and it gets index 4.
    // Codec 0, codec 1 and -1 for no codec all end here, with 64k selected and the list locked;
    // codec 2 starts at 16k and is open.
    return {g726 + QStringList{QStringLiteral("64k")}, 4, false};
}

void VoiceControl::onCodecChanged()
{
    if (m_rateInCodec)
        return;
    const Rates r = rates(codec->currentIndex());
    // Clearing and refilling would signal passing indices such as -1 and 0. Blocked, the rate's
    // listeners see none of them, nor the index finally selected.
    const QSignalBlocker block(rate);
    rate->clear();
    rate->addItems(r.entries);
    rate->setCurrentIndex(r.selected);
    rate->setEnabled(r.enabled);
}

void VoiceControl::recordsShown()
{
    // toggled comes only when the box changes. A record with the same switch as before sends no
    // signal, so the levels are set again after each showing.
    applyAudioOn();
}

// Only the two levels follow the switch, and they keep their values while disabled. The codec and
// the rate stay as they are.
void VoiceControl::applyAudioOn()
{
    level1->setEnabled(audioOn->isChecked());
    level2->setEnabled(audioOn->isChecked());
}
