/*
 * Keeps the table of local recording status, one row per channel, with rows sorted so that the
 * channels of a group and of a device stay together. Reports from the recording worker enter
 * through localRecordStatusChanegeRes() and end in insertNewRow(), which updates the channel's row
 * or makes one. The model owns the result objects but not the channels, so a row has to go when
 * its channel does. Ticks live in the channels themselves; the header icon is derived from them,
 * and the start and stop commands act on the ticked rows under the schedule lock.
 */
#include "TQLocalRecordRunningInfoModel.h"
#include "TQLocalRecordStrategy.h"
#include "TQRecordScheModelManager.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLocalRecordSchedule.h>

#include <QIcon>
#include <QMutexLocker>

namespace {

// Null for a channel without a group device; such channels then count as one group in
// insertionRow().
TQGroup* groupOf(const TQGroupChannel* channel)
{
    const TQGroupDevice* device = channel->getGroupDev();
    return device ? device->getGroup() : nullptr;
}

QString codeText(int code)
{
    switch (code) {
    case -1: return LoadStringFromID(505);
    case 0: return LoadStringFromID(506);
    case 1: return LoadStringFromID(507);
    default: return LoadStringFromID(508);
    }
}

// The ids are not consecutive: 511 is left out, so status 2 gives 512 and the id cannot be
// computed as 509 + status.
QString statusText(int status)
{
    switch (status) {
    case 0: return LoadStringFromID(509);
    case 1: return LoadStringFromID(510);
    case 2: return LoadStringFromID(512);
    case 3: return LoadStringFromID(513);
    case 4: return LoadStringFromID(514);
    case 5: return LoadStringFromID(515);
    case 6: return LoadStringFromID(516);
    default: return LoadStringFromID(517);
    }
}

QString checkBoxIcon(int state)
{
    return QStringLiteral(":/icons/res/gray1/CheckBox_%1.png").arg(state);
}

// A tick as views and delegates write it (a check state); a plain bool is
// taken as well. A partial state does not tick a channel.
bool tickOf(const QVariant& value)
{
    // Bool has to be tested first: true converts to the int 1, which is Qt::PartiallyChecked and
    // not Qt::Checked (2), so it would read as no tick.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toInt() == Qt::Checked;
}

} // namespace

TQLocalRecordRunningInfoModel* TQLocalRecordRunningInfoModel::getInstance()
{
    static TQLocalRecordRunningInfoModel* model =
        new TQLocalRecordRunningInfoModel(TQRecordScheModelManager::getInstance());
    return model;
}

TQLocalRecordRunningInfoModel::TQLocalRecordRunningInfoModel(TQRecordScheModelManager* manager, QObject* parent)
    : TqTableModel(parent)
    , m_manager(manager)
{
    // Reports arrive over a queued connection, which needs the argument's type registered.
    qRegisterMetaType<LocalRecordResults*>();
    // Nine titles, ids 493 to 501, for the columns 0 to 8 that data() fills. columnCount() is the
    // size of this list while index() checks against kColumns, so the two must agree.
    for (int n = 493; n <= 501; ++n)
        m_titles.append(LoadStringFromID(n));
    if (!m_manager)
        return;
    // Starts the table with every channel that already has a strategy. A channel met twice only
    // has its row updated.
    for (const TQLocalRecordSchedule* schedule : m_manager->getAllSchedules()) {
        if (!schedule->strategy)
            continue;
        for (TQGroupChannel* channel : std::as_const(schedule->strategy->channels))
            insertNewRow(channel, new LocalRecordResults{-1, RecordStopped});
    }
}

TQLocalRecordRunningInfoModel::~TQLocalRecordRunningInfoModel()
{
    qDeleteAll(m_results);
}

// Takes ownership of result, also when the report is dropped, so no other receiver may keep or
// delete the same pointer.
void TQLocalRecordRunningInfoModel::localRecordStatusChanegeRes(TQGroupChannel* channel, LocalRecordResults* result)
{
    // A queued report can outlive its channel; the pointer is only compared.
    const TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (groups && !groups->hasChannel(channel)) {
        delete result;
        return;
    }
    insertNewRow(channel, result);
}

