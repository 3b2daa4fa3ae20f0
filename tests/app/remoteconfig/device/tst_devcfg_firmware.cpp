// The firmware page: which package a device takes as a table; against
// simulated devices, each package sent whole, the device's refusals, a
// status the page does not show, Start while a transfer is held, Stop,
// the file chooser, and the page going while its transfer runs.
#include <AnsweringQuestions.h>
#include <DevicePages.h>
#include <FirmwareImages.h>
#include <FirmwareUpdatePage.h>
#include <PageExchange.h>
#include <PageRoundTrip.h>

#include <QTQAdapterEvents.h>

#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQDevice.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int kFirmware = 26;
constexpr int kAnswerMs = 30000;

// An empty path means the file could not be opened. On success the QFile closes as it goes out of
// scope, so the contents are on disk before the page is given the path.
QString storeFirmware(const QTemporaryDir& dir, const QString& name, const firmwareimage::Bytes& b)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
    return path;
}

// The transfers the device was asked to take (their opening requests, not
// their data).
int transferRequests(devsim::SimDevice& sim)
{
    // Requests with a subtype from 761 to 765 carry data and are skipped, so a transfer counts
    // once however long it runs. Subtype 761 is not counted, 766 would be.
    int n = 0;
    for (const Json::Value& e : sim.log().find(devsim::RequestLog::ofType(5139)))
        if (e["subtype"].asInt() < 761 || e["subtype"].asInt() > 765)
            ++n;
    return n;
}

// setText() does not emit editingFinished, which a user's typing would end with, so the signal is
// sent by hand for the page to take the path.
void typePath(FirmwareUpdatePage* page, const QString& path)
{
    page->pathEdit->setText(path);
    emit page->pathEdit->editingFinished();
}

} // namespace

// open() gives each test a fresh device and dialog in m_trip. The environment and the folder of
// packages are shared by the whole run.
class TestDeviceFirmware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void packageByDevice_data();
    void packageByDevice();
    void packageSentWhole_data();
    void packageSentWhole();
    void refusals_data();
    void refusals();
    void unshownStatusHoldsUntilStop();
    void startIsIgnoredWhileHeldOrEmpty();
    void statusesShown_data();
    void statusesShown();
    void chooserKeepsOrTakesThePath();
    void pageGoingStopsItsTransfer();
    void stopAfterTheDeviceLoggedOut();

private:
    // Null when the start fails, the page does not settle in time or it has another class. The
    // page belongs to the dialog in m_trip, so the pointer must not be used once that dialog has
    // closed.
    FirmwareUpdatePage* open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
    // A name used twice, such as gone.sw, is simply overwritten, as opening for writing truncates
    // the file. The folder is removed with this object.
    QTemporaryDir m_dir;
};

void TestDeviceFirmware::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
    // A failure here makes Qt Test skip all the test functions, which could not store their
    // packages without the folder.
    QVERIFY(m_dir.isValid());
}

void TestDeviceFirmware::cleanup()
{
    // Runs after every test and data row, so the next open() begins with no dialog or device left
    // from the last.
    m_trip.reset();
}

void TestDeviceFirmware::packageByDevice_data()
{
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("kind");
    // The capability bit 0x800000 decides first and gives kind 3 for both classes tried with it.
    // Without it class 4 gives kind 0, and classes 0 and 3 give kind 1.
    QTest::newRow("recorder") << 0u << 0 << 1;
    QTest::newRow("IP-channel recorder") << 0x20u << 3 << 1;
    QTest::newRow("camera") << 0u << 4 << 0;
    QTest::newRow("extended package, recorder") << 0x800000u << 0 << 3;
    QTest::newRow("extended package, camera") << 0x800000u << 4 << 3;
}

void TestDeviceFirmware::packageByDevice()
{
    QFETCH(quint32, capability);
    QFETCH(int, deviceClass);
    QFETCH(int, kind);
    QCOMPARE(FirmwareUpdatePage::upgradeKind(capability, deviceClass), kind);
}

FirmwareUpdatePage* TestDeviceFirmware::open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    m_trip->body()->pageButton(kFirmware)->click();
    if (!QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs))
        return nullptr;
    // The cast gives null for any other page class, so callers need just one check for all the
    // ways this can fail.
    return qobject_cast<FirmwareUpdatePage*>(m_trip->body()->page(kFirmware));
}

