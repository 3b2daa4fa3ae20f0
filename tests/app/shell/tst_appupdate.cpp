// The client's self-update: the rules (versions, names the server gives,
// addresses, listing sizes, percentages) as tables, then the whole path
// against an FTP server on 127.0.0.1 with the real worker on its thread and
// the main window answering as the operator would.
#include "ShellTestStyle.h"

#include <AppUpdateRules.h>
#include <CAppUpdate.h>
#include <CAppUpdateProgress.h>
#include <CXmlLanguage.h>
#include <ClientStartup.h>
#include <Dialog_Base.h>
#include <GlobalArg.h>
#include <PageCatalog.h>
#include <TQAppSettings.h>
#include <TQLogWriter.h>
#include <TQSeam.h>
#include <UrlOpener.h>
#include <Widget_ConfirmBox.h>
#include <Window_Main.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Both the client's settings and a default Server use this value, so the login succeeds unless a
// test gives the server another one. cleanupTestCase() searches the kept messages for it.
const char kPassword[] = "Secret-Ftp-9";

// Every message of the process, so that none can be found holding the
// account's password.
QMutex g_messagesLock;
// Guarded by g_messagesLock, since the worker's thread logs as well as the test's.
QStringList g_messages;
// The handler that was in force before keepMessage; null until qInstallMessageHandler() has
// returned it, which is why keepMessage() tests it. cleanupTestCase() puts it back.
QtMessageHandler g_previous = nullptr;

// Runs on whichever thread logged the message. It keeps the text and then passes it on, so test
// output still appears as usual.
void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // The lock covers the append alone; the previous handler runs after it is released, so
        // threads do not wait for one another's output here.
        QMutexLocker hold(&g_messagesLock);
        g_messages << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

// Answers the update question whenever it comes up, as the operator would.
class Answerer : public QObject
{
public:
    // Polls every 10 ms, because a modal question runs an event loop of its own in which timers
    // still fire. It must exist before the question comes up, and it answers one question in its
    // life.
    explicit Answerer(bool yes)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this, yes] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = modal ? modal->findChild<Widget_ConfirmBox*>() : nullptr;
            if (!box)
                return;
            // Read before the click, since the click may close the box and take its label with it.
            asked = box->messageLabel()->text();
            // Stopped before the click: the click runs its handlers at once, and an event loop
            // started inside them could otherwise fire the timer again and answer a second time.
            m_timer.stop();
            (yes ? box->yesButton() : box->cancelButton())->click();
        });
        m_timer.start();
    }
    // Stays empty as long as no question was answered, which is how tests show that the operator
    // was not asked anything.
    QString asked;

private:
    QTimer m_timer;
};

// Takes the place of the real opener through TQSeamPart, so handing over the installer launches
// nothing. It reports success for each address it notes.
class UrlRecorder : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// A shown main window and an operator who answers the update question.
struct Operator
{
    explicit Operator(bool yes)
        : answers(yes)
    {
        window.show();
    }
    // Declared before answers, so it is built first and destroyed last: the polling timer is gone
    // before the window is taken down.
    Window_Main window;
    Answerer answers;
};

// Waits until the worker has done what it was asked before this call.
void settle(CAppUpdate* worker)
{
    // An empty call is queued on the worker's thread and this thread blocks until it has run;
    // calls posted to the worker earlier are handled first. The worker must live on another thread
    // with a running event loop, so call this only after startUpdate(). On the worker's own thread
    // it would deadlock.
    QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
}

// Gives the permission bits alone, or -1 when the path cannot be examined. A folder's 040700 comes
// out as 0700, as the mask drops the file type.
int modeOf(const QString& path)
{
    // The word struct is needed here, because stat is also the name of the function called below.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The defaults describe an update that succeeds: a newer version, the right password and the
// installer's true digest. A test changes just the fields its case is about and passes the result
// to startServer().
struct Server
{
    // The name of the file really stored on the server. remoteName changes the descriptor's text
    // only, not this file.
    QString installerName = QStringLiteral("CMS-K7-setup.bin");
    QString remoteName; // the name the descriptor gives, when not installerName
    // Newer than the 1.0.0 that startServer() gives the client, so by default an update is
    // offered.
    QString version = QStringLiteral("1.0.1");
    QString digest;     // "" for the installer's own, "-" for none
    bool noMlsd = false;
    // Passed to the fixture as it stands; 0 leaves the option out.
    int throttle = 0;
    // What the server accepts. The client sends kPassword whatever is set here.
    QString password = QString::fromLatin1(kPassword);
    int installerBytes = 300 * 1024;
};

} // namespace

