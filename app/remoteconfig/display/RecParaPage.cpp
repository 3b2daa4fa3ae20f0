/*
 * Builds the form of the record parameters and ties its controls to the bytes of one header and
 * the channels' records. The constructor lays out the widgets and registers the records; OnInitDlg
 * then reads the device's facts, fills the choices, hides rows, makes the bindings and asks for
 * the channel rows last. What the bindings do not carry is written straight into the records when
 * a channel is left or copied, steered by m_perChannel and m_hybridRecorder, which OnInitDlg sets.
 */
#include "RecParaPage.h"

#include "RecParaRecord.h"

#include <CXmlLanguage.h>
#include <TQDeviceKind.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using F = RecordBinder;

constexpr int kLabelWidth = 150;
constexpr int kFieldWidth = 160;
constexpr int kRowHeight = 23;

QLabel* label(int text, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setFixedSize(kLabelWidth, kRowHeight);
    return l;
}

} // namespace

RecParaPage::RecParaPage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      recording(new ComboBox(this)),
      packLength(new ComboBox(this)),
      stream(new ComboBox(this)),
      preRecord(new ComboBox(this)),
      hiddenMode(new ComboBox(this)),
      m_form(new QFormLayout),
      m_records(addRecords(ParamType::RecordSet, ParamRecords::list(RecordSize, HeaderSize)))
{
    infoLabel->setText(LoadStringFromID(600));
    for (QComboBox* c : {static_cast<QComboBox*>(channels), static_cast<QComboBox*>(recording),
                         static_cast<QComboBox*>(packLength), static_cast<QComboBox*>(stream),
                         static_cast<QComboBox*>(preRecord), static_cast<QComboBox*>(hiddenMode)})
        c->setFixedSize(kFieldWidth, kRowHeight);
    copyButton->setFixedSize(kLabelWidth, kRowHeight);

    auto* channelRow = new QHBoxLayout;
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->setSpacing(0);
    channelRow->addWidget(channels);
    channelRow->addSpacing(20);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();
    m_form->setContentsMargins(8, 8, 8, 8);
    m_form->setHorizontalSpacing(10);
    m_form->setVerticalSpacing(10);
    m_form->addRow(label(1489, this), channelRow);
    m_form->addRow(label(602, this), recording);
    m_form->addRow(label(603, this), packLength);
    m_form->addRow(label(604, this), stream);
    m_form->addRow(label(607, this), preRecord);
    m_form->addRow(label(601, this), hiddenMode);
    // The row is hidden, but its control is still filled and bound in OnInitDlg, as header byte 4
    // belongs to the record like the other fields.
    m_form->setRowVisible(hiddenMode, false);

    auto* indent = new QHBoxLayout;
    indent->addSpacing(48);
    indent->addLayout(m_form);
    indent->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(indent);
    page->addStretch();

    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft, -1, true); });
}

// Entries are filled before the bindings are made and the channel rows come last, so that a record
// shown from then on finds its choices, rules and m_perChannel in place.
void RecParaPage::OnInitDlg()
{
    const RemoteDeviceFacts f = facts();
    const bool camera = f.classNibble == DeviceKind::IpCamera;
    m_perChannel = perChannelForm(f);
    m_hybridRecorder = f.classNibble == DeviceKind::Recorder && f.hybrid == 1;

    hiddenMode->addItems({LoadStringFromID(608), LoadStringFromID(609)});
    // The entry's position is what header byte 5 stores, so the order of the lengths carries their
    // meaning: index 2 is 45 minutes on a recorder and 15 on a camera.
    for (int minutes : packLengths(camera))
        packLength->addItem(QString::number(minutes) + LoadStringFromID(610));
    const QVector<int> values = streamValues(f.recordTypeEntry, f.editions.pekro);
    // Each entry carries its stored value as item data, since position and value can differ: with
    // recordTypeEntry set, the second entry sits at position 1 and stores 2.
    stream->addItem(LoadStringFromID(605), values[0]);
    stream->addItem(LoadStringFromID(f.recordTypeEntry ? 2188 : 606), values[1]);
    if (values.size() > 2)
        stream->addItem(QStringLiteral("DoubleStream"), values[2]);
    for (QComboBox* onOff : {static_cast<QComboBox*>(recording), static_cast<QComboBox*>(preRecord)})
        onOff->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});

    if (f.cap(5))
        m_form->setRowVisible(packLength, false);
    if (f.classNibble != DeviceKind::IpChannelRecorder && !camera && f.hybrid != 1)
        m_form->setRowVisible(stream, false);
    if (camera) {
        copyButton->hide();
        m_form->setRowVisible(preRecord, false);
    }

    using namespace RecParaRecord;
    binder().choice(hiddenMode, F::block(m_records, Hidden));
    binder().choice(packLength, F::block(m_records, PackLength));
    binder().choice(recording, F::item(m_records, Recording)).copied();
    // A stored value no entry has shows the nearest one the device means.
    ChoiceCodec::Rule streamRule;
    // The list of values is captured by copy, because the rule outlives this call while the local
    // vector does not.
    streamRule.position = [values](quint32 code) { return streamEntry(values, code); };
    streamRule.code = [this](int position) { return qint64(stream->itemData(position).toInt()); };
    binder().choice(stream, F::item(m_records, Stream), streamRule).copied();
    // One control with two possible homes: byte 10 of the channel's item, which a channel copy
    // takes along, or byte 6 of the header, which belongs to no channel. leavingChannel and
    // copiedTo write the item's byte in the second case.
    if (m_perChannel)
        binder().choice(preRecord, F::item(m_records, PreRecord)).copied();
    else
        binder().choice(preRecord, F::block(m_records, PreRecordAll));
    rebuildChannelRows();
}

