/*
 * Holds a user record and the operations around it, from login and password checks to type names
 * and rights. Both logins fetch a record through TQUserTable and pass it to completeLogin(), which
 * updates it and writes it back. The rights methods each open a short-lived table object and pass
 * this user along, so the record itself caches no rights.
 */
#include "TQUser.h"
#include "TQChannelRightTable.h"
#include "TQDeviceRightTable.h"
#include "TQPasswordHash.h"
#include "TQUserTable.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QDateTime>

namespace {

// Counts a login and stores it; a password still stored in the clear is
// stored as its hash from now on.
TQUser* completeLogin(TQUser* user, const QString* password)
{
    // loginByName() passes null, having no password at hand; a plain Password is then hashed by
    // modifyUser() on its way to the row, while the record keeps it as it was.
    if (password && !TQPasswordHash::isHashed(user->Password))
        user->setPlainPassword(*password);
    user->LastLoginTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    user->LoginTimes += 1;
    TQUserTable table;
    table.modifyUser(user);
    return user;
}

} // namespace

TQUser::TQUser(QObject* parent)
    : QObject(parent)
{
}

TQUser::TQUser(const TQUser& other)
    : QObject(nullptr)
{
    *this = other;
}

// QObject cannot be assigned, so the fields are copied one by one; a new field must be added here,
// and the copy constructor then follows.
TQUser& TQUser::operator=(const TQUser& other)
{
    ID = other.ID;
    Name = other.Name;
    Password = other.Password;
    Type = other.Type;
    ParentUserID = other.ParentUserID;
    LoginTimes = other.LoginTimes;
    LastLoginTime = other.LastLoginTime;
    return *this;
}

TQUser* TQUser::login(const QString& name, const QString& password)
{
    TQUserTable table;
    TQUser* user = table.getUser(name, password);
    if (!user)
        return nullptr;
    return completeLogin(user, &password);
}

TQUser* TQUser::loginByName(const QString& name)
{
    TQUserTable table;
    TQUser* user = table.getUser(name);
    if (!user)
        return nullptr;
    return completeLogin(user, nullptr);
}

// Changes the record alone; the row follows when the record is passed to
// TQUserTable::modifyUser().
void TQUser::setPlainPassword(const QString& plain)
{
    Password = TQPasswordHash::hash(plain);
}

bool TQUser::checkPassword(const QString& plain) const
{
    return TQPasswordHash::verify(plain, Password);
}

TQUser* TQUser::getParentUser() const
{
    if (Type == SuperUser)
        return nullptr;
    TQUserTable table;
    // The default parent of -1 survives the cast, as getUser() turns the value back into qint64
    // before binding it.
    return table.getUser(quint64(ParentUserID));
}

// With two levels, Administrator and Operator share string 778; otherwise they are 803 and 790.
QString TQUser::typeToString(int type, bool twoLevel)
{
    // The names the user dialog gives the types.
    switch (type) {
    case SuperUser:
        return LoadStringFromID(twoLevel ? 804 : 780);
    case Administrator:
        return LoadStringFromID(twoLevel ? 778 : 803);
    case Operator:
        return LoadStringFromID(twoLevel ? 778 : 790);
    default:
        return LoadStringFromID(5302);
    }
}

QString TQUser::changeTypeToString() const
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // Without settings the names of the non-two-level scheme are used.
    return typeToString(Type, settings && settings->twoLevelPermission.value());
}

QList<TQChannelRight*> TQUser::getChannelRights()
{
    TQChannelRightTable table;
    return table.getChannelRights(this);
}

bool TQUser::setChannelRights(const QList<TQChannelRight*>& rights)
{
    TQChannelRightTable table;
    return table.setChannelRights(this, rights);
}

QList<TQDeviceRight*> TQUser::getDeviceRights()
{
    TQDeviceRightTable table;
    return table.getDeviceRights(this);
}

bool TQUser::setDeviceRights(const QList<TQDeviceRight*>& rights)
{
    TQDeviceRightTable table;
    return table.setDeviceRights(this, rights);
}