// The table tests need no server. Those of the whole path call startServer(), make a window, call
// startUpdate(), wait on the server's log or the settings, and call settle() where they must know
// that the worker is done. cleanup() then resets what they share.
class TestAppUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void versions_data();
    void versions();
    void fileNames_data();
    void fileNames();
    void addresses();
    void listingSizes();
    void percentages_data();
    void percentages();

    void withoutALocalDescriptorNothingConnects();
    void equalVersionsAskNothingAndCloseTheSession();
    void yesDownloadsVerifiesAndHandsOver();
    void declinedFetchesNoInstaller();
    void cancelDuringTheDownloadLeavesNothing();
    void badDigestLeavesNothing_data();
    void badDigestLeavesNothing();
    void aServerGivenPathLandsAsItsBaseName();
    void withoutMlsdTheBarStaysAndTheDownloadCompletes();
    void aWrongPasswordShowsNothing();
    void aFinishAfterCancelIsIgnored();

private:
    // Starts the server over a fresh tree; false when it does not come up.
    bool startServer(const Server& s);
    // Empty both when the server has logged nothing and when there is no log file yet.
    QString serverLog() const;
    void startUpdate(Window_Main& window);
    QStringList leftInTemp() const;

    // Declared before m_tree and m_temp, whose folders lie inside it, so it is removed after them.
    QTemporaryDir m_home;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_tree;
    // The folder TMPDIR points to during a test; leftInTemp() lists it to show what the worker
    // left behind.
    std::unique_ptr<QTemporaryDir> m_temp;
    QProcess m_server;
    // The bytes stored on the server, kept for the digest and for comparison with the downloaded
    // file.
    QByteArray m_installer;
    // Set by startUpdate() and forgotten in cleanup(); the test does not delete it.
    CAppUpdate* m_worker = nullptr;
    // The percentages reported, in order of arrival. Negative values of the same signal are left
    // out by startUpdate().
    QList<int> m_progress;
};

void TestAppUpdate::initTestCase()
{
    // Comes before the settings, the log and the windows are first used, so that what they look up
    // below HOME falls in the test's own folder.
    qputenv("HOME", m_home.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = m_settingsDir.filePath("tqcms.ini");
    // Loaded before any window is made; the update question is later compared with text 1354 of
    // this language.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    pinTabStyle();
    g_previous = qInstallMessageHandler(keepMessage);
    // Turns on the update category's debug messages, so that the search for the password in
    // cleanupTestCase() covers them too.
    QLoggingCategory::setFilterRules(QStringLiteral("tq.update.debug=true"));
}

void TestAppUpdate::cleanupTestCase()
{
    // Put back before the lock is taken: a message logged below would otherwise enter
    // keepMessage() on this same thread and wait forever for a mutex that is not recursive.
    qInstallMessageHandler(g_previous);
    QMutexLocker hold(&g_messagesLock);
    // An empty list would make the search below pass without having looked at anything.
    QVERIFY(!g_messages.isEmpty());
    for (const QString& m : std::as_const(g_messages))
        QVERIFY2(!m.contains(QLatin1String(kPassword)), qPrintable(m));
    TQLogWriter::instance()->flushAndStop();
}

// Runs after each test and each table row, failed ones included, because the settings, the server
// process and the recorded progress outlive a single test.
void TestAppUpdate::cleanup()
{
    // The windows the tests hold on their stack are gone by now; the loops below take the windows,
    // dialogs and pages that remain.
    PageCatalog::clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window_Base*>(w) || qobject_cast<Dialog_Base*>(w))
            delete w;
    for (QWidget* page : Window_Base::pageRegister())
        delete page;
    // The one QProcess serves every test, and QProcess refuses to start while it is still running,
    // so the end is awaited as well.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished();
    }
    QFile::remove(m_settingsDir.filePath("CMSUpdateCfg.ini"));
    // The settings are one object for the whole process. An address left here would end the next
    // test's wait for a finished download at once.
    TQAppSettings::instance()->downloadedInstallerUrl.clear();
    m_progress.clear();
    m_worker = nullptr;
}