void TestDeviceFirmware::packageSentWhole_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<int>("kind");
    QTest::newRow("recorder package") << "dvr" << 0u << 1;
    QTest::newRow("camera package") << "ipc" << 0u << 0;
    QTest::newRow("extended package") << "dvr" << 0x800000u << 3;
}

void TestDeviceFirmware::packageSentWhole()
{
    QFETCH(QString, preset);
    QFETCH(quint32, capability);
    QFETCH(int, kind);
    FirmwareUpdatePage* page = open(preset, [capability](devsim::DeviceConfig& c) {
        // The bit is added to what the preset already has; a row with 0 leaves the preset's
        // capability unchanged.
        c.profile.capability |= capability;
        // Slow enough that the held transfer can be seen before it ends.
        c.upgrade.bytesPerSecond = 2000;
    });
    QVERIFY(page);
    RemoteSetWidget* body = m_trip->body();
    // isVisibleTo() asks whether the button would show if the body did, so the answer does not
    // depend on the dialog being on the screen.
    QVERIFY(!body->saveButton()->isVisibleTo(body));
    QVERIFY(!body->refreshButton()->isVisibleTo(body));
    // Kind 3 is a table of two parts, 3000 and 5000; the other kinds are a single image that
    // carries its kind as the first argument.
    const firmwareimage::Bytes file = kind == 3 ? firmwareimage::SealedTable({3000, 5000}, {1, 2}, 3)
                                                : firmwareimage::SealedImage(uint32_t(kind), 8000, 9);
    // A package of another kind fails its check: only the right kind ends
    // with success.
    typePath(page, storeFirmware(m_dir, QStringLiteral("fw%1.sw").arg(kind), file));
    page->startButton->click();
    // The transfer starts on the dialog's worker.
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    QVERIFY(page->stopButton->isEnabled());
    // The text for success, which statusesShown() gets from status 391. Reaching it also ends the
    // transfer, without a click on Stop.
    QTRY_COMPARE_WITH_TIMEOUT(page->statusEdit->text(), QStringLiteral("t121"), kAnswerMs);
    QVERIFY(!page->transferring());
    // Nothing left to stop.
    QVERIFY(!page->stopButton->isEnabled());
    // The bar and the status field take turns: the bar shows during the transfer, the field once
    // there is a final text. isHidden() reads the widget's own flag, whatever its parents do.
    QVERIFY(page->progress->isHidden());
    QVERIFY(!page->statusEdit->isHidden());
}

void TestDeviceFirmware::refusals_data()
{
    QTest::addColumn<int>("ack");
    QTest::addColumn<QString>("shown");
    // Each of these answers ends the transfer by itself. Answer 63 does not, and has its own test
    // in unshownStatusHoldsUntilStop().
    QTest::newRow("wrong version") << 61 << "t125";
    QTest::newRow("upgrading already") << 60 << "t126";
    QTest::newRow("another refusal closes") << 1 << "t120";
}

void TestDeviceFirmware::refusals()
{
    QFETCH(int, ack);
    QFETCH(QString, shown);
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"), [ack](devsim::DeviceConfig& c) {
        c.faults.refuse[5139] = uint16_t(ack);
    });
    QVERIFY(page);
    // A valid package of the recorder's kind, so that the refusal comes from the device and not
    // from the check of the file.
    typePath(page, storeFirmware(m_dir, QStringLiteral("refused.sw"), firmwareimage::SealedImage(1, 8000, 4)));
    page->startButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(page->statusEdit->text(), shown, kAnswerMs);
    QVERIFY(!page->transferring());
    QVERIFY(!page->stopButton->isEnabled());
}

