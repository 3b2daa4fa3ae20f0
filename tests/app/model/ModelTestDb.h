// Fixture of the model tests: a real database file in a temporary folder,
// used as the application's own database, and a key folder of its own.
#pragma once

#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQSecretBox.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class ModelTestDb
{
public:
    ModelTestDb()
        : m_dir(std::make_unique<QTemporaryDir>())
    {
        *GlobalArg::settingConfigPath() = m_dir->filePath(QStringLiteral("tqcms.ini"));
        TQSecretBox::setKeyFolder(m_dir->filePath(QStringLiteral("keys")));
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
    }

    QString dir() const { return m_dir->path(); }
    QString dbPath() const { return TQDataBase::databasePath(); }

    // A connection of the test's own, to look at the file behind the
    // gateways' backs.
    QVariant scalar(const QString& sql) const
    {
        QVariant v;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(dbPath());
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    v = q.value(0);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return v;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs one statement on the calling thread's connection.
class RawSql : public TQDataBase
{
public:
    using TQDataBase::run;
    using TQDataBase::query;
    bool exec(const QString& sql, const QVariantList& values = {}) { return run(sql, values); }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return run(sql, values) && query().next() ? query().value(0) : QVariant();
    }
};