void TestAppUpdate::versions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("offered");
    QTest::newRow("older server") << "2.0.0" << "1.5.0" << false;
    // Positions count as numbers: compared as text, "1.0.10" would come before "1.0.9".
    QTest::newRow("10 after 9") << "1.0.9" << "1.0.10" << true;
    QTest::newRow("a position more") << "1.0" << "1.0.1" << true;
    // 1.0 is read as 1.0.0, which equals the program's version, so nothing is offered.
    QTest::newRow("missing position is 0") << "1.0.0" << "1.0" << false;
    QTest::newRow("equal") << "1.0.0" << "1.0.0" << false;
    QTest::newRow("server not a version") << "1.0.0" << "abc" << false;
    // One unreadable position spoils the whole version; 1.0 is not taken from it.
    QTest::newRow("server half a version") << "1.0.0" << "1.0.x" << false;
    // Without a readable version of its own the program is offered nothing, however high the
    // server's number.
    QTest::newRow("program not a version") << "abc" << "9.9.9" << false;
}

void TestAppUpdate::versions()
{
    QFETCH(QString, program);
    QFETCH(QString, server);
    QFETCH(bool, offered);
    QCOMPARE(CAppUpdate::NeedUpdate(program, server), offered);
}

// The part after the last separator is kept. An empty result means that the given text holds no
// usable file name.
void TestAppUpdate::fileNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "CMS-K7.exe" << "CMS-K7.exe";
    QTest::newRow("climbing") << "../../x.exe" << "x.exe";
    QTest::newRow("absolute") << "/etc/passwd" << "passwd";
    // The text is ..\..\y.exe: a backslash separates folders here just as a slash does.
    QTest::newRow("backslashes") << "..\\..\\y.exe" << "y.exe";
    QTest::newRow("empty") << "" << "";
    // What is left after the last separator can still name a folder instead of a file, as .. and .
    // do.
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("folder only") << "a/" << "";
    // FTP commands end at a line break, so a name holding one is refused whole, not shortened to
    // the part before or after it.
    QTest::newRow("line break") << "a\nb" << "";
    QTest::newRow("carriage return") << "a\rDELE b" << "";
}

void TestAppUpdate::fileNames()
{
    QFETCH(QString, given);
    QFETCH(QString, kept);
    QCOMPARE(AppUpdateRules::safeFileName(given), kept);
}

void TestAppUpdate::addresses()
{
    using AppUpdateRules::ftpUrl;
    // A Mac folder is always put between the server's folder and the file; startServer() lays out
    // its tree to match.
    QCOMPARE(ftpUrl("127.0.0.1", 2121, "CMS-K7", "CMSUpdateCfg.ini"),
             QStringLiteral("ftp://127.0.0.1:2121/CMS-K7/Mac/CMSUpdateCfg.ini"));
    // An empty file name gives the folder's own address with its closing slash. In the folder a
    // backslash becomes a slash, while the blank and the # are encoded; a bare # would start a
    // fragment.
    QCOMPARE(ftpUrl("h.example", 21, "a b/c#d\\e", ""), QStringLiteral("ftp://h.example:21/a%20b/c%23d/e/Mac/"));
    // Left bare, the question mark would start a query and cut the name short.
    QCOMPARE(ftpUrl("h.example", 21, "x", "set up?.exe"), QStringLiteral("ftp://h.example:21/x/Mac/set%20up%3F.exe"));
    // An FTP command smuggled in through the folder goes nowhere.
    QCOMPARE(ftpUrl("h.example", 21, "x\r\nDELE y", "f"), QString());
    // A host that is missing, or that holds characters with a meaning of their own in an address,
    // gives an empty address.
    QCOMPARE(ftpUrl("", 21, "x", "f"), QString());
    QCOMPARE(ftpUrl("user@evil/", 21, "x", "f"), QString());
}

