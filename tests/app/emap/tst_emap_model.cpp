// The e-map model: its maps, the placements of channels, and the marks it
// gives the device tree, over real database files.
#include "EmapTestEnv.h"
#include "GroupTreeFixture.h"
#include "ModelTestDb.h"

#include <EmapServices.h>
#include <TQEMapsModel.h>

#include <QtTest>

namespace {

using Pairs = QMap<int, QList<int>>;

// One step of a placement table: "add c m", "remove c m" (with its
// expected result) or "byMap m" (with the channels it returns).
struct Step
{
    // Arguments run in the order op, channel, map, expected result. An "add" leaves the last one
    // out because its call is not compared, and a "byMap" passes 0 as channel because that branch
    // does not read it.
    Step(const char* o, int c, int m, const QVariant& e = {})
        : op(QString::fromLatin1(o))
        , channel(c)
        , map(m)
        , expected(e)
    {
    }
    // A step made this way has an empty op, which placements() would run as a "byMap" on map 0,
    // since its last branch takes whatever is neither "add" nor "remove".
    Step() = default;
    QString op;
    int channel = 0;
    int map = 0;
    // Holds a bool for "remove" and a QList<int> for "byMap". An invalid QVariant reads as false
    // through toBool(), so a "remove" row that forgets its result checks for false.
    QVariant expected;
};

// A channel on no map gets no entry instead of an empty list, so Pairs{} means that none of the
// channels asked for is placed. Placements of other channels go unseen.
Pairs pairsOf(const TQEMapsModel& model, const QList<int>& channels)
{
    Pairs p;
    for (int c : channels)
        if (!model.emapsOfChannel(c).isEmpty())
            p.insert(c, model.emapsOfChannel(c));
    return p;
}

} // namespace

// Lets a QList<Step> travel as a test table column and through QFETCH. It specialises a Qt
// template, so it stands at global scope, after Step and outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

class TestEmapModel : public QObject
{
    Q_OBJECT

private slots:
    void emptyTable();
    // QtTest calls a slot whose name ends in _data first and then runs its partner once for each
    // row, so the two names must stay in step.
    void placements_data();
    void placements();
    void nameCheckIsExact_data();
    void nameCheckIsExact();
    void mapsComeAndGo();
    void startupMarksPlacedChannels();
    void deletedChannelsLeaveEveryMap();
};

void TestEmapModel::emptyTable()
{
    EmapTestEnv env;
    TQEMapsModel model(nullptr);
    QVERIFY(model.toList().isEmpty());
    // -1 passes as a valid id even with no map listed, while an ordinary id such as 1 needs a map
    // behind it.
    QVERIFY(model.checkEmapIdIsValid(-1));
    QVERIFY(!model.checkEmapIdIsValid(1));
}

void TestEmapModel::placements_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<Pairs>("after");
    // Bare numbers: no map or channel row is stored for them, so these tables exercise the
    // placement list alone.
    const int A = 1, B = 2;
    QTest::newRow("on maps 3 and 5: remove 3 keeps [5], then 5 empties")
        << QList<Step>{{"add", A, 3}, {"add", A, 5}, {"remove", A, 3, false}, {"remove", A, 5, true}} << Pairs{};
    QTest::newRow("on maps 3 and 5: remove 3 leaves [5]")
        << QList<Step>{{"add", A, 3}, {"add", A, 5}, {"remove", A, 3, false}} << Pairs{{A, {5}}};
    // A channel with a single placement loses it whichever map is named: on [3], removing 7 leaves
    // nothing and answers true.
    QTest::newRow("only on 3: removing map 7 still drops it")
        << QList<Step>{{"add", A, 3}, {"remove", A, 7, true}} << Pairs{};
    // Here false does not mean that the channel is still placed. For an ordinary map id true says
    // the channel is left on no map, but -1 empties the list and answers false all the same.
    QTest::newRow("-1 drops every placement and answers false")
        << QList<Step>{{"add", A, 3}, {"add", A, 4}, {"remove", A, -1, false}} << Pairs{};
    QTest::newRow("-1 on a channel on no map answers false")
        << QList<Step>{{"remove", A, -1, false}} << Pairs{};
    QTest::newRow("channel on no map: removing answers true")
        << QList<Step>{{"remove", A, 3, true}} << Pairs{};
    // Adding does not merge duplicates: two adds give [3, 3], and one removal leaves [3].
    QTest::newRow("twice on one map: one placement goes")
        << QList<Step>{{"add", A, 3}, {"add", A, 3}, {"remove", A, 3, false}} << Pairs{{A, {3}}};
    // "byMap" returns just the channels the removal leaves on no map. B loses 3 but keeps 4, so
    // the list holds A alone.
    QTest::newRow("A on [3], B on [3, 4]: map 3 leaves A on none")
        << QList<Step>{{"add", A, 3}, {"add", B, 3}, {"add", B, 4}, {"byMap", 0, 3, QVariant::fromValue(QList<int>{A})}}
        << Pairs{{B, {4}}};
    QTest::newRow("map on which nothing stands")
        << QList<Step>{{"add", A, 3}, {"byMap", 0, 9, QVariant::fromValue(QList<int>{})}} << Pairs{{A, {3}}};
    // One entry goes per channel, not all of them: [3, 3] becomes [3], so A still counts as placed
    // and is not returned.
    QTest::newRow("channel twice on the map that goes")
        << QList<Step>{{"add", A, 3}, {"add", A, 3}, {"byMap", 0, 3, QVariant::fromValue(QList<int>{})}}
        << Pairs{{A, {3}}};
}

