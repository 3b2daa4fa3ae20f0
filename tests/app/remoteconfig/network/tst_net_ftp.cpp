// The FTP page: when its test may go out and what it carries, the camera's
// flag byte and how test answers read (tables without a window); each
// control writes its own bytes and no others; and through the dialog on a
// simulated recorder and camera: Save, the test's answer in the status
// line, a refused test, an edit while the test waits, and the answer across
// closing and reopening the dialog.
#include "NetPageFixture.h"

#include <FTPPage.h>
#include <FtpRules.h>
#include <NetTestRole.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <ParamType.h>
#include <QTQAdapterEvents.h>
#include <QTQAdapterRecords.h>
#include <TQDeviceAdapter.h>
#include <TQSeam.h>
#include <PageExchange.h>

#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace nettest;

namespace {

// The real adapter, except that a device-side test's request waits until
// the test lets it go (at most 30 s): the send of a device whose socket is
// full takes that long.
class SlowTestAdapter : public TQDeviceAdapter
{
public:
    // Counts the call first and then waits, so a test can see through entered() that the send has
    // begun while it is still held. After the 30 s it goes on just as if let() had been called.
    int RemoteTest(void* handle, const QTQNetRemoteTestParam* param) override
    {
        {
            // The inner block ends the lock before the real send, so entered() and let() never
            // wait for that send.
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_entered;
            // The wait gives up the mutex while it sleeps, and the condition is checked first: a
            // call that comes after let() passes straight through.
            m_wake.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
        }
        return TQDeviceAdapter::RemoteTest(handle, param);
    }
    // Called from the test's thread while a send waits on another, hence the lock and the mutable
    // mutex in a const method.
    int entered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entered;
    }
    // Opens for good: m_open is never set back, so later sends are not held either.
    void let()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_wake.notify_all();
    }

private:
    // Guards m_open and m_entered, which the sending thread and the test's thread both use.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
    int m_entered = 0;
};


constexpr quint32 kFtpSeed = 7114;
// The number under which the dialog opens the page and finds its button.
constexpr int kFtp = 14;
// How long a device exchange may take on a loaded machine.
constexpr int kAnswerMs = 30000;

// Test answers are written as hex: four bytes of code, low byte first, then the text.
// 030000004e6f00 is code 3 with the text "No" and its NUL.
QByteArray ftpHex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The device answers the test with code and text.
Configure ftpAnswer(const QByteArray& body)
{
    // The body is captured by value, because the returned function runs after this one has ended.
    return [body](devsim::DeviceConfig& c) {
        devsim::ScriptedReply r;
        r.type = FTPPage::TestType;
        devsim::ScriptedAnswer a;
        a.body.assign(body.begin(), body.end());
        r.answers.push_back(a);
        c.replies.push_back(r);
    };
}

// The item's flag byte as the seed for the camera.
pagetest::PageRoundTrip::Fix ftpFlagByte(quint8 flags)
{
    // Runs over the seeded records and changes just the FTP ones. The flag is byte 9 of the item,
    // while the switch is byte 152 of the block, so the two parts are told apart first.
    return [flags](ParamType t, RecordBinder::Part part, int, QByteArray& r) {
        if (t != ParamType::Ftp)
            return;
        if (part == RecordBinder::Part::Item)
            r[9] = char(flags);
        else
            r[152] = 1; // on, so that the fields take edits
    };
}

// Takes a pointer to member so that one helper serves each text field. The edit returns the
// widgets it touched, which the caller passes to onlyChanged as the ones allowed to differ.
Edit ftpTyping(LineEdit* FTPPage::*field, const QString& text)
{
    return [field, text](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<FTPPage*>(p);
        pagetest::type(page->*field, text);
        return {page->*field};
    };
}

int testRequests(devsim::SimDevice& sim, int expected = 0)
{
    // The requests of that type the device logged, once as many as
    // expected are in (or after 5 s).
    if (expected > 0)
        sim.log().waitForCount(devsim::RequestLog::ofType(FTPPage::TestType), size_t(expected), 5000);
    return int(sim.log().count(devsim::RequestLog::ofType(FTPPage::TestType)));
}

} // namespace