void TestAppUpdate::listingSizes()
{
    // Each entry holds facts ended by semicolons, then one blank, then the name. The folder called
    // setup.exe and the file setup.exe.old stand before the real entry, so a search by name alone
    // or by the start of a name would give 4096 or 99.
    const QByteArray listing = "type=cdir;modify=20260101000000; .\r\n"
                               "type=dir;size=4096; setup.exe\r\n"
                               "type=file;size=99; setup.exe.old\r\n"
                               "Type=File;Size=123456;modify=20260101000000; setup.exe\r\n"
                               "type=file;size=7; with blank.exe\r\n";
    // The entry writes Type and Size with capitals: fact names match in either case.
    QCOMPARE(AppUpdateRules::mlsdSize(listing, "setup.exe"), 123456);
    QCOMPARE(AppUpdateRules::mlsdSize(listing, "with blank.exe"), 7);
    // File names, unlike fact names, must match in case. A result of -1 means that no size is
    // known.
    QCOMPARE(AppUpdateRules::mlsdSize(listing, "Setup.exe"), -1);
    QCOMPARE(AppUpdateRules::mlsdSize("type=dir;size=1; only\r\n", "only"), -1);
    QCOMPARE(AppUpdateRules::mlsdSize("type=file;size=x; bad\r\n", "bad"), -1);
    QCOMPARE(AppUpdateRules::mlsdSize(QByteArray(), "setup.exe"), -1);
}

void TestAppUpdate::percentages_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("percent");
    QTest::newRow("none yet") << qint64(0) << qint64(1000) << 0;
    // 999 * 100 / 1000 is 99.9 and gives 99, so 100 is not shown before the last byte.
    QTest::newRow("truncated") << qint64(999) << qint64(1000) << 99;
    QTest::newRow("all") << qint64(1000) << qint64(1000) << 100;
    // A file that outgrows its listed size stays at 100 instead of reaching 500.
    QTest::newRow("more than listed") << qint64(5000) << qint64(1000) << 100;
    // Without a positive size there is nothing to divide by; -1 says that no percentage can be
    // given, and startUpdate() does not record negative values.
    QTest::newRow("size 0") << qint64(10) << qint64(0) << -1;
    QTest::newRow("size unknown") << qint64(10) << qint64(-1) << -1;
    QTest::newRow("one byte of one") << qint64(1) << qint64(1) << 100;
}

void TestAppUpdate::percentages()
{
    QFETCH(qint64, done);
    QFETCH(qint64, size);
    QFETCH(int, percent);
    QCOMPARE(AppUpdateRules::percentOf(done, size), percent);
}

