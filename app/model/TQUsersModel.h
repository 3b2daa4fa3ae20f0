// The users the logged-in user sees: itself first, then every user below it,
// depth first; the list of the user pages. It also logs users in and
// switches the current user.
#pragma once

#include <TqTableModel.h>

#include <QList>
#include <QStringList>

class TQUser;

class TQUsersModel : public TqTableModel
{
    Q_OBJECT
public:
    explicit TQUsersModel(QObject* parent = nullptr);
    ~TQUsersModel() override;

    // Rebuilds the list from the current user and the table.
    void init();

    // Stores the record and appends it as the last row (the model takes it
    // in any case): 0, or -2 when the table refused it (the name exists
    // anywhere, or a statement failed) and the record was released.
    int adduser(TQUser* user);
    // Copies the record into the model's record with the same ID and stores
    // it: 0, or -1 when the model has no such ID.
    int modifyUser(TQUser& user);
    // Deletes the given users and every model user below them: 0, -1 when a
    // record is not the model's (the rows deleted up to it stay deleted), -2
    // when a row could not be deleted.
    int deleteuser(QList<TQUser*>& users);

    void getChildUsers(QList<TQUser*>& list, qint64 id);
    QList<TQUser*> getChildUsers(qint64 id);
    int checkuser(const QString& name);
    int checkuser(TQUser* user);

    // Logs in and, for another user than the current one, switches to it.
    // False when the name or password is refused or the switch declined.
    bool login(const QString& name, const QString& password);
    // The automatic login of the stored name: only with that user's token
    // (TQAutoLoginToken), never by the name alone.
    bool autoLogin(const QString& name);

    TQUser* userFromIndex(QModelIndex& index);
    bool userFromIndexFormodify(QModelIndex& index, TQUser& out);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QList<QString> curuserDescendantName();
    // The first super user of the table, owned by the caller; null for none.
    static TQUser* getSuperUser();
    QList<TQUser*> tolist() { return m_users; }

signals:
    void curUserChangeSingal();

private:
    bool switchTo(TQUser* user);
    void releaseOwned();

    QList<TQUser*> m_users; // the current user (the locator's) first, then the model's own
    QStringList m_titles;
};