class TestNetFtp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void testRefusal_data();
    void testRefusal();
    void testRequestLayout();
    void flagByte_data();
    void flagByte();
    void answerReading_data();
    void answerReading();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void cameraFlagByte_data();
    void cameraFlagByte();
    void longPasswordSavesItsFirst63Bytes();
    void throughTheDialog_data();
    void throughTheDialog();
    void testAnswerShows_data();
    void testAnswerShows();
    void editWhileTheTestWaits();
    void slowSendLeavesTheDialogTurning();
    void testLife_data();
    void testLife();
    void demoDevicesOpenThePage_data();
    void demoDevicesOpenThePage();

private:
    // Shared by the tests that need a device. The table tests on FtpRules and the answer reading
    // leave it empty.
    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestNetFtp::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
}

void TestNetFtp::cleanup()
{
    // The dialog and its device end after each row, also when a check failed halfway.
    m_f.trip.reset();
}

void TestNetFtp::testRefusal_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("field"); // the one refused
    // The request gives the password 36 bytes including its NUL, so 35 is the longest that fits.
    // One more "p" makes the first refused length.
    const QString b35(35, QLatin1Char('p'));
    using F = FtpRules;
    QTest::newRow("all given") << "10.0.0.1" << "u" << "p" << int(F::Accepted) << -1;
    QTest::newRow("no server") << "" << "u" << "p" << int(F::EmptyField) << int(F::Server);
    QTest::newRow("no user") << "10.0.0.1" << "" << "p" << int(F::EmptyField) << int(F::User);
    QTest::newRow("no password") << "10.0.0.1" << "u" << "" << int(F::EmptyField) << int(F::Password);
    QTest::newRow("35-byte password") << "10.0.0.1" << "u" << b35 << int(F::Accepted) << -1;
    QTest::newRow("36-byte password") << "10.0.0.1" << "u" << b35 + "p" << int(F::TooLong) << int(F::Password);
    QTest::newRow("40-character user") << "10.0.0.1" << QString(40, QLatin1Char('u')) << "p" << int(F::TooLong)
                                       << int(F::User);
    // Twelve characters of three bytes each: 36 bytes.
    QTest::newRow("12 wide characters") << "10.0.0.1" << QString(12, QChar(0x4E2D)) << "p" << int(F::TooLong)
                                        << int(F::User);
}

void TestNetFtp::testRefusal()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, refusal);
    QFETCH(int, field);
    // An accepted test names no field: the one passed in stays as it was.
    FtpRules::Field refused = FtpRules::Server;
    // The first value is the reason, and the field comes back through the pointer. Data rows use
    // -1 where no field is to be named.
    QCOMPARE(int(FtpRules::testRefusal(server, user, password, &refused)), refusal);
    if (field >= 0)
        QCOMPARE(int(refused), field);
    else
        QCOMPARE(refused, FtpRules::Server);
}

void TestNetFtp::testRequestLayout()
{
    // The password has the full 35 bytes so that an end written one byte too far or too early
    // would show.
    const QByteArray r = FtpRules::testRequest(QStringLiteral("192.168.1.60"), 2121, QStringLiteral("uploader"),
                                               QString(35, QLatin1Char('k')));
    QCOMPARE(r.size(), FtpRules::TestSize);
    QCOMPARE(RecordBytes::text(r, 0, 36), QStringLiteral("192.168.1.60"));
    // The port is a 32-bit number between the server's 36 bytes and the user's.
    QCOMPARE(RecordBytes::u32(r, 36), 2121u);
    QCOMPARE(RecordBytes::text(r, 40, 36), QStringLiteral("uploader"));
    QCOMPARE(RecordBytes::text(r, 76, 36), QString(35, QLatin1Char('k')));
    // The password's 35 bytes fill 76 to 110, and its NUL is the last byte of the field.
    QCOMPARE(r[111], '\0');
    // Sixteen zero bytes close the request: 36 + 4 + 36 + 36 + 16 makes 128 bytes in all.
    QCOMPARE(r.mid(112), QByteArray(16, '\0'));
}

