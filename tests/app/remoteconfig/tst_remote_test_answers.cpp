// A device-side test through the real adapter to the simulated device and
// back: the device's answer bytes reach the page as event 1010, the page
// tells the dialog, and the dialog shows the device's text; a test still
// running when the dialog goes is withdrawn, so its late answer reaches no
// page.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <DevSim.h>
#include <SimulatorDevice.h>

#include <NetTestScripts.h>
#include <QAlaramEvent.h>
#include <QTQAdapter.h>
#include <QTQAdapterEvents.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <RemoteTestRole.h>

#include <Dialog_TitleBar.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// A page with one test of a remote-test type, in the way the test pages
// answer: i32 result code, then a NUL-terminated text from byte 4.
class AnsweringPage : public FakePage, public RemoteTestPage, public RemoteTestRole
{
public:
    AnsweringPage(QWidget* parent, RemoteTestScript script, uint16_t type)
        : FakePage(parent), type(type), push(new QPushButton(this)), m_script(std::move(script))
    {
    }
    QVector<RemoteTestRole*> remoteTests() override { return {this}; }
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return push; }
    ParamDlg* carrier() const override { return const_cast<AnsweringPage*>(this); }
    void start(Started started) override
    {
        m_answer.pending = true;
        QByteArray request(308, '\0');
        QTQNetRemoteTestParam p{type, request.data(), uint32_t(request.size()), 0, this, this};
        const int result = QTQAdapterRemoteTest(pServerInfo->handle, &p);
        if (result == 0)
            m_answer.running = true;
        started(result);
    }
    void stop() override
    {
        QTQAdapterRemoteTestStop(pServerInfo->handle, type);
        m_answer.running = false;
    }
    RemoteTestAnswer& answer() override { return m_answer; }

    uint16_t type;
    QPushButton* push;
    RemoteTestScript m_script;
    RemoteTestAnswer m_answer;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != QTQEvent::RemoteTest) {
            FakePage::customEvent(event);
            return;
        }
        auto* e = static_cast<QAlaramEvent*>(event);
        if (e->data() && e->length() >= 4) {
            qint32 code;
            std::memcpy(&code, e->data(), 4);
            m_answer.code = code;
            m_answer.text = QString::fromUtf8(e->data() + 4, int(qstrnlen(e->data() + 4, e->length() - 4)));
            m_answer.length = int(e->length());
            m_answer.type = e->code();
        }
        postSaveEnable();
    }
};

devsim::Bytes answer(int32_t code, const char* text)
{
    devsim::Bytes b(4);
    devsim::PutU32(b.data(), uint32_t(code));
    b.insert(b.end(), text, text + std::strlen(text) + 1);
    return b;
}

} // namespace

class TestRemoteTestAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void theDevicesAnswerShows();
    void aTestLeftRunningIsWithdrawn();

private:
    std::unique_ptr<TQDevice> loggedIn();

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<devsim::DevSim> m_sim;
    QList<QPointer<AnsweringPage>> m_pages;
};

void TestRemoteTestAnswers::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    m_hub = new RecordingHub;
    RemotePageRegistry::add(QStringLiteral("LivePage"), [](const RemotePageContext& c) { return new FakePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("Email_And_EmailSchedulePage"), [this](const RemotePageContext& c) {
        auto* p = new AnsweringPage(c.body, NetTestScripts::emailTest(), 301);
        m_pages << p;
        return p;
    });
    RemotePageRegistry::add(QStringLiteral("FTPPage"), [this](const RemotePageContext& c) {
        auto* p = new AnsweringPage(c.body, NetTestScripts::ftpTest(), 323);
        m_pages << p;
        return p;
    });
}

void TestRemoteTestAnswers::cleanupTestCase()
{
    for (const char* name : {"LivePage", "Email_And_EmailSchedulePage", "FTPPage"})
        RemotePageRegistry::remove(QString::fromLatin1(name));
    m_sim.reset();
    delete m_hub;
    delete m_texts;
    delete m_locator;
    delete m_db;
}

std::unique_ptr<TQDevice> TestRemoteTestAnswers::loggedIn()
{
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    devsim::ApplyPreset("dvr", config);
    config.profile.pokes[0xE8] = 0x00; // e-mail answers as the device's text
    // The e-mail test answers at once, the FTP test late.
    config.replies.push_back({301, -1, {{0, answer(2, "550 <b>no</b> mailbox"), 0}}});
    config.replies.push_back({323, -1, {{0, answer(3, "late"), 1500}}});
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(config);
    std::string error;
    if (!m_sim->start(&error))
        return nullptr;
    auto d = std::make_unique<TQDevice>();
    storeSimulatorDevice(*d, m_sim->device(0).port(), 4);
    d->login();
    return d;
}

void TestRemoteTestAnswers::theDevicesAnswerShows()
{
    std::unique_ptr<TQDevice> d = loggedIn();
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    {
        // The dialog goes before the session it was opened on: on its way
        // out it stops its page's test through the session's handle.
        RemoteConfigDialogBase dialog(d.get());
        RemoteSetWidget* body = dialog.body();
        body->pageButton(10)->click();
        auto* page = dynamic_cast<AnsweringPage*>(body->page(10));
        QVERIFY(page);
        page->push->click();
        // The answer is an event: it cannot have been shown before the loop runs.
        QCOMPARE(body->statusLabel()->text(), QStringLiteral("t657"));
        QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("550 <b>no</b> mailbox"), 10000);
        QCOMPARE(page->answer().code, 2);
        QCOMPARE(page->answer().type, quint16(301));
        QVERIFY(!page->answer().pending);
        // The device logs a request once it has answered it.
        QTRY_VERIFY(!m_sim->device(0).log().find(devsim::RequestLog::ofType(301)).empty());
    }
    d->logout(false);
}

void TestRemoteTestAnswers::aTestLeftRunningIsWithdrawn()
{
    std::unique_ptr<TQDevice> d = loggedIn();
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    m_pages.clear();
    {
        RemoteConfigDialogBase dialog(d.get());
        dialog.body()->pageButton(14)->click();
        m_pages.first()->push->click();
        QVERIFY(m_pages.first()->answer().running);
        emit dialog.titleBar()->closeRequest();
        QVERIFY(!m_pages.first()->answer().running);
    }
    QVERIFY(m_pages.first().isNull());

    // The test still waits on the device, with nobody to receive it: a new
    // receiver can take it, and the late answer goes there.
    struct Receiver : QObject
    {
        int answers = 0;
        void customEvent(QEvent* e) override { answers += e->type() == QTQEvent::RemoteTest; }
    } receiver;
    QVERIFY(QTQAdapterGetRemoteTestNotify(d->devConnection(), &receiver, &receiver, 323));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.answers, 1, 10000);
    d->logout(false);
}

QTEST_MAIN(TestRemoteTestAnswers)
#include "tst_remote_test_answers.moc"
