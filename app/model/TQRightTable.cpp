#include "TQRightTable.h"

#include <TQSqlRows.h>

namespace {

// The page cache of a rights write, in KiB as a negative cache_size.
constexpr int kWriteCacheKiB = -16384;

QVariantList flagValues(const QList<bool>& flags)
{
    QVariantList v;
    for (bool f : flags)
        v << (f ? 1 : 0);
    return v;
}

QString assignments(const QStringList& columns)
{
    QStringList parts;
    for (const QString& c : columns)
        parts << c + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

} // namespace

TQRightTable::TQRightTable() = default;

TQRightTable::~TQRightTable() = default;

bool TQRightTable::framed(const std::function<bool()>& write)
{
    if (!begin())
        return false;
    // A Save writes a right per channel, some 32,000 for 1,000 devices, and
    // each insert looks up its user and channel for the foreign keys. In
    // SQLite's default cache of about 2 MB those tables' pages and the
    // rights' index pages pushed each other out: the write read pages again
    // and again, and wrote its changes to the file before the commit, with
    // one more sync of the journal. The cache is raised for the write and
    // set back after; a cache set as a number of pages is left alone.
    QSqlQuery cache = secondQuery();
    const bool read = cache.exec(QStringLiteral("PRAGMA cache_size")) && cache.next();
    const qint64 before = read ? cache.value(0).toLongLong() : 0;
    cache.finish();
    const bool raised = before < 0 && before > kWriteCacheKiB;
    if (raised)
        probe(QStringLiteral("PRAGMA cache_size = %1").arg(kWriteCacheKiB));
    bool ok = write();
    if (ok)
        ok = end();
    else
        rollback();
    if (raised)
        probe(QStringLiteral("PRAGMA cache_size = %1").arg(before));
    return ok;
}

bool TQRightTable::readFlags(QSqlQuery& q, const Layout& l, qint64 userId, const QVariantList& key,
                             QList<bool>& flags, bool* found)
{
    *found = false;
    if (!run(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(l.flags.join(QStringLiteral(", ")), l.table, l.userRow),
             QVariantList{userId} + key))
        return false;
    if (!q.next())
        return true;
    flags.clear();
    for (int i = 0; i < l.flags.size(); ++i)
        flags << (q.value(i).toLongLong() != 0);
    q.finish();
    *found = true;
    return true;
}

bool TQRightTable::updateFlags(const Layout& l, qint64 userId, const QVariantList& key, const QList<bool>& flags)
{
    return run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(l.table, assignments(l.flags), l.userRow),
               flagValues(flags) + QVariantList{userId} + key);
}

bool TQRightTable::narrowChildren(const Layout& l, qint64 userId, const QVariantList& key, const QList<bool>& flags)
{
    QSqlQuery children = secondQuery();
    if (!run(children, QStringLiteral("SELECT ID FROM TUser WHERE ParentUserID = ?"), {userId}))
        return false;
    QList<qint64> ids;
    while (children.next())
        ids << children.value(0).toLongLong();
    children.finish();
    QSqlQuery row = secondQuery();
    for (qint64 child : ids) {
        QList<bool> stored;
        bool found = false;
        if (!readFlags(row, l, child, key, stored, &found))
            return false;
        if (!found)
            continue;
        QList<bool> narrowed;
        for (int i = 0; i < stored.size(); ++i)
            narrowed << (stored[i] && flags.value(i));
        if (narrowed != stored && !updateFlags(l, child, key, narrowed))
            return false;
    }
    return true;
}

TQRightTable::Upsert& TQRightTable::upsertFor(const Layout& l, const QString& keyColumn)
{
    if (m_upsert && m_upsert->layout == &l)
        return *m_upsert;
    m_upsert = std::make_unique<Upsert>();
    m_upsert->layout = &l;
    m_upsert->keyColumn = keyColumn;
    m_upsert->finder = std::make_unique<TQSqlRows>(m_db);
    m_upsert->ready =
        m_upsert->finder->prepare(QStringLiteral("SELECT UserID FROM %1 WHERE %2").arg(l.table, l.userRow));
    return *m_upsert;
}

TQSqlRows* TQRightTable::inserterFor(Upsert& u, quint32 flags)
{
    if (u.lastInserter && u.lastFlags == flags)
        return u.lastInserter;
    std::unique_ptr<TQSqlRows>& insert = u.inserters[flags];
    if (!insert) {
        QStringList values;
        for (int i = 0; i < u.layout->flags.size(); ++i)
            values << QString::number((flags >> i) & 1);
        auto made = std::make_unique<TQSqlRows>(m_db);
        if (!made->prepare(QStringLiteral("INSERT INTO %1(UserID, %2, %3)VALUES(?, ?, %4)")
                               .arg(u.layout->table, u.keyColumn, u.layout->flags.join(QStringLiteral(", ")),
                                    values.join(QStringLiteral(", ")))))
            return nullptr;
        insert = std::move(made);
    }
    u.lastFlags = flags;
    u.lastInserter = insert.get();
    return insert.get();
}

bool TQRightTable::upsertRight(const Layout& l, const QString& keyColumn, qint64 userId, qint64 key, quint32 flags)
{
    Upsert& u = upsertFor(l, keyColumn);
    if (!u.ready)
        return false;
    // The statements are left reset by their last run, and every
    // placeholder is bound again: nothing is compiled or cleared per row.
    TQSqlRows& find = *u.finder;
    if (!find.bind(1, userId) || !find.bind(2, key))
        return false;
    // next() ends the read at once, found or not.
    const bool exists = find.next();
    if (exists)
        find.step();
    if (!exists) {
        TQSqlRows* insert = inserterFor(u, flags);
        return insert && insert->bind(1, userId) && insert->bind(2, key) && insert->step();
    }
    QList<bool> list;
    for (int i = 0; i < l.flags.size(); ++i)
        list << bool((flags >> i) & 1);
    return updateFlags(l, userId, {key}, list) && narrowChildren(l, userId, {key}, list);
}
