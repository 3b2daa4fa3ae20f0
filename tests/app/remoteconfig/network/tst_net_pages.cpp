// The network pages against simulated devices through the real adapter:
// each control writes its own bytes and no others (one table over every
// page), and each page through the dialog: its button opens it, an edit is
// saved to the device's store, Default does what its page offers, and a
// refused query says so and disables the page until a later one succeeds.
#include "NetPageFixture.h"

#include <GB28181.h>
#include <IEEEPage.h>
#include <IPFilter.h>
#include <MobilePage.h>
#include <MvrPage.h>
#include <NetworkPage.h>
#include <PlatformPage.h>
#include <ProtocolPage.h>
#include <RTSPPage.h>
#include <SnmpBase.h>
#include <SystemID.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <ParamType.h>
#include <TQAppSettings.h>


#include <QPushButton>
#include <QTableWidget>

using namespace nettest;

namespace {

constexpr quint32 kSeed = 7010;
constexpr int kNetwork = 6, kMobile = 11, kRtsp = 13, kSystemId = 25, kIpFilter = 38, kSnmp = 40, kGb28181 = 42,
              kPlatform = 45, kMvr = 46, kIeee = 54, kProtocol = 58;

void withSystemId(devsim::DeviceConfig& c)
{
    c.profile.capability |= 0x2000;
}

template <class Page>
Page* as(RecordPage* p)
{
    return qobject_cast<Page*>(p);
}

template <class Page>
Edit typing(LineEdit* Page::*field, const QString& text)
{
    return [field, text](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::type(as<Page>(p)->*field, text);
        return {as<Page>(p)->*field};
    };
}

template <class Page, class Box>
Edit choosing(Box* Page::*list)
{
    return [list](RecordPage* p) -> QVector<const QWidget*> {
        next(as<Page>(p)->*list);
        return {as<Page>(p)->*list};
    };
}

template <class Page>
Edit clicking(CheckBox* Page::*box)
{
    return [box](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::click(as<Page>(p)->*box);
        return {as<Page>(p)->*box};
    };
}

// The network record in a mode the dvr preset offers; the sub stream of
// each protocol on, so that its column takes edits; the RTSP service on
// with a password the page lets through.
pagetest::PageRoundTrip::Fix fixFor(int mode)
{
    return [mode](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Network)
            r[24] = char(mode);
        if (t == ParamType::CustomProtocol)
            r[8] = 1;
        if (t == ParamType::Rtsp) {
            RecordBytes::write(r, 12, 4, 1);
            r.replace(48, 9, QByteArray("longpass\0", 9));
        }
        if (t == ParamType::Snmp) {
            r[4] = char(r[4] | 0x03);
            r[37] = 1;
        }
        if (t == ParamType::Gb28181) {
            r[4] = 1;
            r.replace(197, 64, QByteArray("192.168.1.10").leftJustified(64, '\0'));
        }
        if (t == ParamType::Ieee8021x) {
            r[73] = 0; // orders a read ends
            r[74] = 0;
        }
    };
}

// IP filter entries as a device keeps them: each with its row's bit, an
// address that does not end the list and a switch of 0 or 1.
void filterEntries(ParamType t, RecordBinder::Part part, int item, QByteArray& r)
{
    if (t != ParamType::IpFilter || part != RecordBinder::Part::Item)
        return;
    RecordBytes::write(r, 4, 4, 1u << (item % 32));
    r[8] = char(1 + item);
    r[12] = char(item % 2);
}

} // namespace

class TestNetPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void throughTheDialog_data();
    void throughTheDialog();
    void demoDevicesOpenThePages_data();
    void demoDevicesOpenThePages();

private:
    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestNetPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // The stream protocol page is offered in edition BOMRIK only.
    TQAppSettings::instance()->bool_support_company_BOMRIK = true;
    RemoteNetworkPages::install();
}

void TestNetPages::cleanup()
{
    m_f.trip.reset();
}

