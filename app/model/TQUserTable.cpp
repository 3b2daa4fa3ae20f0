/*
 * Reads and writes user accounts in TUser. Single lookups go through firstUser() and descendant
 * lookups through descendants(); both build records with fromRow(), which the caller then owns.
 * Writing goes through addUser() and modifyUser(), which hash a password that is still plain
 * before it reaches the table. The constructor makes sure the token column is there before the
 * methods that use it run.
 */
#include "TQUserTable.h"
#include "TQPasswordHash.h"

#include <TQSqlValue.h>
#include "TQUser.h"

#include <TQLogging.h>
#include <QDebug>
#include <QMutex>
#include <QSet>

namespace {

// Database files whose TUser has been checked for AutoLoginToken in this
// process (kept per file: a file read for the device import may be older).
QMutex s_checkedMutex;
QSet<QString> s_checkedFiles;

} // namespace

// fromRow() reads these by index and getUsersName() takes the name from index 1, so a change of
// order must be made in all three places.
const QString TQUserTable::kColumns =
    QStringLiteral("ID, Name, Password, Type, ParentUserID, LoginTimes, LastLoginTime");

TQUserTable::TQUserTable()
{
    const QString file = m_db.databaseName();
    {
        // The lock is not held while the statements below run. Two threads may therefore check the
        // same file at once, which at worst repeats the check.
        QMutexLocker lock(&s_checkedMutex);
        if (file.isEmpty() || s_checkedFiles.contains(file))
            return;
    }
    // LIMIT 0 fetches no row: the statement succeeds just when the column exists. If adding the
    // column fails too, the file is not recorded and the next object tries again.
    if (!probe(QStringLiteral("SELECT AutoLoginToken FROM TUser LIMIT 0"))
        && !probe(QStringLiteral("ALTER TABLE TUser ADD AutoLoginToken TEXT")))
        return;
    QMutexLocker lock(&s_checkedMutex);
    s_checkedFiles.insert(file);
}

TQUser* TQUserTable::fromRow(const QSqlQuery& q)
{
    auto* u = new TQUser(nullptr);
    u->ID = q.value(0).toLongLong();
    u->Name = q.value(1).toString();
    u->Password = q.value(2).toString();
    u->Type = quint8(q.value(3).toInt());
    u->ParentUserID = q.value(4).toLongLong();
    u->LoginTimes = q.value(5).toULongLong();
    u->LastLoginTime = q.value(6).toString();
    return u;
}

TQUser* TQUserTable::firstUser(const QString& where, const QVariantList& values, const char* label)
{
    // The condition becomes part of the SQL text, so it must be fixed text; names and other input
    // belong in values, which are bound.
    if (!run(QStringLiteral("SELECT %1 FROM TUser WHERE %2").arg(kColumns, where), values)) {
        if (label)
            qWarning() << label;
        return nullptr;
    }
    // Null stands for no match as well as for a failed statement; only the failure writes the
    // label to the log.
    TQUser* u = m_query.next() ? fromRow(m_query) : nullptr;
    m_query.finish();
    return u;
}

int TQUserTable::addUser(TQUser* user)
{
    if (!user)
        return Failed;
    // The name is an account's: it stays out of the trace.
    qCDebug(lcDb) << "SELECT Name FROM TUser WHERE Name = ?";
    if (!run(QStringLiteral("SELECT Name FROM TUser WHERE Name = ?"), {tqText(user->Name)}))
        return Failed;
    const bool exists = m_query.next();
    m_query.finish();
    if (exists)
        return NameExists;
    // Hashed in a local copy, with an empty hash taken as failure, so a plain or empty password is
    // not inserted in its place.
    QString password = user->Password;
    if (!TQPasswordHash::isHashed(password)) {
        password = TQPasswordHash::hash(password);
        if (password.isEmpty())
            return Failed;
    }
    bool ok;
    // Leaving the column out for a super user stores NULL, which fromRow() reads back as 0.
    if (user->Type != TQUser::SuperUser)
        ok = run(QStringLiteral("INSERT INTO TUser(Name, Password, Type, ParentUserID, LoginTimes, LastLoginTime)"
                                "VALUES(?, ?, ?, ?, ?, ?)"),
                 {tqText(user->Name), password, int(user->Type), user->ParentUserID,
                  qint64(user->LoginTimes), tqText(user->LastLoginTime)});
    else
        ok = run(QStringLiteral("INSERT INTO TUser(Name, Password, Type, LoginTimes, LastLoginTime)"
                                "VALUES(?, ?, ?, ?, ?)"),
                 {tqText(user->Name), password, int(user->Type), qint64(user->LoginTimes),
                  tqText(user->LastLoginTime)});
    if (!ok)
        return Failed;
    user->ID = m_query.lastInsertId().toLongLong();
    // Set after the insert, so a failed one leaves the record's ID and Password untouched.
    user->Password = password;
    return Inserted;
}

