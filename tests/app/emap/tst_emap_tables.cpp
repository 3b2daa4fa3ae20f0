// The map and map-object tables over a real database file.
#include "EmapTestEnv.h"
#include "ModelTestDb.h"

#include <QtTest>

#include <memory>

namespace {

QVariant scalar(const QString& sql)
{
    // Reads with its own SQL, past the table classes, so that a mistake made alike in writing and
    // reading can't hide.
    return RawSql().scalar(sql);
}

// The table's getters return new objects that the caller has to delete. A failed check leaves the
// test function early, and the destructor frees the list then too. A copy would delete the same
// objects twice, so holders are built in place and not passed around.
struct Objects
{
    explicit Objects(QList<TQEmapObject*> l) : list(std::move(l)) {}
    ~Objects() { qDeleteAll(list); }
    QList<TQEmapObject*> list;
};

// Owns the maps of a getter's list in the same way. ids() sorts, so comparisons do not depend on
// the order in which the database returns rows.
struct Maps
{
    explicit Maps(QList<TQEmap*> l) : list(std::move(l)) {}
    ~Maps() { qDeleteAll(list); }
    QList<quint64> ids() const
    {
        QList<quint64> out;
        for (const TQEmap* m : list)
            out << m->ID;
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<TQEmap*> list;
};

} // namespace

class TestEmapTables : public QObject
{
    Q_OBJECT

private slots:
    void textsRoundTrip_data();
    void textsRoundTrip();
    void viewValuesKeepSixDigits_data();
    void viewValuesKeepSixDigits();
    void newMapHasNoView();
    void modifyGivesEachColumnItsValue();
    void modifyOfDeletedRowChangesNothing();
    void objectsReadBackByKind();
    void objectOfUnknownTypeIsRefused();
    void linkedMaps();
    void deletingMapTakesItsObjectsAndLinks();
    void failedInsertDeletesMap();
};

// Texts that would break or change a statement if they were pasted into it: a quote, a whole
// second statement, and %1, which a later arg() would fill. The empty row passes a null string.
void TestEmapTables::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << QStringLiteral("Joe's floor");
    QTest::newRow("statement") << QStringLiteral("x'); DROP TABLE TEmap; --");
    QTest::newRow("empty") << QString();
    QTest::newRow("percent placeholder") << QStringLiteral("%1 %2");
}

void TestEmapTables::textsRoundTrip()
{
    QFETCH(QString, text);
    EmapTestEnv env;
    auto* map = new TQEmap(text, QStringLiteral("/maps/") + text);
    QVERIFY(TQEmapTable().addEmapForPath(map));
    // Ownership is taken only after the insert succeeded, because addEmapForPath deletes the map
    // when it fails. A unique_ptr made earlier would then delete it a second time.
    std::unique_ptr<TQEmap> owned(map);

    TQEmapObject o;
    o.EmapID = map->ID;
    o.ChannelID = 4;
    o.Name = text;
    o.ColorName = text;
    QVERIFY(TQEmapObjectTable().addEmapObject(&o));

    Maps maps(TQEmapTable().getEmaps());
    QCOMPARE(maps.list.size(), 1);
    QCOMPARE(maps.list[0]->Name, text.isNull() ? QString("") : text);
    QCOMPARE(maps.list[0]->Path, QStringLiteral("/maps/") + text);
    Objects objects(TQEmapObjectTable().getEmapObjectsByEmapID(map->ID));
    QCOMPARE(objects.list.size(), 1);
    QCOMPARE(objects.list[0]->Name, text.isNull() ? QString("") : text);
    QCOMPARE(objects.list[0]->ColorName, text.isNull() ? QString("") : text);
}

// The limit is six significant digits, not six decimals: 3.14159265 keeps five decimals as
// 3.14159, while 2718281.8 loses even its last whole digit and becomes 2718280.
void TestEmapTables::viewValuesKeepSixDigits_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("stored");
    QTest::newRow("0.98765432") << 0.98765432 << 0.987654;
    QTest::newRow("3.14159265") << 3.14159265 << 3.14159;
    QTest::newRow("2718281.8") << 2718281.8 << 2718280.0;
    QTest::newRow("0.5 stays") << 0.5 << 0.5;
    QTest::newRow("negative fit scale") << -1.0 << -1.0;
}

