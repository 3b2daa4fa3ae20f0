#include "TQLogTable.h"
#include "TQLogCurrentUser.h"

#include <CXmlLanguage.h>
#include <TQSqlRows.h>

#include <QMutex>
#include <QSet>
#include <QStringList>

#include <optional>

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

bool given(qint64 id)
{
    return id >= 0;
}

// The user and place ids of a row.
struct PlaceKey
{
    qint64 ids[4];
    bool operator==(const PlaceKey& o) const
    {
        return ids[0] == o.ids[0] && ids[1] == o.ids[1] && ids[2] == o.ids[2] && ids[3] == o.ids[3];
    }
};

size_t qHash(const PlaceKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.ids[0], k.ids[1], k.ids[2], k.ids[3]);
}

// The log tables of each database file this process has given their
// search indexes.
QMutex s_indexedLock;
QSet<QString> s_indexed;

} // namespace

TQLogTable::TQLogTable(const char* table, bool placeColumns)
    : m_table(QString::fromLatin1(table))
    , m_placeColumns(placeColumns)
{
    ensureSearchIndexes();
}

void TQLogTable::ensureSearchIndexes()
{
    const QString file = m_db.databaseName();
    const QString key = file + QLatin1Char('/') + m_table;
    {
        QMutexLocker lock(&s_indexedLock);
        if (file.isEmpty() || s_indexed.contains(key))
            return;
    }
    // Files made by older versions index each place column alone: a search
    // of one place over a day then reads every row of that place the log
    // ever kept and sorts them. Once a file has the indexes of place and
    // time, those are left out (each would cost every row written).
    if (file == databasePath()) {
        const QString name = QStringLiteral("Idx") + m_table.mid(1);
        QStringList columns{QStringLiteral("UserID")};
        if (m_placeColumns)
            columns << QStringLiteral("GroupID") << QStringLiteral("GroupDeviceID") << QStringLiteral("GroupChannelID");
        const QStringList shortNames{QStringLiteral("User"), QStringLiteral("Group"), QStringLiteral("GroupDevice"),
                                     QStringLiteral("Channel")};
        bool made = true;
        for (int i = 0; i < columns.size(); ++i)
            made = probe(QStringLiteral("CREATE INDEX IF NOT EXISTS %1%2Time ON %3 (%4, HappenTime)")
                             .arg(name, shortNames.at(i), m_table, columns.at(i))) && made;
        made = probe(QStringLiteral("CREATE INDEX IF NOT EXISTS %1Time ON %2 (HappenTime)").arg(name, m_table)) && made;
        if (!made)
            return;
        for (int i = 0; i < columns.size(); ++i)
            probe(QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(name, shortNames.at(i)));
    }
    QMutexLocker lock(&s_indexedLock);
    s_indexed.insert(key);
}

int TQLogTable::judgeQueryTypeFromParams(qint64 userId)
{
    return given(userId) ? 2 : 1;
}

int TQLogTable::judgeLogLevelFromParams(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId)
{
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
    return constructQueryString(userId, groupId, groupDeviceId, groupChannelId, subType, start, end, nullptr);
}

