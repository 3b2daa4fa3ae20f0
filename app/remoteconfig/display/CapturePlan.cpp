/*
 * Edits a week plan per channel on a schedule frame, one snapshot kind at a time. The constructor
 * lays out the page without the frame; OnInitDlg creates it once the alarm input count is known,
 * binds it to the week field, and sets the query's capacity and request before the channel rows
 * are built. The binder carries cells between record and frame, and the kind buttons only choose
 * what a drag plans.
 */
#include "CapturePlan.h"

#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <TqComboBox.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;
namespace R = CapturePlanRecord;
} // namespace

CapturePlan::CapturePlan(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(this)),
      m_plan(addRecords(ParamType::CapturePlan, ParamRecords::fixed(RecordSize, Slots))),
      m_group(new QGroupBox(this)),
      m_groupLayout(new QVBoxLayout(m_group))
{
    infoLabel->setText(LoadStringFromID(2118));
    auto* channelLabel = new QLabel(LoadStringFromID(1489), this);
    channelLabel->setFixedSize(120, 23);
    channels->setFixedSize(120, 23);
    copyButton->setText(LoadStringFromID(1490));
    copyButton->setFixedSize(120, 23);
    m_group->setTitle(LoadStringFromID(1449));

    // The position in this list is the kind's number: it goes to chooseKind and is the kind's bit
    // in kindMask.
    const int texts[3] = {681, 64, 63};
    auto* kindRow = new QHBoxLayout;
    kindRow->setSpacing(10);
    for (int k = 0; k < 3; ++k) {
        kinds[k] = new QRadioButton(LoadStringFromID(texts[k]), m_group);
        kindRow->addWidget(kinds[k]);
        // Choosing a kind is no edit.
        connect(kinds[k], &QRadioButton::clicked, this, [this, k] { chooseKind(k); });
    }
    kindRow->addStretch();
    m_groupLayout->setContentsMargins(10, 10, 10, 10);
    m_groupLayout->setSpacing(10);
    m_groupLayout->addLayout(kindRow);

    auto* channelRow = new QHBoxLayout;
    channelRow->addSpacing(8);
    channelRow->addWidget(channelLabel);
    channelRow->addWidget(channels);
    channelRow->addSpacing(50);
    channelRow->addWidget(copyButton);
    channelRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(channelRow);
    page->addSpacing(10);
    page->addWidget(m_group);
    page->addStretch();

    setChannelChoice(channels, ChannelRows::Form::AnalogThenIp);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::TopRight); });
}

void CapturePlan::OnInitDlg()
{
    const int alarms = facts().alarmInputs;
    // Until here the frame is null, which is why chooseKind, recordsShown and saved test it first.
    frame = new NewDVRScheduleFrame(m_group, kindMask(alarms));
    frame->setFixedSize(550, 300);
    m_groupLayout->addWidget(frame);
    // The week on the frame; a copy takes it with the eighth row.
    binder().weekCells(frame, F::item(m_plan, R::Week)).copied();
    binder().bind(std::make_shared<CopiedBytesCodec>(), F::item(m_plan, R::EighthRow)).copied();
    // The mask is 7 with the alarm kind and 3 without, so bit 2 alone decides whether the third
    // button shows.
    kinds[2]->setVisible(kindMask(alarms) & 4u);
    // Checking a button from code emits no clicked, so the frame has to be told of kind 0
    // separately.
    kinds[0]->setChecked(true);
    chooseKind(0);
    m_plan.setCapacity(std::min(channelCount, int(Slots)));
    // Capacity and request must agree on the channels: both stop at Slots, the request inside
    // requestFor.
    m_plan.setRequest(requestFor(channelCount));
    rebuildChannelRows();
    recordsShown();
}

unsigned CapturePlan::kindMask(int alarmInputs)
{
    // 0 or 17 inputs give 3, leaving kinds 0 and 1; 1 and 16 still give 7.
    return alarmInputs >= 1 && alarmInputs <= 16 ? 7u : 3u;
}

QByteArray CapturePlan::requestFor(int channels)
{
    QByteArray block(ChannelRequest::Size, '\0');
    RecordBytes::write(block, EveryRecord::SizeWord, ChannelRequest::Size);
    const int mask = ChannelRequest::Mask.offset;
    // One bit per channel, lowest bit first: channel 10 sets bit 2 of the mask's second byte.
    // Channels from 64 on are left out.
    for (int n = 0; n < std::min(channels, int(Slots)); ++n)
        block[mask + n / 8] = char(quint8(block[mask + n / 8]) | (1u << (n % 8)));
    return block;
}

QVector<ChannelRow> CapturePlan::channelRows() const
{
    // Drops the rows past the last slot, since a channel chosen there would have no record to
    // edit.
    return RecordPage::channelRows().mid(0, Slots);
}

void CapturePlan::chooseKind(int kind)
{
    if (frame)
        frame->SetRecType(DVRRecordType(kind));
}

void CapturePlan::recordsShown()
{
    if (!frame)
        return;
    // The first drag after a query is reported again.
    frame->SetSendChangeEvent(false);
}

void CapturePlan::saved(PageResult result)
{
    // The frame is reset after a failed Save as well, so the next drag is reported whatever the
    // outcome.
    Q_UNUSED(result);
    if (frame)
        frame->SetSendChangeEvent(false);
}
