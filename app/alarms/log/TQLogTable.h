// Base of the three log table gateways: the statement builders and the row
// reading they share. A gateway is made for one call on the thread that runs
// it and uses that thread's connection.
#pragma once

#include "TQLogQuery.h"
#include "TQLogStruct.h"
#include "TQLogTypes.h"

#include <TQDataBase.h>
#include <TQSqlRows.h>
#include <TQSqlValue.h>

#include <QDateTime>
#include <QHash>
#include <QList>

#include <vector>

class TQLogTable : public TQDataBase
{
public:
    // 2 when the filter names a user, else 1 (the logged-in user's scope).
    static int judgeQueryTypeFromParams(qint64 userId);
    // The query level of a place filter: 1 none, 2 group, 4 group and group
    // device, 5 all three; 6 for any other combination, which matches
    // nothing.
    static int judgeLogLevelFromParams(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);

    // The HappenTime text of a time: fixed width, so text order is time
    // order.
    static QString timeText(const QDateTime& time);

    // The SELECT of the rows matching a filter, newest first: a user of
    // TQLogNoId means the logged-in user's scope, a place id of TQLogNoId is
    // no condition, a subType below 0 is no LogType condition. Place ids are
    // ignored by a table without them. Empty for a place filter of level 6.
    TQLogQuery constructQueryString(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                    qint64 groupChannelId, int subType, const QDateTime& start,
                                    const QDateTime& end) const;
    // As above, for one page of a search read in pages: the rows after the
    // cursor's last row, at most its limit of them. No cursor is the whole
    // result.
    TQLogQuery constructQueryString(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                    qint64 groupChannelId, int subType, const QDateTime& start,
                                    const QDateTime& end, const TQLogCursor* page) const;
    // The DELETE of every row at or before the time.
    TQLogQuery constructQueryString(const QDateTime& time) const;

protected:
    TQLogTable(const char* table, bool placeColumns);

    // INSERT of one row naming only the given columns.
    TQLogQuery insertQuery(const QStringList& columns, const QVariantList& values) const;

    bool execute(const TQLogQuery& q);

    // Runs a SELECT of constructQueryString and makes one record per row,
    // newest first; fill(record, row) completes each record after the
    // columns every table has are read. With a cursor, q is its page and
    // the cursor moves past the rows read.
    template <class Record, class Fill>
    QList<TQLogStruct*> readRows(const TQLogQuery& q, TQLogCursor* page, Fill fill);

    // The query of a table with place columns: the rows as records with
    // their place names and content(record) as display text. The sub type
    // that stands for all adds no LogType condition.
    template <class Record, class SubType, class Content>
    QList<TQLogStruct*> readPlaceRows(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                      qint64 groupChannelId, SubType subType, SubType all,
                                      const QDateTime& start, const QDateTime& end, TQLogCursor* page,
                                      Content content);

    // Inserts a record of a table with place columns, naming the id columns
    // of the level; a level other than 1, 2, 4 and 5 writes nothing.
    template <class Record>
    void insertPlaceRecord(const Record& r, int level, const QVariant& content);

    // Names of the rows the log rows refer to, looked up once per id and
    // query: a result of many rows names few users, groups and channels.
    class Names
    {
    public:
        explicit Names(const char* table) : m_table(QString::fromLatin1(table)) {}
        const QString& of(TQDataBase* db, qint64 id);
        void clear();

    private:
        // Row ids are small and dense: most names sit in a plain array.
        static constexpr qint64 kDirect = 4096;
        QString m_table;
        std::vector<QString> m_direct;
        std::vector<bool> m_known;
        QHash<qint64, QString> m_others;
    };
    Names m_userNames{"TUser"};
    Names m_groupNames{"TGroup"};
    Names m_groupDeviceNames{"TGroupDevice"};
    Names m_groupChannelNames{"TGroupChannel"};

    // Column positions of a SELECT made by constructQueryString.
    int timeColumn() const { return m_placeColumns ? 5 : 2; }

    // A bound id: NULL for an id that is not given.
    static QVariant idValue(qint64 id);

private:
    QString m_table;
    bool m_placeColumns;
};

template <class Record, class Fill>
QList<TQLogStruct*> TQLogTable::readRows(const TQLogQuery& q, TQLogCursor* page, Fill fill)
{
    QList<TQLogStruct*> out;
    if (page && page->atEnd)
        return out;
    m_userNames.clear();
    m_groupNames.clear();
    m_groupDeviceNames.clear();
    m_groupChannelNames.clear();
    TQSqlRows rows(m_db);
    if (q.isEmpty() || !rows.exec(q.sql, q.values)) {
        if (page)
            page->atEnd = true;
        return out;
    }
    const int t = timeColumn();
    qint64 lastId = -1;
    while (rows.next()) {
        auto* r = new Record(nullptr);
        lastId = rows.int64(0);
        r->userID = rows.int64(1);
        r->userName = m_userNames.of(this, r->userID);
        r->happenTime = rows.text(t);
        r->logType = quint8(rows.int64(t + 1));
        r->contentCode = quint32(rows.int64(t + 2));
        r->comment = rows.text(t + 3);
        fill(r, rows);
        out.append(r);
    }
    if (page) {
        page->atEnd = page->limit <= 0 || out.size() < page->limit;
        if (!out.isEmpty()) {
            page->lastTime = out.last()->happenTime;
            page->lastId = lastId;
        }
    }
    return out;
}

template <class Record, class SubType, class Content>
QList<TQLogStruct*> TQLogTable::readPlaceRows(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                              qint64 groupChannelId, SubType subType, SubType all,
                                              const QDateTime& start, const QDateTime& end, TQLogCursor* page,
                                              Content content)
{
    const TQLogQuery q = constructQueryString(userId, groupId, groupDeviceId, groupChannelId,
                                              subType == all ? -1 : int(subType), start, end, page);
    return readRows<Record>(q, page, [this, content](Record* r, const TQSqlRows& rows) {
        r->groupID = rows.int64(2);
        r->groupDeviceID = rows.int64(3);
        r->groupChannelID = rows.int64(4);
        r->groupName = m_groupNames.of(this, r->groupID);
        r->groupDeviceName = m_groupDeviceNames.of(this, r->groupDeviceID);
        r->groupChannelName = m_groupChannelNames.of(this, r->groupChannelID);
        r->content = content(*r);
    });
}

template <class Record>
void TQLogTable::insertPlaceRecord(const Record& r, int level, const QVariant& content)
{
    if (level != TQLogStruct::LevelUser && level != TQLogStruct::LevelGroup
        && level != TQLogStruct::LevelGroupDevice && level != TQLogStruct::LevelGroupChannel)
        return;
    QStringList columns{QStringLiteral("UserID")};
    QVariantList values{idValue(r.userID)};
    if (level >= TQLogStruct::LevelGroup) {
        columns << QStringLiteral("GroupID");
        values << idValue(r.groupID);
    }
    if (level >= TQLogStruct::LevelGroupDevice) {
        columns << QStringLiteral("GroupDeviceID");
        values << idValue(r.groupDeviceID);
    }
    if (level >= TQLogStruct::LevelGroupChannel) {
        columns << QStringLiteral("GroupChannelID");
        values << idValue(r.groupChannelID);
    }
    columns << QStringLiteral("HappenTime") << QStringLiteral("LogType") << QStringLiteral("Content")
            << QStringLiteral("Comment");
    values << tqText(r.happenTime) << int(r.logType) << content << tqText(r.comment);
    execute(insertQuery(columns, values));
}