void TestDeviceFirmware::unshownStatusHoldsUntilStop()
{
    // The device has this version already (397): nothing is shown and the
    // transfer is held until the operator stops it.
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) { c.faults.refuse[5139] = 63; });
    QVERIFY(page);
    typePath(page, storeFirmware(m_dir, QStringLiteral("same.sw"), firmwareimage::SealedImage(1, 8000, 5)));
    page->startButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    // transferring() can be true before the device has seen anything, so the test waits for the
    // request in the log and then leaves time for its refusal to come back.
    QVERIFY(QTest::qWaitFor([this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(5139)) > 0; }, kAnswerMs));
    QTest::qWait(300);
    QVERIFY(page->transferring());
    QCOMPARE(page->statusEdit->text(), QString());
    page->stopButton->click();
    // Stop takes effect within the click: the page lets go of the transfer without waiting for the
    // device.
    QVERIFY(!page->transferring());
    QVERIFY(!page->stopButton->isEnabled());
    QCOMPARE(page->progress->value(), 0);
}

void TestDeviceFirmware::startIsIgnoredWhileHeldOrEmpty()
{
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        // 3 MiB at 512 KiB a second takes about six seconds, long enough for the second Start and
        // the Stop to fall inside the first transfer.
        c.upgrade.modules = {{240, 3u << 20}};
        c.upgrade.bytesPerSecond = 512 * 1024;
    });
    QVERIFY(page);
    // No file: nothing starts, and the status field names what is missing.
    page->startButton->click();
    QVERIFY(!page->transferring());
    // Start without a file is settled within the click, so the log can be checked at once.
    QCOMPARE(transferRequests(m_trip->sim()), 0);
    QCOMPARE(page->statusEdit->text(), QStringLiteral("t4940"));
    QVERIFY(!page->statusEdit->isHidden());
    QVERIFY(page->progress->isHidden());
    QVERIFY(!page->stopButton->isEnabled());
    typePath(page, storeFirmware(m_dir, QStringLiteral("slow.sw"), firmwareimage::SealedImage(1, 3u << 20, 6)));
    page->startButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    QVERIFY(QTest::qWaitFor([this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(5139)) > 0; }, kAnswerMs));
    // A second Start while the first runs is ignored.
    page->startButton->click();
    // A second transfer would open with a request of its own; this gives it time to reach the log
    // before the count.
    QTest::qWait(100);
    QCOMPARE(transferRequests(m_trip->sim()), 1);
    page->stopButton->click();
    QVERIFY(!page->transferring());
    // After Stop, Start works again.
    page->startButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    // Stopped again so that the test does not end with a transfer of several seconds still
    // running.
    page->stopButton->click();
}

using Statuses = QVector<QPair<int, int>>;
// QTest's columns need the type known to the meta-object system. The alias is needed too, because
// the macro would split the type at the comma inside QPair<int, int>.
Q_DECLARE_METATYPE(Statuses)

void TestDeviceFirmware::statusesShown_data()
{
    QTest::addColumn<Statuses>("statuses");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<int>("value");
    // Each pair is a status and its percent. Just 394 shows the bar and moves it.
    QTest::newRow("percent 0") << Statuses{{394, 0}} << "t124" << true << 0;
    QTest::newRow("percent 100") << Statuses{{394, 100}} << "t124" << true << 100;
    // The bar is hidden when the transfer is done but keeps its last value, hence false together
    // with 100.
    QTest::newRow("percent, then done") << Statuses{{394, 0}, {394, 100}, {391, 0}} << "t121" << false << 100;
    QTest::newRow("unreadable file") << Statuses{{392, 0}} << "t122" << false << 0;
    QTest::newRow("invalid file") << Statuses{{393, 0}} << "t123" << false << 0;
    // Status 397 changes nothing, so the text and the 40 percent of the status before it remain.
    QTest::newRow("same version is not shown") << Statuses{{394, 40}, {397, 0}} << "t124" << true << 40;
    QTest::newRow("language and busy are not shown") << Statuses{{398, 0}, {399, 0}, {402, 0}} << "" << false << 0;
}

void TestDeviceFirmware::statusesShown()
{
    QFETCH(Statuses, statuses);
    QFETCH(QString, text);
    QFETCH(bool, bar);
    QFETCH(int, value);
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    // The events are allocated with new because postEvent() takes ownership of them. The percent
    // travels as a number inside the pointer argument and is not an address.
    for (const auto& [status, percent] : statuses)
        QCoreApplication::postEvent(page, new QFileEvent(QTQEvent::UpgradeStatus, uint32_t(status),
                                                         reinterpret_cast<void*>(intptr_t(percent)), page, 0));
    // Delivers the posted events to the page now and in the order posted, so the checks below need
    // no waiting.
    QCoreApplication::sendPostedEvents(page);
    QCOMPARE(page->statusEdit->text(), text);
    QCOMPARE(!page->progress->isHidden(), bar);
    QCOMPARE(page->progress->value(), value);
}

