// The GB28181 and IEEE 802.1X pages of a simulated camera: the platform
// switch written as 0 or 1, the server address through its input mask, an
// empty port, the reserved bytes; the 802.1X installs and deletes, each
// order sent once, the certificate area's bound and the whole record.
#include "NetPageFixture.h"

#include <TypedInput.h>

#include <GB28181.h>
#include <IEEEPage.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <ParamType.h>

#include <RequestLog.h>

#include <QPushButton>
#include <QTemporaryDir>

using namespace nettest;

namespace {

constexpr int kGb28181 = 42, kIeee = 54;

QString fileOf(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace

class TestNetPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void gbAddressThroughTheMask_data();
    void gbAddressThroughTheMask();
    void gbSwitchWritesOneOrZero();
    void gbEmptyPortAndHiddenRows();
    void ieeeInstallSendsItsOrderOnce();
    void ieeeInstallAfterADelete();
    void ieeeFileSizes_data();
    void ieeeFileSizes();
    void ieeeNothingChosen();

private:
    IEEEPage* openIeee();

    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    QTemporaryDir m_dir;
};

void TestNetPlatform::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
    QVERIFY(m_dir.isValid());
}

void TestNetPlatform::cleanup()
{
    m_f.trip.reset();
}

void TestNetPlatform::gbAddressThroughTheMask_data()
{
    QTest::addColumn<QString>("typed"); // null: another field is edited
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("as read") << QString() << QByteArray("192.168.1.10");
    QTest::newRow("typed") << "10.0.0.1" << QByteArray("10.0.0.1");
    QTest::newRow("typed in full") << "172.016.100.200" << QByteArray("172.16.100.200");
}

void TestNetPlatform::gbAddressThroughTheMask()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QVERIFY(m_f.begin("camera"));
    auto* page = qobject_cast<GB28181*>(m_f.open(kGb28181));
    QVERIFY(page);
    // The mask's three-digit groups, without gaps.
    QCOMPARE(page->serverAddress->displayText(), QStringLiteral("192.168.001.010"));
    if (typed.isNull())
        pagetest::type(page->deviceId, "34020000001320000002");
    else
        pagetest::type(page->serverAddress, typed);
    QVERIFY(m_f.save());
    const QByteArray block = toBytes(lastWrite(m_f.trip->sim(), 1002)->block);
    QCOMPARE(block.mid(197, 64), stored.leftJustified(64, '\0'));
    // The reserved byte the device keeps goes back.
    QCOMPARE(int(block[262]), 3);
}

void TestNetPlatform::gbSwitchWritesOneOrZero()
{
    auto* page = qobject_cast<GB28181*>(m_f.start("camera", kGb28181, 7042, {}, [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t == ParamType::Gb28181)
            r[4] = 2;
    }));
    QVERIFY(page);
    QVERIFY(page->enable->isChecked());
    QVERIFY(page->deviceId->isVisibleTo(page));
    pagetest::type(page->password, "changed");
    QVERIFY(m_f.save());
    QCOMPARE(int(lastWrite(m_f.trip->sim(), 1002)->block[4]), 1);
}

void TestNetPlatform::gbEmptyPortAndHiddenRows()
{
    QVERIFY(m_f.begin("camera"));
    auto* page = qobject_cast<GB28181*>(m_f.open(kGb28181));
    QVERIFY(page);
    // An emptied port is refused, not written as 0, also with the rows
    // hidden by the switch.
    pagetest::type(page->serverPort, "");
    pagetest::click(page->enable);
    QVERIFY(!page->serverPort->isVisibleTo(page));
    BoxAnswer box;
    QVERIFY(m_f.refusedSave(&box));
    QCOMPARE(box.text, TypedInput::outOfRange(QStringLiteral("SIP Server Port"), 1, 65535));
    // The hidden rows still go out with the switch off.
    pagetest::click(page->enable);
    pagetest::type(page->serverPort, "5070");
    pagetest::click(page->enable);
    QVERIFY(m_f.save());
    const QByteArray block = toBytes(lastWrite(m_f.trip->sim(), 1002)->block);
    QCOMPARE(int(block[4]), 0);
    QCOMPARE(RecordBytes::u32(block, 264), 5070u);
    QCOMPARE(block.mid(5, 21), QByteArray("34020000001320000001\0", 21));
}

IEEEPage* TestNetPlatform::openIeee()
{
    if (!m_f.begin("camera"))
        return nullptr;
    return qobject_cast<IEEEPage*>(m_f.open(kIeee));
}

