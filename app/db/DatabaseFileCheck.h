// Whether the database file found at start-up can be used, before anything
// opens it for writing: opening an empty or foreign file would make the
// program's tables in it and start with no devices or users, and a damaged
// one fails statement by statement later on. A missing file is fine: a new
// installation makes it.
#pragma once

#include <QString>

namespace DatabaseFileCheck {

enum Problem {
    None,
    Empty,      // no byte
    NotSqlite,  // no SQLite header
    Damaged,    // SQLite cannot open or read it, or its integrity check fails
    NoTables,   // a database, but without the program's tables
};

struct Result
{
    Problem problem = None;
    // SQLite's words for a damaged file.
    QString detail;
};

// Writes nothing (a journal a crash left is rolled back, as any open
// would). marker: a table every database of the program has.
Result check(const QString& path, const QString& marker = QStringLiteral("TUser"));

// What the operator is told (numbered texts); empty for None.
QString noticeFor(const QString& path, const Result& result);

} // namespace DatabaseFileCheck
