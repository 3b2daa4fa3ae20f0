/*
 * Builds the SELECT, DELETE and INSERT statements of one log table, collecting the bound values
 * beside the text in placeholder order. The select reduces the place ids to a level, then narrows
 * by user, place, sub type and time span. When the filter names no user, its scope comes from the
 * current user at the moment of building. An empty statement stands for a filter that cannot
 * match, and execute refuses it before reaching the database.
 */
#include "TQLogTable.h"
#include "TQLogCurrentUser.h"

#include <QStringList>

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Zero counts as a given id; only negative values mean absent.
bool given(qint64 id)
{
    return id >= 0;
}

} // namespace

TQLogTable::TQLogTable(const char* table, bool placeColumns)
    : m_table(QString::fromLatin1(table))
    , m_placeColumns(placeColumns)
{
}

int TQLogTable::judgeQueryTypeFromParams(qint64 userId)
{
    return given(userId) ? 2 : 1;
}

int TQLogTable::judgeLogLevelFromParams(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId)
{
    // One bit per given id, so gaps in the chain show up: group and device make 1 + 2 = 3, a valid
    // level, while a device without its group makes 2 and falls to the default.
    const int key = (given(groupId) ? 1 : 0) | (given(groupDeviceId) ? 2 : 0) | (given(groupChannelId) ? 4 : 0);
    switch (key) {
    case 0:
        return TQLogStruct::LevelUser;
    case 1:
        return TQLogStruct::LevelGroup;
    case 3:
        return TQLogStruct::LevelGroupDevice;
    case 7:
        return TQLogStruct::LevelGroupChannel;
    default:
        return 6;
    }
}

QString TQLogTable::timeText(const QDateTime& time)
{
    return time.toString(QLatin1String(kTimeFormat));
}

QVariant TQLogTable::idValue(qint64 id)
{
    return given(id) ? QVariant(id) : QVariant(QMetaType::fromType<qint64>());
}

TQLogQuery TQLogTable::constructQueryString(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                            qint64 groupChannelId, int subType, const QDateTime& start,
                                            const QDateTime& end) const
{
    TQLogQuery q;
    const int level = m_placeColumns ? judgeLogLevelFromParams(groupId, groupDeviceId, groupChannelId)
                                     : int(TQLogStruct::LevelUser);
    // This return must come before the level tests below: 6 is above the real levels and would
    // pass each >= check.
    if (level == 6)
        return q;

    // Each condition is added together with its value, because the placeholders are bound by
    // position; a reordering must move both.
    QStringList where;
    if (judgeQueryTypeFromParams(userId) == 2) {
        where << QStringLiteral("UserID = ?");
        q.values << userId;
    } else {
        // Below a super user, a user sees its own rows and those of the
        // users it created, one level down only.
        const TQLogCurrentUser cur = TQLogCurrentUser::get();
        if (!cur.superUser) {
            where << QStringLiteral("UserID IN (SELECT ID FROM TUser WHERE ID = ? OR ParentUserID = ?)");
            // Bound twice, once for each placeholder of the subquery.
            q.values << cur.id << cur.id;
        }
    }
    if (level >= TQLogStruct::LevelGroup) {
        where << QStringLiteral("GroupID = ?");
        q.values << groupId;
    }
    if (level >= TQLogStruct::LevelGroupDevice) {
        where << QStringLiteral("GroupDeviceID = ?");
        q.values << groupDeviceId;
    }
    if (level >= TQLogStruct::LevelGroupChannel) {
        where << QStringLiteral("GroupChannelID = ?");
        q.values << groupChannelId;
    }
    if (subType >= 0) {
        where << QStringLiteral("LogType = ?");
        q.values << subType;
    }
    where << QStringLiteral("HappenTime >= ?") << QStringLiteral("HappenTime <= ?");
    // Both ends are inclusive and cut to whole seconds: an end of 10:00:00.900 is bound as
    // 10:00:00.
    q.values << timeText(start) << timeText(end);

    const QString columns = m_placeColumns
        ? QStringLiteral("ID, UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment")
        : QStringLiteral("ID, UserID, HappenTime, LogType, Content, Comment");
    // Rows of one second come in the order they were written, newest first.
    q.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY HappenTime DESC, ID DESC")
                .arg(columns, m_table, where.join(QLatin1String(" AND ")));
    return q;
}

TQLogQuery TQLogTable::constructQueryString(const QDateTime& time) const
{
    return {QStringLiteral("DELETE FROM %1 WHERE HappenTime <= ?").arg(m_table), {timeText(time)}};
}

TQLogQuery TQLogTable::insertQuery(const QStringList& columns, const QVariantList& values) const
{
    // One mark per value, so three values give "?, ?, ?"; columns must match values in number and
    // order.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                .arg(m_table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            values};
}

bool TQLogTable::execute(const TQLogQuery& q)
{
    if (q.isEmpty())
        return false;
    return run(q.sql, q.values);
}

QString TQLogTable::nameOf(const QString& table, qint64 id)
{
    QHash<qint64, QString>& names = m_names[table];
    auto it = names.constFind(id);
    if (it != names.constEnd())
        return *it;
    const QString name = getNameByID(table, id);
    names.insert(id, name);
    return name;
}
