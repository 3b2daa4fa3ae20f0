/*
 * Sorts a database file into usable or one of four problems, from the cheapest test to the
 * dearest: size, header bytes, SQLite's own page check, then the presence of one marker table. The
 * first test that fails decides, so a later one can rely on those before it. noticeFor() turns the
 * result into the operator's text.
 */
#include "DatabaseFileCheck.h"

#include <CXmlLanguage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace DatabaseFileCheck {

namespace {

// Sixteen bytes with the terminating zero, which belongs to SQLite's file header as well and is
// compared too.
constexpr char Header[] = "SQLite format 3";

Result problem(Problem p, const QString& detail = {})
{
    Result r;
    r.problem = p;
    r.detail = detail;
    return r;
}

} // namespace

Result check(const QString& path, const QString& marker)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.size() == 0)
        return problem(Empty);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return problem(Damaged, file.errorString());
        // A file shorter than 16 bytes gives a shorter array, which is unequal and so NotSqlite
        // too.
        if (file.read(sizeof Header) != QByteArray(Header, sizeof Header))
            return problem(NotSqlite);
    }
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Read and write, never create: a journal left by a crash is rolled back
    // as any later open would, instead of making the file look damaged.
    // Nothing here writes to the file itself.
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Result result;
    const auto failed = [&] {
        // db stays null when SQLite has no memory for a handle; the text then comes from the code
        // in rc.
        result = problem(Damaged, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    };
    if (rc != SQLITE_OK) {
        failed();
    } else {
        // Reads every page once: a file cut short or with a damaged page
        // says so here, not in the middle of the operator's work.
        sqlite3_stmt* q = nullptr;
        // The argument 1 ends the check at the first fault, so a single row is enough to read:
        // "ok" or that fault's description.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &q, nullptr) != SQLITE_OK) {
            failed();
        } else if ((rc = sqlite3_step(q)) != SQLITE_ROW) {
            failed();
        } else {
            const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            if (verdict != QLatin1String("ok"))
                result = problem(Damaged, verdict);
        }
        sqlite3_finalize(q);
        if (result.problem == None) {
            q = nullptr;
            const QByteArray table = marker.toUtf8();
            if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &q,
                                   nullptr)
                    != SQLITE_OK
                || sqlite3_bind_text(q, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
                failed();
            } else {
                rc = sqlite3_step(q);
                // Done at the first step means no row matched: a readable database that lacks the
                // marker table.
                if (rc == SQLITE_DONE)
                    result = problem(NoTables);
                else if (rc != SQLITE_ROW)
                    failed();
            }
            sqlite3_finalize(q);
        }
    }
    sqlite3_close(db);
    return result;
}

QString noticeFor(const QString& path, const Result& result)
{
    QString why;
    switch (result.problem) {
    case None:
        return QString();
    case Empty:
        why = LoadStringFromID(4432);
        break;
    case NotSqlite:
        why = LoadStringFromID(4433);
        break;
    case Damaged:
        why = LoadStringFromID(4434).arg(result.detail);
        break;
    case NoTables:
        why = LoadStringFromID(4435);
        break;
    }
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for a place
    // marker.
    return LoadStringFromID(4431).arg(QDir::toNativeSeparators(path), why) + QLatin1Char('\n')
           + LoadStringFromID(4436);
}

} // namespace DatabaseFileCheck
