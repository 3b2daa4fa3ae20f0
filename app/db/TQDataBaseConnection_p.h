// The calling thread's database connection, shared by its TQDataBase objects.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct TQDataBaseConnection
{
    QString name; // registered connection name, one per thread
    QSqlDatabase db;
    // A statement failed since the open transaction scope began.
    bool transactionFailed = false;
    // Statements kept prepared by their text (TQDataBase::runKept), dropped
    // before the connection closes or opens another file.
    QHash<QString, QSqlQuery> kept;

    ~TQDataBaseConnection();

    // The thread's connection, or null when it has none.
    static TQDataBaseConnection* current();
    // The thread's connection, opened on the application's database on first
    // use; null without a settings path.
    static TQDataBaseConnection* open();
};
