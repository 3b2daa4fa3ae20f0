// The device-side tests of the configuration dialog over fake test pages
// that carry the page families' scripts: starting, refusals, reboot and
// format outcomes, every answer display, an answer waiting for its page, and
// stopping what runs when the dialog goes.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <DeviceTestScripts.h>
#include <Dialog_TitleBar.h>
#include <NetTestScripts.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <RemoteTestRole.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <UrlOpener.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <memory>

using tqtest::LoginRspBuilder;
using Kind = RemoteTestKind;

// Q_DECLARE_METATYPE lets QVariant carry these two types, which addColumn and QFETCH need for the
// reply and kind columns of the data tables.
Q_DECLARE_METATYPE(tqtest::LoginRspBuilder)
Q_DECLARE_METATYPE(RemoteTestKind)

namespace {

// Shared by the fakes of every page, so it also shows the order between pages. init() empties it,
// and the tests about stopping empty it again once their starts are done.
QStringList g_log; // starts and stops of every fake test, in order

const char* kindName(Kind kind)
{
    // Indexed by the enumerator's integer value, so the names must stay in the order of
    // RemoteTestKind; a kind inserted there needs its name at the same place here.
    static const char* const names[] = {"email",  "email-cancel", "ddns",   "ddns-id",   "ftp",     "format",  "cloud",
                                        "cloud-email", "cloud-upgrade", "reboot", "reboot-ipc", "log-search", "log-file"};
    return names[int(kind)];
}

// The script the page family gives a test of that kind.
RemoteTestScript scriptOf(Kind kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind
    // without a script. The two reboots share one builder, which is told the kind.
    switch (kind) {
    case Kind::EmailTest: return NetTestScripts::emailTest();
    case Kind::EmailCancel: return NetTestScripts::emailCancel();
    case Kind::DdnsTest: return NetTestScripts::ddnsTest();
    case Kind::DdnsGetId: return NetTestScripts::ddnsGetId();
    case Kind::FtpTest: return NetTestScripts::ftpTest();
    case Kind::Format: return DeviceTestScripts::format();
    case Kind::CloudActivate: return NetTestScripts::cloudActivation();
    case Kind::CloudEmailTest: return NetTestScripts::cloudEmailTest();
    case Kind::CloudUpgradeCheck: return NetTestScripts::cloudUpgradeCheck();
    case Kind::Reboot:
    case Kind::RebootIpc: return DeviceTestScripts::reboot(kind);
    case Kind::DevLogSearch: return DeviceTestScripts::logSearch();
    case Kind::DevLogToFile: return DeviceTestScripts::logToFile();
    }
    // Reached only by a value that is none of the enumerators above; it keeps every path returning
    // a script.
    return {};
}

// A test as a page offers it: start sets pending, a request that went out
// sets running; stop clears running.
class FakeTest : public RemoteTestRole
{
public:
    // The push button is a child of the page, which deletes it, so this class must not. A null
    // shared means the test keeps its answer in own.
    FakeTest(Kind kind, ParamDlg* page, RemoteTestAnswer* shared)
        : kind(kind), page(page), push(new QPushButton(page)), shared(shared), m_script(scriptOf(kind))
    {
    }
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return push; }
    ParamDlg* carrier() const override { return page; }
    // The outcome is reported before start() returns, unlike the answer, which the tests write
    // into answer() later. The result decides how far the fake gets: 0 sets pending and running, 1
    // and 3 set pending alone, 2 sets neither. After a 1, pending is thus still true here, and
    // starting() checks that the dialog's side has cleared it.
    void start(Started started) override
    {
        g_log << QStringLiteral("start %1").arg(kindName(kind));
        // Pages hold still while a test they report runs.
        if (kind != Kind::EmailCancel && kind != Kind::CloudUpgradeCheck && kind != Kind::DevLogSearch
            && kind != Kind::DevLogToFile)
            page->setEnabled(false);
        // A declined reboot or format never got as far as the request.
        if (result != 2)
            answer().pending = true;
        // Only a request that went out leaves something to stop; closing the dialog must log no
        // stop for a refused start.
        if (result == 0)
            answer().running = true;
        // Comes last because the dialog's side clears pending after a refusal; flags written after
        // the callback would set it again.
        started(result);
    }
    // Clears running and leaves pending alone, so a second round of stopping finds nothing that
    // runs.
    void stop() override
    {
        g_log << QStringLiteral("stop %1").arg(kindName(kind));
        answer().running = false;
    }
    // Two tests that share an answer return the same object here, so a flag set or cleared through
    // one is seen through the other.
    RemoteTestAnswer& answer() override { return shared ? *shared : own; }