void TestNetFtp::flagByte_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("written");
    // The device's other bits go back as it sent them.
    QTest::newRow("0, set") << 0 << true << 2;
    QTest::newRow("1, unset") << 1 << false << 1;
    QTest::newRow("2, unset") << 2 << false << 0;
    // The flag is the bit of value 2. Setting it in 4 gives 6, and clearing it in 6 gives 4 back,
    // so the bit of value 4 survives both ways.
    QTest::newRow("4, set") << 4 << true << 6;
    QTest::newRow("6, unset") << 6 << false << 4;
    QTest::newRow("8, unset") << 8 << false << 8;
    QTest::newRow("8, set") << 8 << true << 10;
}

void TestNetFtp::flagByte()
{
    QFETCH(int, read);
    QFETCH(bool, flag);
    QFETCH(int, written);
    QCOMPARE(int(FtpRules::flagByte(quint8(read), flag)), written);
}

void TestNetFtp::answerReading_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    // The text ends at its NUL although two more bytes follow. The length still counts all 16
    // bytes received.
    QTest::newRow("code and text") << ftpHex("030000004e6f20666f6c64657200ffff") << 3 << "No folder" << 323 << 16;
    // Without a NUL the text must end with the data, so the reader may not rely on finding one.
    QTest::newRow("text without its NUL") << ftpHex("000000004f4b") << 0 << "OK" << 323 << 6;
    QTest::newRow("code only") << ftpHex("06000000") << 6 << "" << 323 << 4;
    // Fewer than four bytes hold no code. It reads as -1 and not as 3, so a cut answer is not
    // taken for one the device gave.
    QTest::newRow("3 bytes: no code") << ftpHex("030000") << -1 << "" << 323 << 3;
    // The connection's end: an earlier answer must not stand for this one.
    QTest::newRow("no data") << QByteArray() << 0 << "" << 0 << 0;
}

void TestNetFtp::answerReading()
{
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, length);
    // A bare parent is enough: the role is handed its events directly, with no dialog or device
    // behind it.
    QWidget parent;
    FTPPage page(&parent);
    NetTestRole role(&page, FTPPage::TestType, nullptr, {});
    // Filled with an older answer first, so that a field take() forgets to replace shows up as a
    // leftover.
    role.answer().text = QStringLiteral("an earlier answer");
    role.answer().type = FTPPage::TestType;
    role.answer().length = 20;
    role.answer().running = true;
    // An empty row stands for the connection's end: type 0, a null pointer and length 0.
    const QAlaramEvent event(QTQEvent::RemoteTest, data.isEmpty() ? 0 : FTPPage::TestType,
                             data.isEmpty() ? nullptr : data.constData(), quint32(data.size()), nullptr);
    // The event with type 0 has to be taken as well, or the role would go on running after the
    // connection was gone.
    QVERIFY(role.take(event));
    const RemoteTestAnswer& a = role.answer();
    QVERIFY(!a.running);
    QCOMPARE(a.code, code);
    QCOMPARE(a.text, text);
    QCOMPARE(int(a.type), type);
    QCOMPARE(a.length, length);
    QCOMPARE(a.none(), data.isEmpty());
    // Another test's answer is not this one's.
    const QByteArray other = ftpHex("000000004f4b00");
    // The bytes are a good answer, so the type 302 alone has to make the role turn it away.
    QVERIFY(!role.take(QAlaramEvent(QTQEvent::RemoteTest, 302, other.constData(), quint32(other.size()), nullptr)));
}

