/*
 * Keeps the rows of one log search for a table view and loads them page by page. getLogs() starts
 * a search and stores its filters and page cursor in m_search; fetchMore() and fetchAll() then
 * repeat the query from that cursor through readPage(), which appends what comes back.
 * resetLogModel() swaps in a ready list and ends the cursor, so no query follows it. The model
 * owns the structs in m_logs and deletes them when they are replaced and when it is destroyed.
 */
#include "TQLogsModel.h"
#include "TQLog.h"
#include "TQLogStruct.h"

#include <CXmlLanguage.h>

#include <QBrush>

TQLogsModel::TQLogsModel(QObject* parent)
    : TqTableModel(parent)
{
    // Without this a view could ask a new model for more rows and start a query with filters
    // nobody has set.
    m_search.page.atEnd = true;
    init();
}

TQLogsModel::~TQLogsModel()
{
    qDeleteAll(m_logs);
}

void TQLogsModel::init()
{
    // The order must match the columns in data(); columnCount() is the length of this list.
    m_headers << LoadStringFromID(518) << LoadStringFromID(519) << LoadStringFromID(520)
              << LoadStringFromID(521) << LoadStringFromID(522) << LoadStringFromID(523)
              << LoadStringFromID(524);
}

void TQLogsModel::getLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                          int subTypeIndex, const QDateTime& start, const QDateTime& end, int mainType)
{
    beginResetModel();
    qDeleteAll(m_logs);
    m_logs.clear();
    m_search = Search{userId, groupId, groupDeviceId, groupChannelId, subTypeIndex, start, end, mainType, {}};
    m_search.page.limit = kPageRows;
    m_logs = TQLog::getLogs(userId, groupId, groupDeviceId, groupChannelId, subTypeIndex, start, end, mainType,
                            &m_search.page);
    // A search that cannot run (an unknown type) leaves the cursor as it was.
    m_search.page.atEnd = m_search.page.atEnd || m_logs.size() < kPageRows;
    endResetModel();
}

// Takes ownership of records. They must not be structs the model already holds, since the old rows
// are deleted first.
void TQLogsModel::resetLogModel(const QList<TQLogStruct*>& records)
{
    beginResetModel();
    qDeleteAll(m_logs);
    m_logs = records;
    m_search = Search{};
    m_search.page.atEnd = true;
    endResetModel();
}

bool TQLogsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_search.page.atEnd;
}

void TQLogsModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        readPage(kPageRows);
}

void TQLogsModel::fetchAll()
{
    if (canFetchMore())
        readPage(0);
}

void TQLogsModel::readPage(int limit)
{
    m_search.page.limit = limit;
    const QList<TQLogStruct*> rows =
        TQLog::getLogs(m_search.userId, m_search.groupId, m_search.groupDeviceId, m_search.groupChannelId,
                       m_search.subTypeIndex, m_search.start, m_search.end, m_search.mainType, &m_search.page);
    // A short page is the last one: with a limit of 100, 99 rows end the search, while 100 keep it
    // open and a following empty read ends it. A limit of 0 ends it whatever comes back.
    m_search.page.atEnd = m_search.page.atEnd || limit <= 0 || rows.size() < limit;
    if (rows.isEmpty())
        return;
    // Both ends are inclusive: 200 rows held and 50 new ones give 200 to 249. An empty page would
    // put the last row before the first, hence the return above.
    beginInsertRows(QModelIndex(), int(m_logs.size()), int(m_logs.size() + rows.size() - 1));
    m_logs.append(rows);
    endInsertRows();
}

TQLogStruct* TQLogsModel::getLogForIndex(int row) const
{
    return row >= 0 && row < m_logs.size() ? m_logs.at(row) : nullptr;
}

QModelIndex TQLogsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, getLogForIndex(row));
}

int TQLogsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_logs.size());
}

int TQLogsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TQLogsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return index.row() == hoverRow ? QVariant(QBrush(hoverColor())) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    const TQLogStruct* log = getLogForIndex(index.row());
    if (!log)
        return QVariant();
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return log->happenTime;
    case 2:
        return log->content;
    case 3:
        return log->userName;
    case 4:
        return log->groupName;
    case 5:
        return log->groupDeviceName;
    case 6:
        return log->groupChannelName;
    default:
        return QVariant();
    }
}

QVariant TQLogsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}
