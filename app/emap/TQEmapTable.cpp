/*
 * Turns maps into rows of TEmap and rows back into maps. Writes bind their values to placeholders
 * and pass the view numbers through storedValue, while both list queries share one column list and
 * end in readMaps. The inherited m_query carries the state between steps: a new ID or the result
 * rows must be read from it before another statement runs.
 */
#include "TQEmapTable.h"
#include "TQEmap.h"

#include <TQSqlValue.h>

namespace {

// readMaps fetches by position, so this order must match its indexes 0 to 7.
const QString mapColumns = QStringLiteral("ID, Name, Path, ZoomRate, CoordinateX, CoordinateY, Width, Height");

} // namespace

double TQEmapTable::storedValue(double v)
{
    // Rounds by way of text: 1234567 becomes "1.23457e+06" and so 1234570, and 0.12345678 becomes
    // 0.123457.
    return QString::number(v, 'g', 6).toDouble();
}

TQEmap* TQEmapTable::addEmapForPath(TQEmap* map)
{
    if (!map)
        return nullptr;
    // Takes over the map: a failed insert deletes it, so a caller may go on only with the returned
    // pointer.
    if (!run(QStringLiteral("INSERT INTO TEmap(Name, Path) VALUES(?, ?)"), {tqText(map->Name), tqText(map->Path)})) {
        delete map;
        return nullptr;
    }
    map->ID = m_query.lastInsertId().toULongLong();
    return map;
}

bool TQEmapTable::addEmap(TQEmap* map)
{
    if (!map)
        return false;
    // Unlike addEmapForPath, a failure leaves the map alive and its ID unchanged, still the
    // caller's to delete.
    if (!run(QStringLiteral("INSERT INTO TEmap(Name, Path, ZoomRate, CoordinateX, CoordinateY, Width, Height) "
                            "VALUES(?, ?, ?, ?, ?, ?, ?)"),
             {tqText(map->Name), tqText(map->Path), storedValue(map->ZoomRate), storedValue(map->CoordinateX),
              storedValue(map->CoordinateY), storedValue(map->Width), storedValue(map->Height)}))
        return false;
    map->ID = m_query.lastInsertId().toULongLong();
    return true;
}

bool TQEmapTable::modifyEmap(const TQEmap* map)
{
    if (!map)
        return false;
    return run(QStringLiteral("UPDATE TEmap SET Name = ?, Path = ?, ZoomRate = ?, CoordinateX = ?, CoordinateY = ?, "
                              "Width = ?, Height = ? WHERE ID = ?"),
               {tqText(map->Name), tqText(map->Path), storedValue(map->ZoomRate), storedValue(map->CoordinateX),
                storedValue(map->CoordinateY), storedValue(map->Width), storedValue(map->Height),
                qint64(map->ID)});
}

bool TQEmapTable::deleteEmap(const TQEmap* map)
{
    if (!map)
        return false;
    return run(QStringLiteral("DELETE FROM TEmap WHERE ID = ?"), {qint64(map->ID)});
}

QList<TQEmap*> TQEmapTable::getEmaps()
{
    // A failed query gives an empty list, just as an empty table does.
    if (!run(QStringLiteral("SELECT %1 FROM TEmap").arg(mapColumns)))
        return {};
    return readMaps();
}

QList<TQEmap*> TQEmapTable::getLinkedEmaps(int mapId)
{
    // IS NOT NULL is essential: a single null in the subquery's list would keep NOT IN from ever
    // being true, and no map would be returned. With maps 1, 2 and 3 and a link from 1 to 2, mapId
    // 1 yields only map 3. The ID is bound twice, once for each placeholder.
    if (!run(QStringLiteral("SELECT %1 FROM TEmap a WHERE a.ID NOT IN (SELECT b.LinkMapID FROM TEmapObject b "
                            "WHERE b.EmapID = ? AND b.Type = 1 AND b.LinkMapID IS NOT NULL) AND a.ID <> ?")
                 .arg(mapColumns),
             {mapId, mapId}))
        return {};
    return readMaps();
}

QList<TQEmap*> TQEmapTable::readMaps()
{
    QList<TQEmap*> maps;
    while (m_query.next()) {
        auto* map = new TQEmap;
        map->ID = m_query.value(0).toULongLong();
        map->Name = m_query.value(1).toString();
        map->Path = m_query.value(2).toString();
        // A row stored with name and path only holds no view: 0.
        map->ZoomRate = m_query.value(3).toDouble();
        map->CoordinateX = m_query.value(4).toDouble();
        map->CoordinateY = m_query.value(5).toDouble();
        map->Width = m_query.value(6).toDouble();
        map->Height = m_query.value(7).toDouble();
        maps.append(map);
    }
    // Ends the result set, so the statement does not stay active after the rows are copied.
    m_query.finish();
    return maps;
}