void TestNetPlatform::ieeeInstallSendsItsOrderOnce()
{
    IEEEPage* page = openIeee();
    QVERIFY(page);
    QCOMPARE(page->states[0]->text(), QStringLiteral("t2155"));
    QVERIFY(page->deleteButtons[0]->isEnabled());
    QCOMPARE(page->states[1]->text(), QStringLiteral("t2154"));
    QVERIFY(!page->deleteButtons[1]->isEnabled());
    const QByteArray cert = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    page->choose(IEEEPage::ClientCertificate, fileOf(m_dir, "client.crt", cert));
    const size_t before = m_f.writes();
    page->installButtons[1]->click();
    QVERIFY(m_f.trip->settled());
    auto write = lastWrite(m_f.trip->sim(), 1003, before);
    QVERIFY(write);
    QByteArray block = toBytes(write->block);
    QCOMPARE(block.size(), IEEEPage::RecordSize);
    QCOMPARE(int(block[73]), 0);
    QCOMPARE(int(block[74]), 2);
    QCOMPARE(block.mid(80, IEEEPage::TextArea), cert.leftJustified(IEEEPage::TextArea, '\0'));
    QCOMPARE(int(block[70]), 1); // what the device holds goes back as read

    // A later Save sends neither the order nor the file again.
    pagetest::type(page->user, "camera02");
    QVERIFY(m_f.save());
    block = toBytes(lastWrite(m_f.trip->sim(), 1003)->block);
    QCOMPARE(int(block[74]), 0);
    QCOMPARE(block.mid(80, IEEEPage::TextArea), QByteArray(IEEEPage::TextArea, '\0'));
    QCOMPARE(block.mid(4, 9), QByteArray("camera02\0", 9));
}

void TestNetPlatform::ieeeInstallAfterADelete()
{
    IEEEPage* page = openIeee();
    QVERIFY(page);
    size_t before = m_f.writes();
    page->deleteButtons[0]->click();
    QVERIFY(m_f.trip->settled());
    auto write = lastWrite(m_f.trip->sim(), 1003, before);
    QVERIFY(write);
    QCOMPARE(int(write->block[73]), 1);
    QCOMPARE(int(write->block[74]), 0);

    page->choose(IEEEPage::PrivateKey, fileOf(m_dir, "client.key", "-----BEGIN PRIVATE KEY-----\nAA\n"));
    before = m_f.writes();
    page->installButtons[2]->click();
    QVERIFY(m_f.trip->settled());
    write = lastWrite(m_f.trip->sim(), 1003, before);
    QVERIFY(write);
    QCOMPARE(int(write->block[73]), 0);
    QCOMPARE(int(write->block[74]), 3);

    // The device's log names the write's sizes, never its bytes: neither
    // the key nor the password appear in it.
    const auto entries = m_f.trip->sim().log().find(devsim::RequestLog::ofType(216));
    QVERIFY(!entries.empty());
    QCOMPARE(entries.back()["fields"]["blockSize"].asUInt(), Json::UInt(IEEEPage::RecordSize));
    for (const Json::Value& e : entries) {
        const std::string line = devsim::RequestLog::toLine(e);
        QVERIFY2(line.find("PRIVATE KEY") == std::string::npos, line.c_str());
        QVERIFY2(line.find("eap-pass") == std::string::npos, line.c_str());
    }
}

void TestNetPlatform::ieeeFileSizes_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("sent");
    QTest::newRow("19455 bytes fit with their NUL") << 19455 << true;
    QTest::newRow("19456 bytes do not") << 19456 << false;
    QTest::newRow("far larger") << 100000 << false;
}

void TestNetPlatform::ieeeFileSizes()
{
    QFETCH(int, bytes);
    QFETCH(bool, sent);
    IEEEPage* page = openIeee();
    QVERIFY(page);
    page->choose(IEEEPage::CaCertificate, fileOf(m_dir, QStringLiteral("ca%1.crt").arg(bytes), QByteArray(bytes, 'c')));
    const size_t before = m_f.writes();
    if (sent) {
        page->installButtons[0]->click();
        QVERIFY(m_f.trip->settled());
        auto write = lastWrite(m_f.trip->sim(), 1003, before);
        QVERIFY(write);
        QCOMPARE(int(write->block[80 + bytes - 1]), int('c'));
        QCOMPARE(int(write->block[80 + bytes]), 0);
        return;
    }
    AnsweredPages answered(m_f.trip->body());
    page->installButtons[0]->click();
    QCOMPARE(answered.answers.asked(), QStringList{QStringLiteral("tell t2156 | t1631")});
    QVERIFY(m_f.trip->settled());
    QCOMPARE(m_f.writes(), before);
}

void TestNetPlatform::ieeeNothingChosen()
{
    IEEEPage* page = openIeee();
    QVERIFY(page);
    const size_t before = m_f.writes();
    page->installButtons[0]->click();
    page->choose(IEEEPage::ClientCertificate, m_dir.filePath("missing.crt"));
    page->installButtons[1]->click();
    QVERIFY(m_f.trip->settled());
    QCOMPARE(m_f.writes(), before);
}

QTEST_MAIN(TestNetPlatform)
#include "tst_net_platform.moc"