bool TQUserTable::modifyUser(const TQUser* user)
{
    if (!user)
        return false;
    QString password = user->Password;
    if (!TQPasswordHash::isHashed(password)) {
        password = TQPasswordHash::hash(password);
        if (password.isEmpty())
            return false;
    }
    // The right-hand sides see the row as it was: the token stays only when
    // the password does.
    QString sql = QStringLiteral("UPDATE TUser SET "
                                 "AutoLoginToken = CASE WHEN Password IS ? THEN AutoLoginToken ELSE NULL END, "
                                 "Password = ?, LoginTimes = ?, LastLoginTime = ? "
                                 "WHERE ID = ? AND Name = ? AND Type = ?");
    // The values follow the question marks: the password comes first for the comparison, then for
    // storing. If the row holds a plain password, the new hash differs from it and the token is
    // cleared, even though the user's password is the same.
    QVariantList values{password, password, qint64(user->LoginTimes), tqText(user->LastLoginTime), user->ID,
                        tqText(user->Name), int(user->Type)};
    if (user->Type != TQUser::SuperUser) {
        // Added for other types alone: a super user's NULL parent would match no "= ?" and the
        // update would miss its row.
        sql += QStringLiteral(" AND ParentUserID = ?");
        values << user->ParentUserID;
    }
    return run(sql, values);
}

bool TQUserTable::deleteUser(const TQUser* user)
{
    if (!user)
        return false;
    return run(QStringLiteral("DELETE FROM TUser WHERE ID = ?"), {user->ID});
}

// On failure the records collected so far stay in out, and getDescendantUsers() releases them.
bool TQUserTable::descendants(qint64 id, QList<TQUser*>& out)
{
    // A query of its own per level: the children's result stays open while
    // each child's own subtree is read.
    QSqlQuery q = secondQuery();
    if (!run(q, QStringLiteral("SELECT %1 FROM TUser WHERE ParentUserID = ?").arg(kColumns), {id}))
        return false;
    while (q.next()) {
        TQUser* child = fromRow(q);
        // Appended before going deeper: with B and C below the user and D below B, the list is B,
        // D, C.
        out.append(child);
        if (!descendants(child->ID, out))
            return false;
    }
    return true;
}

QList<TQUser*> TQUserTable::getDescendantUsers(TQUser* user)
{
    QList<TQUser*> out;
    if (!user)
        return out;
    if (!descendants(user->ID, out)) {
        qDeleteAll(out);
        out.clear();
    }
    return out;
}

QList<QString> TQUserTable::getRecentUserNames()
{
    QList<QString> names;
    // The times are text, yet they sort by date because the format runs from year to second:
    // "2024-09-30 10:00:00" comes before "2024-10-01 09:00:00".
    if (run(QStringLiteral("SELECT Name FROM TUser ORDER BY LastLoginTime DESC")))
        while (m_query.next())
            names << m_query.value(0).toString();
    return names;
}

TQUser* TQUserTable::getUser(const QString& name, const QString& password)
{
    TQUser* user = firstUser(QStringLiteral("Name = ?"), {tqText(name)}, "TQUserTable::getUser");
    // A salted hash cannot be matched by equality in SQL, so the row is found by name and the
    // password checked on the record.
    if (user && !user->checkPassword(password)) {
        delete user;
        return nullptr;
    }
    return user;
}

TQUser* TQUserTable::getUser(quint64 id)
{
    return firstUser(QStringLiteral("ID = ?"), {qint64(id)});
}

TQUser* TQUserTable::getUser(const QString& name)
{
    return firstUser(QStringLiteral("Name = ?"), {tqText(name)});
}

TQUser* TQUserTable::getSuperUser()
{
    // The 0 is TQUser::SuperUser written out; the two must change together.
    return firstUser(QStringLiteral("Type = 0"), {}, "getSuperUser:");
}

QList<QString> TQUserTable::getUsersName()
{
    QList<QString> names;
    if (run(QStringLiteral("SELECT %1 FROM TUser").arg(kColumns)))
        while (m_query.next())
            names << m_query.value(1).toString();
    return names;
}

int TQUserTable::allUserCount()
{
    // Counts by listing the names, so a failed statement gives 0, just like an empty table.
    return getUsersName().size();
}

bool TQUserTable::setAutoLoginHash(qint64 userId, const QString& hash)
{
    // An update that matches no row still runs without error; the row count turns an unknown ID
    // into false.
    return run(QStringLiteral("UPDATE TUser SET AutoLoginToken = ? WHERE ID = ?"), {hash, userId})
           && m_query.numRowsAffected() == 1;
}

bool TQUserTable::clearAutoLoginHashes()
{
    return run(QStringLiteral("UPDATE TUser SET AutoLoginToken = NULL WHERE AutoLoginToken IS NOT NULL"));
}

QString TQUserTable::autoLoginHash(const QString& name)
{
    if (!run(QStringLiteral("SELECT AutoLoginToken FROM TUser WHERE Name = ?"), {tqText(name)}))
        return QString();
    // An unknown name, a NULL token and a failed statement all come back as an empty string.
    const QString hash = m_query.next() ? m_query.value(0).toString() : QString();
    m_query.finish();
    return hash;
}
