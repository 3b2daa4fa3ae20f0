// The table of log rows of the log page and the device information window:
// the rows of a query or of a backup file, in seven fixed columns.
#pragma once

#include "TQLogQuery.h"
#include "TQLogRows.h"
#include "TQLogTypes.h"

#include <TqTableModel.h>

#include <QDateTime>
#include <QStringList>

#include <optional>

class TQLogsModel : public TqTableModel
{
    Q_OBJECT
public:
    explicit TQLogsModel(QObject* parent = nullptr);

    // Replaces the rows by the result of TQLog::getLogs with the same
    // arguments. A search of many rows comes in pages: the first page at
    // once, the next ones as a view asks for them (fetchMore).
    void getLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                 int subTypeIndex, const QDateTime& start, const QDateTime& end, int mainType);
    // Reads every row of the search not read yet (a backup writes them all).
    void fetchAll();
    // Replaces the rows by the given ones; an empty list clears the model.
    void resetLogModel(TQLogRows rows);
    // The row at a position (0 to rowCount() - 1); none past the end.
    std::optional<TQLogRow> getLogForIndex(int row) const;
    // Every row read so far, top row first.
    const TQLogRows& rows() const { return m_logs; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // Rows per page of a search.
    static constexpr int kPageRows = 1000;

private:
    struct Search
    {
        qint64 userId, groupId, groupDeviceId, groupChannelId;
        int subTypeIndex;
        QDateTime start, end;
        int mainType;
        TQLogCursor page;
    };

    void init();
    void readPage(int limit);

    TQLogRows m_logs;
    QStringList m_headers;
    Search m_search{};
};