    Kind kind;
    ParamDlg* page;
    QPushButton* push;
    // What start() reports. Set it before the click, as start() reads it at once: 0 for sent, 1
    // for refused, 2 for declined; the reboot rows use 3 for an outcome beyond these.
    int result = 0;
    RemoteTestAnswer own;
    // Not owned: null, or the own of the page's first test. Both tests sit in the same page's map,
    // so the target lasts as long as the page does.
    RemoteTestAnswer* shared;
    RemoteTestScript m_script;
};

// Builds one FakeTest per listed kind and hands them to the dialog in that order. The tests go
// with the page's own members, before the widget base deletes their buttons.
class FakeTestPage : public FakePage, public RemoteTestPage
{
public:
    FakeTestPage(QWidget* parent, std::initializer_list<Kind> kinds) : FakePage(parent)
    {
        // Set at the end of the first round, so the first kind owns the answer that a sharing kind
        // points at. Listing RebootIpc before Reboot would leave the two with separate answers.
        FakeTest* first = nullptr;
        for (Kind k : kinds) {
            // The two reboots share one answer, as do activation and upgrade.
            const bool shares = first && (k == Kind::RebootIpc || k == Kind::CloudUpgradeCheck);
            // On the cloud page this gives activation its own answer, the upgrade check a pointer
            // to that one, and the e-mail test its own again.
            tests[k] = std::make_unique<FakeTest>(k, this, shares ? &first->own : nullptr);
            order << tests[k].get();
            if (!first)
                first = tests[k].get();
        }
    }
    QVector<RemoteTestRole*> remoteTests() override { return order; }
    // Notes saveAfterTest at the moment of saving, before the base class does its part; answers()
    // checks it for the rows in which a DDNS answer saves the page. A page without a DDNS test
    // skips this.
    PageResult save() override
    {
        if (auto it = tests.find(Kind::DdnsTest); it != tests.end())
            savedAfterTest = it->second->answer().saveAfterTest;
        return FakePage::save();
    }
    // Throws for a kind the page was not given, so ask a page only for the kinds kTestPages lists
    // for it.
    FakeTest* test(Kind kind) { return tests.at(kind).get(); }

    // Sorted by enumerator value and not as listed, which is why order is kept beside it. The map
    // owns the tests that order points to.
    std::map<Kind, std::unique_ptr<FakeTest>> tests;
    QVector<RemoteTestRole*> order; // as the kinds were listed
    bool savedAfterTest = false;
};

// Put in the seam so that an address from a cloud answer is recorded here. It reports success for
// whatever it is given.
class SeenUrls : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// The test pages, their indices and their tests in the order the real pages
// list them.
const struct { const char* name; int index; std::initializer_list<Kind> kinds; } kTestPages[] = {
    {"Email_And_EmailSchedulePage", 10, {Kind::EmailTest, Kind::EmailCancel}},
    {"DDNSPage", 12, {Kind::DdnsTest, Kind::DdnsGetId}},
    {"FTPPage", 14, {Kind::FtpTest}},
    {"HDDPage", 17, {Kind::Format}},
    {"CloudStorage_And_EmailPage", 19, {Kind::CloudActivate, Kind::CloudUpgradeCheck, Kind::CloudEmailTest}},
    {"MaintainPage", 29, {Kind::Reboot, Kind::RebootIpc}},
    {"NewIPCDevLog", 39, {Kind::DevLogSearch, Kind::DevLogToFile}},
};

// Gives -1 for a kind no page lists. show() uses the result unchecked, so a new kind needs its
// place in kTestPages first.
int pageIndexOf(Kind kind)
{
    for (const auto& p : kTestPages)
        for (Kind k : p.kinds)
            if (k == kind)
                return p.index;
    return -1;
}