void TestNetPages::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode"); // the network record's mode byte
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Configure>("configure");
    using N = NetworkPage;
    QTest::newRow("network: address") << "dvr" << kNetwork << 2 << typing(&N::address, "10.20.30.40") << Configure();
    QTest::newRow("network: mask") << "dvr" << kNetwork << 2 << typing(&N::mask, "255.255.0.0") << Configure();
    QTest::newRow("network: gateway") << "dvr" << kNetwork << 2 << typing(&N::gateway, "10.20.30.1") << Configure();
    QTest::newRow("network: first DNS") << "dvr" << kNetwork << 2 << typing(&N::dns1, "9.9.9.9") << Configure();
    QTest::newRow("network: second DNS") << "dvr" << kNetwork << 0 << typing(&N::dns2, "1.0.0.1") << Configure();
    QTest::newRow("network: media port") << "dvr" << kNetwork << 2 << typing(&N::mediaPort, "8123") << Configure();
    QTest::newRow("network: web port") << "dvr" << kNetwork << 2 << typing(&N::webPort, "8080") << Configure();
    QTest::newRow("network: extra number, 16 bits") << "dvr" << kNetwork << 2 << typing(&N::extraNumber, "65535") << Configure();
    QTest::newRow("network: mode") << "dvr" << kNetwork << 2 << choosing(&N::modeList) << Configure();
    QTest::newRow("network: first switch") << "dvr" << kNetwork << 2 << choosing(&N::switch1) << Configure();
    QTest::newRow("network: PPPoE user") << "dvr" << kNetwork << 1 << typing(&N::pppoeUser, "dsl-user") << Configure();
    QTest::newRow("network: PPPoE password") << "dvr" << kNetwork << 1 << typing(&N::pppoePassword, "pw") << Configure();
    QTest::newRow("network: camera's extra number") << "camera" << kNetwork << 1 << typing(&N::extraNumber, "7") << Configure();
    using M = MobilePage;
    QTest::newRow("mobile: user") << "dvr" << kMobile << 0 << typing(&M::user, "phone") << Configure();
    QTest::newRow("mobile: user of one blank") << "dvr" << kMobile << 0 << typing(&M::user, " ") << Configure();
    QTest::newRow("mobile: password") << "dvr" << kMobile << 0 << typing(&M::password, "abcd") << Configure();
    QTest::newRow("mobile: port") << "dvr" << kMobile << 0 << typing(&M::port, "18123") << Configure();
    using P = ProtocolPage;
    QTest::newRow("protocols: name") << "nvr" << kProtocol << 0 << typing(&P::name, "Brand") << Configure();
    QTest::newRow("protocols: sub stream") << "nvr" << kProtocol << 0 << clicking(&P::subStream) << Configure();
    QTest::newRow("protocols: main port") << "nvr" << kProtocol << 0 << typing(&P::mainPort, "8554") << Configure();
    QTest::newRow("protocols: main path") << "nvr" << kProtocol << 0 << typing(&P::mainPath, "/live/main") << Configure();
    QTest::newRow("protocols: sub port") << "nvr" << kProtocol << 0 << typing(&P::subPort, "8555") << Configure();
    QTest::newRow("protocols: sub path") << "nvr" << kProtocol << 0 << typing(&P::subPath, "/live/sub") << Configure();
    using L = PlatformPage;
    QTest::newRow("platform: switch") << "class1" << kPlatform << 0 << choosing(&L::enable) << Configure();
    QTest::newRow("platform: server address") << "class1" << kPlatform << 0 << typing(&L::textA, "10.0.0.5") << Configure();
    QTest::newRow("platform: number") << "class1" << kPlatform << 0 << typing(&L::number, "4000000000") << Configure();
    QTest::newRow("platform: transport") << "class1" << kPlatform << 0 << choosing(&L::transport) << Configure();
    QTest::newRow("platform: device ID") << "class1" << kPlatform << 0 << typing(&L::textB, "3402") << Configure();
    QTest::newRow("system ID") << "dvr" << kSystemId << 0 << typing(&SystemID::id, "999") << Configure(withSystemId);
    using R = RTSPPage;
    QTest::newRow("RTSP: service") << "dvr" << kRtsp << 0 << choosing(&R::service) << Configure();
    QTest::newRow("RTSP: authentication") << "dvr" << kRtsp << 0 << choosing(&R::authentication) << Configure();
    QTest::newRow("RTSP: port") << "dvr" << kRtsp << 0 << typing(&R::port, "8554") << Configure();
    QTest::newRow("RTSP: user") << "dvr" << kRtsp << 0 << typing(&R::user, "watcher") << Configure();
    QTest::newRow("RTSP: password") << "dvr" << kRtsp << 0 << typing(&R::password, "s3cret!!") << Configure();
    QTest::newRow("RTSP: camera's port") << "camera" << kRtsp << 0 << typing(&R::port, "10554") << Configure();
    QTest::newRow("mobile recorder: first switch") << "class1" << kMvr << 0 << Edit([](RecordPage* p) -> QVector<const QWidget*> {
        next(as<MvrPage>(p)->switches[0]);
        return {as<MvrPage>(p)->switches[0]};
    }) << Configure();
    QTest::newRow("mobile recorder: third switch") << "class1" << kMvr << 0 << Edit([](RecordPage* p) -> QVector<const QWidget*> {
        next(as<MvrPage>(p)->switches[2]);
        return {as<MvrPage>(p)->switches[2]};
    }) << Configure();
    QTest::newRow("mobile recorder: source") << "class1" << kMvr << 0 << choosing(&MvrPage::source) << Configure();
    QTest::newRow("mobile recorder: text") << "class1" << kMvr << 0 << typing(&MvrPage::text, "HH-XY 7") << Configure();
    QTest::newRow("mobile recorder: step") << "class1" << kMvr << 0 << choosing(&MvrPage::step) << Configure();
    QTest::newRow("IP filter: mode") << "camera" << kIpFilter << 0 << choosing(&IPFilter::mode) << Configure();
    using S = SnmpBase;
    QTest::newRow("SNMP: v1") << "camera" << kSnmp << 0 << clicking(&S::v1) << Configure();
    QTest::newRow("SNMP: v2c") << "camera" << kSnmp << 0 << clicking(&S::v2c) << Configure();
    QTest::newRow("SNMP: traps") << "camera" << kSnmp << 0 << clicking(&S::trap) << Configure();
    QTest::newRow("SNMP: agent text 1") << "camera" << kSnmp << 0 << typing(&S::agent1, "pub") << Configure();
    QTest::newRow("SNMP: agent text 2") << "camera" << kSnmp << 0 << typing(&S::agent2, "") << Configure();
    QTest::newRow("SNMP: trap text") << "camera" << kSnmp << 0 << typing(&S::trapText, "fifteen-bytes-x") << Configure();
    QTest::newRow("SNMP: trap address") << "camera" << kSnmp << 0 << typing(&S::trapAddress, "010.001.002.003")
                                        << Configure();
    QTest::newRow("SNMP: trap option 1") << "camera" << kSnmp << 0 << clicking(&S::option1) << Configure();
    QTest::newRow("SNMP: trap option 2") << "camera" << kSnmp << 0 << clicking(&S::option2) << Configure();
    using G = GB28181;
    QTest::newRow("GB28181: switch") << "camera" << kGb28181 << 0 << clicking(&G::enable) << Configure();
    QTest::newRow("GB28181: device ID") << "camera" << kGb28181 << 0 << typing(&G::deviceId, "3402000000") << Configure();
    QTest::newRow("GB28181: alarm input ID") << "camera" << kGb28181 << 0 << typing(&G::alarmId, "3402") << Configure();
    QTest::newRow("GB28181: server ID") << "camera" << kGb28181 << 0 << typing(&G::serverId, "") << Configure();
    QTest::newRow("GB28181: server address") << "camera" << kGb28181 << 0 << typing(&G::serverAddress, "10.0.0.1")
                                             << Configure();
    QTest::newRow("GB28181: port") << "camera" << kGb28181 << 0 << typing(&G::serverPort, "5061") << Configure();
    QTest::newRow("GB28181: password") << "camera" << kGb28181 << 0 << typing(&G::password, "pw") << Configure();
    QTest::newRow("802.1X: switch") << "camera" << kIeee << 0 << clicking(&IEEEPage::enable) << Configure();
    QTest::newRow("802.1X: version") << "camera" << kIeee << 0 << choosing(&IEEEPage::version) << Configure();
    QTest::newRow("802.1X: user") << "camera" << kIeee << 0 << typing(&IEEEPage::user, "cam") << Configure();
    QTest::newRow("802.1X: password") << "camera" << kIeee << 0 << typing(&IEEEPage::password, "p") << Configure();
    QTest::newRow("mobile recorder: number") << "class1" << kMvr << 0 << typing(&MvrPage::number, "120") << Configure();
}