bool RecParaPage::perChannelForm(const RemoteDeviceFacts& f)
{
    return f.variant == 2 || f.variant == 3 || f.classNibble == DeviceKind::IpChannelRecorder;
}

QVector<ChannelRow> RecParaPage::rows(const RemoteDeviceFacts& f, const ChannelRows::Input& in)
{
    if (f.classNibble == DeviceKind::IpChannelRecorder)
        return ChannelRows::rows(ChannelRows::Form::Connected, in);
    if (f.hybrid == 1) {
        // With in.analog 4, channel 3 stays out of the set and channel 4 is the first one in it.
        QVector<ChannelRow> rows = ChannelRows::rows(ChannelRows::Form::AnalogThenIp, in);
        for (ChannelRow& r : rows)
            r.inSet = r.channel >= in.analog;
        return rows;
    }
    ChannelRows::Options suffixed;
    suffixed.ipSuffix = true;
    return ChannelRows::rows(ChannelRows::Form::Numbered, in, suffixed);
}

QVector<int> RecParaPage::streamValues(bool extraEntry, bool pekro)
{
    QVector<int> values{0, extraEntry ? 2 : 1};
    if (pekro)
        values.append(DoubleStream);
    return values;
}

int RecParaPage::streamEntry(const QVector<int>& values, quint32 stored)
{
    // With values 0 and 1 a stored 2 has no exact match and shows entry 1; with 0 and 2 a stored 1
    // does so too. The result is never -1, so an unknown value does not leave the choice blank.
    const int exact = values.indexOf(int(stored));
    if (exact >= 0)
        return exact;
    return stored != 0 && values.size() > 1 ? 1 : 0;
}

QVector<int> RecParaPage::packLengths(bool camera)
{
    return camera ? QVector<int>{5, 10, 15} : QVector<int>{15, 30, 45, 60};
}

QVector<ChannelRow> RecParaPage::channelRows() const
{
    return rows(facts(), channelInput());
}

void RecParaPage::recordsShown()
{
    // A network recorder with no camera connected lists no channel: there
    // is no channel's record to show or edit.
    if (channels->count() == 0)
        for (QComboBox* perChannel : {static_cast<QComboBox*>(recording), static_cast<QComboBox*>(stream)})
            perChannel->setEnabled(false);
    // In the device-wide form pre-recording is bound to the header, which needs no channel, so it
    // is left alone here.
    if (channels->count() == 0 && m_perChannel)
        preRecord->setEnabled(false);
}

bool RecParaPage::refuseChannel(const ChannelRow&)
{
    // Every listed channel may be shown, in the channel set or not.
    return false;
}

void RecParaPage::leavingChannel(int channel)
{
    // On a hybrid recorder the stream the operator chose goes into every
    // channel's record when the channel changes; Save writes the shown
    // record alone.
    if (m_hybridRecorder && binder().changed(stream) && stream->currentIndex() >= 0) {
        // An empty choice would turn into 0, the main stream, as an invalid item value converts to
        // 0; the index check above keeps that out of the records.
        const quint32 value = quint32(stream->currentData().toInt());
        for (int n = 0; n < m_records.count(); ++n)
            RecordBytes::write(*m_records.item(n), RecParaRecord::Stream, value);
    }
    // In the device-wide form pre-recording still goes into the record of
    // the channel left, and of a copy's targets, beside the header.
    if (!m_perChannel && binder().changed(preRecord) && preRecord->currentIndex() >= 0)
        if (QByteArray* left = m_records.item(channel))
            RecordBytes::write(*left, RecParaRecord::PreRecord, quint32(preRecord->currentIndex()));
}

// Unlike leavingChannel, this does not ask whether the operator changed the choice: the target
// gets the pre-recording shown. In the per-channel form the binding marked as copied does the
// work, and a target without a record is passed over.
void RecParaPage::copiedTo(int target)
{
    if (!m_perChannel && preRecord->currentIndex() >= 0)
        if (QByteArray* record = m_records.item(target))
            RecordBytes::write(*record, RecParaRecord::PreRecord, quint32(preRecord->currentIndex()));
}