void TestNetFtp::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    using P = FTPPage;
    // Wrapped in Edit because a data row takes each value by its own type, and a bare lambda would
    // not match the column.
    QTest::newRow("switch") << "dvr" << Edit([](RecordPage* p) -> QVector<const QWidget*> {
        next(qobject_cast<P*>(p)->enable);
        return {qobject_cast<P*>(p)->enable};
    });
    QTest::newRow("server") << "dvr" << ftpTyping(&P::server, "10.1.2.3");
    QTest::newRow("port") << "dvr" << ftpTyping(&P::port, "2100");
    QTest::newRow("user") << "dvr" << ftpTyping(&P::user, "cam-upload");
    QTest::newRow("password") << "dvr" << ftpTyping(&P::password, "n3w-pass");
    QTest::newRow("folder") << "dvr" << ftpTyping(&P::text, "/alarms/pictures");
    // The camera gets its own rows because its record differs: it has an item with a flag byte,
    // which the recorder's lacks.
    QTest::newRow("camera: server") << "ipc" << ftpTyping(&P::server, "10.1.2.4");
    QTest::newRow("camera: flag") << "ipc" << Edit([](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::click(qobject_cast<P*>(p)->flag);
        return {qobject_cast<P*>(p)->flag};
    });
}

void TestNetFtp::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    // 0x0B has the flag's bit and two others set. Clicking the box must clear just the 2 and leave
    // 0x09. The same fix switches the page on, so its fields take edits.
    RecordPage* page = m_f.start(preset, kFtp, kFtpSeed, {}, ftpFlagByte(0x0B));
    QVERIFY(qobject_cast<FTPPage*>(page));
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_f.save());
    // An empty result means that no byte outside the changed controls differs. Otherwise the text
    // says in the test's output what did.
    QCOMPARE(m_f.trip->onlyChanged(changed), QString());
}

void TestNetFtp::cameraFlagByte_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("clicked");
    for (int read : {0, 1, 2, 4, 6, 8})
        QTest::addRow("flag byte %d", read) << read << bool(read & 2) << (read ^ 2);
}

void TestNetFtp::cameraFlagByte()
{
    QFETCH(int, read);
    QFETCH(bool, shown);
    QFETCH(int, clicked);
    // A save that does not touch the box keeps the byte as read.
    auto* page = qobject_cast<FTPPage*>(m_f.start("ipc", kFtp, kFtpSeed, {}, ftpFlagByte(quint8(read))));
    QVERIFY(page);
    QVERIFY(page->cameraVariant());
    QVERIFY(page->flag->isVisibleTo(page));
    // The camera has neither the test nor the folder, so both must be hidden and not merely
    // disabled.
    QVERIFY(!page->testButton->isVisibleTo(page));
    QVERIFY(!page->text->isVisibleTo(page));
    QCOMPARE(page->flag->isChecked(), shown);
    // An edit elsewhere on the page makes a Save possible without touching the box.
    pagetest::type(page->server, QStringLiteral("10.9.9.9"));
    QVERIFY(m_f.save());
    auto w = lastWrite(m_f.trip->sim(), 549);
    QVERIFY(w);
    QCOMPARE(w->items.size(), size_t(1));
    // For 1, 4 or 8 this catches a save that rebuilds the byte from the box alone, which would
    // lose the device's other bits.
    QCOMPARE(int(w->items[0][9]), read);

    pagetest::click(page->flag);
    QVERIFY(m_f.save());
    w = lastWrite(m_f.trip->sim(), 549);
    QCOMPARE(int(w->items[0][9]), clicked);
    // The nine bytes in front of the flag must still be the seeded ones after two saves.
    QCOMPARE(toBytes(w->items[0]).left(9), m_f.trip->seededItem(ParamType::Ftp, 0).left(9));
}

void TestNetFtp::longPasswordSavesItsFirst63Bytes()
{
    // The recorder has no flag to seed. The fix is used for its other half, which switches the
    // page on so that the password can be typed.
    auto* page = qobject_cast<FTPPage*>(m_f.start("dvr", kFtp, kFtpSeed, {}, ftpFlagByte(0)));
    QVERIFY(page);
    // The field takes 63 bytes and the record keeps its NUL.
    pagetest::type(page->password, QString(64, QLatin1Char('a')));
    QVERIFY(m_f.save());
    const auto w = lastWrite(m_f.trip->sim(), 549);
    QVERIFY(w);
    const QByteArray block = toBytes(w->block);
    // The password lies in bytes 84 to 147. Of the 64 characters typed, 63 are kept and the last
    // byte is the NUL. A password this long can be saved, though the test request refuses more
    // than 35 bytes.
    QCOMPARE(block.mid(84, 64), QByteArray(63, 'a') + QByteArray(1, '\0'));
}