// The flag sets byte 0xE8 of the login reply, on which the expected text depends: e-mail code 2
// shows t1687 with it and the device's own words without it.
LoginRspBuilder dvr(bool codes) { return deviceReply(0x54510000, 0x00010300, 4).byteAt(0x78, 1).byteAt(0xE8, codes ? 1 : 0); }
// Serves the FTP row in which code 3 shows the device's words; on dvr(true) the same code shows
// t1759.
LoginRspBuilder camera() { return deviceReply(0x54510400, 0x00010300, 1).byteAt(0x78, 1); }

} // namespace

// A typical slot opens the dialog on a faked login with open(), brings up a page with show() or
// start(), writes the answer's fields by hand and lets answerArrives() tell the body; status()
// then reads what the operator would see. initTestCase() sets up what lasts for the whole run,
// init() what a single test or data row needs afresh.
class TestRemoteTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void starting_data();
    void starting();
    void rebootAndFormat_data();
    void rebootAndFormat();
    void startersWithoutAnAnswer();
    void answerWaitsForItsPage();
    void severalAnswersOfOnePage();
    void closingStopsEachRunningTestOnce();
    void destroyingStopsTestsToo();

private:
    void open(const LoginRspBuilder& reply);
    FakeTestPage* show(Kind kind);
    FakeTest* start(Kind kind, int result = 0);
    // What the page does when an answer arrives: tell the body.
    void answerArrives(FakeTest* test);
    // Reads through m_dialog, so open() must have run and the dialog must still exist.
    QString status() const { return m_dialog->body()->statusLabel()->text(); }

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    FakeDeviceAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
    // One opener serves the whole run; init() empties its list between tests.
    SeenUrls m_urls;
    // Declared before the dialog, which is built on a raw pointer to it, so that the dialog is
    // destroyed first even without cleanup().
    std::unique_ptr<TQDevice> m_device;
    std::unique_ptr<RemoteConfigDialogBase> m_dialog;
};

void TestRemoteTests::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    for (const char* name : {"LivePage", "NewNVRLivePage"})
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) { return new FakePage(c.body); });
    for (const auto& p : kTestPages) {
        // The lambda's copy is a view of the kinds, not the kinds themselves; those stay in
        // kTestPages, which lasts as long as the program.
        const std::initializer_list<Kind> kinds = p.kinds;
        RemotePageRegistry::add(QString::fromLatin1(p.name), [kinds](const RemotePageContext& c) {
            return new FakeTestPage(c.body, kinds);
        });
    }
    TQSeam<UrlOpener>::add(&m_urls);
}

void TestRemoteTests::cleanupTestCase()
{
    // The seam was given a pointer to a member of this object, so it has to let go of it before
    // the object ends.
    TQSeam<UrlOpener>::remove(&m_urls);
    for (const char* name : {"LivePage", "NewNVRLivePage"})
        RemotePageRegistry::remove(QString::fromLatin1(name));
    for (const auto& p : kTestPages)
        RemotePageRegistry::remove(QString::fromLatin1(p.name));
    // Deleted in the reverse order of initTestCase(), so the database outlives the locator that
    // was set up after it.
    delete m_texts;
    delete m_locator;
    delete m_db;
}

// Qt Test runs this before each data row too, so no row sees the adapter, the log or the setting
// of the row before.
void TestRemoteTests::init()
{
    m_adapter = new FakeDeviceAdapter;
    // Has to be in the seam before open() creates a device and logs it in.
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    m_hub = new RecordingHub;
    g_log.clear();
    m_urls.opened.clear();
    Model_ServiceLocator::getSettings()->bool_support_company_TRIVEL = false;
}

void TestRemoteTests::cleanup()
{
    // The dialog goes first because it works on the device, and the device goes before the hub and
    // the adapter. This also runs after a failed check, so the dialog may still be open here; in
    // the tests that reset it themselves it is already null.
    m_dialog.reset();
    m_device.reset();
    delete m_hub;
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
    // Some answers rows switch this shared setting on, and a row that fails halfway must not leave
    // it on.
    Model_ServiceLocator::getSettings()->bool_support_company_TRIVEL = false;
}