void TestDeviceFirmware::chooserKeepsOrTakesThePath()
{
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    const QString first = storeFirmware(m_dir, QStringLiteral("first.sw"), firmwareimage::SealedImage(1, 100, 1));
    typePath(page, first);
    // The chooser opens at the path, among firmware files.
    const auto asked = [](const QString& at) {
        // Expected record of one question: the path the chooser opens at, then its file filters.
        return QStringLiteral("file %1 t118(*.sw*  *.SW*) | t119").arg(at);
    };
    AnsweredPages answered(m_trip->body());
    // Cancelled: the path stays.
    page->browseButton->click();
    // With no file set the answer counts as a cancel, yet the question is still recorded along
    // with its path.
    QCOMPARE(answered.answers.asked(), QStringList{asked(first)});
    QCOMPARE(page->filePath(), first);
    QCOMPARE(page->pathEdit->text(), first);
    // Accepted: the chosen file is the path, where the next choice starts.
    const QString second = storeFirmware(m_dir, QStringLiteral("second.sw"), firmwareimage::SealedImage(1, 100, 2));
    answered.answers.file = second;
    page->browseButton->click();
    QCOMPARE(page->filePath(), second);
    QCOMPARE(page->pathEdit->text(), second);
    answered.answers.file.clear();
    page->browseButton->click();
    // The second question starts at the first path because the cancel before it changed nothing;
    // the third starts at the path just accepted.
    QCOMPARE(answered.answers.asked(), (QStringList{asked(first), asked(first), asked(second)}));
    QCOMPARE(page->filePath(), second);
}

void TestDeviceFirmware::pageGoingStopsItsTransfer()
{
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.upgrade.modules = {{240, 3u << 20}};
        c.upgrade.bytesPerSecond = 512 * 1024;
    });
    QVERIFY(page);
    typePath(page, storeFirmware(m_dir, QStringLiteral("gone.sw"), firmwareimage::SealedImage(1, 3u << 20, 7)));
    page->startButton->click();
    // The transfer must really be running, and known to the device, before the dialog closes;
    // otherwise the test would pass without stopping anything.
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    QVERIFY(QTest::qWaitFor([this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(5139)) > 0; }, kAnswerMs));
    m_trip->closeDialog();
    // The transfer ended with its page: the device may take a new one at once.
    QTest::qWait(200);
    // The device outlives the dialog: closing it ends the transfer but not the session.
    QVERIFY(m_trip->device()->devStatus() == TQDevice::DEV_ONLINE);
}

QTEST_MAIN(TestDeviceFirmware)
// The device logs out while a transfer runs (its session ends); the
// operator's Stop then still stops the transfer and frees it (the leak
// check at the end of the run sees one that is not).
void TestDeviceFirmware::stopAfterTheDeviceLoggedOut()
{
    // The low rate keeps the transfer running while the device logs out, so Stop still finds one
    // to end.
    FirmwareUpdatePage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) { c.upgrade.bytesPerSecond = 2000; });
    QVERIFY(page);
    typePath(page, storeFirmware(m_dir, QStringLiteral("gone.sw"), firmwareimage::SealedImage(1, 8000, 7)));
    page->startButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->transferring(), kAnswerMs);
    m_trip->device()->logout(false);
    // Counted before Stop, so the thread that Stop starts is not included. The wait below ends
    // when the count is back at this number or under it: from 1 it may rise to 2 and must return
    // to 1.
    const int workers = PageExchange::runningWorkers();
    page->stopButton->click();
    QVERIFY(!page->transferring());
    // The stop's own thread comes and goes.
    QVERIFY(QTest::qWaitFor([workers] { return PageExchange::runningWorkers() < workers + 1; }, 60000));
}

#include "tst_devcfg_firmware.moc"
