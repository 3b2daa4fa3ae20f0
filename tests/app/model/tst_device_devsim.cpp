// Device sessions against the device simulator on loopback: login through
// the real adapter, online, a dropped connection shown as not online and
// then online again, copies of an online device freed while it streams,
// reports turned into per-channel state and records, and the device page
// served over HTTP.
#include "DeviceTestSupport.h"
#include "LoginRspBuilder.h"
#include "ModelTestDb.h"

#include <DevSim.h>

#include <QTQAdapter.h>
#include <TQDevice.h>
#include <TQMediaPortRequest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {

// The value has spaces around it and "chs" is in lower case between other languages.
// mediaPortServedOverHttp() still expects 1 and true, so the parser has to trim the number and
// match the language without regard to case.
const char* const MediaPortXml =
    "<?xml version=\"1.0\"?><config><sdcardpageshow> 1 </sdcardpageshow>"
    "<lang><langstrs>ENU,chs,RUS</langstrs></lang></config>";

// Builds a report body of four bytes per word: u32s({2, 1}) gives eight bytes, the channel first
// and its state second.
devsim::Bytes u32s(std::initializer_list<uint32_t> words)
{
    devsim::Bytes b(words.size() * 4, 0);
    size_t i = 0;
    for (uint32_t w : words)
        devsim::PutU32(b.data() + 4 * i++, w);
    return b;
}

} // namespace

// One simulator serves all the tests, so what a test does to it is still there for the next one. A
// test therefore waits for its sessions to close, and cleanup() makes the device reachable again.
class TestDeviceDevsim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void loginOnlineDropAndBack();
    void wrongPasswordKeepsConnecting();
    void copiesFreedWhileTheOriginalPlays();
    void reportsBecomeChannelState();
    void mediaPortServedOverHttp();
    void mediaPortParse_data();
    void mediaPortParse();
    void deviceAsksItsPageAfterLogin();

private:
    // Returns a device that is filled in but not logged in. Its ChannelNum is 1 while the
    // simulator has 4 channels, so a 4 seen after the login must come from the login reply.
    std::unique_ptr<TQDevice> device(const QString& password = QStringLiteral("sim-pass"));

    ModelTestDb* m_db = nullptr;
    devsim::DevSim* m_sim = nullptr;
    // Lives for one test only, unlike the database and the simulator: alarms recorded in one test
    // do not count in the next.
    RecordingHub* m_hub = nullptr;
};

void TestDeviceDevsim::initTestCase()
{
    m_db = new ModelTestDb;
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    // The class set here is what devKind() returns once the login reply has been read.
    config.profile.deviceClass = 3;
    config.profile.name = "Yard";
    config.mediaPortXml = MediaPortXml;
    m_sim = new devsim::DevSim;
    m_sim->addDevice(config);
    std::string error;
    // A failure here ends the run before the first test, as Qt Test runs no test functions after a
    // failed initTestCase().
    QVERIFY2(m_sim->start(&error), error.c_str());
    QVERIFY(m_sim->device(0).httpPort() != 0);
}

void TestDeviceDevsim::cleanupTestCase()
{
    delete m_sim;
    delete m_db;
}

void TestDeviceDevsim::init()
{
    m_hub = new RecordingHub;
}

void TestDeviceDevsim::cleanup()
{
    delete m_hub;
    // Needed when loginOnlineDropAndBack() fails while the device is unreachable. The failing
    // check returns from the test at once, and without this line the later logins would find no
    // device.
    m_sim->device(0).setReachable(true);
}

std::unique_ptr<TQDevice> TestDeviceDevsim::device(const QString& password)
{
    auto d = std::make_unique<TQDevice>();
    d->Name = QStringLiteral("Yard");
    d->Address = QStringLiteral("127.0.0.1");
    d->Port = m_sim->device(0).port();
    d->User = QStringLiteral("admin");
    d->Password = password;
    d->ChannelNum = 1;
    return d;
}

