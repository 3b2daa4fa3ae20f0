// Fixture of the account dialog tests: a database of their own in a
// temporary folder (the model tests' fixture), the English texts, the users
// model of a service locator, and the log writer storing each row at once.
#pragma once

#include "ModelTestDb.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDataBase.h>
#include <TQLogUserSource.h>
#include <TQLogWriter.h>
#include <TQUser.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>

#include <QToolTip>

#include <memory>
#include <vector>

class AccountsTestEnv
{
public:
    AccountsTestEnv()
        : m_db(std::make_unique<ModelTestDb>())
    {
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        // Rows are stored as they come, so a test reads them at once.
        TQLogWriter::instance()->flushAndStop();
        m_locator = std::make_unique<Model_ServiceLocator>();
        m_locator->init();
    }

    ~AccountsTestEnv()
    {
        m_locator.reset();
    }

    // Points the thread's connection at a new, empty database file; the
    // settings file stays the first one.
    void freshDatabase()
    {
        m_old.push_back(std::move(m_db));
        m_db = std::make_unique<ModelTestDb>();
        users()->init();
    }

    static TQUsersModel* users() { return Model_ServiceLocator::getUsers(); }
    static TQAppSettings* settings() { return TQAppSettings::instance(); }

    // Stores a user with a password the way the user pages do.
    static void addUser(const QString& name, const QString& password, int type)
    {
        auto* u = new TQUser;
        u->Name = name;
        u->setPlainPassword(password);
        u->Type = quint8(type);
        u->ParentUserID = type == TQUser::SuperUser ? -1 : 1;
        TQUserTable table;
        const int stored = table.addUser(u);
        Q_ASSERT(stored == TQUserTable::Inserted);
        Q_UNUSED(stored);
        delete u;
    }

    QVariant scalar(const QString& sql) const { return m_db->scalar(sql); }

    int systemRows(int subType) const
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TSystemLog WHERE LogType = %1").arg(subType)).toInt();
    }

private:
    std::unique_ptr<ModelTestDb> m_db;
    // Earlier databases stay until the end: the settings file is in the first.
    std::vector<std::unique_ptr<ModelTestDb>> m_old;
    TQModelServices m_model;
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    TQLogUserSource m_logUser;
    TQSeamPart<TQLogCurrentUser::Source> m_logUserPart{&m_logUser};
    std::unique_ptr<Model_ServiceLocator> m_locator;
};
