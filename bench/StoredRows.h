// The rows a table of a database file holds, read on a connection of its
// own: what a benchmark checks its side and the reference wrote.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace bench {

// -1 when the file or the table cannot be read.
inline qint64 storedRows(const QString& path, const QString& table)
{
    const QString name = QStringLiteral("bench-stored-rows");
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next())
            n = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

} // namespace bench
