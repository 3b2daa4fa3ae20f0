// The device information page: a device's JSON reply as tree rows (a
// table of replies, wrong types and oversized ones included), the address
// of its page from the network record, and the page against two simulated
// devices whose web servers listen on addresses of their own.
#include "UserRightsEnv.h"

#include <DevSim.h>

#include <DeviceInfoTree.h>
#include <DevicesPages.h>
#include <PageCatalog.h>
#include <TQDevicesModel.h>
#include <Widget_DevInfo.h>

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <memory>

namespace {

// The child row of top labelled label (column 0), null for none.
QTreeWidgetItem* child(QTreeWidgetItem* top, const QString& label)
{
    // A null top ends the loop at once, so a lookup under a missing section gives null instead of
    // a crash.
    for (int i = 0; top && i < top->childCount(); ++i)
        if (top->child(i)->text(0) == label)
            return top->child(i);
    return nullptr;
}

// The rows under a section after its header rows, cells joined with "|"
// (trailing empty cells dropped).
QStringList rowsOf(QTreeWidgetItem* section, int skip)
{
    QStringList out;
    // skip is the number of header rows: 2 for the disks, 1 for the channels.
    for (int i = skip; section && i < section->childCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << section->child(i)->text(c);
        // Only empty cells at the end go. One in the middle stays, as in "1||0G|0G|0H", so the
        // columns keep their places.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells.join('|');
    }
    return out;
}

// Lays out the fields the address is read from: the record's size at 0, the octets in reading
// order from 4, and the port at 20 as a little-endian 32-bit number, wide enough to hold the
// invalid 65536.
QByteArray record(std::initializer_list<int> address, quint32 port)
{
    QByteArray r(DeviceInfoTree::NetworkRecordSize, '\0');
    qToLittleEndian<quint32>(quint32(r.size()), r.data());
    int i = 4;
    for (int octet : address)
        r[i++] = char(octet);
    qToLittleEndian<quint32>(port, r.data() + 20);
    return r;
}

// The texts are pasted in without escaping, so a quote or backslash in a name would break the
// JSON.
std::string infoJson(const std::string& ip, const std::string& name)
{
    return "{\"deviceIp\":\"" + ip + "\",\"deviceName\":\"" + name
           + "\",\"httpPort\":80,\"HddNumbers\":1,\"HddInfo\":[{\"totalSize\":2048,\"status\":1}],"
             "\"channel\":[{\"videoLoss\":false,\"mainstream_fps\":25}]}";
}

} // namespace

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void reply_data();
    void reply();
    void pageAddress_data();
    void pageAddress();
    void pageAsksEveryPlacedDevice();
};