void TestNetFtp::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("camera");
    QTest::newRow("recorder") << "dvr" << false;
    QTest::newRow("IP camera") << "ipc" << true;
}

void TestNetFtp::throughTheDialog()
{
    QFETCH(QString, preset);
    QFETCH(bool, camera);
    QVERIFY(m_f.begin(preset));
    RemoteSetWidget* body = m_f.trip->body();
    // The button must be offered for the device before opening the page by its number says
    // anything about what an operator can reach.
    QVERIFY(!body->pageButton(kFtp)->isHidden());
    auto* page = qobject_cast<FTPPage*>(m_f.open(kFtp));
    QVERIFY(page);
    const QString name = body->pageButton(kFtp)->text();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(name));
    QCOMPARE(page->server->text(), QStringLiteral("192.168.1.60"));
    QCOMPARE(page->port->text(), QStringLiteral("2121"));
    QCOMPARE(page->password->echoMode(), QLineEdit::Password);
    QVERIFY(page->server->isEnabled());
    QCOMPARE(page->testButton->isVisibleTo(page), !camera);
    // A camera has no test role at all, so asking for one gives null. Code that uses the result
    // must allow for that.
    QCOMPARE(page->remoteTest(RemoteTestKind::FtpTest) != nullptr, !camera);

    pagetest::type(page->user, QStringLiteral("night-shift"));
    const size_t before = m_f.writes();
    QVERIFY(m_f.save());
    const auto w = lastWrite(m_f.trip->sim(), 549, before);
    QVERIFY(w);
    // The user name fills bytes 20 to 83 of the block, right before the password.
    QCOMPARE(RecordBytes::text(toBytes(w->block), 20, 64), QStringLiteral("night-shift"));
    // The camera's record carries one item, the one with the flag byte. The recorder's is the
    // block alone.
    QCOMPARE(w->items.size(), size_t(camera ? 1 : 0));

    // Switched off, the fields rest.
    pagetest::choose(page->enable, 0);
    QVERIFY(!page->server->isEnabled());
    QVERIFY(!page->testButton->isEnabled());

    // No factory record: Default offers nothing to save.
    QVERIFY(m_f.save());
    const size_t saved = m_f.writes();
    body->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    // Delivers events still queued, so that a late enabling of the button would be seen by the
    // next check.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!body->saveButton()->isEnabled());
    QCOMPARE(m_f.writes(), saved);

    QCOMPARE(m_f.trip->refusedRefreshDisables(page), QString());
    // The refusal is taken back before the page is opened again, which then has to enable it.
    m_f.trip->sim().faults().setRefusal(211, 0);
    body->pageButton(kFtp)->click();
    QVERIFY(m_f.trip->settled());
    QVERIFY(page->isEnabled());
}

