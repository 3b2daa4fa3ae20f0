// Build-time tool: writes a new database file with the application's tables
// (default.db, shipped beside the executable).
#include "TQSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.db\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString tmp = out + QStringLiteral(".tmp");
    // A .tmp left by an interrupted run may already hold a TUser table, and ensure() would then
    // accept it as it is. Building beside the output also keeps an existing file intact when this
    // run fails.
    QFile::remove(tmp);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(tmp);
        ok = db.open() && TQSchema::ensure(db);
        db.close();
    }
    // The inner scope has destroyed db by now; Qt wants no QSqlDatabase object left on a
    // connection that is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    if (!ok) {
        std::fprintf(stderr, "%s: cannot create the schema\n", argv[0]);
        QFile::remove(tmp);
        return 1;
    }
    // QFile::rename() does not overwrite, so the old file goes first.
    QFile::remove(out);
    return QFile::rename(tmp, out) ? 0 : 1;
}
