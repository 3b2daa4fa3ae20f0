/*
 * Keeps the records in m_users and shows them as a flat table of number, name and type. When
 * someone is logged in, row 0 is the locator's current user, which the list only borrows; the
 * other records belong to the model and are freed by it. Adding and deleting go to TQUserTable
 * first, and the rows follow only if the table accepted the change. Switching users empties the
 * list before the locator changes its user, then init() fills it again.
 */
#include "TQUsersModel.h"
#include "TQAutoLoginToken.h"
#include "TQUser.h"
#include "TQUserSwitchHooks.h"
#include "TQUserTable.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <QBrush>

TQUsersModel::TQUsersModel(QObject* parent)
    : TqTableModel(parent)
{
    init();
}

TQUsersModel::~TQUsersModel()
{
    releaseOwned();
}

// Spares whatever record the locator returns at this moment, so it has to run while the old
// current user is still set there.
void TQUsersModel::releaseOwned()
{
    TQUser* current = Model_ServiceLocator::getCurUser();
    for (TQUser* u : std::as_const(m_users))
        if (u != current)
            delete u;
    m_users.clear();
}

void TQUsersModel::init()
{
    beginResetModel();
    releaseOwned();
    // With nobody logged in the list stays empty, but the titles are still loaded.
    if (TQUser* current = Model_ServiceLocator::getCurUser()) {
        m_users.append(current);
        TQUserTable table;
        m_users.append(table.getDescendantUsers(current));
    }
    m_titles = QStringList{LoadStringFromID(544), LoadStringFromID(545), LoadStringFromID(546)};
    endResetModel();
}

int TQUsersModel::adduser(TQUser* user)
{
    if (!user)
        return -2;
    TQUserTable table;
    if (table.addUser(user) != TQUserTable::Inserted) {
        // The record is gone after this, so the caller must not touch its pointer once -2 came
        // back.
        delete user;
        return -2;
    }
    if (user->Type != TQUser::SuperUser)
        TQLog::AddUserAccountOperation();
    const int row = m_users.size();
    beginInsertRows(QModelIndex(), row, row);
    // Without a Qt parent, nothing but the model deletes the record while the list holds it.
    user->setParent(nullptr);
    m_users.append(user);
    endInsertRows();
    return 0;
}

int TQUsersModel::modifyUser(TQUser& user)
{
    for (int row = 0; row < m_users.size(); ++row) {
        TQUser* mine = m_users[row];
        // Matching by ID lets the caller pass an edited copy, such as one filled by
        // userFromIndexFormodify.
        if (mine->ID != user.ID)
            continue;
        *mine = user;
        TQUserTable table;
        table.modifyUser(mine);
        TQLog::ModifyUserAccountOperation();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return 0;
    }
    return -1;
}