void TestRemoteTests::open(const LoginRspBuilder& reply)
{
    // The reply, the name and the credentials are in place before login(), and the dialog is built
    // only once the login and the status have been through.
    m_adapter->loginReply = reply.bytes();
    m_device = std::make_unique<TQDevice>();
    m_device->Name = QStringLiteral("recorder");
    m_device->User = QStringLiteral("admin");
    m_device->Password = QStringLiteral("secret1");
    m_device->ChannelNum = 4;
    m_device->login();
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    m_dialog = std::make_unique<RemoteConfigDialogBase>(m_device.get());
}

// Takes the operator's way, through the page's button. The result is null when the body has no
// page at the index or the page is not a FakeTestPage, so callers can check it.
FakeTestPage* TestRemoteTests::show(Kind kind)
{
    const int index = pageIndexOf(kind);
    m_dialog->body()->pageButton(index)->click();
    return dynamic_cast<FakeTestPage*>(m_dialog->body()->page(index));
}

// Returns null when the page is missing. The click runs the fake's start() and its callback at
// once, so the flags and the status line are settled on return.
FakeTest* TestRemoteTests::start(Kind kind, int result)
{
    FakeTestPage* page = show(kind);
    if (!page)
        return nullptr;
    FakeTest* test = page->test(kind);
    test->result = result;
    // The fake disables its whole page for a test; a real one only the inner
    // page that runs it, so that a second test of the page can start.
    page->setEnabled(true);
    // click() does nothing on a disabled button, and a button on a disabled page counts as
    // disabled.
    test->push->click();
    return test;
}

void TestRemoteTests::answerArrives(FakeTest* test)
{
    qobject_cast<ParamDlg*>(test->page)->postSaveEnable();
    // Delivers what the page has just posted, so that the checks after this call see its effect
    // without a running event loop.
    QCoreApplication::sendPostedEvents();
}

