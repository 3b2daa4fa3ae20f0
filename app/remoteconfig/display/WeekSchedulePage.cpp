/*
 * Lays out a channel list, six kind buttons and a week board, and keeps the board in step with the
 * channel chosen. The binder moves that channel's bytes between its record and m_week, and
 * recordsShown then gives the frame a pointer to m_week, or null when no record is held. The kinds
 * on offer are settled once, by kindMask in the constructor. OnInitDlg comes after construction,
 * sizes the record list and fills the channel rows. After a query, a default query, a save or a
 * newly shown record, rearm resets the frame's change flag.
 */
#include "WeekSchedulePage.h"

#include "CapturePlan.h"

#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <HeldBytesCodec.h>
#include <TqComboBox.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// m_week has this same length, so the bound field fills it exactly.
constexpr int kNvrScheduleCells = ScheduleBoard::Bytes;

RemoteDeviceFacts nvrScheduleFacts(_SERVER_INFO_* info)
{
    // A null info gives default facts, and the kinds are then chosen from those.
    return info ? RemoteDeviceFacts::read(info->rsp) : RemoteDeviceFacts{};
}
} // namespace

// m_records is a reference, so the records have to be registered in the initializer list. Of week
// only the offset is kept; the width bound below is kNvrScheduleCells whatever the caller's field
// says.
WeekSchedulePage::WeekSchedulePage(QWidget* parent, Mode mode, int alarmInputs, _SERVER_INFO_* info, int variant,
                                   ParamType type, int recordSize, int blockSize, RecordField week,
                                   RecordField copied)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      backButton(new QPushButton(LoadStringFromID(68), this)),
      m_mode(mode),
      m_weekAt(week.offset),
      m_records(addRecords(type, ParamRecords::fixed(recordSize, Slots, blockSize))),
      m_group(new QGroupBox(LoadStringFromID(1449), this))
{
    infoLabel->setText(LoadStringFromID(677));
    setObjectName(QStringLiteral("pageWidget"));
    auto* channelLabel = new QLabel(LoadStringFromID(1489), this);
    channelLabel->setFixedSize(120, 23);
    channels->setFixedSize(120, 23);
    copyButton->setFixedSize(120, 23);
    backButton->setFixedSize(90, 23);

    // The kinds come from the record the page is made with: the board is
    // made once, here, with the kinds it draws.
    const RemoteDeviceFacts device = nvrScheduleFacts(info);
    const unsigned mask = kindMask(mode, device.C(), alarmInputs, device.cap(22), variant);
    const bool class4Analysis = device.C() == DeviceKind::IpCamera && device.cap(22);
    const bool brelvane = facts().editions.brelvane;
    auto* kindRow = new QHBoxLayout;
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(10);
    for (int k = 0; k < 6; ++k) {
        // All six buttons are made and the unwanted ones hidden, so kinds[k] is valid for k 0 to 5
        // whatever the mask.
        kinds[k] = new QRadioButton(kindCaption(mode, k, class4Analysis, brelvane), m_group);
        kinds[k]->setVisible(mask & (1u << k));
        kindRow->addWidget(kinds[k]);
        // Choosing a kind is no edit.
        connect(kinds[k], &QRadioButton::clicked, this, [this, k] {
            // The lambda reads the member when clicked, so it finds the frame that is only made
            // after this loop.
            if (frame)
                frame->SetRecType(RecordType(k));
        });
    }
    kindRow->addStretch();
    frame = new NewNvrScheduleFrame(m_group, mask);
    frame->setFixedSize(550, 300);
    auto* inside = new QVBoxLayout(m_group);
    inside->setContentsMargins(10, 10, 10, 10);
    inside->setSpacing(10);
    inside->addLayout(kindRow);
    inside->addWidget(frame);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addSpacing(8);
    top->addWidget(channelLabel);
    top->addWidget(channels);
    top->addSpacing(50);
    top->addWidget(copyButton);
    top->addStretch();
    auto* back = new QHBoxLayout;
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(0);
    back->addStretch();
    back->addWidget(backButton);
    back->addSpacing(30);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(top);
    page->addSpacing(10);
    page->addWidget(m_group);
    page->addSpacing(6);
    page->addLayout(back);
    page->addStretch();

    // The frame works on m_week; the binding moves the shown channel's week
    // in and out. A copy takes everything after the record's head: on the
    // record schedule the older page's fields too, on the e-mail schedule
    // the eighth row.
    binder().bind(std::make_shared<HeldBytesCodec>(m_week.data(), kNvrScheduleCells),
                  RecordBinder::item(m_records, RecordField::bytes(m_weekAt, kNvrScheduleCells)));
    binder().bind(std::make_shared<CopiedBytesCodec>(), RecordBinder::item(m_records, copied)).copied();
    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::TopRight); });
}

