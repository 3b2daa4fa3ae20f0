// What the three rights gateways share: the transaction frame of their
// writers and the narrowing of the rights of a user's direct children.
#pragma once

#include <TQDataBase.h>

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

class TQSqlRows;

class TQRightTable : public TQDataBase
{
public:
    // Where one user's right is kept: the table, its flag columns in order,
    // and the condition that picks one user's row, whose first placeholder
    // is the user's id and the others the key values. Built from constants
    // only.
    struct Layout
    {
        QString table;
        QStringList flags;
        QString userRow;
    };

    TQRightTable();
    ~TQRightTable();

protected:
    // "BEGIN IMMEDIATE", then write; "END" when it succeeded, else
    // "ROLLBACK": a writer's rows are stored together or not at all. False
    // at once when the BEGIN fails.
    bool framed(const std::function<bool()>& write);

    // Reads one user's flags; false when the statement fails, *found false
    // when there is no row.
    bool readFlags(QSqlQuery& q, const Layout& layout, qint64 userId, const QVariantList& key,
                   QList<bool>& flags, bool* found);
    bool updateFlags(const Layout& layout, qint64 userId, const QVariantList& key, const QList<bool>& flags);

    // Takes from every direct child of the user the rights the user does
    // not have in flags; a child without a row, or whose flags would not
    // change, is not written. Grandchildren are left alone.
    bool narrowChildren(const Layout& layout, qint64 userId, const QVariantList& key, const QList<bool>& flags);

    // Writes one device or channel right of a user: an update, which
    // narrows the children, or an insert, which does not. Bit i of flags is
    // the layout's i-th flag column.
    bool upsertRight(const Layout& layout, const QString& keyColumn, qint64 userId, qint64 key, quint32 flags);

private:
    // The look-up and the inserts of upsertRight, each on a statement of its
    // own that is compiled once for a user's thousands of rows and bound
    // with integers: a right is written per channel, some 16,000 at a Save.
    // An insert is made per set of flags met, with the flags in its text:
    // a Save's rows mostly share one or two sets, and only the user and the
    // key are bound per row, as for the look-up.
    struct Upsert
    {
        const Layout* layout = nullptr;
        QString keyColumn;
        std::unique_ptr<TQSqlRows> finder;
        bool ready = false; // the look-up compiled
        std::unordered_map<quint32, std::unique_ptr<TQSqlRows>> inserters;
        quint32 lastFlags = 0;
        TQSqlRows* lastInserter = nullptr; // the insert of lastFlags
    };
    Upsert& upsertFor(const Layout& layout, const QString& keyColumn);
    // The insert of these flags, or null when it cannot be compiled.
    TQSqlRows* inserterFor(Upsert& upsert, quint32 flags);

    std::unique_ptr<Upsert> m_upsert;
};
