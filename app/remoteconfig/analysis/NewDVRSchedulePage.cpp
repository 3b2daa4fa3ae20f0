/*
 * Edits one channel's week of half-hour cells on a board and keeps it in that channel's record.
 * The constructor lays out the widgets and binds m_week to the record bytes, OnInitDlg sizes the
 * records and fills the channel list, and recordsShown gives the board the buffer of the channel
 * now shown. The radio buttons choose which analysis the board edits.
 */
#include "NewDVRSchedulePage.h"

#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <HeldBytesCodec.h>
#include <TqComboBox.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

NewDVRSchedulePage::NewDVRSchedulePage(QWidget* parent, int, int)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      frame(new NewDVRScheduleFrame(this, 7)),
      m_records(addRecords(ParamType::AnalysisSchedule, ParamRecords::fixed(RecordSize, Slots)))
{
    infoLabel->setText(LoadStringFromID(677));
    auto* channelLabel = new QLabel(LoadStringFromID(1489), this);
    channelLabel->setFixedSize(120, 23);
    channels->setFixedSize(120, 23);
    copyButton->setFixedSize(120, 23);
    frame->setFixedSize(550, 300);

    auto* top = new QHBoxLayout;
    top->addWidget(channelLabel);
    top->addWidget(channels);
    top->addSpacing(20);
    top->addWidget(copyButton);
    top->addStretch();

    auto* group = new QGroupBox(LoadStringFromID(1449), this);
    auto* radios = new QHBoxLayout;
    auto* buttons = new QButtonGroup(this);
    const int texts[3] = {643, 644, 645};
    for (int k = 0; k < 3; ++k) {
        kinds[k] = new QRadioButton(LoadStringFromID(texts[k]), group);
        // The id k is what idClicked later passes on as the DVRRecordType, so the order of the
        // texts must follow that type's values.
        buttons->addButton(kinds[k], k);
        radios->addWidget(kinds[k]);
    }
    radios->addStretch();
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addLayout(radios);
    inGroup->addWidget(frame);

    // The heading stands where every page's does.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 18, 12, 12);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(top);
    page->addSpacing(10);
    page->addWidget(group);
    page->addStretch();

    // The board edits m_week; the binding moves the shown channel's week in
    // and out. A copy takes the eighth row too.
    binder().bind(std::make_shared<HeldBytesCodec>(m_week.data(), int(m_week.size())),
                  RecordBinder::item(m_records, RecordField::bytes(WeekAt, int(m_week.size()))));
    // The copied span is 384 bytes from byte 8, eight rows of 48, against 336 for the week alone.
    // The first 8 bytes of the target record are not part of it.
    binder()
        .bind(std::make_shared<CopiedBytesCodec>(),
              RecordBinder::item(m_records, RecordField::bytes(WeekAt, RecordSize - WeekAt)))
        .copied();
    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { frame->SetRecType(DVRRecordType(id)); });
    connect(copyButton, &QPushButton::clicked, this,
            [this] { openCopy(copyButton, PageCopy::Corner::TopRight, m_records.capacity()); });
}

void NewDVRSchedulePage::OnInitDlg()
{
    // At least one record is kept even with a channel count of 0, and at most 64.
    m_records.setCapacity(std::clamp(channelCount, 1, Slots));
    kinds[0]->setChecked(true);
    // setChecked does not emit idClicked, so the board has to be told the first type here.
    frame->SetRecType(DVRRecordType(0));
    rebuildChannelRows();
}

QVector<ChannelRow> NewDVRSchedulePage::channelRows() const
{
    ChannelRows::Input in = channelInput();
    // The list stops where the records do: a device with 128 channels shows 64 rows.
    in.channels = std::min(channelCount, Slots);
    in.states.clear();
    return ChannelRows::rows(ChannelRows::Form::Numbered, in);
}

void NewDVRSchedulePage::recordsShown()
{
    // Without a record for the shown channel the board gets no buffer, as m_week would not hold
    // that channel's week.
    frame->SetScheduleData(m_records.holds(shownChannel()) ? m_week.data() : nullptr);
    // The next drag on the board reports an edit again.
    frame->SetSendChangeEvent(false);
}

void NewDVRSchedulePage::saved(PageResult result)
{
    Q_UNUSED(result);
    // Done whatever the result, so after a failed save too the next drag reports an edit.
    frame->SetSendChangeEvent(false);
}