// Rows with shown false leave the other columns empty, because reply() stops once it has seen that
// there is no item.
void TestDeviceInfo::reply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("http");
    QTest::addColumn<QStringList>("disks");
    QTest::addColumn<QStringList>("channels");

    QTest::newRow("empty object") << QByteArray("{}") << true << "" << "0" << QStringList() << QStringList();
    // Sizes and times are cut, not rounded: 1024 gives 1G, 1023 gives 0G, and 7199 seconds give
    // 1H, one second short of two hours. A channel with video loss ends after OFF, although its
    // frame rate is in the reply.
    QTest::newRow("full") << QByteArray("{\"deviceIp\":\"10.0.0.5\",\"p2pHostName\":\"p\",\"deviceName\":\"Yard\","
                                        "\"httpPort\":80,\"rtspPort\":554,\"HddNumbers\":1,\"HddInfo\":[{\"totalSize\":"
                                        "1024,\"freeSize\":1023,\"freeTime\":7199,\"status\":1}],\"channel\":["
                                        "{\"videoLoss\":true,\"mainstream_fps\":25},{\"videoLoss\":false,"
                                        "\"record_status\":false,\"motion_status\":true,\"mainstream_fps\":25,"
                                        "\"mainstream_kbps\":2048,\"substream_fps\":15,\"substream_kbps\":512}]}")
                          << true << "10.0.0.5" << "80" << QStringList{"1|OK|1G|0G|1H"}
                          << QStringList{"CH1|OFF", "CH2|ON|OFF|ON|25|2048|15|512"};
    // HddNumbers sets the number of rows, not the length of HddInfo. The disk with status 6 has an
    // empty state cell; the two without an entry read NONE.
    QTest::newRow("more disks than described") << QByteArray("{\"HddNumbers\":3,\"HddInfo\":[{\"status\":6}]}") << true
                                               << "" << "0"
                                               << QStringList{"1||0G|0G|0H", "2|NONE|0G|0G|0H", "3|NONE|0G|0G|0H"}
                                               << QStringList();
    // A count below zero gives no rows, even though HddInfo has an entry.
    QTest::newRow("negative disk count") << QByteArray("{\"HddNumbers\":-2,\"HddInfo\":[{}]}") << true << "" << "0"
                                         << QStringList() << QStringList();
    // The count comes from the device, so the rows stop at 64. The 64 empty strings are only a
    // marker: reply() then compares the number of rows and not their text.
    QTest::newRow("huge disk count") << QByteArray("{\"HddNumbers\":2000000000}") << true << "" << "0"
                                     << QStringList(64, QString()) << QStringList();
    QTest::newRow("wrong types read as absent")
        << QByteArray("{\"deviceIp\":5,\"httpPort\":\"80\",\"HddNumbers\":\"2\",\"HddInfo\":{\"a\":1},"
                      "\"channel\":\"x\"}")
        << true << "" << "0" << QStringList() << QStringList();
    // Each array element keeps its row and its number, even when it is no object. The 1 is not a
    // JSON boolean, so videoLoss counts as absent and the channel reads ON.
    QTest::newRow("channel that is no object") << QByteArray("{\"channel\":[5,{\"videoLoss\":1}]}") << true << "" << "0"
                                               << QStringList() << QStringList{"CH1|ON|OFF|OFF|0|0|0|0", "CH2|ON|OFF|OFF|0|0|0|0"};
    // 3000000000 is above the signed 32-bit maximum of 2147483647 but fits an unsigned one, so the
    // port must not turn negative.
    QTest::newRow("3e9") << QByteArray("{\"httpPort\":3e9}") << true << "" << "3000000000" << QStringList()
                         << QStringList();
    QTest::newRow("fraction") << QByteArray("{\"httpPort\":80.5}") << true << "" << "0" << QStringList() << QStringList();
    // The explicit length keeps the zero byte inside the body and drops only the literal's own
    // terminator; without it the QByteArray would end at the first zero. Text after that zero must
    // not spoil the parse.
    static const char pastZero[] = "{\"deviceIp\":\"a\"}\0trailing";
    QTest::newRow("past a zero byte") << QByteArray(pastZero, sizeof pastZero - 1) << true << "a" << "0"
                                      << QStringList() << QStringList();
    QTest::newRow("root array") << QByteArray("[{\"deviceIp\":\"a\"}]") << false << "" << "" << QStringList()
                                << QStringList();
    QTest::newRow("root number") << QByteArray("7") << false << "" << "" << QStringList() << QStringList();
    QTest::newRow("not JSON") << QByteArray("<html/>") << false << "" << "" << QStringList() << QStringList();
    QTest::newRow("empty") << QByteArray() << false << "" << "" << QStringList() << QStringList();
    // The body is well-formed JSON, and its wrapping takes it past MaxBody, so size alone is the
    // reason for the refusal.
    QTest::newRow("over 1 MiB") << QByteArray("{\"deviceName\":\"") + QByteArray(DeviceInfoTree::MaxBody, 'x') + "\"}"
                                << false << "" << "" << QStringList() << QStringList();
}

void TestDeviceInfo::reply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, shown);
    // The test owns the returned item, and deleting it deletes its child rows too. A body that
    // cannot be used gives null.
    std::unique_ptr<QTreeWidgetItem> top(DeviceInfoTree::itemFor(body));
    QCOMPARE(top != nullptr, shown);
    if (!top)
        return;
    QTEST(top->text(0), "top");
    QStringList labels;
    for (int i = 0; i < top->childCount(); ++i)
        labels << top->child(i)->text(0);
    // These seven sections stand in this order for every accepted body, even for an empty object.
    QCOMPARE(labels, QStringList({"P2P", "Device Name", "Device Ip", "Http Port", "RTSP Port", "HDD Status",
                                  "Channel Info"}));
    QTEST(child(top.get(), "Http Port")->text(1), "http");
    QFETCH(QStringList, disks);
    QStringList gotDisks = rowsOf(child(top.get(), "HDD Status"), 2);
    // Recognises the marker of the huge disk count row: 64 entries, the first one empty.
    if (disks.size() == 64 && disks.first().isEmpty())
        QCOMPARE(gotDisks.size(), 64);
    else
        QCOMPARE(gotDisks, disks);
    QTEST(rowsOf(child(top.get(), "Channel Info"), 1), "channels");
}

// An empty url column stands for an invalid address; ports from 1 to 65535 are accepted, with both
// limits tested from outside and the upper one from inside.
void TestDeviceInfo::pageAddress_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("url");

    // Octets are written without padding: 10 as 010 could be read as octal 8 and lead to another
    // host.
    QTest::newRow("plain decimal, never octal") << record({192, 168, 1, 10}, 80)
                                                << "http://192.168.1.10:80/action/getDeviceInfo";
    QTest::newRow("a zero octet") << record({127, 0, 0, 9}, 8080) << "http://127.0.0.9:8080/action/getDeviceInfo";
    QTest::newRow("port 0") << record({10, 0, 0, 1}, 0) << "";
    QTest::newRow("port above 65535") << record({10, 0, 0, 1}, 65536) << "";
    QTest::newRow("highest port") << record({10, 0, 0, 1}, 65535) << "http://10.0.0.1:65535/action/getDeviceInfo";
    // Twenty bytes end exactly where the port field begins, so a record this short must be refused
    // before the port is read.
    QTest::newRow("short record") << QByteArray(20, '\0') << "";
}