void TestNetPages::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(Edit, edit);
    QFETCH(Configure, configure);
    const pagetest::PageRoundTrip::Fix fix = fixFor(mode);
    if (!m_f.begin(preset, configure))
        QFAIL("no device");
    m_f.trip->setListCount(ParamType::IpFilter, 3);
    QString why;
    RecordPage* page = m_f.trip->show(index, kSeed + quint32(mode), &why, [fix](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        fix(t, part, item, r);
        filterEntries(t, part, item, r);
    });
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(changed), QString());
}

void TestNetPages::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Configure>("configure");
    QTest::newRow("network, recorder") << "dvr" << kNetwork << 511 << true << choosing(&NetworkPage::switch1) << Configure();
    QTest::newRow("network, camera") << "camera" << kNetwork << 511 << true << typing(&NetworkPage::webPort, "81") << Configure();
    QTest::newRow("mobile access, recorder") << "dvr" << kMobile << 527 << false << typing(&MobilePage::port, "18001") << Configure();
    QTest::newRow("mobile access, class 1") << "class1" << kMobile << 527 << false
                                            << typing(&MobilePage::user, "car") << Configure();
    QTest::newRow("stream protocols, network recorder") << "nvr" << kProtocol << 589 << false
                                                        << typing(&ProtocolPage::name, "Other") << Configure();
    QTest::newRow("RTSP, recorder") << "dvr" << kRtsp << 548 << false << typing(&RTSPPage::port, "8554") << Configure();
    QTest::newRow("RTSP, camera") << "camera" << kRtsp << 548 << false << choosing(&RTSPPage::service) << Configure();
    QTest::newRow("system ID, recorder with the capability") << "dvr" << kSystemId << 558 << false
                                                             << typing(&SystemID::id, "12") << Configure(withSystemId);
    QTest::newRow("platform, class 1") << "class1" << kPlatform << 529 << false << choosing(&PlatformPage::transport) << Configure();
    QTest::newRow("IP filter, camera") << "camera" << kIpFilter << 547 << false << choosing(&IPFilter::mode) << Configure();
    QTest::newRow("SNMP, camera") << "camera" << kSnmp << 1001 << false << typing(&SnmpBase::agent1, "ro") << Configure();
    QTest::newRow("GB28181, camera") << "camera" << kGb28181 << 1002 << false << typing(&GB28181::serverPort, "5062")
                                     << Configure();
    QTest::newRow("802.1X, camera") << "camera" << kIeee << 1003 << false << typing(&IEEEPage::user, "u2") << Configure();
    QTest::newRow("mobile recorder, class 1") << "class1" << kMvr << 538 << false << choosing(&MvrPage::step) << Configure();
}

