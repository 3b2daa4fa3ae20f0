// Base of the three log table gateways: the statement builders and the row
// reading they share. A gateway is made for one call on the thread that runs
// it and uses that thread's connection.
#pragma once

#include "TQLogQuery.h"
#include "TQLogStruct.h"
#include "TQLogTypes.h"

#include <TQDataBase.h>
#include <TQSqlValue.h>

#include <QDateTime>
#include <QHash>
#include <QList>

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
    // The DELETE of every row at or before the time.
    TQLogQuery constructQueryString(const QDateTime& time) const;

protected:
    TQLogTable(const char* table, bool placeColumns);

    // INSERT of one row naming only the given columns.
    TQLogQuery insertQuery(const QStringList& columns, const QVariantList& values) const;

    bool execute(const TQLogQuery& q);

    // Runs a SELECT of constructQueryString and makes one record per row,
    // newest first; fill(record, row) completes each record after the
    // columns every table has are read.
    template <class Record, class Fill>
    QList<TQLogStruct*> readRows(const TQLogQuery& q, Fill fill);

    // The query of a table with place columns: the rows as records with
    // their place names and content(record) as display text. The sub type
    // that stands for all adds no LogType condition.
    template <class Record, class SubType, class Content>
    QList<TQLogStruct*> readPlaceRows(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                      qint64 groupChannelId, SubType subType, SubType all,
                                      const QDateTime& start, const QDateTime& end, Content content);

    // Inserts a record of a table with place columns, naming the id columns
    // of the level; a level other than 1, 2, 4 and 5 writes nothing.
    template <class Record>
    void insertPlaceRecord(const Record& r, int level, const QVariant& content);

    // Names of the rows the log rows refer to, looked up once per id and
    // query: a result of many rows names few users, groups and channels.
    QString nameOf(const QString& table, qint64 id);

    // Column positions of a SELECT made by constructQueryString.
    int timeColumn() const { return m_placeColumns ? 5 : 2; }

    // A bound id: NULL for an id that is not given.
    static QVariant idValue(qint64 id);

private:
    QString m_table;
    bool m_placeColumns;
    QHash<QString, QHash<qint64, QString>> m_names;
};

template <class Record, class Fill>
QList<TQLogStruct*> TQLogTable::readRows(const TQLogQuery& q, Fill fill)
{
    QList<TQLogStruct*> out;
    m_names.clear();
    query().setForwardOnly(true); // a cached result would hold every row twice
    if (!execute(q))
        return out;
    QSqlQuery& rows = query();
    const int t = timeColumn();
    while (rows.next()) {
        auto* r = new Record(nullptr);
        r->userID = rows.value(1).toLongLong();
        r->userName = nameOf(QStringLiteral("TUser"), r->userID);
        r->happenTime = rows.value(t).toString();
        r->logType = quint8(rows.value(t + 1).toUInt());
        r->contentCode = rows.value(t + 2).toUInt();
        r->comment = rows.value(t + 3).toString();
        fill(r, rows);
        out.append(r);
    }
    return out;
}

template <class Record, class SubType, class Content>
QList<TQLogStruct*> TQLogTable::readPlaceRows(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                              qint64 groupChannelId, SubType subType, SubType all,
                                              const QDateTime& start, const QDateTime& end, Content content)
{
    const TQLogQuery q = constructQueryString(userId, groupId, groupDeviceId, groupChannelId,
                                              subType == all ? -1 : int(subType), start, end);
    return readRows<Record>(q, [this, content](Record* r, const QSqlQuery& rows) {
        r->groupID = rows.value(2).toLongLong();
        r->groupDeviceID = rows.value(3).toLongLong();
        r->groupChannelID = rows.value(4).toLongLong();
        r->groupName = nameOf(QStringLiteral("TGroup"), r->groupID);
        r->groupDeviceName = nameOf(QStringLiteral("TGroupDevice"), r->groupDeviceID);
        r->groupChannelName = nameOf(QStringLiteral("TGroupChannel"), r->groupChannelID);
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