void TestRemoteTests::answers_data()
{
    QTest::addColumn<LoginRspBuilder>("reply");
    QTest::addColumn<bool>("trivel");
    QTest::addColumn<RemoteTestKind>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("saves");

    const QString none;
    const QString reply = QStringLiteral("550 mailbox unavailable");
    // The parameters are ordered so that a row can leave off the tail. The columns are ordered
    // differently: trivel is the second column but the last parameter but one.
    auto row = [&](const char* name, const LoginRspBuilder& r, Kind k, int code, const QString& text, int type,
                   const QString& shown, bool enabled = true, const QString& opened = {}, bool trivel = false,
                   int saves = 0) {
        QTest::newRow(name) << r << trivel << k << code << text << type << shown << enabled << opened << saves;
    };
    row("e-mail code 2 by code", dvr(true), Kind::EmailTest, 2, reply, 301, "t1687");
    row("e-mail code 2 as text", dvr(false), Kind::EmailTest, 2, reply, 301, reply);
    // Type 413 is taken as an e-mail answer just like 301: answerWaitsForItsPage() gets the same
    // t1670 for code 0 with type 301.
    row("e-mail code 0", dvr(true), Kind::EmailTest, 0, reply, 413, "t1670");
    row("e-mail code 8", dvr(true), Kind::EmailTest, 8, reply, 301, "t1674");
    row("e-mail code 10", dvr(true), Kind::EmailTest, 10, reply, 301, "t1675");
    row("e-mail code 21", dvr(true), Kind::EmailTest, 21, reply, 301, "t1686");
    // Code 22 ends at t1687, the text code 2 has as well, while 21 still has t1686.
    row("e-mail code 22", dvr(true), Kind::EmailTest, 22, reply, 301, "t1687");
    row("e-mail markup stays text", dvr(false), Kind::EmailTest, 5, "<b>x</b>", 301, "<b>x</b>");
    // Type 0 stands for no answer. Together with the empty text it sends answers() through the
    // check that a mere edit ends nothing.
    row("e-mail no answer yet", dvr(true), Kind::EmailTest, 0, none, 0, "t660", false);
    row("cloud e-mail code 3", dvr(true), Kind::CloudEmailTest, 3, reply, 301, "t1672");
    row("cloud e-mail as text", dvr(false), Kind::CloudEmailTest, 3, reply, 301, reply);
    row("DDNS code 0", dvr(true), Kind::DdnsTest, 0, none, 302, "t1688");
    row("DDNS code 5", dvr(true), Kind::DdnsTest, 5, none, 302, "t1690");
    row("DDNS code 19", dvr(true), Kind::DdnsTest, 19, none, 302, "t1698");
    row("DDNS code 27", dvr(true), Kind::DdnsTest, 27, none, 302, "t1704");
    row("DDNS code 28", dvr(true), Kind::DdnsTest, 28, none, 302, "t1687");
    row("DDNS no answer yet", dvr(true), Kind::DdnsTest, 0, none, 0, "t660", false);
    // With the setting on, the DDNS test also decides about saving: codes 0 and -4 save the page
    // once, 5 and 8 do not. The texts change too: code 0 shows t2172 here and t1688 without the
    // setting.
    row("saving DDNS code 0 saves", dvr(true), Kind::DdnsTest, 0, none, 302, "t2172", true, {}, true, 1);
    row("saving DDNS code 5 does not", dvr(true), Kind::DdnsTest, 5, none, 302, "t2176", true, {}, true, 0);
    row("saving DDNS code 8 does not", dvr(true), Kind::DdnsTest, 8, none, 302, "t2178", true, {}, true, 0);
    row("saving DDNS negative saves", dvr(true), Kind::DdnsTest, -4, none, 302, "t2179", true, {}, true, 1);
    // A page reopened while the ID was on its way waits for it disabled: any
    // answer ends the wait.
    row("DDNS ID refused", dvr(true), Kind::DdnsGetId, -1, none, 403, "t1775");
    row("DDNS ID got", dvr(true), Kind::DdnsGetId, 0, QStringLiteral("A1B2"), 403, "t1776");
    // The text "x" skips the edit check in answers(), so running is still set when the single
    // event comes, and the wait ends all the same.
    row("DDNS ID no answer yet", dvr(true), Kind::DdnsGetId, 0, QStringLiteral("x"), 0, "t660", false);
    row("cloud 0xFD", dvr(true), Kind::CloudActivate, 0xFD, none, 321, "t667");
    row("cloud -104", dvr(true), Kind::CloudActivate, -104, none, 321, "t671");
    row("cloud 1", dvr(true), Kind::CloudActivate, 1, none, 321, "t1706");
    row("cloud 5", dvr(true), Kind::CloudActivate, 5, none, 321, "t672");
    row("cloud 0 opens the address", dvr(false), Kind::CloudActivate, 0,
        QStringLiteral("https://cloud.example.net/auth?d=7"), 321, "t1705", true,
        QStringLiteral("https://cloud.example.net/auth?d=7"));
    // The line reads as it does for a web address, but the list of opened addresses must stay
    // empty.
    row("cloud 0 opens no file", dvr(true), Kind::CloudActivate, 0, QStringLiteral("file:///etc/passwd"), 321,
        "t1705");
    row("cloud 0 opens no program", dvr(true), Kind::CloudActivate, 0, QStringLiteral("javascript:alert(1)"), 321,
        "t1705");
    // Activation and upgrade check share one answer, so an answer of type 337 also ends the
    // activation's wait. It empties the line and leaves the page disabled.
    row("cloud upgrade answer", dvr(true), Kind::CloudActivate, 0, QStringLiteral("x"), 337, "", false);
    row("cloud no answer yet", dvr(true), Kind::CloudActivate, 0, none, 0, "t660", false);
    row("FTP 3 on a recorder", dvr(true), Kind::FtpTest, 3, reply, 323, "t1759");
    row("FTP 3 on a camera", camera(), Kind::FtpTest, 3, reply, 323, reply);
    // A code without a text of ours shows the device's own words.
    row("FTP 9 on a recorder", dvr(true), Kind::FtpTest, 9, reply, 323, reply);
    row("FTP no answer yet", dvr(true), Kind::FtpTest, 0, none, 0, "t660", false);
    row("format failed", dvr(true), Kind::Format, 1, none, 309, "t2194");
    row("format succeeded", dvr(true), Kind::Format, 0, none, 309, "t2195");
    // Sent, the format's page was enabled at once; an edit on it says nothing
    // about the format.
    row("format not done yet", dvr(true), Kind::Format, 0, none, 0, "t660", true);
}