void TestEmapTables::viewValuesKeepSixDigits()
{
    QFETCH(double, given);
    QFETCH(double, stored);
    EmapTestEnv env;
    TQEmap map(QStringLiteral("m"), QStringLiteral("/p"));
    map.ZoomRate = given;
    map.CoordinateX = given;
    map.Height = given;
    QVERIFY(TQEmapTable().addEmap(&map));
    // The type is left at its default. The object is read back below through getALlEmapObjects,
    // which returns hotspots only, so the default has to be a hotspot.
    TQEmapObject o;
    o.EmapID = map.ID;
    o.ChannelID = 1;
    o.CoordinateY = given;
    QVERIFY(TQEmapObjectTable().addEmapObject(&o));

    Maps maps(TQEmapTable().getEmaps());
    QCOMPARE(maps.list.size(), 1);
    // QCOMPARE allows doubles a relative difference of about 1e-12, far less than the digits cut
    // off here, so a value stored in full would fail.
    QCOMPARE(maps.list[0]->ZoomRate, stored);
    QCOMPARE(maps.list[0]->CoordinateX, stored);
    QCOMPARE(maps.list[0]->Height, stored);
    Objects objects(TQEmapObjectTable().getALlEmapObjects());
    QCOMPARE(objects.list.size(), 1);
    QCOMPARE(objects.list[0]->CoordinateY, stored);
}

void TestEmapTables::newMapHasNoView()
{
    EmapTestEnv env;
    auto* map = new TQEmap(QStringLiteral("Lobby(0)"), QStringLiteral("/e/Lobby.png"));
    QCOMPARE(TQEmapTable().addEmapForPath(map), map);
    std::unique_ptr<TQEmap> owned(map);
    QVERIFY(map->ID > 0);
    // In the database the view of a new map is NULL and not 0. Reading turns it into 0.0, as the
    // loop below checks, so only raw SQL can see the difference.
    QVERIFY(scalar(QStringLiteral("SELECT ZoomRate FROM TEmap")).isNull());

    Maps maps(TQEmapTable().getEmaps());
    QCOMPARE(maps.list.size(), 1);
    const TQEmap* read = maps.list[0];
    QCOMPARE(read->ID, map->ID);
    for (double v : {read->ZoomRate, read->CoordinateX, read->CoordinateY, read->Width, read->Height})
        QCOMPARE(v, 0.0);
    QVERIFY(!read->isOpen);
}

// Every field gets a different value, so two columns swapped in the statement would show. The
// second map proves that only the row with the given ID is changed.
void TestEmapTables::modifyGivesEachColumnItsValue()
{
    EmapTestEnv env;
    TQEmap map(QStringLiteral("a"), QStringLiteral("/a"));
    QVERIFY(TQEmapTable().addEmap(&map));
    TQEmap other(QStringLiteral("b"), QStringLiteral("/b"));
    QVERIFY(TQEmapTable().addEmap(&other));

    map.Name = QStringLiteral("renamed");
    map.Path = QStringLiteral("/new");
    map.ZoomRate = 1.5;
    map.CoordinateX = 2;
    map.CoordinateY = 3;
    map.Width = 4;
    map.Height = 5;
    QVERIFY(TQEmapTable().modifyEmap(&map));

    Maps maps(TQEmapTable().getEmaps());
    QCOMPARE(maps.list.size(), 2);
    for (const TQEmap* read : maps.list) {
        if (read->ID == other.ID) {
            QCOMPARE(read->Name, QStringLiteral("b"));
            continue;
        }
        QCOMPARE(read->Name, QStringLiteral("renamed"));
        QCOMPARE(read->Path, QStringLiteral("/new"));
        QCOMPARE(read->ZoomRate, 1.5);
        QCOMPARE(read->CoordinateX, 2.0);
        QCOMPARE(read->CoordinateY, 3.0);
        QCOMPARE(read->Width, 4.0);
        QCOMPARE(read->Height, 5.0);
    }
}

void TestEmapTables::modifyOfDeletedRowChangesNothing()
{
    EmapTestEnv env;
    TQEmap map(QStringLiteral("a"), QStringLiteral("/a"));
    QVERIFY(TQEmapTable().addEmap(&map));
    QVERIFY(TQEmapTable().deleteEmap(&map));
    map.Name = QStringLiteral("b");
    // An update that matches no row still counts as success. True means that the statement ran,
    // not that the map exists, and the row is not created again.
    QVERIFY(TQEmapTable().modifyEmap(&map));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM TEmap")).toInt(), 0);
}