void WeekSchedulePage::OnInitDlg()
{
    backButton->setVisible(false);
    // Each mask kindMask returns has bit 0 set, so the kind chosen first is one with a visible
    // button.
    kinds[0]->setChecked(true);
    if (frame)
        frame->SetRecType(RecordType0);
    // 100 channels give a capacity of 64, 16 channels give 16.
    m_records.setCapacity(std::min(channelCount, int(Slots)));
    m_records.setRequest(CapturePlan::requestFor(channelCount));
    rebuildChannelRows();
    // Settles the board before a query has run: without a held record it is given null, not the
    // zeroed m_week.
    recordsShown();
}

unsigned WeekSchedulePage::kindMask(int mode, int deviceClass, int alarmInputs, bool capability22, int variant)
{
    // A count outside 1 to 16, such as 0 or 17, is treated as no alarm inputs.
    const bool someAlarms = alarmInputs >= 1 && alarmInputs <= 16;
    if (mode == EmailMode) {
        // 5 is bits 0 and 2, so kind 1 drops out when there are no alarm inputs.
        if (!someAlarms)
            return 5u;
        // All three conditions are needed for kind 3: a recorder of variant 2 with capability 22
        // and 4 alarm inputs gets 15 (kinds 0 to 3), the same recorder with variant 1 gets 7
        // (kinds 0 to 2).
        return deviceClass == DeviceKind::Recorder && (variant == 2 || variant == 3) && capability22 ? 15u : 7u;
    }
    // On the record schedule this comes before the alarm inputs, so such a camera gets all six
    // kinds even with none.
    if (capability22 && deviceClass == DeviceKind::IpCamera)
        return 63u;
    return someAlarms ? 7u : 3u;
}

QString WeekSchedulePage::kindCaption(int mode, int kind, bool class4Analysis, bool brelvane)
{
    switch (kind) {
    case 0: return LoadStringFromID(mode == EmailMode ? 64 : 1450);
    case 1: return LoadStringFromID(mode == EmailMode ? 63 : 1451);
    case 2:
        // Tested before the mode, so it names kind 2 on both schedules; hyphens are taken out of
        // the text.
        if (class4Analysis)
            return LoadStringFromID(1488).remove(QLatin1Char('-'));
        if (mode != EmailMode)
            return LoadStringFromID(1452);
        // The edition's own word for the third e-mail kind.
        return brelvane ? QStringLiteral("Exception") : LoadStringFromID(66);
    case 3: return LoadStringFromID(class4Analysis ? 645 : 230);
    case 4: return LoadStringFromID(643);
    case 5: return QStringLiteral("PID");
    }
    // A kind outside 0 to 5 has an empty caption.
    return {};
}

QVector<ChannelRow> WeekSchedulePage::channelRows() const
{
    // Keeps the list within the record slots: the base's rows after the first 64 are dropped, a
    // shorter list stays whole.
    return RecordPage::channelRows().mid(0, Slots);
}

// The pointers lead into the records' own bytes, so a write through them changes the record, and
// they must not be kept once a record is replaced or resized. The shown channel's current week is
// in m_week, which is why callers can leave that channel out.
QVector<unsigned char*> WeekSchedulePage::otherWeeks(int except)
{
    QVector<unsigned char*> weeks;
    for (int n = 0; n < m_records.count(); ++n) {
        QByteArray* r = m_records.item(n);
        if (n != except && m_records.holds(n) && r->size() >= m_weekAt + kNvrScheduleCells)
            weeks.append(reinterpret_cast<unsigned char*>(r->data()) + m_weekAt);
    }
    return weeks;
}

// The flag is reset before done runs, whatever the result, so the caller finds the board ready for
// the next edit.
void WeekSchedulePage::startQuery(Done done)
{
    RecordPage::startQuery([this, done](PageResult result) {
        rearm();
        done(result);
    });
}

void WeekSchedulePage::startQueryDefault(Done done)
{
    RecordPage::startQueryDefault([this, done](PageResult result) {
        rearm();
        done(result);
    });
}

// weekShown comes before SetScheduleData, so a derived page can still adjust m_week through
// shownWeek. An empty channel list counts as no record, whatever shownChannel returns.
void WeekSchedulePage::recordsShown()
{
    const bool held = m_records.holds(shownChannel()) && channels->count() > 0;
    weekShown(held);
    // The frame points at the week of the channel shown, or at nothing on a
    // device without a record for it.
    if (frame)
        frame->SetScheduleData(held ? m_week.data() : nullptr);
    rearm();
}

// The flag is reset whatever the result of the save.
void WeekSchedulePage::saved(PageResult result)
{
    Q_UNUSED(result);
    rearm();
}

void WeekSchedulePage::rearm()
{
    // The next drag on the board reports an edit again.
    if (frame)
        frame->SetSendChangeEvent(false);
}