void TestDeviceDevsim::loginOnlineDropAndBack()
{
    auto d = device();
    // The spy has to exist before login(), or the first emission could be missed.
    QSignalSpy success(d.get(), &TQDevice::loginSuccessful);
    d->login();
    // login() sets the state to connecting (2) before it returns; online (0) follows only when the
    // reply has come through the event loop, hence the wait on the next line.
    QCOMPARE(int(d->devStatus()), 2);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    QVERIFY(d->devConnection());
    QCOMPARE(d->devKind(), 3);
    QCOMPARE(d->ChannelNum, 4u);
    QCOMPARE(d->loginReply().name(), QString("Yard"));
    QCOMPARE(d->channelInfoCount(), 4);
    // The alarm subscription is sent after the login, so being online does not yet mean being
    // subscribed.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->device(0).alarmSubscribed(), 5000);

    // The device goes away: the session reports it not online and keeps
    // trying; once it is back the session is online again.
    QVERIFY(m_sim->device(0).setReachable(false));
    // The device is made unreachable before its connections are cut. The other way round, the
    // session could reconnect at once and the state might never leave online for the wait below to
    // see.
    m_sim->device(0).dropConnections();
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 2, 15000);
    // The handle stays the same session's while the network library retries; only a logout or a
    // refusal for lack of rights gives it up.
    QVERIFY(d->devConnection());
    QVERIFY(m_sim->device(0).setReachable(true));
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 20000);
    // One emission each for the login, the drop and the return are the least to expect. The number
    // of retries depends on timing, so only the lower bound and the first and last values are
    // checked.
    QVERIFY(success.size() >= 3);
    QCOMPARE(success.first().at(0).toBool(), true);
    QCOMPARE(success.last().at(0).toBool(), true);

    d->logout(false);
    QCOMPARE(int(d->devStatus()), 1);
    QVERIFY(!d->devConnection());
    // The device forgets its handle at once, but the simulator sees the connection close a little
    // later. Without this wait the session could be counted by copiesFreedWhileTheOriginalPlays(),
    // which expects exactly one.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->device(0).sessionCount(), size_t(0), 5000);
}

// The dialogs copy online devices; a copy carries the session's handle for
// reading. Freed while the original streams, a copy must leave the session
// and its handle alone (the stream's stop below would use a freed handle
// otherwise, which the address sanitizer build reports).
void TestDeviceDevsim::copiesFreedWhileTheOriginalPlays()
{
    auto d = device();
    d->login();
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    QObject receiver;
    int tile = 0;
    QTQNetPreviewParam preview{};
    preview.channel = 0;
    preview.type = 1;
    preview.autoreconnect = 1;
    // The addresses of two locals go into the request, so the preview has to be stopped before
    // this function returns.
    preview.user = &tile;
    preview.receiver = &receiver;
    preview.previewMode = 3;
    PlayPreviewParam play{nullptr, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(d->devConnection(), &preview, &play);
    QVERIFY(record);
    // Ten frames show that the stream is running before the first copy is made and freed.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->device(0).framesSent(0, 1) >= 10, 10000);

    // Goes through the copy constructor and the destructor; the block below covers assignment to
    // an existing device and its release at the closing brace.
    delete new TQDevice(*d);
    {
        TQDevice dialogDevice;
        dialogDevice = *d;
        QCOMPARE(dialogDevice.devConnection(), d->devConnection());
    }
    // Counted after both copies are gone, so the next ten frames must have been sent without them:
    // from 37, say, the wait is for 47.
    const uint64_t sent = m_sim->device(0).framesSent(0, 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->device(0).framesSent(0, 1) >= sent + 10, 10000);
    QCOMPARE(int(d->devStatus()), 0);
    QCOMPARE(m_sim->device(0).sessionCount(), size_t(1));

    // The preview is stopped through the session's handle, so this has to come before the logout
    // that ends the handle.
    QTQAdapterStopPreview(d->devConnection(), record);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->device(0).streamCount(), size_t(0), 5000);
    d->logout(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->device(0).sessionCount(), size_t(0), 5000);
}

void TestDeviceDevsim::wrongPasswordKeepsConnecting()
{
    // Declared before the device, so it is destroyed after it.
    Model_ServiceLocator locator;
    locator.init();
    auto d = device(QStringLiteral("wrong"));
    ToastCounter toasts;
    d->login();
    QTRY_VERIFY_WITH_TIMEOUT(!d->lastMessage().isEmpty() || !toasts.texts().isEmpty(), 10000);
    // A refused password is not a logout: the device goes on connecting, and the retries add no
    // second toast.
    QCOMPARE(int(d->devStatus()), 2);
    QCOMPARE(toasts.texts().size(), 1);
    d->logout(false);
}