// Finds the row that keeps groups and devices in unbroken runs, with channels ascending by NO
// within a device. With rows A0, A2, B1 of one group, channel A1 goes to row 1: the scan passes A0
// and stops at A2. A group not yet in the table goes to the end.
int TQLocalRecordRunningInfoModel::insertionRow(const TQGroupChannel* channel) const
{
    const TQGroup* group = groupOf(channel);
    const TQGroupDevice* device = channel->getGroupDev();
    const int n = int(m_rows.size());
    for (int i = 0; i < n; ++i) {
        const TQGroupChannel* row = m_rows.at(i);
        if (groupOf(row) != group)
            continue;
        if (row->getGroupDev() == device) {
            // Within the device's run, before the first higher channel.
            int at = i;
            while (at < n && m_rows.at(at)->getGroupDev() == device && m_rows.at(at)->NO <= channel->NO)
                ++at;
            return at;
        }
        // The row is of the right group but another device. If the channel's own device comes
        // further down, the scan must go on to it, or the device's run would be split in two.
        bool deviceFollows = false;
        for (int k = i + 1; k < n && !deviceFollows; ++k)
            deviceFollows = m_rows.at(k)->getGroupDev() == device;
        if (deviceFollows)
            continue;
        // A device new to the group: after the group's run that starts here.
        int at = i;
        while (at < n && groupOf(m_rows.at(at)) == group)
            ++at;
        return at;
    }
    return n;
}

// Takes ownership of result, which must be a new object and not the one already stored, since the
// stored one is deleted here.
void TQLocalRecordRunningInfoModel::insertNewRow(TQGroupChannel* channel, LocalRecordResults* result)
{
    if (!channel || !result) {
        delete result;
        return;
    }
    const int existing = int(m_rows.indexOf(channel));
    if (existing >= 0) {
        LocalRecordResults* old = m_results.value(channel, nullptr);
        // Code -1 carries no new code, so the last one stays: a stored code 0 followed by a report
        // of -1 still shows 0 beside the new status. It is read before old is deleted.
        if (result->code == -1 && old)
            result->code = old->code;
        delete old;
        m_results.insert(channel, result);
        emit dataChanged(index(existing, 0), index(existing, kColumns - 1));
    } else {
        const int row = insertionRow(channel);
        beginInsertRows(QModelIndex(), row, row);
        m_rows.insert(row, channel);
        m_results.insert(channel, result);
        endInsertRows();
        connect(channel, &QObject::destroyed, this, &TQLocalRecordRunningInfoModel::channelDestroyed,
                Qt::UniqueConnection);
        // Column 0 shows the row number, so a row put in the middle changes the text of all rows
        // below it.
        refreshAll();
    }
    recomputeHeader();
}

void TQLocalRecordRunningInfoModel::removeitem(TQGroupChannel* channel)
{
    const int row = int(m_rows.indexOf(channel));
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    delete m_results.take(channel);
    endRemoveRows();
    // The channel must still be alive here; one already being destroyed is handled by
    // channelDestroyed().
    disconnect(channel, &QObject::destroyed, this, &TQLocalRecordRunningInfoModel::channelDestroyed);
    recomputeHeader();
}

void TQLocalRecordRunningInfoModel::channelDestroyed(QObject* object)
{
    // A channel deleted without its row removed: the row must not outlive
    // it. The pointer is only compared.
    for (int row = 0; row < m_rows.size(); ++row) {
        TQGroupChannel* channel = m_rows.at(row);
        if (static_cast<QObject*>(channel) != object)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        delete m_results.take(channel);
        endRemoveRows();
        // Only after the row is gone, because this reads IsChecked of every channel left in the
        // table.
        recomputeHeader();
        return;
    }
}

void TQLocalRecordRunningInfoModel::refreshAll()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, kColumns - 1));
}

