// Base of the three log table gateways: the statement builders and the row
// reading they share. A gateway is made on the thread that runs it, for one
// call or for one batch of the writer's rows, and uses that thread's
// connection.
#pragma once

#include "TQLogQuery.h"
#include "TQLogRows.h"
#include "TQLogStruct.h"
#include "TQLogTypes.h"

#include <TQDataBase.h>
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

    // The INSERT of one row naming only the columns columns() lists, made
    // once per gateway for a row's shape (its slot, 0 to 7): the rows of a
    // batch, which share the gateway, take the text as it is.
    template <class Columns>
    const QString& insertText(int slot, Columns columns)
    {
        QString& text = m_inserts[slot];
        if (text.isEmpty())
            text = insertSql(columns());
        return text;
    }

    bool execute(const TQLogQuery& q);
    // Runs an insertQuery(): the writer stores a second's worth of rows in
    // one transaction, which holds the database for its length, so each
    // row's statement is compiled once per text and kept, not once a row.
    bool insert(const TQLogQuery& q);

    // The display text of a row by its LogType and Content.
    using ContentText = QString (*)(quint8 logType, quint32 contentCode);

    // The rows matching a filter (see constructQueryString), newest first,
    // with their names and content(LogType, Content) as display text. With
    // a cursor, only its next page, and the cursor moves past the rows read.
    TQLogRows query(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId, int subType,
                    const QDateTime& start, const QDateTime& end, TQLogCursor* page, ContentText content);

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
    // Gives an older file the indexes a search goes by, once per process.
    void ensureSearchIndexes();
    QString insertSql(const QStringList& columns) const;

    QString m_table;
    bool m_placeColumns;
    QString m_inserts[8]; // insertText()'s, by slot
};

template <class Record>
void TQLogTable::insertPlaceRecord(const Record& r, int level, const QVariant& content)
{
    if (level != TQLogStruct::LevelUser && level != TQLogStruct::LevelGroup
        && level != TQLogStruct::LevelGroupDevice && level != TQLogStruct::LevelGroupChannel)
        return;
    // The level is the row's shape: its id columns.
    const QString& sql = insertText(level, [level] {
        QStringList columns{QStringLiteral("UserID")};
        if (level >= TQLogStruct::LevelGroup)
            columns << QStringLiteral("GroupID");
        if (level >= TQLogStruct::LevelGroupDevice)
            columns << QStringLiteral("GroupDeviceID");
        if (level >= TQLogStruct::LevelGroupChannel)
            columns << QStringLiteral("GroupChannelID");
        return columns << QStringLiteral("HappenTime") << QStringLiteral("LogType") << QStringLiteral("Content")
                       << QStringLiteral("Comment");
    });
    QVariantList values;
    values.reserve(8);
    values << idValue(r.userID);
    if (level >= TQLogStruct::LevelGroup)
        values << idValue(r.groupID);
    if (level >= TQLogStruct::LevelGroupDevice)
        values << idValue(r.groupDeviceID);
    if (level >= TQLogStruct::LevelGroupChannel)
        values << idValue(r.groupChannelID);
    values << tqText(r.happenTime) << int(r.logType) << content << tqText(r.comment);
    insert({sql, values});
}