TQLogQuery TQLogTable::constructQueryString(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                            qint64 groupChannelId, int subType, const QDateTime& start,
                                            const QDateTime& end, const TQLogCursor* page) const
{
    TQLogQuery q;
    const int level = m_placeColumns ? judgeLogLevelFromParams(groupId, groupDeviceId, groupChannelId)
                                     : int(TQLogStruct::LevelUser);
    if (level == 6)
        return q;

    // A page is the newest rows after a point: walking an index of place
    // and time, or of time alone, finds them without sorting. The unary
    // plus keeps the planner off a lookup of several users, with which it
    // would sort every matching row again for each page.
    const bool paged = page && page->limit > 0;
    const QString x = paged ? QStringLiteral("+") : QString();
    QStringList where;
    if (judgeQueryTypeFromParams(userId) == 2) {
        where << QStringLiteral("UserID = ?");
        q.values << userId;
    } else {
        // Below a super user, a user sees its own rows and those of the
        // users it created, one level down only.
        const TQLogCurrentUser cur = TQLogCurrentUser::get();
        if (!cur.superUser) {
            where << x + QStringLiteral("UserID IN (SELECT ID FROM TUser WHERE ID = ? OR ParentUserID = ?)");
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
        where << x + QStringLiteral("LogType = ?");
        q.values << subType;
    }
    where << QStringLiteral("HappenTime >= ?") << QStringLiteral("HappenTime <= ?");
    if (page && page->lastId >= 0) {
        // After the last row read, in the order below. Its time, within the
        // span, becomes the upper bound, so the index walk starts there.
        where << QStringLiteral("(HappenTime < ? OR ID < ?)");
        q.values << timeText(start) << page->lastTime << page->lastTime << page->lastId;
    } else {
        q.values << timeText(start) << timeText(end);
    }

    const QString columns = m_placeColumns
        ? QStringLiteral("ID, UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment")
        : QStringLiteral("ID, UserID, HappenTime, LogType, Content, Comment");
    // Rows of one second come in the order they were written, newest first.
    q.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY HappenTime DESC, ID DESC")
                .arg(columns, m_table, where.join(QLatin1String(" AND ")));
    if (paged)
        q.sql += QStringLiteral(" LIMIT %1").arg(page->limit);
    return q;
}

TQLogRows TQLogTable::query(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                            int subType, const QDateTime& start, const QDateTime& end, TQLogCursor* page,
                            ContentText content)
{
    TQLogRows out;
    if (page && page->atEnd)
        return out;
    m_userNames.clear();
    m_groupNames.clear();
    m_groupDeviceNames.clear();
    m_groupChannelNames.clear();
    const TQLogQuery q = constructQueryString(userId, groupId, groupDeviceId, groupChannelId, subType, start, end,
                                              page);
    TQSqlRows rows(m_db);
    if (q.isEmpty() || !rows.exec(q.sql, q.values)) {
        if (page)
            page->atEnd = true;
        return out;
    }
    if (page && page->limit > 0)
        out.reserve(page->limit);

    // A result names few places and few kinds of event, each kept once;
    // the place of the row before is the one most often met again.
    QHash<PlaceKey, quint32> places;
    std::optional<PlaceKey> lastKey;
    quint32 lastPlace = 0;
    QHash<quint64, quint32> contents;
    const int t = timeColumn();
    qint64 lastId = -1;
    while (rows.next()) {
        lastId = rows.int64(0);
        PlaceKey key{{rows.int64(1), TQLogNoId, TQLogNoId, TQLogNoId}};
        if (m_placeColumns)
            key = {{key.ids[0], rows.int64(2), rows.int64(3), rows.int64(4)}};
        if (!lastKey || !(key == *lastKey)) {
            auto it = places.constFind(key);
            if (it == places.cend()) {
                TQLogRows::Place p;
                p.userID = key.ids[0];
                p.groupID = key.ids[1];
                p.groupDeviceID = key.ids[2];
                p.groupChannelID = key.ids[3];
                p.userName = m_userNames.of(this, key.ids[0]);
                if (m_placeColumns) {
                    p.groupName = m_groupNames.of(this, key.ids[1]);
                    p.groupDeviceName = m_groupDeviceNames.of(this, key.ids[2]);
                    p.groupChannelName = m_groupChannelNames.of(this, key.ids[3]);
                }
                it = places.insert(key, out.addPlace(std::move(p)));
            }
            lastKey = key;
            lastPlace = *it;
        }
        const auto logType = quint8(rows.int64(t + 1));
        const auto contentCode = quint32(rows.int64(t + 2));
        const quint64 kind = quint64(logType) << 32 | contentCode;
        auto c = contents.constFind(kind);
        if (c == contents.cend())
            c = contents.insert(kind, out.addText(content(logType, contentCode)));
        const QByteArrayView comment = rows.utf8(t + 3);
        const quint32 commentText = comment.isEmpty() ? 0 : out.addText(QString::fromUtf8(comment));
        // A row that names what it is about (the device of a device-list
        // row) shows the name with its text.
        quint32 shown = *c;
        if (!comment.isEmpty() && *c != 0)
            shown = out.addText(LoadStringFromID(4613).arg(content(logType, contentCode), QString::fromUtf8(comment)));
        out.appendRow(rows.utf8(t), lastPlace, logType, contentCode, shown, commentText);
    }
    if (page) {
        page->atEnd = page->limit <= 0 || out.size() < page->limit;
        if (!out.isEmpty()) {
            page->lastTime = out.text(out.size() - 1, TQLogRows::HappenTime);
            page->lastId = lastId;
        }
    }
    return out;
}

TQLogQuery TQLogTable::constructQueryString(const QDateTime& time) const
{
    return {QStringLiteral("DELETE FROM %1 WHERE HappenTime <= ?").arg(m_table), {timeText(time)}};
}

QString TQLogTable::insertSql(const QStringList& columns) const
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(m_table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

bool TQLogTable::execute(const TQLogQuery& q)
{
    if (q.isEmpty())
        return false;
    return run(q.sql, q.values);
}

bool TQLogTable::insert(const TQLogQuery& q)
{
    if (q.isEmpty())
        return false;
    return runKept(q.sql, q.values);
}

const QString& TQLogTable::Names::of(TQDataBase* db, qint64 id)
{
    if (id >= 0 && id < kDirect) {
        const size_t at = size_t(id);
        if (at >= m_known.size()) {
            m_known.resize(at + 1, false);
            m_direct.resize(at + 1);
        }
        if (!m_known[at]) {
            m_direct[at] = db->getNameByID(m_table, id);
            m_known[at] = true;
        }
        return m_direct[at];
    }
    auto it = m_others.find(id);
    if (it == m_others.end())
        it = m_others.insert(id, db->getNameByID(m_table, id));
    return *it;
}

void TQLogTable::Names::clear()
{
    m_direct.clear();
    m_known.clear();
    m_others.clear();
}