void TestDeviceDevsim::reportsBecomeChannelState()
{
    auto d = device();
    d->login();
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    QSignalSpy loss(d.get(), &TQDevice::devVideolossState);

    // Both values matter. Loss is announced for a connected channel only, so channel 1 gets state
    // 2 together with the loss.
    m_sim->device(0).setChannelState(1, 2, true);
    QVERIFY(m_sim->device(0).sendReport(611, m_sim->device(0).channelStateReport()) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(loss.size(), 1, 5000);
    QCOMPARE(loss.at(0).at(0).toInt(), 1);
    QCOMPARE(loss.at(0).at(1).toBool(), true);
    // Read without a wait: the state has been stored by the time the loss signal is seen.
    QCOMPARE(d->channelConnectState(1), 2);
    QVERIFY(d->channelVideoLoss(1));

    QVERIFY(m_sim->device(0).sendReport(191, u32s({2, 1})) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_hub->alarms.size(), 1, 5000);
    QCOMPARE(m_hub->alarms.at(0).channel, 2);
    QCOMPARE(m_hub->alarms.at(0).state, 1);
    QCOMPARE(m_hub->alarms.at(0).kind, int(TQAlarmReport::Motion));
    d->logout(false);
}

void TestDeviceDevsim::mediaPortServedOverHttp()
{
    const quint16 port = m_sim->device(0).httpPort();
    TQMediaPortRequest request(nullptr);
    QSignalSpy finished(request.manager(), &QNetworkAccessManager::finished);
    request.get(QStringLiteral("127.0.0.1"), port);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    auto* reply = finished.at(0).at(0).value<QNetworkReply*>();
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->url().path(), QString("/cgi-bin/mediaport.cgi"));
    // Neither start value is the expected one, so parse() must write both results for the checks
    // to pass.
    int sdcard = -5;
    bool chs = false;
    TQMediaPortRequest::parse(reply->readAll(), &sdcard, &chs);
    QCOMPARE(sdcard, 1);
    QVERIFY(chs);
    reply->deleteLater();

    // A manager of its own keeps this reply away from the one that belongs to the request object.
    QNetworkAccessManager other;
    QNetworkReply* missing =
        other.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/index.html").arg(port))));
    QTRY_VERIFY_WITH_TIMEOUT(missing->isFinished(), 5000);
    QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    missing->deleteLater();
}

void TestDeviceDevsim::mediaPortParse_data()
{
    // The card value is -1 whenever no number can be read, whether the element is missing, is not
    // a number or the body is empty.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("sdcard");
    QTest::addColumn<bool>("chs");
    QTest::newRow("both") << QByteArray("<a><sdcardpageshow>0</sdcardpageshow><langstrs>CHS</langstrs></a>") << 0 << true;
    QTest::newRow("neither") << QByteArray("<a><b>1</b></a>") << -1 << false;
    QTest::newRow("not a number") << QByteArray("<a><sdcardpageshow>yes</sdcardpageshow></a>") << -1 << false;
    QTest::newRow("no Chinese") << QByteArray("<a><langstrs>ENU,RUS</langstrs></a>") << -1 << false;
    // What was read before the XML breaks off is kept: the value 2 stands although the document
    // never ends properly.
    QTest::newRow("broken after the value") << QByteArray("<a><sdcardpageshow>2</sdcardpageshow><x") << 2 << false;
    QTest::newRow("empty") << QByteArray() << -1 << false;
}

void TestDeviceDevsim::mediaPortParse()
{
    QFETCH(QByteArray, body);
    QFETCH(int, sdcard);
    QFETCH(bool, chs);
    int s = -5;
    // Starts at the opposite of the expected value, as s starts at a number no row expects. For
    // the empty body they go from -5 and true to -1 and false, so a parser that returned early
    // without writing would fail.
    bool c = !chs;
    TQMediaPortRequest::parse(body, &s, &c);
    QCOMPARE(s, sdcard);
    QCOMPARE(c, chs);
}

// A kind-4 device reads its HTTP port through the connection (here a fake
// one that names the simulator's web port) on a worker, then asks its page.
void TestDeviceDevsim::deviceAsksItsPageAfterLogin()
{
    FakeDeviceAdapter adapter;
    adapter.loginReply = tqtest::LoginRspBuilder().deviceKind(4).channels(1).bytes();
    adapter.httpPort = m_sim->device(0).httpPort();
    // Declared after the adapter and before the device, so at the end the device goes first, while
    // the adapter it uses is still in place.
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    auto d = device();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    QCOMPARE(int(d->devStatus()), 0);
    // The port query on the worker and the HTTP request both finish later, so the value is waited
    // for. It is the 1 in MediaPortXml.
    QTRY_COMPARE_WITH_TIMEOUT(d->m_sdcardPageShow, 1, 5000);
    QVERIFY(d->m_langHasCHS);
    QCOMPARE(adapter.queries, 1);

    // Without the port the page is not asked for.
    d->logout(false);
    adapter.queryFails = true;
    // 7 is neither the fetched value nor the failure value, so the -1 below can only come from
    // this login.
    d->m_sdcardPageShow = 7;
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    QTRY_COMPARE_WITH_TIMEOUT(d->m_sdcardPageShow, -1, 5000);
    // The query is made again at the second login even though it fails: one for each login.
    QCOMPARE(adapter.queries, 2);
    d->logout(false);
}

QTEST_MAIN(TestDeviceDevsim)
#include "tst_device_devsim.moc"