// Three objects are stored: channel 12 on a, a region from a to b, and channel 12 on b. A hotspot
// fills only ChannelID and a region only LinkMapID; the other field reads back as 0.
void TestEmapTables::objectsReadBackByKind()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("b"), QStringLiteral("/b"));
    const quint64 spot = EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 12, QStringLiteral("cam"));
    const quint64 region = EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, b, QStringLiteral("to b"));
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 12);
    QVERIFY(spot && region);

    Objects onA(TQEmapObjectTable().getEmapObjectsByEmapID(a));
    QCOMPARE(onA.list.size(), 2);
    for (const TQEmapObject* o : onA.list) {
        QCOMPARE(o->EmapID, a);
        if (o->ID == spot) {
            QCOMPARE(int(o->Type), 0);
            QCOMPARE(o->ChannelID, quint64(12));
            QCOMPARE(o->LinkMapID, quint64(0));
            QCOMPARE(o->ColorName, QStringLiteral("Black"));
        } else {
            QCOMPARE(o->ID, region);
            QCOMPARE(int(o->Type), 1);
            QCOMPARE(o->LinkMapID, b);
            QCOMPARE(o->ChannelID, quint64(0));
        }
    }

    // Despite the name only hotspots come back: two of the three stored objects, the region being
    // left out.
    Objects hotspots(TQEmapObjectTable().getALlEmapObjects());
    QCOMPARE(hotspots.list.size(), 2);
    for (const TQEmapObject* o : hotspots.list)
        QCOMPARE(int(o->Type), 0);

    QList<int> channels = TQEmapObjectTable().getAllChannleIds();
    std::sort(channels.begin(), channels.end());
    // The 0 is the region's row, which has no channel. Channel 12 appears twice because it lies on
    // two maps, so callers get duplicates.
    QCOMPARE(channels, (QList<int>{0, 12, 12}));
    QList<int> mapsOf12 = TQEmapObjectTable().getEmapIdFromChannelID(12);
    std::sort(mapsOf12.begin(), mapsOf12.end());
    QCOMPARE(mapsOf12, (QList<int>{int(a), int(b)}));
}

void TestEmapTables::objectOfUnknownTypeIsRefused()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    TQEmapObject o;
    o.EmapID = a;
    // The known types are 0, a hotspot, and 1, a hot region; 2 is the first value outside. The
    // refused insert leaves the ID at 0.
    o.Type = 2;
    o.ChannelID = 3;
    QVERIFY(!TQEmapObjectTable().addEmapObject(&o));
    QCOMPARE(o.ID, quint64(0));
    // The object now gets the ID of an existing row, so the change has a target and can fail only
    // because of its type, which is still 2.
    o.ID = EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 3, QStringLiteral("kept"));
    o.Name = QStringLiteral("changed");
    QVERIFY(!TQEmapObjectTable().modifyEmapObject(&o));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT Name FROM TEmapObject")).toString(), QStringLiteral("kept"));
}

// Contrary to its name, getLinkedEmaps returns the maps that the given one does not link to yet,
// without itself. With a, b and c stored and a region from a to b, a gets only c; after a region
// to c it gets nothing.
void TestEmapTables::linkedMaps()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    // The temporary holder lives until the end of the whole expression, so the size is read before
    // the maps are deleted.
    QCOMPARE(Maps(TQEmapTable().getLinkedEmaps(int(a))).list.size(), 0); // the only map

    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("b"), QStringLiteral("/b"));
    const quint64 c = EmapTestEnv::storeMap(QStringLiteral("c"), QStringLiteral("/c"));
    // A hotspot of a channel whose ID equals a map's ID links nothing.
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, c);
    EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, b);
    QCOMPARE(Maps(TQEmapTable().getLinkedEmaps(int(a))).ids(), (QList<quint64>{c}));
    // b links nothing yet: every other map.
    QCOMPARE(Maps(TQEmapTable().getLinkedEmaps(int(b))).ids(), (QList<quint64>{a, c}));

    EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, c);
    QCOMPARE(Maps(TQEmapTable().getLinkedEmaps(int(a))).list.size(), 0); // all linked
}

// Of four objects three go: both on a, and the region on b that leads to a. Only the hotspot of
// channel 8 on b stays.
void TestEmapTables::deletingMapTakesItsObjectsAndLinks()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("b"), QStringLiteral("/b"));
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 7);
    EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, b);
    EmapTestEnv::storeObject(b, TQEmapObject::HotRegion, a);
    const quint64 staying = EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 8);

    TQEmap map;
    // Only the ID is filled in, so the deletion may rely on no other field of the map.
    map.ID = a;
    QVERIFY(TQEmapTable().deleteEmap(&map));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT ID FROM TEmapObject")).toULongLong(), staying);
    QCOMPARE(TQEmapObjectTable().getAllChannleIds(), (QList<int>{8}));
}

void TestEmapTables::failedInsertDeletesMap()
{
    EmapTestEnv env;
    QVERIFY(RawSql().exec(QStringLiteral("DROP TABLE TEmapObject")));
    QVERIFY(RawSql().exec(QStringLiteral("DROP TABLE TEmap")));
    // A QPointer becomes null when its object is destroyed, which lets the test see that the
    // failed insert deleted the map. A plain pointer would dangle.
    QPointer<TQEmap> map = new TQEmap(QStringLiteral("a"), QStringLiteral("/a"));
    QCOMPARE(TQEmapTable().addEmapForPath(map), nullptr);
    QVERIFY(map.isNull());
    // Reading from the missing table gives an empty list, so a caller can't tell this failure from
    // a database without maps.
    QVERIFY(TQEmapTable().getEmaps().isEmpty());
}

// These tests create no widgets, so they run on a plain core application and need no display.
QTEST_GUILESS_MAIN(TestEmapTables)
#include "tst_emap_tables.moc"
