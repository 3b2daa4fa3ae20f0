// The door to the application's SQLite database: one connection per thread,
// shared by every TQDataBase (and so every table gateway) made on it.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <memory>

class TQSqlRows;

class TQDataBase
{
public:
    // Attaches to the calling thread's connection, opening it first when the
    // thread has none. Without a settings path nothing is opened and every
    // statement fails.
    TQDataBase();
    virtual ~TQDataBase();

    TQDataBase(const TQDataBase&) = delete;
    TQDataBase& operator=(const TQDataBase&) = delete;

    bool begin();    // "BEGIN IMMEDIATE"
    bool end();      // "END"
    void rollback(); // "ROLLBACK"

    // Reopens this thread's connection on another database file; every
    // TQDataBase of the thread, existing and later, then uses that file.
    void ResetPath(const QString& path);

    // The Name column of a row of one of the application's tables; empty
    // when the table is not one of them, there is no such row or the query
    // fails.
    QString getNameByID(const QString& table, qint64 id);

    // The database file: the settings file's path with every ".ini"
    // replaced by ".db"; empty when no settings path is set.
    static QString databasePath();

    // True while the calling thread has an open connection.
    bool isOpen() const;

protected:
    // Prepares a statement on q, binds the values in order and runs it. A
    // failure writes the driver's error text to the debug output, and marks
    // an open transaction scope of this thread as failed. Values are never
    // written out: they may be passwords.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values = {});
    bool run(const QString& sql, const QVariantList& values = {}) { return run(m_query, sql, values); }
    // As run(), for a statement bound with integers only that a writer runs
    // once for each of many rows: it goes through SQLite's own statement,
    // compiled once while the text repeats.
    bool runIntegers(const QString& sql, std::initializer_list<qint64> values);
    // As run(), for a statement without a result that a writer runs once for
    // each of many rows through gateways made for one row each (the log
    // rows): the thread's connection keeps it prepared by its text, so it is
    // compiled once and not once a row. For a few distinct texts only: each
    // one stays until the connection closes.
    bool runKept(const QString& sql, const QVariantList& values);

    // As run(), for a statement whose failure is an expected answer (probing
    // for a column): it does not mark the transaction scope.
    bool probe(const QString& sql);

    // A further query object on this thread's connection, for reading while
    // the result of the first is still open.
    QSqlQuery secondQuery() const { return QSqlQuery(m_db); }

    QSqlQuery& query() { return m_query; }

    QSqlDatabase m_db;
    QSqlQuery m_query;

private:
    std::unique_ptr<TQSqlRows> m_rows; // runIntegers()'s statement
    friend class TQAutoTransaction;
    bool runPlain(const QString& sql, bool markFailure);
};