int TQLocalRecordRunningInfoModel::GetChannelCheckState() const
{
    int ticked = 0;
    for (const TQGroupChannel* channel : m_rows)
        if (channel->IsChecked)
            ++ticked;
    // Tested before the comparison with the row count, so an empty table gives 0 and not 1.
    // Otherwise 1 means all ticked and 2 some, as with two of three.
    if (ticked == 0)
        return 0;
    return ticked == m_rows.size() ? 1 : 2;
}

// Changes only the header's icon; no channel is ticked or unticked.
void TQLocalRecordRunningInfoModel::SetCheckState(int state)
{
    m_headerState = state;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void TQLocalRecordRunningInfoModel::recomputeHeader()
{
    SetCheckState(GetChannelCheckState());
}

void TQLocalRecordRunningInfoModel::setStart(bool start)
{
    // The ticks as they are now: the schedule page's tree ticks channels
    // too, and the header learns of that only at the next report.
    recomputeHeader();
    if (m_headerState == 0) {
        Msg() << LoadStringFromID(502);
        return;
    }
    // The worker reads IsStart while it evaluates, under the schedule lock.
    QMutex* lock = m_manager ? &m_manager->scheduleMutex() : nullptr;
    // Without a manager the lock is null, and QMutexLocker then does nothing.
    QMutexLocker guard(lock);
    for (TQGroupChannel* channel : std::as_const(m_rows))
        if (channel->IsChecked)
            channel->IsStart = start;
}

void TQLocalRecordRunningInfoModel::StartCheckedRecord()
{
    setStart(true);
}

void TQLocalRecordRunningInfoModel::StopCheckedRecord()
{
    setStart(false);
}

QModelIndex TQLocalRecordRunningInfoModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return QModelIndex();
    return createIndex(row, column, m_rows.at(row));
}

int TQLocalRecordRunningInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TQLocalRecordRunningInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant TQLocalRecordRunningInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const TQGroupChannel* channel = m_rows.at(index.row());
    // A check state, not a bool: a view reads true as partly checked.
    if (role == Qt::CheckStateRole)
        return index.column() == 0 ? QVariant(int(channel->IsChecked ? Qt::Checked : Qt::Unchecked)) : QVariant();
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return hoverData(index, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    const TQGroupDevice* device = channel->getGroupDev();
    // The cast only serves the map's key type. Without a result, columns 7 and 8 stay empty.
    const LocalRecordResults* result = m_results.value(const_cast<TQGroupChannel*>(channel), nullptr);
    switch (index.column()) {
    case 0: return index.row() + 1;
    case 1: {
        const TQGroup* group = groupOf(channel);
        return group ? group->Name : QString();
    }
    case 2: return device ? device->Name : QString();
    case 3: return channel->Name;
    case 4: return channel->m_device ? channel->m_device->Address : QString();
    // NO counts from 0, the table from 1.
    case 5: return int(channel->NO) + 1;
    case 6:
        if (channel->m_recordStrategy) {
            switch (channel->m_recordStrategy->LocalRecordStreamType) {
            case 0: return LoadStringFromID(503);
            case 1: return LoadStringFromID(504);
            default: break;
            }
        }
        return QString();
    case 7: return result ? codeText(result->code) : QString();
    case 8: return result ? statusText(result->status) : QString();
    default: return QVariant();
    }
}

bool TQLocalRecordRunningInfoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    TQGroupChannel* channel = m_rows.at(index.row());
    // The tick is stored in the channel, not in the model, and is accepted for any column of the
    // row.
    channel->IsChecked = tickOf(value);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumns - 1));
    recomputeHeader();
    return true;
}

QVariant TQLocalRecordRunningInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
            return m_titles.at(section);
        if (role == Qt::DecorationRole && section == 0)
            return QIcon(checkBoxIcon(m_headerState));
    }
    return TqTableModel::headerData(section, orientation, role);
}

// Qt::ItemIsUserCheckable is absent, so Qt's stock delegate does not toggle the tick on a click;
// setData() has to be called by other means.
Qt::ItemFlags TQLocalRecordRunningInfoModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}