// Builds the server's tree and a new temporary folder, starts the fixture, then points the
// client's settings at it and writes the local descriptor. Call it before the window and the
// worker are made, since it changes TMPDIR and the settings they go by.
bool TestAppUpdate::startServer(const Server& s)
{
    // Both below the test's own temporary folder: TMPDIR changes below.
    m_temp.reset();
    // The assignment also removes the tree of the test before, with its log.
    m_tree = std::make_unique<QTemporaryDir>(m_home.filePath("tree-XXXXXX"));
    m_temp = std::make_unique<QTemporaryDir>(m_home.filePath("temp-XXXXXX"));
    // QDir::tempPath() follows TMPDIR: the worker's private folder is made
    // where the test can see that it went away.
    qputenv("TMPDIR", m_temp->path().toUtf8());
    // The folder that ftpUrl() builds from the server_path CMS-K7 below.
    const QString mac = m_tree->filePath("CMS-K7/Mac");
    QDir().mkpath(mac);
    m_installer.resize(s.installerBytes);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so byte 0 is 0 and byte 256
    // is 1. A block lost, doubled or misplaced in the download therefore shows in the comparison.
    for (int i = 0; i < m_installer.size(); ++i)
        m_installer[i] = char((i * 7 + i / 251) & 0xff);
    {
        QFile f(mac + "/" + s.installerName);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_installer) != m_installer.size())
            return false;
    }
    QSettings server(mac + "/CMSUpdateCfg.ini", QSettings::IniFormat);
    server.setValue("Version_Info/version", s.version);
    server.setValue("Version_Info/app_file_name", s.remoteName.isEmpty() ? s.installerName : s.remoteName);
    server.setValue("Version_Info/server_path", "CMS-K7");
    // A single dash leaves the key out altogether, which differs from giving a wrong digest.
    if (s.digest != QLatin1String("-")) {
        server.setValue("Version_Info/app_sha256",
                        s.digest.isEmpty() ? QString::fromLatin1(
                                                 QCryptographicHash::hash(m_installer, QCryptographicHash::Sha256).toHex())
                                           : s.digest);
    }
    // QSettings may put off writing; the descriptor must be on disk before a client can ask for
    // it.
    server.sync();

    QStringList args = {QStringLiteral(TQ_FTP_FIXTURE), "--root", m_tree->path(), "--user", "cmsupdte",
                        "--password", s.password, "--log", m_tree->filePath("ftp.log")};
    if (s.throttle)
        args << "--throttle" << QString::number(s.throttle);
    if (s.noMlsd)
        args << "--no-mlsd";
    m_server.start(QStringLiteral(TQ_PYTHON), args);
    // The fixture gets no port from here but reports its own on standard output, so the wait for
    // output is also the wait for the server.
    if (!m_server.waitForStarted() || !m_server.waitForReadyRead(20000))
        return false;
    const QByteArray line = m_server.readLine().trimmed();
    if (!line.startsWith("port "))
        return false;

    TQAppSettings* settings = TQAppSettings::instance();
    settings->updateServer.setValue(QStringLiteral("127.0.0.1"));
    // From "port 40123", mid(5) leaves "40123".
    settings->updatePort.setValue(line.mid(5).toInt());
    settings->updateUser.setValue(QStringLiteral("cmsupdte"));
    // kPassword and not s.password: a server given another password must refuse this login.
    settings->updatePassword.setValue(QString::fromLatin1(kPassword));
    settings->version = QStringLiteral("1.0.0");
    // Without this file the client does not connect at all. It is written out at the latest when
    // local goes out of scope on return.
    QSettings local(m_settingsDir.filePath("CMSUpdateCfg.ini"), QSettings::IniFormat);
    local.setValue("Version_Info/version", "1.0.0");
    local.setValue("Version_Info/server_path", "CMS-K7");
    local.setValue("Version_Info/ini_file_name", "CMSUpdateCfg.ini");
    return true;
}