void TestNetFtp::testAnswerShows_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QByteArray>("answer");
    // Left empty, the password stays as seeded. The mark \x01 means that an empty one is typed,
    // since the empty string is already used for "leave it".
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    // 0 marks a test refused before anything is sent. The shown text is then looked for in the
    // message and not in the status line.
    QTest::addColumn<int>("requests");
    const QByteArray ok = ftpHex("000000004f4b00");
    const QByteArray code3 = ftpHex("030000006e6f20666f6c64657200");
    const QByteArray code9 = ftpHex("0900000064697363206675626c00");
    QTest::newRow("recorder, success") << "dvr" << ok << "" << "t1756" << 1;
    // The same code 3 shows the page's own message on a recorder and the device's text on a
    // network recorder, so what a code means depends on the kind of device.
    QTest::newRow("recorder, code 3") << "dvr" << code3 << "" << "t1759" << 1;
    QTest::newRow("recorder, code 9: the device's text") << "dvr" << code9 << "" << "disc fubl" << 1;
    QTest::newRow("network recorder, code 3: the device's text") << "nvr" << code3 << "" << "no folder" << 1;
    // Three zero bytes must not pass for code 0, which would be shown as success.
    QTest::newRow("3-byte answer: no code, the device's (empty) text") << "dvr" << ftpHex("000000") << "" << "" << 1;
    QTest::newRow("empty password refused") << "dvr" << ok << "\x01" << "t4941" << 0;
    QTest::newRow("36-byte password refused") << "dvr" << ok << QString(36, QLatin1Char('z')) << "t4851" << 0;
}

void TestNetFtp::testAnswerShows()
{
    QFETCH(QString, preset);
    QFETCH(QByteArray, answer);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    QFETCH(int, requests);
    QVERIFY(m_f.begin(preset, ftpAnswer(answer)));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<FTPPage*>(m_f.open(kFtp));
    QVERIFY(page);
    if (!password.isEmpty())
        pagetest::type(page->password, password == QLatin1String("\x01") ? QString() : password);
    // Set up before the click, because the refusal's message comes up while the click is being
    // handled.
    AnsweredPages answered(body);
    page->testButton->click();
    if (requests == 0) {
        // The operator is told which field the test cannot go out with, and why.
        QCOMPARE(answered.answers.texts().size(), 1);
        QVERIFY2(answered.answers.texts().first().startsWith(QStringLiteral("tell ") + shown),
                 qPrintable(answered.answers.texts().first()));
        QVERIFY(page->isEnabled());
        // A refused test must not leave the page waiting for an answer that can never come.
        QVERIFY(!page->remoteTest(RemoteTestKind::FtpTest)->answer().pending);
        QCOMPARE(testRequests(m_f.trip->sim()), 0);
        return;
    }
    // The answer arrives through the event loop, so the status line is polled until it changes.
    QTRY_COMPARE(body->statusLabel()->text(), shown);
    QVERIFY(!page->remoteTest(RemoteTestKind::FtpTest)->answer().pending);
    QVERIFY(page->isEnabled());
    QCOMPARE(testRequests(m_f.trip->sim(), requests), requests);
}

void TestNetFtp::editWhileTheTestWaits()
{
    // The device answers only once the test has waited through an edit.
    QVERIFY(m_f.begin("dvr"));
    // Holds the answer back until release(), which leaves time for an edit between request and
    // answer.
    HeldAnswer held(m_f.trip->sim(), FTPPage::TestType, ftpHex("000000004f4b00"));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<FTPPage*>(m_f.open(kFtp));
    QVERIFY(page);
    page->testButton->click();
    // Checked straight after the click: the line must say that the test runs before the device has
    // replied.
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t663"));
    RemoteTestAnswer& a = page->remoteTest(RemoteTestKind::FtpTest)->answer();
    QVERIFY(a.pending && a.running);
    // The edit has to wait until the request has reached the device, or it would not fall inside
    // the test's wait.
    QTRY_VERIFY(held.held());
    pagetest::type(page->server, QStringLiteral("10.0.0.9"));
    // Whatever the edit queued is delivered now, so the next check sees whether it overwrites the
    // running test's status.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t663"));
    QVERIFY(a.pending);
    QVERIFY(held.release());
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t1756"));
    QVERIFY(!a.pending);
    QVERIFY(!a.running);
}

