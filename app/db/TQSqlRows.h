// A SELECT read straight from SQLite's own statement on this thread's
// connection: values come out typed, with no QVariant and no copy of the
// whole row per step, and the compiled statement stays for the next run of
// the same text. For results of many rows (the logs), and for a statement a
// writer runs once for each of many rows (its look-up and insert, bound
// with integers: prepare(), bind(), then next() or step()); everything else
// goes through TQDataBase::run.
#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

class TQSqlRows
{
public:
    explicit TQSqlRows(const QSqlDatabase& db);
    ~TQSqlRows();

    TQSqlRows(const TQSqlRows&) = delete;
    TQSqlRows& operator=(const TQSqlRows&) = delete;

    // Prepares the text (unless it is the one prepared last), binds the
    // values in order and places the result before its first row. A failure
    // writes the database's error text as a warning; values are never
    // written out.
    bool exec(const QString& sql, const QVariantList& values);
    // The next row; false at the end and on an error (written as a warning).
    bool next();

    // Makes the text ready for a run (compiled once while it repeats) with
    // every value unbound; false when it cannot be compiled.
    bool prepare(const QString& sql);
    // Binds an integer to a placeholder, counted from 1.
    bool bind(int position, qint64 value);
    // Runs a statement that returns no rows (an insert, an update); false on
    // an error, written as a warning.
    bool step();

    // Values of the current row by column position. NULL reads as 0 or as
    // an empty text; a text of digits reads as its number.
    qint64 int64(int column) const;
    QString text(int column) const;
    // The value as UTF-8 text, valid until the next step.
    QByteArrayView utf8(int column) const;

private:
    bool bind(int position, const QVariant& value);
    void warn() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
};
