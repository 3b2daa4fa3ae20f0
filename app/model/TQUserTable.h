// Gateway of the user columns of TUser.
#pragma once

#include <TQDataBase.h>

#include <QList>
#include <QString>

class TQUser;

class TQUserTable : public TQDataBase
{
public:
    enum Result { Inserted = 0, Failed = 1, NameExists = 2 };

    // Adds the AutoLoginToken column first, once per database file, when the
    // file lacks it.
    TQUserTable();

    // 0 inserted (the record's ID set, its Password in stored form), 2 the
    // name exists anywhere in the table, 1 a statement failed. A super user
    // is stored without ParentUserID.
    int addUser(TQUser* user);
    // Stores Password, LoginTimes and LastLoginTime of the row that has the
    // record's ID, Name, Type (and ParentUserID unless a super user); a
    // password not yet in stored form is stored as its hash. A new password
    // withdraws the row's automatic-login token. False only when the
    // statement fails.
    bool modifyUser(const TQUser* user);
    bool deleteUser(const TQUser* user);
    // Every user below the given one, depth first: each child followed by
    // all users below it, then the next child. Empty on failure.
    QList<TQUser*> getDescendantUsers(TQUser* user);
    // Every name, the latest login first.
    QList<QString> getRecentUserNames();
    // The user of that name when the password matches; null otherwise.
    TQUser* getUser(const QString& name, const QString& password);
    TQUser* getUser(quint64 id);
    TQUser* getUser(const QString& name);
    // The first super user, or null.
    TQUser* getSuperUser();
    QList<QString> getUsersName();
    int allUserCount();

    // The hash of the automatic-login token of a row (TQAutoLoginToken).
    bool setAutoLoginHash(qint64 userId, const QString& hash);
    bool clearAutoLoginHashes();
    // Empty when the named user has none.
    QString autoLoginHash(const QString& name);

private:
    static const QString kColumns;
    static TQUser* fromRow(const QSqlQuery& q);
    TQUser* firstUser(const QString& where, const QVariantList& values, const char* label = nullptr);
    bool descendants(qint64 id, QList<TQUser*>& out);
};
