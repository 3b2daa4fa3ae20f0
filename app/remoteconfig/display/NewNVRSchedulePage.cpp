#include "NewNVRSchedulePage.h"

#include "CapturePlan.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TqComboBox.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

namespace {
constexpr int kNvrScheduleCells = ScheduleBoard::Bytes;
constexpr unsigned char kNvrScheduleKind2 = 0x04;

RemoteDeviceFacts nvrScheduleFacts(_SERVER_INFO_* info)
{
    return info ? RemoteDeviceFacts::read(info->rsp) : RemoteDeviceFacts{};
}
} // namespace

NewNVRSchedulePage::NewNVRSchedulePage(QWidget* parent, int mode, int alarmInputs, _SERVER_INFO_* info, int variant)
    : RecordPage(parent),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      backButton(new QPushButton(LoadStringFromID(68), this)),
      m_mode(mode),
      m_alarmInputs(alarmInputs),
      m_variant(variant),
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
    const TQAppSettings* appSettings = Model_ServiceLocator::getSettings();
    const bool brelvane = appSettings && appSettings->bool_support_company_Brelvane;
    auto* kindRow = new QHBoxLayout;
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(10);
    for (int k = 0; k < 6; ++k) {
        kinds[k] = new QRadioButton(kindCaption(mode, k, class4Analysis, brelvane), m_group);
        kinds[k]->setVisible(mask & (1u << k));
        kindRow->addWidget(kinds[k]);
        // Choosing a kind is no edit.
        connect(kinds[k], &QRadioButton::clicked, this, [this, k] {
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

    if (mode == RecordMode)
        m_records = &addRecords(ParamType::RecordSchedule, ParamRecords::fixed(RecordSize, Slots));
    else if (mode == EmailMode)
        m_records = &addRecords(ParamType::NewEmailSchedule, ParamRecords::fixed(EmailRecordSize, Slots, EmailBlockSize));
    if (m_records) {
        // The frame works on m_week; the binding moves the shown channel's
        // week in and out. A copy takes everything after the record's head:
        // in record mode the older page's fields too, in e-mail mode the
        // eighth row.
        const int at = weekAt();
        const int size = mode == RecordMode ? RecordSize : EmailRecordSize;
        binder()
            .custom(
                RecordBinder::item(*m_records, 8, size - 8),
                [this, at](const QByteArray& r) { std::memcpy(m_week.data(), r.constData() + at, kNvrScheduleCells); },
                [this, at](QByteArray& r) { std::memcpy(r.data() + at, m_week.data(), kNvrScheduleCells); })
            .copied();
    }
    setChannelChoice(channels, ChannelRows::Form::Numbered);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::TopRight); });
}

NewNVRSchedulePage* NewNVRSchedulePage::makeEmailSchedule(ParamDlg* holder)
{
    if (!holder)
        return nullptr;
    const RemoteDeviceFacts device = holder->facts();
    auto* page = new NewNVRSchedulePage(holder, EmailMode, device.alarmInputs, holder->pServerInfo, device.variant);
    page->setPageIndex(holder->pageIndex() >= 0 ? holder->pageIndex() : EmailIndex);
    page->devHandle = holder->devHandle;
    page->channelCount = holder->channelCount;
    page->SetServerInfo(holder->pServerInfo);
    page->OnInitDlg();
    page->backButton->show();
    return page;
}

void NewNVRSchedulePage::OnInitDlg()
{
    backButton->setVisible(false);
    kinds[0]->setChecked(true);
    if (frame)
        frame->SetRecType(RecordType0);
    if (m_records) {
        m_records->setCapacity(std::min(channelCount, int(Slots)));
        m_records->setRequest(CapturePlan::requestFor(channelCount));
    }
    rebuildChannelRows();
    recordsShown();
}

unsigned NewNVRSchedulePage::kindMask(int mode, int deviceClass, int alarmInputs, bool capability22, int variant)
{
    const bool someAlarms = alarmInputs >= 1 && alarmInputs <= 16;
    if (mode == EmailMode) {
        if (!someAlarms)
            return 5u;
        return deviceClass == DeviceKind::Recorder && (variant == 2 || variant == 3) && capability22 ? 15u : 7u;
    }
    if (capability22 && deviceClass == DeviceKind::IpCamera)
        return 63u;
    return someAlarms ? 7u : 3u;
}