void TestRemoteTests::answers()
{
    QFETCH(LoginRspBuilder, reply);
    QFETCH(bool, trivel);
    QFETCH(RemoteTestKind, kind);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, opened);
    QFETCH(int, saves);

    // Set before open(), so that the dialog is built with the setting already in force.
    Model_ServiceLocator::getSettings()->bool_support_company_TRIVEL = trivel;
    open(reply);
    FakeTest* test = start(kind);
    QVERIFY(test);
    QVERIFY(test->answer().pending);
    RemoteTestAnswer& a = test->answer();
    a.code = code;
    a.text = text;
    a.type = quint16(type);
    // Four more than the text's bytes: "A1B2" gives 8 and an empty text 4. Zero goes with type 0,
    // where nothing came.
    a.length = type == 0 ? 0 : 4 + int(text.toUtf8().size());
    a.formatResult = code;
    // The format is left out because its page is enabled while it waits; for it the single event
    // below ends the wait with running still set.
    if (type == 0 && text.isEmpty() && kind != Kind::Format) {
        // An edit while the test waits is no answer: the line keeps saying
        // the test runs until an answer event (here the connection's end,
        // without data) stops the page waiting.
        const QString before = status();
        answerArrives(test);
        QCOMPARE(status(), before);
        QVERIFY(a.pending);
        // Pending is still set but nothing runs any more, so the next event finds a test that
        // ended without an answer and shows t660.
        a.running = false;
    }
    answerArrives(test);

    QCOMPARE(status(), shown);
    QCOMPARE(m_dialog->body()->statusLabel()->textFormat(), Qt::PlainText);
    QVERIFY(!a.pending);
    QCOMPARE(test->page->isEnabled(), enabled);
    // Compares the whole list, so opening the address twice would fail as well.
    QCOMPARE(m_urls.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    auto* page = static_cast<FakeTestPage*>(test->page);
    QCOMPARE(page->saves, saves);
    if (saves)
        QVERIFY(page->savedAfterTest);
    // The button is disabled while its test waits, as starting() checks, and an answer has to give
    // it back.
    if (kind == Kind::DdnsTest && type != 0)
        QVERIFY(test->push->isEnabled());
    QVERIFY(m_dialog->body()->saveButton()->isEnabled());
}

void TestRemoteTests::starting_data()
{
    QTest::addColumn<RemoteTestKind>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pending");

    const struct { Kind kind; const char* start; const char* refusal; } starters[] = {
        {Kind::EmailTest, "t657", "t658"},      {Kind::DdnsTest, "t661", "t658"},
        {Kind::DdnsGetId, "t1774", "t1775"},    {Kind::FtpTest, "t663", "t658"},
        {Kind::CloudActivate, "t662", "t664"},  {Kind::CloudEmailTest, "t657", "t658"},
    };
    // Two rows for each starter: result 0 expects the start text and a waiting answer, result 1
    // the refusal and nothing waiting.
    for (const auto& s : starters) {
        QTest::addRow("%s sent", kindName(s.kind)) << s.kind << 0 << QString(s.start) << true;
        QTest::addRow("%s refused", kindName(s.kind)) << s.kind << 1 << QString(s.refusal) << false;
    }
}

void TestRemoteTests::starting()
{
    QFETCH(RemoteTestKind, kind);
    QFETCH(int, result);
    QFETCH(QString, shown);
    QFETCH(bool, pending);

    open(dvr(true));
    FakeTestPage* page = show(kind);
    QVERIFY(page);
    FakeTest* test = page->test(kind);
    test->result = result;
    test->push->click();
    // The log is compared as a whole: one click starts the test once, and a refusal is not
    // followed by a stop.
    QCOMPARE(g_log, QStringList{QStringLiteral("start %1").arg(kindName(kind))});
    QCOMPARE(status(), shown);
    // The fake sets pending for result 1 too, so finding it false proves that the dialog cleared
    // it.
    QCOMPARE(test->answer().pending, pending);
    // A refusal leaves the page usable; a sent test keeps it as the page left it.
    QCOMPARE(page->isEnabled(), !pending);
    if (kind == Kind::DdnsTest)
        QCOMPARE(test->push->isEnabled(), !pending);

    // A refused test shows nothing later, even when the page posts an edit.
    if (!pending) {
        answerArrives(test);
        QCOMPARE(status(), shown);
    }
}

