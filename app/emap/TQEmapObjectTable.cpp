/*
 * Turns placed objects into TEmapObject rows and back. Adding and modifying pass through
 * writeObject(), which picks by Type whether ChannelID or LinkMapID is filled; the getters run a
 * query and leave its rows to readObjects() or readInts(). They share the one m_query, so a result
 * has to be read out before the next statement runs.
 */
#include "TQEmapObjectTable.h"
#include "TQEmapObject.h"
#include "TQEmapTable.h"

#include <TQSqlValue.h>

#include <TQLogging.h>
#include <QDebug>

namespace {

// readObjects() reads these by position, from 0 for ID to 8 for ColorName, so both must change
// together.
const QString objectColumns =
    QStringLiteral("ID, CoordinateX, CoordinateY, Type, EmapID, ChannelID, LinkMapID, Name, ColorName");

} // namespace

// Both statements take the same seven values in the same order and differ in the column of the
// fifth; tail is bound after them, as the row ID of an update is.
bool TQEmapObjectTable::writeObject(const QString& hotspotSql, const QString& hotRegionSql,
                                    const TQEmapObject* object, const QVariantList& tail)
{
    QString sql;
    qint64 target = 0;
    if (object->Type == TQEmapObject::Hotspot) {
        sql = hotspotSql;
        // An unplaced channel, all bits set, turns into -1 in the signed type.
        target = qint64(object->ChannelID);
    } else if (object->Type == TQEmapObject::HotRegion) {
        sql = hotRegionSql;
        target = qint64(object->LinkMapID);
    } else {
        qCWarning(lcEmap) << "e-map object of unknown type" << object->Type << "not written";
        return false;
    }
    QVariantList values{TQEmapTable::storedValue(object->CoordinateX), TQEmapTable::storedValue(object->CoordinateY),
                        uint(object->Type), qint64(object->EmapID), target, tqText(object->Name),
                        tqText(object->ColorName)};
    values += tail;
    return run(sql, values);
}

bool TQEmapObjectTable::addEmapObject(TQEmapObject* object)
{
    if (!object)
        return false;
    const QString insert = QStringLiteral("INSERT INTO TEmapObject(CoordinateX, CoordinateY, Type, EmapID, %1, Name, "
                                          "ColorName) VALUES(?, ?, ?, ?, ?, ?, ?)");
    if (!writeObject(insert.arg(QStringLiteral("ChannelID")), insert.arg(QStringLiteral("LinkMapID")), object, {}))
        return false;
    // Read at once, before another statement on m_query replaces the inserted ID.
    object->ID = m_query.lastInsertId().toULongLong();
    return true;
}

bool TQEmapObjectTable::modifyEmapObject(const TQEmapObject* object)
{
    if (!object)
        return false;
    // Names just the column that fits Type; the other keeps its content, which readObjects() turns
    // into 0.
    const QString update = QStringLiteral("UPDATE TEmapObject SET CoordinateX = ?, CoordinateY = ?, Type = ?, "
                                          "EmapID = ?, %1 = ?, Name = ?, ColorName = ? WHERE ID = ?");
    return writeObject(update.arg(QStringLiteral("ChannelID")), update.arg(QStringLiteral("LinkMapID")), object,
                       {qint64(object->ID)});
}

bool TQEmapObjectTable::deleteEmapObject(const TQEmapObject* object)
{
    if (!object)
        return false;
    return run(QStringLiteral("DELETE FROM TEmapObject WHERE ID = ?"), {qint64(object->ID)});
}

// Runs one statement per channel and stops at the first failure, when the statements for earlier
// channels have already run; an empty list succeeds without touching the table. Type 0 is Hotspot.
bool TQEmapObjectTable::deleteHotspotsOfChannels(const QList<int>& channelIds)
{
    for (int id : channelIds) {
        if (!run(QStringLiteral("DELETE FROM TEmapObject WHERE Type = 0 AND ChannelID = ?"), {id}))
            return false;
    }
    return true;
}

QList<TQEmapObject*> TQEmapObjectTable::getEmapObjectsByEmapID(quint64 mapId)
{
    if (!run(QStringLiteral("SELECT %1 FROM TEmapObject WHERE EmapID = ?").arg(objectColumns), {qint64(mapId)}))
        return {};
    return readObjects();
}

QList<TQEmapObject*> TQEmapObjectTable::getALlEmapObjects()
{
    // The filter looks at ChannelID, not Type, so it counts on hot regions having null there.
    if (!run(QStringLiteral("SELECT %1 FROM TEmapObject WHERE ChannelID NOTNULL").arg(objectColumns)))
        return {};
    return readObjects();
}

QList<int> TQEmapObjectTable::getEmapIdFromChannelID(int channelId)
{
    if (!run(QStringLiteral("SELECT EmapID FROM TEmapObject WHERE ChannelID = ?"), {channelId}))
        return {};
    return readInts();
}

// A null ChannelID becomes 0 through toInt() in readInts(), and a channel on two maps is listed
// twice.
QList<int> TQEmapObjectTable::getAllChannleIds()
{
    if (!run(QStringLiteral("SELECT ChannelID FROM TEmapObject")))
        return {};
    return readInts();
}

QList<TQEmapObject*> TQEmapObjectTable::readObjects()
{
    QList<TQEmapObject*> objects;
    while (m_query.next()) {
        auto* o = new TQEmapObject;
        o->ID = m_query.value(0).toULongLong();
        o->CoordinateX = m_query.value(1).toDouble();
        o->CoordinateY = m_query.value(2).toDouble();
        o->Type = quint8(m_query.value(3).toUInt());
        o->EmapID = m_query.value(4).toULongLong();
        // Only the column of the object's kind holds a value.
        o->ChannelID = o->Type == TQEmapObject::Hotspot ? m_query.value(5).toULongLong() : 0;
        o->LinkMapID = o->Type == TQEmapObject::HotRegion ? m_query.value(6).toULongLong() : 0;
        o->Name = m_query.value(7).toString();
        o->ColorName = m_query.value(8).toString();
        objects.append(o);
    }
    m_query.finish();
    return objects;
}

QList<int> TQEmapObjectTable::readInts()
{
    QList<int> ids;
    while (m_query.next())
        ids.append(m_query.value(0).toInt());
    m_query.finish();
    return ids;
}
