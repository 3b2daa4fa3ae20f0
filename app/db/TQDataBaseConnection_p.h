// The calling thread's database connection, shared by its TQDataBase objects.
#pragma once

#include <QSqlDatabase>
#include <QString>

struct TQDataBaseConnection
{
    QString name; // registered connection name, one per thread
    QSqlDatabase db;
    // A statement failed since the open transaction scope began.
    bool transactionFailed = false;

    ~TQDataBaseConnection();

    // The thread's connection, or null when it has none.
    static TQDataBaseConnection* current();
    // The thread's connection, opened on the application's database on first
    // use; null without a settings path.
    static TQDataBaseConnection* open();
};
