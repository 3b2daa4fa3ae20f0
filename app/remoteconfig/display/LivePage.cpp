/*
 * Edits each channel's name and on-screen choices together with two choices kept for the whole
 * recorder. The constructor lays out the controls and registers the record; OnInitDlg fills the
 * lists, binds the settings to their bytes and builds the channel rows last. A choice held in the
 * header is also copied into the channels' items, by mirror bindings and by leavingChannel.
 * m_perChannelRecord, set in OnInitDlg from the device variant, tells whether the second choice
 * lives in the header or in the item.
 */
#include "LivePage.h"

#include "OsdRecord.h"

#include <CXmlLanguage.h>
#include <LimitedTextCodec.h>
#include <MirrorCodec.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = RecordBinder;

QLabel* caption(QWidget* parent, int text)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(160, 23);
    return label;
}
} // namespace

LivePage::LivePage(QWidget* parent)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(this)),
      name(new LineEdit(this, 8)),
      position(new ComboBox(this)),
      shown(new ComboBox(this)),
      deviceWide(new ComboBox(this)),
      perChannel(new ComboBox(this)),
      hiddenChoice(new ComboBox(this)),
      m_osd(addRecords(ParamType::Osd, ParamRecords::list(ItemSize, HeaderSize)))
{
    infoLabel->setText(LoadStringFromID(231));
    copyButton->setText(LoadStringFromID(1490));
    for (QWidget* w : {static_cast<QWidget*>(channels), static_cast<QWidget*>(name), static_cast<QWidget*>(position),
                       static_cast<QWidget*>(shown), static_cast<QWidget*>(deviceWide),
                       static_cast<QWidget*>(perChannel), static_cast<QWidget*>(hiddenChoice)})
        w->setFixedSize(120, 23);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(8);
    // Captions and controls pair up by index, so both arrays must keep the same order and the
    // loop's count of seven. hiddenCaption leaves the loop as the last label, so the row to hide,
    // text 235 with hiddenChoice, has to stay last.
    const int texts[] = {1487, 232, 233, 234, 236, 237, 235};
    QWidget* controls[] = {channels, name, position, shown, deviceWide, perChannel, hiddenChoice};
    QLabel* hiddenCaption = nullptr;
    for (int row = 0; row < 7; ++row) {
        QLabel* label = caption(this, texts[row]);
        grid->addWidget(label, row, 0);
        grid->addWidget(controls[row], row, 2);
        hiddenCaption = label;
    }
    grid->addWidget(copyButton, 0, 3);
    hiddenCaption->hide();
    hiddenChoice->hide();
    auto* across = new QHBoxLayout;
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(0);
    across->addSpacing(48);
    across->addLayout(grid);
    across->addStretch();
    auto* page = new QVBoxLayout(this);
    // The heading stands where every page's does.
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(across);
    page->addStretch();

    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft); });
}

void LivePage::OnInitDlg()
{
    position->addItems({LoadStringFromID(238), LoadStringFromID(239), LoadStringFromID(240), LoadStringFromID(241),
                        LoadStringFromID(1497)});
    // Text 1494 is entry 0 here but entry 1 for deviceWide and perChannel below. For those two the
    // entry's position is the stored value, as leavingChannel shows, so reordering them changes
    // what the device receives.
    shown->addItems({LoadStringFromID(1494), LoadStringFromID(1493)});
    deviceWide->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    perChannel->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    hiddenChoice->addItems({LoadStringFromID(242), LoadStringFromID(243)});

    const RemoteDeviceFacts f = facts();
    const NameField field = nameField(f.longChannelNames);
    name->setMax(field.typed);
    // The name goes back only when the operator changed it: a name the
    // device wrote in another encoding stays byte for byte.
    using namespace OsdRecord;
    binder().bind(std::make_shared<LimitedTextCodec>(name, field.width),
                  F::item(m_osd, RecordField::bytes(field.offset, field.width)));
    binder().choice(position, F::item(m_osd, Position)).copied();
    binder().choice(shown, F::item(m_osd, Shown)).copied();
    binder().choice(deviceWide, F::block(m_osd, DeviceWide));
    // Each channel keeps a copy of the device-wide choice, which the device
    // reads; it follows the choice when the operator changes it, and is
    // written whenever the channel is left (leavingChannel).
    auto mirror = [](ComboBox* choice) {
        return std::make_shared<MirrorCodec>(std::make_shared<ChoiceCodec>(choice, ChoiceCodec::Form::Position));
    };
    binder().bind(mirror(deviceWide), F::item(m_osd, DeviceWideCopy));
    // Variants 2 and 3 keep this choice in each channel's item; elsewhere the header holds it and
    // the item byte is a mirror. A member keeps the result because leavingChannel must make the
    // same distinction.
    m_perChannelRecord = f.variant == 2 || f.variant == 3;
    if (m_perChannelRecord) {
        binder().choice(perChannel, F::item(m_osd, PerChannelItem));
    } else {
        binder().choice(perChannel, F::block(m_osd, PerChannel));
        binder().bind(mirror(perChannel), F::item(m_osd, PerChannelItem));
    }
    rebuildChannelRows();
}

LivePage::NameField LivePage::nameField(bool longNames)
{
    return longNames ? NameField{OsdRecord::LongName.offset, OsdRecord::LongName.width, 32}
                     : NameField{OsdRecord::Name.offset, OsdRecord::Name.width, 8};
}

// States are looked up by the absolute channel number, not counted from the first IP channel. With
// 6 channels, 4 analog, a nonzero hybrid nibble and only states[4].state equal to 2, rows 0 to 3
// are plain, row 4 is number 5 with -IP and row 5 a plain 6. With no states the list ends after
// row 3.
QVector<ChannelRow> LivePage::liveRows(const ChannelRows::Input& in)
{
    QVector<ChannelRow> out;
    for (int n = 0; n < in.channels; ++n) {
        const bool ip = in.hybrid != 0 && n >= in.analog;
        if (ip && in.states.isEmpty())
            break;
        // A list shorter than the channel count leaves the remaining rows unmarked instead of
        // reading past its end.
        const bool connected = ip && n < in.states.size() && in.states[n].state == 2;
        out.append({in.channelWord + QString::number(n + 1) + (connected ? QStringLiteral("-IP") : QString()), n, true});
    }
    return out;
}

QVector<ChannelRow> LivePage::channelRows() const
{
    return liveRows(channelInput());
}

void LivePage::leavingChannel(int channel)
{
    // The device reads the device-wide choices from the copies in each
    // channel's record, which it takes when the operator leaves the channel,
    // changed or not. A choice showing no entry (the device sent a value
    // outside its list) copies the value it stands for.
    QByteArray* r = m_osd.item(channel);
    if (!r)
        return;
    // The header serves as the fallback when no entry is selected: with currentIndex -1 and a
    // header byte of 7 the copy becomes 7, while entry 1 gives 1.
    const QByteArray& header = m_osd.block();
    auto copyOf = [&header](const ComboBox* choice, RecordField inHeader) {
        return choice->currentIndex() >= 0 ? quint32(choice->currentIndex())
                                           : quint32(RecordBytes::u8(header, inHeader));
    };
    using namespace OsdRecord;
    RecordBytes::write(*r, DeviceWideCopy, copyOf(deviceWide, DeviceWide));
    // On variants 2 and 3 this byte is the channel's own setting, so a copy from the header would
    // overwrite it.
    if (!m_perChannelRecord)
        RecordBytes::write(*r, PerChannelItem, copyOf(perChannel, PerChannel));
}