void TestNetPages::throughTheDialog()
{
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(bool, defaults);
    QFETCH(Edit, edit);
    QFETCH(Configure, configure);
    QVERIFY(m_f.begin(preset, configure));
    RemoteSetWidget* body = m_f.trip->body();
    QVERIFY(!body->pageButton(index)->isHidden());
    RecordPage* page = m_f.open(index);
    QVERIFY(page);
    const QString name = body->pageButton(index)->text();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(name));
    QVERIFY(page->isEnabled());

    edit(page);
    const size_t before = m_f.writes();
    QVERIFY(m_f.save());
    QVERIFY(lastWrite(m_f.trip->sim(), type, before));

    // Default shows the factory record and offers Save, writing nothing.
    const size_t saved = m_f.writes();
    body->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(body->saveButton()->isEnabled(), defaults);
    QCOMPARE(m_f.writes(), saved);

    QCOMPARE(m_f.trip->refusedRefreshDisables(page), QString());
    QVERIFY(body->needsQuery(index));
    m_f.trip->sim().faults().setRefusal(211, 0);
    body->pageButton(index)->click();
    QVERIFY(m_f.trip->settled());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(name));
    QVERIFY(page->isEnabled());

    // A refused write fails the Save.
    edit(page);
    m_f.trip->sim().faults().setRefusal(216, 1);
    QString why;
    QVERIFY(!m_f.trip->save(&why));
    QVERIFY2(body->statusLabel()->text().endsWith(QStringLiteral("t4951")), qPrintable(body->statusLabel()->text()));
    m_f.trip->sim().faults().setRefusal(216, 0);
}

void TestNetPages::demoDevicesOpenThePages_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QVector<int>>("pages");
    QTest::newRow("Demo DVR") << "Demo DVR" << QVector<int>{kNetwork, kMobile, kRtsp, kSystemId};
    QTest::newRow("Demo NVR, edition BOMRIK") << "Demo NVR" << QVector<int>{kNetwork, kRtsp, kProtocol};
    QTest::newRow("Demo Camera") << "Demo Camera" << QVector<int>{kNetwork, kRtsp, kIpFilter, kSnmp, kGb28181, kIeee};
    QTest::newRow("Demo Mobile DVR") << "Demo Mobile DVR" << QVector<int>{kNetwork, kMobile, kRtsp, kPlatform, kMvr, 47};
}

void TestNetPages::demoDevicesOpenThePages()
{
    // The demo devices of scripts/run show the pages with their records.
    QFETCH(QString, device);
    QFETCH(QVector<int>, pages);
    QVERIFY(m_f.beginDemo(DEVSIM_DEMO_CONF, device));
    for (int index : pages) {
        QVERIFY2(!m_f.trip->body()->pageButton(index)->isHidden(), qPrintable(QString::number(index)));
        RecordPage* page = m_f.open(index);
        QVERIFY(page);
        QVERIFY(page->isEnabled());
    }
}

QTEST_MAIN(TestNetPages)
#include "tst_net_pages.moc"
