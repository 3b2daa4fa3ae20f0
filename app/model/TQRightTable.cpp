#include "TQRightTable.h"

namespace {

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

bool TQRightTable::framed(const std::function<bool()>& write)
{
    if (!begin())
        return false;
    if (write())
        return end();
    rollback();
    return false;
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

QSqlQuery& TQRightTable::lookup()
{
    if (!m_lookupReady) {
        m_lookup = secondQuery();
        m_lookupReady = true;
    }
    return m_lookup;
}

bool TQRightTable::upsertRight(const Layout& l, const QString& keyColumn, qint64 userId, qint64 key,
                               const QList<bool>& flags)
{
    QSqlQuery& q = lookup();
    if (!run(q, QStringLiteral("SELECT UserID FROM %1 WHERE %2").arg(l.table, l.userRow), {userId, key}))
        return false;
    const bool exists = q.next();
    q.finish();
    if (!exists) {
        QStringList marks;
        for (int i = 0; i < l.flags.size() + 2; ++i)
            marks << QStringLiteral("?");
        return run(QStringLiteral("INSERT INTO %1(UserID, %2, %3)VALUES(%4)")
                       .arg(l.table, keyColumn, l.flags.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   QVariantList{userId, key} + flagValues(flags));
    }
    return updateFlags(l, userId, {key}, flags) && narrowChildren(l, userId, {key}, flags);
}