int TQUsersModel::deleteuser(QList<TQUser*>& users)
{
    // The ids are copied first because getChildUsers appends to users, which must not grow while
    // it is being iterated.
    QList<qint64> ids;
    for (const TQUser* u : std::as_const(users))
        ids << u->ID;
    // With A above B and B above C, a list holding only A becomes A, B, C. The caller's list keeps
    // these pointers after the records are deleted.
    for (qint64 id : std::as_const(ids))
        getChildUsers(users, id);
    int result = 0;
    TQUser* current = Model_ServiceLocator::getCurUser();
    for (TQUser* u : std::as_const(users)) {
        // Looked up anew for each user, since every removal shifts the rows behind it.
        const int row = m_users.indexOf(u);
        if (row < 0)
            return -1;
        TQUserTable table;
        if (!table.deleteUser(u)) {
            result = -2;
            // The refused record keeps its row, and the remaining users are still tried.
            continue;
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_users.removeAt(row);
        if (u != current)
            delete u;
        endRemoveRows();
    }
    return result;
}

void TQUsersModel::getChildUsers(QList<TQUser*>& list, qint64 id)
{
    for (TQUser* u : std::as_const(m_users)) {
        // Skipping listed users avoids duplicates and also ends the recursion if parent ids form a
        // loop.
        if (u->ParentUserID != id || list.contains(u))
            continue;
        list.append(u);
        getChildUsers(list, u->ID);
    }
}

// Direct children only, unlike the overload that descends through all levels.
QList<TQUser*> TQUsersModel::getChildUsers(qint64 id)
{
    QList<TQUser*> out;
    for (TQUser* u : std::as_const(m_users))
        if (u->ParentUserID == id)
            out.append(u);
    return out;
}

int TQUsersModel::checkuser(const QString& name)
{
    for (const TQUser* u : std::as_const(m_users))
        if (u->Name == name)
            return 1;
    return 0;
}

int TQUsersModel::checkuser(TQUser* user)
{
    if (!user)
        return 0;
    // Leaving out the same ID lets a user keep its own name when edited.
    for (const TQUser* u : std::as_const(m_users))
        if (u->ID != user->ID && u->Name == user->Name)
            return 1;
    return 0;
}

// Takes over the record: it either becomes the locator's current user or is deleted here.
bool TQUsersModel::switchTo(TQUser* user)
{
    if (!user)
        return false;
    TQUser* current = Model_ServiceLocator::getCurUser();
    const QString currentName = current ? current->Name : QString();
    if (!currentName.isEmpty() && currentName != user->Name) {
        // Asked before anything changes, so a refusal leaves the list and the current user as they
        // were.
        if (!TQSeam<TQUserSwitchHooks>::one().leaveCurrentUser()) {
            delete user;
            return false;
        }
        // The list holds the current user, which the switch deletes.
        beginResetModel();
        releaseOwned();
        endResetModel();
        Model_ServiceLocator::setCurUser(user);
        init();
    } else if (currentName.isEmpty()) {
        beginResetModel();
        releaseOwned();
        endResetModel();
        Model_ServiceLocator::setCurUser(user);
        init();
    } else {
        // The same name logged in again: the existing record stays current and the new one is
        // dropped, yet the signal is still sent.
        delete user;
    }
    emit curUserChangeSingal();
    return true;
}

bool TQUsersModel::login(const QString& name, const QString& password)
{
    return switchTo(TQUser::login(name, password));
}

bool TQUsersModel::autoLogin(const QString& name)
{
    // Checked first because loginByName takes no password.
    if (!TQAutoLoginToken::matches(name))
        return false;
    TQUser* user = TQUser::loginByName(name);
    if (!user)
        return false;
    switchTo(user);
    return true;
}

TQUser* TQUsersModel::userFromIndex(QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    auto* u = static_cast<TQUser*>(index.internalPointer());
    // Compares addresses without reading the record, so an index kept after its user was deleted
    // gives null.
    return m_users.contains(u) ? u : nullptr;
}

bool TQUsersModel::userFromIndexFormodify(QModelIndex& index, TQUser& out)
{
    TQUser* u = userFromIndex(index);
    if (!u)
        return false;
    out = *u;
    return true;
}

QModelIndex TQUsersModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, which keeps m_users[row] in range.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, m_users[row]);
}

int TQUsersModel::rowCount(const QModelIndex&) const
{
    return m_users.size();
}

int TQUsersModel::columnCount(const QModelIndex&) const
{
    return m_titles.size();
}

QVariant TQUsersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_users.size())
        return QVariant();
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return hoverData(index, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    const TQUser* u = m_users[index.row()];
    switch (index.column()) {
    case 0:
        // Computed from the position, so the numbers close up after a deletion.
        return index.row() + 1;
    case 1:
        return u->Name;
    case 2:
        return u->changeTypeToString();
    default:
        return QVariant();
    }
}

QVariant TQUsersModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (section < 0)
        return QString();
    return section < m_titles.size() ? QVariant(m_titles[section]) : QVariant();
}

QList<QString> TQUsersModel::curuserDescendantName()
{
    QList<QString> names;
    for (const TQUser* u : std::as_const(m_users))
        names << u->Name;
    return names;
}

TQUser* TQUsersModel::getSuperUser()
{
    TQUserTable table;
    return table.getSuperUser();
}
