// The tables, triggers and indexes of the application database, created from
// the schema resource compiled into the program.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TQSchema
{
public:
    // The schema text (the resource ":/database/TQSchema.sql").
    static QString text();

    // The statements of a schema text, in order. A statement ends at a ';'
    // closing a line, except inside a trigger body, which ends at "END;".
    // Lines that are only a comment between statements are dropped.
    static QStringList statements(const QString& text);

    // The names of the tables the schema creates.
    static QStringList tableNames();

    // Runs every statement of the schema on the open database inside one
    // "BEGIN IMMEDIATE" transaction, unless the file already has a TUser
    // table (looked at inside that transaction, so two connections opening
    // a new file at once create it once). False, and nothing written, when a
    // statement fails.
    static bool ensure(QSqlDatabase& db);

    // True when the database has a table of this name.
    static bool hasTable(QSqlDatabase& db, const QString& table);
};