// Opens the file anew at each call, so the waiting macros see entries added since the last look.
QString TestAppUpdate::serverLog() const
{
    QFile f(m_tree->filePath("ftp.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestAppUpdate::startUpdate(Window_Main& window)
{
    // Made without a parent, since Qt does not move an object with a parent to another thread.
    m_worker = new CAppUpdate;
    // Connected before the update starts, so no early percentage is missed. With this as the
    // context, signals from the worker's thread are queued and m_progress changes on the test's
    // thread alone, while it handles events.
    connect(m_worker, &CAppUpdate::updateCommandRequest, this, [this](int n) {
        if (n >= 0)
            m_progress << n;
    });
    window.CheckSoftwareUpdate(m_worker);
}

QStringList TestAppUpdate::leftInTemp() const
{
    // Hidden entries are listed too, so an empty list means that the worker's private folder is
    // really gone.
    return QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void TestAppUpdate::withoutALocalDescriptorNothingConnects()
{
    // The server runs even here, so its empty log shows that the client stayed away and not that
    // there was nothing to reach.
    QVERIFY(startServer(Server()));
    QFile::remove(m_settingsDir.filePath("CMSUpdateCfg.ini"));
    Window_Main window;
    startUpdate(window);
    settle(m_worker);
    QCOMPARE(serverLog(), QString());
    QCOMPARE(leftInTemp(), QStringList());
}

void TestAppUpdate::equalVersionsAskNothingAndCloseTheSession()
{
    Server s;
    s.version = QStringLiteral("1.0.0");
    QVERIFY(startServer(s));
    // Ready to say yes: if a question came up against expectation, it would be answered and its
    // text found in asked.
    Operator op(true);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains("DISCONNECT"), 20000);
    const QString log = serverLog();
    // Shows that the descriptor was fetched, so the missing question comes from comparing the
    // versions and not from a failed connection.
    QVERIFY(log.contains("RETR CMSUpdateCfg.ini"));
    QVERIFY(!log.contains("RETR CMS-K7-setup.bin"));
    QVERIFY(!log.contains(QLatin1String(kPassword)));
    QCOMPARE(op.answers.asked, QString());
    // The server may note the disconnect before the worker has removed its folder, so the folder
    // is looked at only after this.
    settle(m_worker);
    QCOMPARE(leftInTemp(), QStringList());
}

void TestAppUpdate::yesDownloadsVerifiesAndHandsOver()
{
    QVERIFY(startServer(Server()));
    Operator op(true);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(!TQAppSettings::instance()->downloadedInstallerUrl.isEmpty(), 30000);
    QVERIFY(op.answers.asked.contains(LoadStringFromID(1354)));
    QVERIFY(!op.window.isVisible()); // closed without its question
    QVERIFY(!op.window.askBeforeClose());
    QVERIFY(!m_progress.isEmpty());
    QCOMPARE(m_progress.last(), 100);
    // Equal neighbours are allowed; the percentage must just never fall.
    QVERIFY(std::is_sorted(m_progress.begin(), m_progress.end()));

    const QUrl url(TQAppSettings::instance()->downloadedInstallerUrl);
    QVERIFY(TQAppSettings::instance()->downloadedInstallerUrl.startsWith("file:///"));
    QVERIFY(!TQAppSettings::instance()->downloadedInstallerUrl.startsWith("file:////"));
    const QString path = url.toLocalFile();
    QVERIFY(path.startsWith(m_temp->path() + "/"));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("CMS-K7-setup.bin"));
    // The folder that holds the installer is open to its owner alone.
    QCOMPARE(modeOf(QFileInfo(path).absolutePath()), 0700);
    QFile got(path);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QVERIFY(got.readAll() == m_installer);

    // Declared before opener, which is given its address, so that it outlives it.
    UrlRecorder urls;
    TQSeamPart<UrlOpener> opener(&urls);
    ClientStartup::handOverToInstaller(*TQAppSettings::instance());
    QCOMPARE(urls.opened, QList<QUrl>{url});
}

void TestAppUpdate::declinedFetchesNoInstaller()
{
    QVERIFY(startServer(Server()));
    Operator op(false);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains("DISCONNECT"), 20000);
    // The question did come up, so the installer is missing from the log because of the answer.
    QVERIFY(!op.answers.asked.isEmpty());
    settle(m_worker);
    QVERIFY(!serverLog().contains("RETR CMS-K7-setup.bin"));
    QCOMPARE(op.window.updateProgress(), nullptr);
    QVERIFY(op.window.isVisible());
    QCOMPARE(leftInTemp(), QStringList());
    QVERIFY(TQAppSettings::instance()->downloadedInstallerUrl.isEmpty());
}

void TestAppUpdate::cancelDuringTheDownloadLeavesNothing()
{
    Server s;
    s.installerBytes = 4 * 1024 * 1024;
    // The installer is 64 times this value, which keeps the transfer going long enough to be
    // cancelled midway.
    s.throttle = 64 * 1024;
    QVERIFY(startServer(s));
    Operator op(true);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(op.window.updateProgress(), 20000);
    auto* content = qobject_cast<CAppUpdateProgress*>(op.window.updateProgress()->getMainWidget());
    QVERIFY(content);
    // Waits until part of the file has arrived. Percentages are truncated, so the bar first shows
    // 1 at 41944 of the 4194304 bytes.
    QTRY_VERIFY_WITH_TIMEOUT(content->progressBar()->value() > 0, 30000);
    content->cancelButton()->click();
    // Checked without handling events in between: the progress window must be gone by the time the
    // click returns.
    QCOMPARE(op.window.updateProgress(), nullptr);
    // The worker ends the transfer on its own thread, so its folder is examined only once it has
    // caught up.
    settle(m_worker);
    QCOMPARE(leftInTemp(), QStringList());
    QVERIFY(m_progress.last() < 100);
    QVERIFY(TQAppSettings::instance()->downloadedInstallerUrl.isEmpty());
    QVERIFY(op.window.isVisible());
}

void TestAppUpdate::badDigestLeavesNothing_data()
{
    QTest::addColumn<QString>("digest");
    // 64 hexadecimal digits are the length of a SHA-256 digest, so the form is right and only the
    // value differs.
    QTest::newRow("wrong") << QString(64, QLatin1Char('0'));
    // startServer() takes the dash to mean that the descriptor has no digest at all.
    QTest::newRow("missing") << "-";
}

void TestAppUpdate::badDigestLeavesNothing()
{
    QFETCH(QString, digest);
    Server s;
    s.digest = digest;
    QVERIFY(startServer(s));
    Operator op(true);
    startUpdate(op.window);
    // The installer is fetched in both rows; what is tested is that it is thrown away afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains("RETR CMS-K7-setup.bin"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains("DISCONNECT"), 20000);
    settle(m_worker);
    QCOMPARE(leftInTemp(), QStringList());
    QVERIFY(TQAppSettings::instance()->downloadedInstallerUrl.isEmpty());
    QVERIFY(op.window.isVisible());
}

void TestAppUpdate::aServerGivenPathLandsAsItsBaseName()
{
    Server s;
    // The file is stored under its plain name while the descriptor gives a path. The update can
    // succeed only if the client asks for the base name.
    s.installerName = QStringLiteral("evil");
    s.remoteName = QStringLiteral("../../evil");
    QVERIFY(startServer(s));
    Operator op(true);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(!TQAppSettings::instance()->downloadedInstallerUrl.isEmpty(), 30000);
    const QString path = QUrl(TQAppSettings::instance()->downloadedInstallerUrl).toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("evil"));
    // The installer lies exactly one folder below the temporary one. Followed as written,
    // ../../evil would have led out of it.
    QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), QFileInfo(m_temp->path()).absoluteFilePath());
    QVERIFY(serverLog().contains("RETR evil"));
}

