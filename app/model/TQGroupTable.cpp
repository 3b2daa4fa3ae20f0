/*
 * Stores and reads the groups themselves through the query object inherited from the database base
 * class. All four operations share that one query, so a result must be used up before the next
 * statement runs.
 */
#include "TQGroupTable.h"
#include "TQGroup.h"

#include <TQSqlValue.h>

bool TQGroupTable::addGroup(TQGroup* g)
{
    if (!g)
        return false;
    if (!run(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES(?, ?)"), {tqText(g->Name), uint(g->OrderNum)}))
        return false;
    g->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQGroupTable::modifyGroup(TQGroup* g)
{
    if (!g)
        return false;
    return run(QStringLiteral("UPDATE TGroup SET Name = ?, OrderNum = ? WHERE ID = ?"),
               {tqText(g->Name), uint(g->OrderNum), g->ID});
}

bool TQGroupTable::deleteGroup(const TQGroup* g)
{
    if (!g)
        return false;
    return run(QStringLiteral("DELETE FROM TGroup WHERE ID = ?"), {g->ID});
}

QList<TQGroup*> TQGroupTable::getGroups()
{
    QList<TQGroup*> groups;
    // m_query is also the cursor of the loop below, so nothing inside the loop may call run().
    if (!run(QStringLiteral("SELECT ID, Name, OrderNum FROM TGroup ORDER BY OrderNum")))
        return groups;
    while (m_query.next()) {
        auto* g = new TQGroup(nullptr);
        g->ID = m_query.value(0).toLongLong();
        g->Name = m_query.value(1).toString();
        g->OrderNum = ushort(m_query.value(2).toLongLong());
        groups.append(g);
    }
    // Releases the result set, so the shared query does not keep the read open after the list is
    // built.
    m_query.finish();
    return groups;
}