void TestRemoteTests::rebootAndFormat_data()
{
    QTest::addColumn<RemoteTestKind>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pending");

    for (Kind k : {Kind::Reboot, Kind::RebootIpc}) {
        QTest::addRow("%s sent", kindName(k)) << k << 0 << "t306" << true;
        QTest::addRow("%s refused", kindName(k)) << k << 1 << "t305" << false;
        QTest::addRow("%s declined", kindName(k)) << k << 2 << "t307" << false;
        // Result 3 is neither refused nor declined: pending, set by the fake, has to survive, and
        // the page stays disabled.
        QTest::addRow("%s other", kindName(k)) << k << 3 << "t303" << true;
    }
    QTest::newRow("format sent") << Kind::Format << 0 << "t2197" << true;
    QTest::newRow("format refused") << Kind::Format << 1 << "t2194" << false;
    QTest::newRow("format declined") << Kind::Format << 2 << "t2196" << false;
}

void TestRemoteTests::rebootAndFormat()
{
    QFETCH(RemoteTestKind, kind);
    QFETCH(int, result);
    QFETCH(QString, shown);
    QFETCH(bool, pending);

    open(dvr(true));
    FakeTestPage* page = show(kind);
    FakeTest* test = page->test(kind);
    test->result = result;
    test->push->click();
    QCOMPARE(status(), shown);
    QCOMPARE(test->answer().pending, pending);
    // Unlike the tests in starting(), a sent reboot or format has its page enabled at once
    // although its answer is still due. Only result 3 leaves it as the fake disabled it.
    QCOMPARE(page->isEnabled(), result <= 2);

    if (kind == Kind::Format || result != 0)
        return;
    // The reboot's answer re-enables the page and leaves the status line.
    page->setEnabled(false);
    test->answer().type = 303;
    test->answer().length = 4;
    answerArrives(test);
    QCOMPARE(status(), shown);
    QVERIFY(page->isEnabled());
    QVERIFY(!test->answer().pending);
}

void TestRemoteTests::startersWithoutAnAnswer()
{
    open(dvr(true));
    // Cancel on the e-mail page runs the page's operation and nothing else.
    FakeTestPage* mail = show(Kind::EmailCancel);
    const QString shown = status();
    mail->test(Kind::EmailCancel)->push->click();
    QCOMPARE(status(), shown);

    // The upgrade check: sent, it waits for its answer; not sent, it says
    // so and leaves nothing pending (reads of the page would stay refused).
    FakeTestPage* cloud = show(Kind::CloudUpgradeCheck);
    FakeTest* upgrade = cloud->test(Kind::CloudUpgradeCheck);
    upgrade->push->click();
    QCOMPARE(status(), QStringLiteral("t2135"));
    QVERIFY(upgrade->answer().pending);
    // Done by hand in place of an answer. The second click sets the flag again inside start(), so
    // the check after it shows that the refusal cleared it.
    upgrade->answer().pending = false;
    upgrade->result = 1;
    upgrade->push->click();
    QCOMPARE(status(), QStringLiteral("t658"));
    QVERIFY(!upgrade->answer().pending);
    QVERIFY(cloud->isEnabled());

    const struct { Kind kind; const char* shown; } rows[] = {
        {Kind::DevLogSearch, "Query Log Info..."},
        {Kind::DevLogToFile, ""}, // saving the log says nothing
    };
    for (const auto& r : rows) {
        FakeTestPage* page = show(r.kind);
        page->test(r.kind)->result = 1; // whatever they return, nothing more is shown
        page->test(r.kind)->push->click();
        QCOMPARE(status(), QString::fromLatin1(r.shown));
    }
    QCOMPARE(g_log, (QStringList{"start email-cancel", "start cloud-upgrade", "start cloud-upgrade", "start log-search",
                                 "start log-file"}));
}