void TestDeviceInfo::pageAddress()
{
    QFETCH(QByteArray, record);
    const QUrl url = DeviceInfoTree::urlFromNetworkRecord(record);
    // An invalid QUrl is turned into an empty string, so one text column covers both outcomes.
    QTEST(url.isValid() ? url.toString() : QString(), "url");
}

void TestDeviceInfo::pageAsksEveryPlacedDevice()
{
    devsim::DevSim sim;
    // Both web servers use a loopback address of their own, and each reply repeats that address,
    // so the top rows tell which device answered.
    devsim::DeviceConfig ten = devsim::MakeTestDevice("admin", "sim-pass", 1);
    ten.httpHost = "127.0.0.10";
    ten.deviceInfoJson = infoJson("127.0.0.10", "Ten");
    devsim::DeviceConfig nine = devsim::MakeTestDevice("admin", "sim-pass", 1);
    nine.httpHost = "127.0.0.9";
    nine.deviceInfoJson = infoJson("127.0.0.9", "Nine");
    // The order matters: the login loop below takes device 0 as Ten and device 1 as Nine.
    sim.addDevice(ten);
    sim.addDevice(nine);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    // The fixture: devices D1 and D2 in group G1, D3 in G2, on a fake
    // adapter whose queries fail: they are not asked over HTTP.
    UserRightsEnv env;
    env.adapter().queryFails = true;
    TQSeam<TQDeviceAdapter>::remove(&env.adapter());
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    QList<TQDevice*> simulated;
    // The list is captured by reference, so devices added later in the loop are logged out too,
    // and this happens before the simulator is destroyed.
    const auto logout = qScopeGuard([&simulated] {
        for (TQDevice* d : simulated)
            d->logout(false);
    });
    for (int i = 0; i < 2; ++i) {
        auto* d = new TQDevice;
        d->Name = i == 0 ? QStringLiteral("Ten") : QStringLiteral("Nine");
        d->Address = QStringLiteral("127.0.0.1");
        d->Port = sim.device(size_t(i)).port();
        d->User = QStringLiteral("admin");
        d->Password = QStringLiteral("sim-pass");
        QCOMPARE(Model_ServiceLocator::getDevices()->addDevice(d, true), 0);
        simulated << d;
        QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 15000);
    }
    // "Ten" stands in both groups, "Nine" in one.
    const QList<TQGroup*> list = groups->toList();
    QCOMPARE(groups->importDevice(simulated[0], groups->indexFromObject(list[0])), 1);
    QCOMPARE(groups->importDevice(simulated[0], groups->indexFromObject(list[1])), 1);
    QCOMPARE(groups->importDevice(simulated[1], groups->indexFromObject(list[1])), 1);

    // Installs the pages only when the catalog does not have this one yet.
    if (!PageCatalog::find(QStringLiteral("deviceinfo")))
        DevicesPages::install();
    const PageCatalog::Entry* entry = PageCatalog::find(QStringLiteral("deviceinfo"));
    QVERIFY(entry);
    QCOMPARE(entry->viewType, 12);
    // Created without a parent, so the unique_ptr is the owner and deletes the page at the end of
    // the test.
    std::unique_ptr<QWidget> made(entry->create(nullptr));
    auto* page = qobject_cast<Widget_DevInfo*>(made.get());
    QVERIFY(page);
    // A leftover row shows that a search empties the tree at once, before any reply has arrived.
    page->tree()->addTopLevelItem(new QTreeWidgetItem(QStringList{"old"}));
    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    QCOMPARE(page->tree()->topLevelItemCount(), 0);
    // Three rows from two devices: one row per place in a group, so Ten appears twice and Nine
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(page->tree()->topLevelItemCount(), 3, 20000);
    QStringList shown;
    for (int i = 0; i < 3; ++i)
        shown << page->tree()->topLevelItem(i)->text(0);
    shown.sort();
    QCOMPARE(shown, QStringList({"127.0.0.10", "127.0.0.10", "127.0.0.9"}));
    // Only the simulated devices were asked over HTTP.
    const auto http = [](const Json::Value& e) { return e["conn"].asString() == "http"; };
    // Three requests for three rows: Ten is asked once for each of its places, and its reply is
    // not reused.
    QCOMPARE(sim.log().count(http), size_t(3));

    // Return on the page queues one log-search row.
    const int before = env.scalar(QStringLiteral("SELECT COUNT(*) FROM TOperationLog")).toInt();
    QTest::keyClick(page->tree(), Qt::Key_Return);
    QTRY_COMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TOperationLog")).toInt(), before + 1);
}

QTEST_MAIN(TestDeviceInfo)
#include "tst_device_info.moc"