QString NewNVRSchedulePage::kindCaption(int mode, int kind, bool class4Analysis, bool brelvane)
{
    switch (kind) {
    case 0: return LoadStringFromID(mode == EmailMode ? 64 : 1450);
    case 1: return LoadStringFromID(mode == EmailMode ? 63 : 1451);
    case 2:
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
    return {};
}

void NewNVRSchedulePage::spreadBlock(const QByteArray& block, QVector<unsigned char*> weeks)
{
    if (block.size() < 4 + kNvrScheduleCells)
        return;
    for (unsigned char* week : weeks)
        for (int c = 0; c < kNvrScheduleCells; ++c)
            week[c] = block[4 + c] == 1 ? (week[c] | kNvrScheduleKind2) : (week[c] & ~kNvrScheduleKind2);
}

void NewNVRSchedulePage::spreadKind2(const unsigned char* from, QVector<unsigned char*> weeks)
{
    for (unsigned char* week : weeks)
        if (week != from)
            for (int c = 0; c < kNvrScheduleCells; ++c)
                week[c] = (week[c] & ~kNvrScheduleKind2) | (from[c] & kNvrScheduleKind2);
}

QByteArray NewNVRSchedulePage::blockFrom(const unsigned char* week)
{
    QByteArray block(EmailBlockSize, '\0');
    RecordBytes::write(block, 0, 4, quint32(EmailBlockSize));
    for (int c = 0; c < kNvrScheduleCells; ++c)
        block[4 + c] = char((week[c] & kNvrScheduleKind2) ? 1 : 0);
    return block;
}

QVector<ChannelRow> NewNVRSchedulePage::channelRows() const
{
    return RecordPage::channelRows().mid(0, Slots);
}

QVector<unsigned char*> NewNVRSchedulePage::otherWeeks(int except)
{
    QVector<unsigned char*> weeks;
    if (!m_records)
        return weeks;
    for (int n = 0; n < m_records->count(); ++n)
        if (n != except && m_records->holds(n))
            weeks.append(reinterpret_cast<unsigned char*>(m_records->item(n)->data()) + weekAt());
    return weeks;
}

void NewNVRSchedulePage::startQuery(Done done)
{
    if (!m_records) {
        done(1);
        return;
    }
    m_spreadOnShow = m_mode == EmailMode;
    RecordPage::startQuery([this, done](int result) {
        m_spreadOnShow = false;
        rearm();
        done(result);
    });
}

void NewNVRSchedulePage::startQueryDefault(Done done)
{
    if (!m_records) {
        done(1);
        return;
    }
    m_spreadOnShow = m_mode == EmailMode;
    RecordPage::startQueryDefault([this, done](int result) {
        m_spreadOnShow = false;
        rearm();
        done(result);
    });
}

void NewNVRSchedulePage::startSave(Done done)
{
    if (!m_records) {
        done(1);
        return;
    }
    RecordPage::startSave(std::move(done));
}

void NewNVRSchedulePage::recordsShown()
{
    const bool held = m_records && m_records->holds(shownChannel()) && channels->count() > 0;
    if (m_spreadOnShow && m_records) {
        // The block's kind 2 is every channel's: the week shown was read
        // before it was spread, so it takes it too.
        m_spreadOnShow = false;
        QVector<unsigned char*> weeks = otherWeeks(-1);
        if (held)
            weeks.append(m_week.data());
        spreadBlock(m_records->block(), weeks);
    }
    // The frame points at the week of the channel shown, or at nothing on a
    // device without a record for it.
    if (frame)
        frame->SetScheduleData(held ? m_week.data() : nullptr);
    rearm();
}

void NewNVRSchedulePage::leavingChannel(int channel)
{
    // A kind-2 edit reaches every channel once its channel is left.
    if (m_mode != EmailMode || !m_records || !m_records->holds(channel))
        return;
    spreadKind2(reinterpret_cast<const unsigned char*>(m_records->item(channel)->constData()) + EmailWeekAt,
                otherWeeks(channel));
}

void NewNVRSchedulePage::recordsStored()
{
    if (m_mode != EmailMode || !m_records)
        return;
    // Spread first, so that the records sent agree with the block.
    const int shown = m_records->holds(shownChannel()) ? shownChannel() : 0;
    const unsigned char* week = m_records->holds(shown)
                                    ? reinterpret_cast<const unsigned char*>(m_records->item(shown)->constData()) + EmailWeekAt
                                    : m_week.data();
    spreadKind2(week, otherWeeks(shown));
    m_records->block() = blockFrom(week);
}

void NewNVRSchedulePage::saved(int result)
{
    Q_UNUSED(result);
    rearm();
}

void NewNVRSchedulePage::rearm()
{
    // The next drag on the board reports an edit again.
    if (frame)
        frame->SetSendChangeEvent(false);
}
