/*
 * Keeps one bit of the weekly schedule, 0x04, the same in the channels' weeks and in the
 * device-wide block. A query raises m_spreadOnShow, and the first weekShown after that copies the
 * block's cells into the weeks. leavingChannel carries the left week's bit to the other channels;
 * recordsStored does so for the shown channel and then rebuilds the block from that week. The
 * other bits of a cell stay as each channel has them.
 */
#include "NewNVREmailSchedulePage.h"

namespace {
constexpr int kEmailScheduleCells = ScheduleBoard::Bytes;
constexpr unsigned char kEmailScheduleKind2 = 0x04;
} // namespace

NewNVREmailSchedulePage::NewNVREmailSchedulePage(QWidget* parent, int alarmInputs, _SERVER_INFO_* info, int variant)
    : WeekSchedulePage(parent, EmailMode, alarmInputs, info, variant, ParamType::NewEmailSchedule, RecordSize,
                       BlockSize, NvrEmailScheduleRecord::Week, NvrEmailScheduleRecord::Copied)
{
}

NewNVREmailSchedulePage* NewNVREmailSchedulePage::make(ParamDlg* holder)
{
    if (!holder)
        return nullptr;
    const RemoteDeviceFacts device = holder->facts();
    auto* page = new NewNVREmailSchedulePage(holder, device.alarmInputs, holder->pServerInfo, device.variant);
    // Index, channel count and device record are set before OnInitDlg runs, so setup can rely on
    // them. A holder index below 0 falls back to EmailIndex.
    page->setPageIndex(holder->pageIndex() >= 0 ? holder->pageIndex() : EmailIndex);
    page->setChannelCount(holder->channelCount);
    page->SetServerInfo(holder->pServerInfo);
    page->OnInitDlg();
    page->backButton->show();
    return page;
}

// Only the value 1 turns the bit on; another byte clears it. A cell of 0x03 becomes 0x07 under a
// block byte of 1, and 0x07 becomes 0x03 under 0. A block too short for all cells changes nothing.
void NewNVREmailSchedulePage::spreadBlock(const QByteArray& block, QVector<unsigned char*> weeks)
{
    const int cells = NvrEmailScheduleRecord::BlockCells.offset;
    if (block.size() < cells + kEmailScheduleCells)
        return;
    for (unsigned char* week : weeks)
        for (int c = 0; c < kEmailScheduleCells; ++c)
            week[c] = block[cells + c] == 1 ? (week[c] | kEmailScheduleKind2) : (week[c] & ~kEmailScheduleKind2);
}

void NewNVREmailSchedulePage::spreadKind2(const unsigned char* from, QVector<unsigned char*> weeks)
{
    for (unsigned char* week : weeks)
        if (week != from)
            for (int c = 0; c < kEmailScheduleCells; ++c)
                week[c] = (week[c] & ~kEmailScheduleKind2) | (from[c] & kEmailScheduleKind2);
}

QByteArray NewNVREmailSchedulePage::blockFrom(const unsigned char* week)
{
    QByteArray block(BlockSize, '\0');
    RecordBytes::write(block, EveryRecord::SizeWord, quint32(BlockSize));
    const int cells = NvrEmailScheduleRecord::BlockCells.offset;
    for (int c = 0; c < kEmailScheduleCells; ++c)
        block[cells + c] = char((week[c] & kEmailScheduleKind2) ? 1 : 0);
    return block;
}

void NewNVREmailSchedulePage::startQuery(Done done)
{
    // Raised before the base query starts, so that weekShown finds it set during the query, and
    // lowered on completion, so that a query that showed no week leaves no spread pending.
    m_spreadOnShow = true;
    WeekSchedulePage::startQuery([this, done](PageResult result) {
        m_spreadOnShow = false;
        done(result);
    });
}

void NewNVREmailSchedulePage::startQueryDefault(Done done)
{
    m_spreadOnShow = true;
    WeekSchedulePage::startQueryDefault([this, done](PageResult result) {
        m_spreadOnShow = false;
        done(result);
    });
}

void NewNVREmailSchedulePage::weekShown(bool held)
{
    if (!m_spreadOnShow)
        return;
    // The block's kind 2 is every channel's: the week shown was read before
    // it was spread, so it takes it too.
    m_spreadOnShow = false;
    QVector<unsigned char*> weeks = otherWeeks(-1);
    if (held)
        weeks.append(shownWeek());
    spreadBlock(records().block(), weeks);
}

void NewNVREmailSchedulePage::leavingChannel(int channel)
{
    // A kind-2 edit reaches every channel once its channel is left.
    const QByteArray* left = records().item(channel);
    if (!records().holds(channel) || left->size() < WeekAt + kEmailScheduleCells)
        return;
    spreadKind2(reinterpret_cast<const unsigned char*>(left->constData()) + WeekAt, otherWeeks(channel));
}

void NewNVREmailSchedulePage::recordsStored()
{
    // Spread first, so that the records sent agree with the block.
    const int shown = records().holds(shownChannel()) ? shownChannel() : 0;
    // The week comes from the shown channel's record, else from record 0, and from shownWeek()
    // when the record is not held or is too short.
    const QByteArray* record = records().holds(shown) ? records().item(shown) : nullptr;
    const unsigned char* week = record && record->size() >= WeekAt + kEmailScheduleCells
                                    ? reinterpret_cast<const unsigned char*>(record->constData()) + WeekAt
                                    : shownWeek();
    spreadKind2(week, otherWeeks(shown));
    records().block() = blockFrom(week);
}