void TestRemoteTests::answerWaitsForItsPage()
{
    open(dvr(true));
    FakeTest* mail = start(Kind::EmailTest);
    FakeTestPage* ddns = show(Kind::DdnsTest);
    QVERIFY(ddns);
    const QString before = status();

    // The answer arrives while the DDNS page is shown: nothing yet.
    mail->answer().code = 0;
    mail->answer().type = 301;
    mail->answer().length = 4;
    answerArrives(mail);
    QCOMPARE(status(), before);
    QVERIFY(mail->answer().pending);

    // Showing the e-mail page alone shows nothing either; its next edit does.
    show(Kind::EmailTest);
    QCOMPARE(status(), QString());
    QVERIFY(mail->answer().pending);
    // 10 is the e-mail page's index in kTestPages.
    m_dialog->body()->edits().setEdited(10, true);
    answerArrives(mail);
    QCOMPARE(status(), QStringLiteral("t1670"));
    QVERIFY(!mail->answer().pending);

    // Shown once: a later edit shows nothing again.
    m_dialog->body()->statusLabel()->clear();
    // The answer still holds its type and length, but pending is false by now, and that keeps the
    // text from coming back.
    answerArrives(mail);
    QCOMPARE(status(), QString());
}

void TestRemoteTests::severalAnswersOfOnePage()
{
    open(dvr(true));
    FakeTest* test = start(Kind::DdnsTest);
    FakeTest* id = static_cast<FakeTestPage*>(test->page)->test(Kind::DdnsGetId);
    id->push->click();
    // Replaces both answers whole, flags included, so both are waiting when the one event comes.
    // The lengths follow the rule in answers(): 4 without a text, 4 + 2 = 6 for "A1".
    test->answer() = RemoteTestAnswer{true, true, {}, 27, 4, 302};
    id->answer() = RemoteTestAnswer{true, true, QStringLiteral("A1"), 0, 6, 403};
    answerArrives(test);
    // Both are taken; the ID's, checked after the test's, stays in the line.
    QCOMPARE(status(), QStringLiteral("t1776"));
    QVERIFY(!test->answer().pending);
    QVERIFY(!id->answer().pending);
}

void TestRemoteTests::closingStopsEachRunningTestOnce()
{
    open(dvr(true));
    // Started in another order than the pages have, so that the stops below show they go by page
    // and not by start.
    for (Kind k : {Kind::Format, Kind::RebootIpc, Kind::FtpTest, Kind::CloudActivate, Kind::CloudEmailTest,
                   Kind::DdnsTest, Kind::EmailTest})
        start(k);
    // A refused start leaves nothing to stop.
    start(Kind::DdnsGetId, 1);
    g_log.clear();

    // RebootIpc was started, yet "stop reboot" is expected: Reboot comes first on the page, and
    // its stop clears running in the answer they share, which leaves nothing for RebootIpc.
    emit m_dialog->titleBar()->closeRequest();
    // Page by page; the two reboots share one answer and stop once.
    QCOMPARE(g_log, (QStringList{"stop email", "stop ddns", "stop ftp", "stop format", "stop cloud", "stop cloud-email",
                                 "stop reboot"}));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    g_log.clear();
    // Stopping again and then destroying the dialog must both find nothing running.
    m_dialog->body()->stopTest();
    m_dialog.reset();
    QCOMPARE(g_log, QStringList());
}

void TestRemoteTests::destroyingStopsTestsToo()
{
    open(dvr(true));
    start(Kind::FtpTest);
    start(Kind::CloudActivate);
    g_log.clear();
    // However the dialog ends, no page stays the receiver of an answer.
    m_dialog.reset();
    // Page order again, index 14 before 19. The upgrade check shares the activation's answer and
    // adds no stop of its own.
    QCOMPARE(g_log, (QStringList{"stop ftp", "stop cloud"}));
}

// QTEST_MAIN creates the application object the widgets need and runs the private slots. The moc
// output is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRemoteTests)
#include "tst_remote_tests.moc"
