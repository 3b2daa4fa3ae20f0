/*
 * Table model that shows the rows of a log search and reads them in pages. getLogs() keeps the
 * filter together with a cursor and reads the first page; fetchMore() and fetchAll() run the same
 * filter again through readPage(), which continues from that cursor and appends what it gets. The
 * cursor's atEnd flag ends the paging: once it is set, canFetchMore() answers false.
 * resetLogModel() shows rows handed in by the caller instead, with no search behind them.
 */
#include "TQLogsModel.h"
#include "TQLog.h"

#include <CXmlLanguage.h>

#include <QBrush>

#include <iterator>

TQLogsModel::TQLogsModel(QObject* parent)
    : TqTableModel(parent)
{
    // With no search made yet, an unset flag would let a view fetch rows for an empty filter.
    m_search.page.atEnd = true;
    init();
}

void TQLogsModel::init()
{
    // One header per column of data(): the row number first, then the six texts in the order of
    // kTexts. columnCount() follows this list.
    m_headers << LoadStringFromID(518) << LoadStringFromID(519) << LoadStringFromID(520)
              << LoadStringFromID(521) << LoadStringFromID(522) << LoadStringFromID(523)
              << LoadStringFromID(524);
}

void TQLogsModel::getLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                          int subTypeIndex, const QDateTime& start, const QDateTime& end, int mainType)
{
    beginResetModel();
    m_logs.clear();
    // The empty braces start a new cursor; the old one would make this search continue after the
    // previous search's last row.
    m_search = Search{userId, groupId, groupDeviceId, groupChannelId, subTypeIndex, start, end, mainType, {}};
    m_search.page.limit = kPageRows;
    m_logs = TQLog::getLogs(userId, groupId, groupDeviceId, groupChannelId, subTypeIndex, start, end, mainType,
                            &m_search.page);
    // A search that cannot run (an unknown type) leaves the cursor as it was.
    m_search.page.atEnd = m_search.page.atEnd || m_logs.size() < kPageRows;
    endResetModel();
}

void TQLogsModel::resetLogModel(TQLogRows rows)
{
    beginResetModel();
    m_logs = std::move(rows);
    // Drops the former filter, so that no later fetch appends its rows to these.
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
    TQLogRows rows =
        TQLog::getLogs(m_search.userId, m_search.groupId, m_search.groupDeviceId, m_search.groupChannelId,
                       m_search.subTypeIndex, m_search.start, m_search.end, m_search.mainType, &m_search.page);
    // A limit of 0 reads all the rest, so its row count says nothing about the end. With a page
    // limit, a short page is the last one.
    m_search.page.atEnd = m_search.page.atEnd || limit <= 0 || rows.size() < limit;
    if (rows.isEmpty())
        return;
    // Both ends are inclusive: 200 rows held and 50 read give 200 to 249. An empty read has no
    // such range and has returned above.
    beginInsertRows(QModelIndex(), int(m_logs.size()), int(m_logs.size() + rows.size() - 1));
    m_logs.append(rows);
    endInsertRows();
}

// Counts from 0, while column 0 shows row + 1: the row displayed as 1 is row 0 here.
std::optional<TQLogRow> TQLogsModel::getLogForIndex(int row) const
{
    if (row < 0 || row >= m_logs.size())
        return std::nullopt;
    return m_logs.at(row);
}

QModelIndex TQLogsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    // No pointer to a row: rows are values in a compact list.
    return createIndex(row, column);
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
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return hoverData(index, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    const int row = index.row();
    if (row < 0 || row >= m_logs.size())
        return QVariant();
    // Column 0 counts the rows; the others show these texts.
    static constexpr TQLogRows::Text kTexts[] = {TQLogRows::HappenTime, TQLogRows::Content,
                                                 TQLogRows::UserName,   TQLogRows::GroupName,
                                                 TQLogRows::GroupDeviceName, TQLogRows::GroupChannelName};
    const int column = index.column();
    if (column == 0)
        return row + 1;
    if (column < 1 || column > int(std::size(kTexts)))
        return QVariant();
    // Column 1 takes kTexts[0], the time, and column 6 takes kTexts[5], the channel name.
    return m_logs.text(row, kTexts[column - 1]);
}

QVariant TQLogsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}
