// LAN search through the adapter against simulated devices answering on the
// search port, in a network namespace of the test's own: each device comes
// once as event 1001 with its record, then the end; one search at a time.
#include "DevSim.h"
#include "EventLog.h"
#include "NamespaceNet.h"
#include "QTQAdapter.h"
#include "TQNet.h"

#include <QtTest>

#include <cstring>

namespace {

devsim::DeviceConfig Device(const char* name, const char* mac)
{
    devsim::DeviceConfig c = devsim::MakeTestDevice("admin", "sim-pass");
    c.profile.name = name;
    c.profile.mac = mac;
    return c;
}

devsim::SimSettings Broadcast()
{
    devsim::SimSettings s;
    s.searchHost = "0.0.0.0";
    s.searchPort = 9333;
    return s;
}

const int kSearchResult = 1001;

// The end of a search is the event without a record.
int Ends(const EventLog& log)
{
    int n = 0;
    for (const SeenEvent& e : log.ofType(kSearchResult))
        n += !e.hasData;
    return n;
}

} // namespace

class TestAdapterLanSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachDeviceOnceThenTheEnd();
};

void TestAdapterLanSearch::initTestCase()
{
    if (!nsnet::OwnNamespace())
        QSKIP("needs a network namespace of its own (unshare -n)");
}

void TestAdapterLanSearch::cleanupTestCase()
{
    QTQAdapterRelease();
}

void TestAdapterLanSearch::eachDeviceOnceThenTheEnd()
{
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    sim.addDevice(Device("second", "02:00:00:00:00:02"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    EventLog log;
    int user;
    QTQUserParam p{&log, &user, 0};
    QCOMPARE(QTQAdapterSearchDev(0, &p), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Ends(log), 1, 15000);
    // Until it is stopped the search holds its place, ended or not.
    QCOMPARE(QTQAdapterSearchDev(0, &p), 1);

    QStringList names;
    for (const SeenEvent& e : log.ofType(kSearchResult)) {
        if (!e.hasData)
            continue;
        QCOMPARE(e.user, static_cast<void*>(&user));
        SearchDevRsp r;
        QCOMPARE(e.data.size(), int(sizeof r));
        std::memcpy(&r, e.data.constData(), sizeof r);
        names << QString::fromLatin1(r.name);
    }
    names.sort();
    QCOMPARE(names, (QStringList{"first", "second"}));
    QVERIFY(!log.ofType(kSearchResult).last().hasData);

    // Stopped, a new search starts. One stopped before its end gives the
    // receiver nothing more: a third search sees each device once.
    QCOMPARE(QTQAdapterStopSearch(0), 0);
    QCOMPARE(QTQAdapterSearchDev(0, &p), 0);
    QCOMPARE(QTQAdapterStopSearch(0), 0);
    QCoreApplication::sendPostedEvents();
    log.clear();
    QCOMPARE(QTQAdapterSearchDev(0, &p), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Ends(log), 1, 15000);
    QCOMPARE(QTQAdapterStopSearch(0), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.count(kSearchResult), 3);
    QCOMPARE(Ends(log), 1);
    sim.stop();
}

QTEST_GUILESS_MAIN(TestAdapterLanSearch)
#include "tst_adapter_lansearch.moc"