void TestNetFtp::slowSendLeavesTheDialogTurning()
{
    // The request goes out on the dialog's worker: while the device takes
    // it, the dialog keeps turning and the status line keeps saying what
    // runs; the answer shows once it came.
    SlowTestAdapter adapter;
    // Put in place before begin, so that the device is made with the slow adapter.
    TQSeamPart<TQDeviceAdapter> part(&adapter);
    // The device goes before the adapter it was made with, however the
    // test ends.
    struct Ending
    {
        SlowTestAdapter& adapter;
        Fixture& f;
        ~Ending()
        {
            // The order matters: the send is let go first, or ending the trip could meet a worker
            // still held for up to 30 s.
            adapter.let();
            f.trip.reset();
            // The 35 s outlast the adapter's own limit of 30 s, so a worker held there has time to
            // finish before the adapter is destroyed.
            if (!QTest::qWaitFor([] { return PageExchange::runningWorkers() == 0; }, 35000))
                qWarning() << "page workers still running after the test";
        }
    } ending{adapter, m_f};
    // Comes after the Ending guard, so a failed begin is tidied up in the same way.
    QVERIFY(m_f.begin("dvr"));
    HeldAnswer held(m_f.trip->sim(), FTPPage::TestType, ftpHex("000000004f4b00"));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<FTPPage*>(m_f.open(kFtp));
    QVERIFY(page);
    int ticks = 0;
    QTimer tick;
    // The timer fires only while this thread's event loop turns, which makes the count a measure
    // of whether the dialog is alive.
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    // If the send ran on this thread, click() would not return until the adapter's 30 s were over,
    // as let() comes later.
    page->testButton->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t663"));
    // Once entered is 1 the worker is inside the held send, and the checks up to let() apply to
    // that state.
    QTRY_COMPARE_WITH_TIMEOUT(adapter.entered(), 1, kAnswerMs);
    const int before = ticks;
    // Counted from the moment the send was held: five more ticks at 10 ms mean that the loop kept
    // turning during it.
    QTRY_VERIFY(ticks >= before + 5);
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t663"));
    // The dialog must not have gone into its waiting state for a test, even though the answer is
    // still pending.
    QVERIFY(!body->waiting());
    RemoteTestAnswer& a = page->remoteTest(RemoteTestKind::FtpTest)->answer();
    QVERIFY(a.pending && a.running);
    // Two gates are opened in turn. The adapter lets the request out, and only then can the device
    // receive it and hold its answer.
    adapter.let();
    QTRY_VERIFY_WITH_TIMEOUT(held.held(), kAnswerMs);
    QVERIFY(held.release());
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t1756"), kAnswerMs);
    QVERIFY(!a.pending && !a.running);
}

void TestNetFtp::testLife_data()
{
    QTest::addColumn<bool>("reopenFirst");
    QTest::newRow("reopened while it waits") << true;
    QTest::newRow("answered after the dialog closed") << false;
}

void TestNetFtp::testLife()
{
    QFETCH(bool, reopenFirst);
    QVERIFY(m_f.begin("dvr"));
    // Code 3 with the text "No". A recorder shows its own message for that code, so the expected
    // status is t1759 and not the device's word.
    HeldAnswer held(m_f.trip->sim(), FTPPage::TestType, ftpHex("030000004e6f00"));
    // The shared check gets the click as a function of the page, so it can start this page's test
    // without knowing its class.
    checkTestLife(m_f, kFtp, RemoteTestKind::FtpTest, held,
                  [](RecordPage* p) { qobject_cast<FTPPage*>(p)->testButton->click(); }, reopenFirst,
                  QStringLiteral("t1759"));
}

void TestNetFtp::demoDevicesOpenThePage_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("Demo DVR") << "Demo DVR";
    QTest::newRow("Demo Camera") << "Demo Camera";
}

void TestNetFtp::demoDevicesOpenThePage()
{
    // The demo devices of scripts/run show the page with their records.
    QFETCH(QString, device);
    QVERIFY(m_f.beginDemo(DEVSIM_DEMO_CONF, device));
    auto* page = qobject_cast<FTPPage*>(m_f.open(kFtp));
    QVERIFY(page);
    // Asks just for a filled server field and not for a certain address, so the demo records can
    // change without breaking this test.
    QVERIFY(!page->server->text().isEmpty());
}

QTEST_MAIN(TestNetFtp)
#include "tst_net_ftp.moc"