void TestEmapModel::placements()
{
    QFETCH(QList<Step>, steps);
    QFETCH(Pairs, after);
    EmapTestEnv env;
    TQEMapsModel model(nullptr);
    // The steps share one model and build on each other, and each result is compared at its own
    // step. QCOMPARE returns from the function on a mismatch, so the first wrong step ends the
    // row.
    for (const Step& s : steps) {
        if (s.op == QLatin1String("add")) {
            model.addChannelInEmapPair(s.channel, s.map);
        } else if (s.op == QLatin1String("remove")) {
            QCOMPARE(model.removeChannelInEmapPair(s.channel, s.map), s.expected.toBool());
        } else {
            QCOMPARE(model.removeChannelInEmapPairByEmap(s.map), s.expected.value<QList<int>>());
        }
    }
    QCOMPARE(pairsOf(model, {1, 2}), after);
}

void TestEmapModel::nameCheckIsExact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("taken");
    // The stored name varies while the name asked about is "Floor" in each row. Case, a suffix or
    // a trailing space is enough to make a name free.
    QTest::newRow("Floor") << QStringLiteral("Floor") << true;
    QTest::newRow("floor") << QStringLiteral("floor") << false;
    QTest::newRow("Floor(0)") << QStringLiteral("Floor(0)") << false;
    QTest::newRow("Floor with a space") << QStringLiteral("Floor ") << false;
}

void TestEmapModel::nameCheckIsExact()
{
    QFETCH(QString, stored);
    QFETCH(bool, taken);
    EmapTestEnv env;
    EmapTestEnv::storeMap(stored, QStringLiteral("/p"));
    TQEMapsModel model(nullptr);
    QCOMPARE(model.checkEmapNameDul(QStringLiteral("Floor")), taken);
}

void TestEmapModel::mapsComeAndGo()
{
    EmapTestEnv env;
    // Stored before the model is made, because the model lists the maps it finds in the database
    // when it is constructed.
    const quint64 first = EmapTestEnv::storeMap(QStringLiteral("first"), QStringLiteral("/first"));
    TQEMapsModel model(nullptr);
    QCOMPARE(model.toList().size(), 1);

    auto* added = new TQEmap(QStringLiteral("second"), QStringLiteral("/second"));
    QVERIFY(model.addEmap(added));
    // The list holds the very pointer handed in, not a copy, and addEmap() has filled in its ID
    // from the new row.
    QCOMPARE(model.toList().last(), added);
    QVERIFY(model.checkEmapIdIsValid(int(added->ID)));

    // Modify by ID: the listed map takes the values, keeps its open flag.
    added->isOpen = true;
    // The copy carries the same ID but is another object. That ID is how modifyEmap() finds the
    // listed map to write to, whereas removeEMap() goes by the pointer.
    TQEmap changed(*added);
    changed.Name = QStringLiteral("renamed");
    changed.ZoomRate = 2;
    QVERIFY(model.modifyEmap(&changed));
    QCOMPARE(added->Name, QStringLiteral("renamed"));
    QCOMPARE(added->ZoomRate, 2.0);
    QVERIFY(added->isOpen);
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT Name FROM TEmap WHERE ID = %1").arg(added->ID)).toString(),
             QStringLiteral("renamed"));

    TQEmap stranger;
    stranger.ID = 999;
    QVERIFY(!model.modifyEmap(&stranger));

    // Removing takes the very object; an equal copy is not it.
    QVERIFY(!model.removeEMap(&changed));
    QVERIFY(model.removeEMap(added));
    QVERIFY(!model.checkEmapIdIsValid(int(added->ID)));
    // Removing hands the object back alive: its ID was still read after the removal, and deleting
    // it falls to the caller.
    delete added;
    QVERIFY(model.checkEmapIdIsValid(int(first)));
    // Nothing so far raised a message, so the refusals for an unknown ID and for a copy are
    // silent.
    QVERIFY(env.toasts().isEmpty());

    // A failed store tells the operator and takes the map.
    QVERIFY(RawSql().exec(QStringLiteral("DROP TABLE TEmapObject")));
    // From here on writes to the maps fail, while the map already listed stays in memory.
    QVERIFY(RawSql().exec(QStringLiteral("DROP TABLE TEmap")));
    QPointer<TQEmap> lost = new TQEmap(QStringLiteral("x"), QStringLiteral("/x"));
    QVERIFY(!model.addEmap(lost));
    // After a failed store the object has been deleted by addEmap(), so a caller must not touch it
    // again. The QPointer makes that visible.
    QVERIFY(lost.isNull());
    TQEmap firstChanged(*model.toList().first());
    firstChanged.Name = QStringLiteral("gone");
    QVERIFY(!model.modifyEmap(&firstChanged));
    // The listed map is not changed when its row cannot be written, so memory does not run ahead
    // of the database.
    QCOMPARE(model.toList().first()->Name, QStringLiteral("first"));
    QCOMPARE(env.toasts(), (QStringList{QStringLiteral("t452"), QStringLiteral("t453")}));
}

