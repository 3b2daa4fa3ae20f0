// One user account: a row of TUser. Password holds the stored form: a salted
// hash (TQPasswordHash), or the plain password of a row written before
// hashing, which the next login replaces by its hash.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class TQChannelRight;
class TQDeviceRight;

class TQUser : public QObject
{
    Q_OBJECT
public:
    enum UserType : quint8 { SuperUser = 0, Administrator = 1, Operator = 2 };

    explicit TQUser(QObject* parent = nullptr);
    // A record without parent with the seven fields copied.
    TQUser(const TQUser& other);
    TQUser& operator=(const TQUser& other);

    // Checks the name and password against the table, counts the login and
    // stores its time; a legacy plain password is replaced by its hash. The
    // record of the user, owned by the caller, or null when the name is
    // unknown or the password does not match.
    static TQUser* login(const QString& name, const QString& password);
    // The same by the name alone, for the automatic login once its token
    // has been checked (TQUsersModel::autoLogin).
    static TQUser* loginByName(const QString& name);

    // Sets the password: Password becomes a new hash of it. Dialogs that
    // leave a password box empty mean "unchanged" and do not call this.
    void setPlainPassword(const QString& plain);
    // True when the password matches the stored form.
    bool checkPassword(const QString& plain) const;

    // The creating user, owned by the caller; null for a super user.
    TQUser* getParentUser() const;
    // The names of the types, as the user dialog shows them.
    QString changeTypeToString() const;
    static QString typeToString(int type, bool twoLevelPermission);

    QList<TQChannelRight*> getChannelRights();
    bool setChannelRights(const QList<TQChannelRight*>& rights);
    QList<TQDeviceRight*> getDeviceRights();
    bool setDeviceRights(const QList<TQDeviceRight*>& rights);

    qint64 ID = 0;
    QString Name;
    QString Password;
    quint8 Type = Operator;
    qint64 ParentUserID = -1; // a super user has none: NULL, read back as 0
    quint64 LoginTimes = 0;
    QString LastLoginTime;    // "yyyy-MM-dd hh:mm:ss", empty before the first login
};