void TestAppUpdate::withoutMlsdTheBarStaysAndTheDownloadCompletes()
{
    Server s;
    s.noMlsd = true;
    QVERIFY(startServer(s));
    Operator op(true);
    startUpdate(op.window);
    QTRY_VERIFY_WITH_TIMEOUT(!TQAppSettings::instance()->downloadedInstallerUrl.isEmpty(), 30000);
    // The client did ask for the listing, so the missing percentages come from the refusal: no
    // size, hence -1 from percentOf().
    QVERIFY(serverLog().contains("MLSD"));
    QCOMPARE(m_progress, QList<int>());
}

void TestAppUpdate::aWrongPasswordShowsNothing()
{
    Server s;
    // The client still sends kPassword, so the login fails.
    s.password = QStringLiteral("another");
    QVERIFY(startServer(s));
    Operator op(true);
    startUpdate(op.window);
    // The server's log masks the password, so this entry shows only that one was sent.
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains("PASS ***"), 20000);
    settle(m_worker);
    QCOMPARE(op.answers.asked, QString());
    QVERIFY(!serverLog().contains("RETR"));
    QCOMPARE(leftInTemp(), QStringList());
    QVERIFY(op.window.isVisible());
}

// Needs neither server nor worker: the window's two responses are called directly, in the order
// that arises when a download finishes just as the operator cancels.
void TestAppUpdate::aFinishAfterCancelIsIgnored()
{
    QTemporaryDir temp;
    // Plays the part of the worker's private folder, which must vanish together with the installer
    // in it.
    const QString folder = temp.filePath("private");
    QVERIFY(QDir().mkdir(folder));
    const QString installer = folder + "/setup.bin";
    {
        QFile f(installer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("installer");
    }
    Window_Main window;
    window.show();
    window.closeUpdateResponse();
    // Comes after the cancel on purpose: the window must then delete the file and its folder,
    // store no address and stay open.
    window.downloadAppFinishResponse(installer);
    QVERIFY(!QFile::exists(installer));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(TQAppSettings::instance()->downloadedInstallerUrl.isEmpty());
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestAppUpdate)
#include "tst_appupdate.moc"