void TestEmapModel::startupMarksPlacedChannels()
{
    // The adapter outlives the locator: the devices it frees at the end stop
    // their connections on it.
    FakeDeviceAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    EmapTestEnv env;
    const qint64 device = treefix::storeDevice(QStringLiteral("dvr"), QStringLiteral("127.0.0.1"), 9000, 3);
    const qint64 group = treefix::storeGroup(QStringLiteral("g"), 0);
    const qint64 placed = treefix::placeDevice(QStringLiteral("dvr"), device, group, 0, 3);
    QList<int> channels;
    for (const QVariant& v : {RawSql().scalar(QStringLiteral("SELECT MIN(ID) FROM TGroupChannel")),
                              RawSql().scalar(QStringLiteral("SELECT MAX(ID) FROM TGroupChannel"))})
        channels << v.toInt();
    // The checks below need one placed and one unplaced channel, so the lowest and highest id must
    // differ.
    QVERIFY(placed > 0 && channels[0] != channels[1]);

    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("b"), QStringLiteral("/b"));
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, channels[0]);
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, channels[0]);
    EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, b);
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 4242); // a channel the tree does not have

    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    EmapServices emapServices;
    TQSeamPart<LocatorServices> emapPart(&emapServices);
    // The rows above must be stored by now: the lists and marks checked next are expected without
    // any further call.
    env.locator->createServices();

    TQEMapsModel* model = Model_ServiceLocator::getEmapmodel();
    QVERIFY(model);
    QCOMPARE(model->toList().size(), 2);
    QCOMPARE(model->emapsOfChannel(channels[0]), (QList<int>{int(a), int(b)}));
    // A placement is kept even when no channel in the tree has its id.
    QCOMPARE(model->emapsOfChannel(4242), (QList<int>{int(b)}));

    QMap<int, bool> marks;
    TQGroupsModel* tree = Model_ServiceLocator::getGroups();
    for (TQGroup* g : tree->toList())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                marks.insert(int(c->ID), c->m_onEmap);
    QCOMPARE(marks.size(), 3);
    QVERIFY(marks.value(channels[0]));
    QVERIFY(!marks.value(channels[1]));

    // The search itself: found ids only, each marked.
    const QMap<int, TQGroupChannel*> found = tree->searchChannelsForEmap({channels[1], 4242, channels[1]});
    // The repeated id gives one entry and the unknown 4242 none.
    QCOMPARE(found.keys(), (QList<int>{channels[1]}));
    // This channel has no hotspot and was unmarked a moment ago, so it is the search that sets the
    // mark.
    QVERIFY(found.value(channels[1])->m_onEmap);
    QVERIFY(tree->searchChannelsForEmap({}).isEmpty());

    // Channels deleted from the tree leave the maps.
    emit tree->deleteItemForhotSpotDeleted({channels[0]});
    QVERIFY(model->emapsOfChannel(channels[0]).isEmpty());
    // The 0 comes from the hot region, whose row carries no channel. Both hotspots of the deleted
    // channel are gone from the table.
    QCOMPARE(TQEmapObjectTable().getAllChannleIds(), (QList<int>{0, 4242}));
}

void TestEmapModel::deletedChannelsLeaveEveryMap()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("a"), QStringLiteral("/a"));
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("b"), QStringLiteral("/b"));
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 5);
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 5);
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 6);
    const quint64 c = EmapTestEnv::storeMap(QStringLiteral("c"), QStringLiteral("/c"));
    EmapTestEnv::storeObject(a, TQEmapObject::HotRegion, c);
    TQEMapsModel model(nullptr);

    model.dropDeletedChannels({5});
    QVERIFY(model.emapsOfChannel(5).isEmpty());
    QCOMPARE(model.emapsOfChannel(6), (QList<int>{int(b)}));
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT COUNT(*) FROM TEmapObject WHERE ChannelID = 5")).toInt(), 0);
    // Four objects were stored and the two hotspots of channel 5 went, which leaves channel 6 and
    // the hot region.
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")).toInt(), 2);
}

QTEST_MAIN(TestEmapModel)
#include "tst_emap_model.moc"
