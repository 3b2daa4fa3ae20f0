// Gateway of the table TEmap: the stored maps. Every list it returns holds
// new maps without a parent that the caller owns.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQEmap;

class TQEmapTable : public TQDataBase
{
public:
    // Stores name and path only; the map gets the new row's ID. On failure
    // the map is deleted and null returned.
    TQEmap* addEmapForPath(TQEmap* map);
    // Stores every column; the map gets the new row's ID.
    bool addEmap(TQEmap* map);
    // Stores every column of the row with the map's ID. A row that is no
    // longer there is not an error.
    bool modifyEmap(const TQEmap* map);
    // Deletes the row; the map's objects and the hot regions of other maps
    // that link it go with it.
    bool deleteEmap(const TQEmap* map);
    QList<TQEmap*> getEmaps();
    // The maps that map mapId may still link to: all but itself and those
    // it links already.
    QList<TQEmap*> getLinkedEmaps(int mapId);

    // Positions and views are kept to six significant digits, the precision
    // they always had on disk.
    static double storedValue(double v);

private:
    QList<TQEmap*> readMaps();
};
