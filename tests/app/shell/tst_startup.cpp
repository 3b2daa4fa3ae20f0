// The start-up of the real client binary, each run in an installation of
// its own: the executable copied into a temporary folder (its settings and
// database go beside it), $HOME, the runtime folder of the single-instance
// socket and the key folder pointed at further temporary folders. The
// process reports its start-up steps on the "tq.startup" logging category.
// Also the log-in roads in this process, with the real dialogs filled in.
#include <BuiltInSuperUser.h>
#include <ClientStartup.h>
#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <ShellUserSwitch.h>
#include <StartupLogin.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <UrlOpener.h>
#include <TQDataBase.h>
#include <TQLogWriter.h>
#include <TQLogUserSource.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQSecretBox.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>
#include <Widget_Account_AddSupper.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// An upper bound, not a pause: every wait that uses it returns as soon as the process reports or
// ends, so a long deadline costs a passing test nothing.
constexpr int kProcessDeadlineMs = 60000;

// One installation of the client and the process running it.
class Install
{
public:
    // Lays out app, home and run under one temporary root. Passing false leaves out default.db, so
    // the client has nothing to fall back on when a merge fails.
    explicit Install(bool withDefaultDb = true)
    {
        const QString bin = qEnvironmentVariable("TQ_BUILD_DIR") + "/bin";
        QDir().mkpath(app("Language"));
        QDir().mkpath(m_root.filePath("home"));
        QDir().mkpath(m_root.filePath("run"));
        // setPermissions replaces the whole set, so the folder ends up 0700 whatever the umask
        // gave it. A runtime folder has to belong to its user alone.
        QFile(m_root.filePath("run")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner);
        // QFile::copy carries the permissions over, so the copy stays executable.
        QFile::copy(bin + "/TQCMS", app("TQCMS"));
        QFile::copy(bin + "/Language/ENU.xml", app("Language/ENU.xml"));
        if (withDefaultDb)
            QFile::copy(bin + "/default.db", app("default.db"));
    }
    // Most tests leave a client waiting at a dialog or the main window, so it is killed here. The
    // destructor's body runs before the members are destroyed, so the processes are ended before
    // m_root removes the folder they work in.
    ~Install()
    {
        for (QProcess* p : m_processes) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }

    // These helpers only build paths and do not check that anything exists. An empty name gives
    // the folder itself, which the tests use to create or list it.
    QString app(const QString& name) const { return m_root.filePath("app/" + name); }
    QString home(const QString& name) const { return m_root.filePath("home/" + name); }
    QString backup(const QString& name) const { return m_root.filePath("home/TQCMS/backup/" + name); }
    QString ini() const { return app("tqcms.ini"); }
    // Where the client keeps its keys and the automatic-login token.
    QString keyFolder() const { return m_root.filePath("home/.local/share/TQCMS"); }
    QString db() const { return app("tqcms.db"); }

    // Each call starts one more client on the same folders; a second call is how a second instance
    // meets the first. It does not wait for the process, which reported() or waitForFinished()
    // does. The Install keeps ownership of the returned pointer.
    QProcess* start()
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_root.filePath("home"));
        env.insert("XDG_RUNTIME_DIR", m_root.filePath("run"));
        // Set explicitly because an inherited XDG_DATA_HOME would take precedence over the path
        // derived from HOME, and the client would then not look in keyFolder().
        env.insert("XDG_DATA_HOME", m_root.filePath("home/.local/share"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Turns on the info messages of the start-up category, which reported() searches for.
        env.insert("QT_LOGGING_RULES", "tq.startup.info=true");
        p->setProcessEnvironment(env);
        p->setProgram(app("TQCMS"));
        p->start();
        m_processes << p;
        return p;
    }

    // Waits until the process has written text to its error output (where
    // the logging goes), or has ended. The deadline only ends a hung start:
    // a loaded machine may take long to start a process.
    bool reported(QProcess* p, const QString& text)
    {
        // The output is collected per process over all calls, so a text that arrived during an
        // earlier call is found at once.
        QByteArray& out = m_output[p];
        QDeadlineTimer deadline(kProcessDeadlineMs);
        while (!out.contains(text.toUtf8()) && !deadline.hasExpired() && p->state() != QProcess::NotRunning) {
            // The wait is for standard output, the default read channel, while the log comes on
            // standard error. The slice of 100 ms makes the loop collect the errors regularly even
            // if standard output stays silent.
            p->waitForReadyRead(100);
            out += p->readAllStandardError();
        }
        // Picks up what was written just before the process ended, which the loop may have left
        // unread.
        out += p->readAllStandardError();
        return out.contains(text.toUtf8());
    }
    QString output(QProcess* p) { return QString::fromUtf8(m_output[p] + p->readAllStandardError()); }

    // Stores users in the installation's database before the client runs;
    // the user named by tokenFor gets the automatic-login token.
    void addUsers(const QList<QPair<QString, QString>>& superUsers, const QString& tokenFor = QString())
    {
        *GlobalArg::settingConfigPath() = ini();
        // The token must be issued with the key folder the started client will use, so this comes
        // before any user is stored.
        TQSecretBox::setKeyFolder(keyFolder());
        {
            TQDataBase db;
            db.ResetPath(TQDataBase::databasePath());
            TQUserTable table;
            for (const auto& [name, password] : superUsers) {
                TQUser u;
                u.Name = name;
                u.Type = TQUser::SuperUser;
                u.setPlainPassword(password);
                QCOMPARE(table.addUser(&u), int(TQUserTable::Inserted));
                // The token is made for u.ID, so it can only follow addUser, which gets the user
                // by pointer. An empty tokenFor matches none of the names, and no token is issued.
                if (name == tokenFor)
                    QVERIFY(TQAutoLoginToken::issue(u.ID));
            }
            // Takes this process off the installation's database before the client is started on
            // it.
            db.ResetPath(m_root.filePath("elsewhere.db"));
        }
    }

    // The local QSettings writes its file when it is destroyed at the end, so the value is on disk
    // before a client starts. The part of the key before the slash is the section: gen/autolive is
    // autolive under [gen].
    void setting(const QString& key, const QVariant& value)
    {
        QSettings s(ini(), QSettings::IniFormat);
        s.setValue(key, value);
    }

    // Reads the first column of the first row through a connection of its own, beside whatever the
    // client has open. The result is an invalid QVariant when the file does not open, the query
    // fails or there is no row.
    QVariant scalar(const QString& path, const QString& sql) const
    {
        QVariant v;
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which needs them gone. The name "peek" is then free for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    v = q.value(0);
            }
        }
        QSqlDatabase::removeDatabase("peek");
        return v;
    }

private:
    QTemporaryDir m_root;
    QList<QProcess*> m_processes;
    QMap<QProcess*, QByteArray> m_output;
};

// A missing file and an empty one both give an empty array, so a caller comparing two snapshots
// has to check first that there is something in them.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Most tests start the client as a process and judge it by its reported steps, exit code and
// files. The last three use the client's classes in this process, where the settings path is
// process-wide, so each sets it to its own folder first.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondInstanceLeavesTheSettingsAlone();
    void clientFilesAreTheOwnersAlone_data();
    void clientFilesAreTheOwnersAlone();
    void loginRoads_data();
    void loginRoads();
    void builtInSuperUserIsCreatedWithTheEditionPassword();
    void failedMergeWithoutDefaultDbEndsAndKeepsEveryFile();
    void failedMergeFallsBackToDefaultDb();
    void damagedFilesStopTheStart_data();
    void damagedFilesStopTheStart();
    void firstSuperUserThenAutomaticLogin();
    void switchingUsersLogsThePreviousUserOff();
    void downloadedInstallerGetsTheFilesToMerge_data();
    void downloadedInstallerGetsTheFilesToMerge();

private:
    // The home folder of the test process. It outlives every Install, so tests also park this
    // process's database here, in elsewhere.db, when they are done with an installation.
    QTemporaryDir m_home;
};

void TestStartup::initTestCase()
{
    // The home path comes from HOME, so what the client's classes write in this process lands in
    // m_home; the installer test looks for its backup there.
    qputenv("HOME", m_home.path().toUtf8());
    // A missing client fails here once, and QtTest then skips the tests, instead of each of them
    // running into its deadline.
    QVERIFY(QFile::exists(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/TQCMS"));
}

void TestStartup::secondInstanceLeavesTheSettingsAlone()
{
    Install install;
    QProcess* first = install.start();
    QVERIFY2(install.reported(first, "first super user dialog"), qPrintable(install.output(first)));
    const QByteArray settings = bytesOf(install.ini());
    // The time of change shows a rewrite that the byte comparison cannot, namely one that stores
    // the same content again.
    const QDateTime modified = QFileInfo(install.ini()).lastModified();
    // Guards the comparison below: without a settings file both snapshots would be empty and
    // therefore equal.
    QVERIFY(!settings.isEmpty());

    QProcess* second = install.start();
    QVERIFY(second->waitForFinished(kProcessDeadlineMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(bytesOf(install.ini()), settings);
    QCOMPARE(QFileInfo(install.ini()).lastModified(), modified);
    // No line of the category at all means that the second instance left before its first reported
    // start-up step.
    QVERIFY(!install.output(second).contains("tq.startup"));
    QCOMPARE(first->state(), QProcess::Running);
}

// Started with the umask most sessions have (022), the client makes what
// it writes its user's alone, and closes what an older version left open.
void TestStartup::clientFilesAreTheOwnersAlone_data()
{
    // The two rows end at different dialogs because the older files include a stored user, who can
    // log in, while a fresh folder has none.
    QTest::addColumn<bool>("olderFiles");
    QTest::addColumn<QString>("reported");
    QTest::newRow("made by this version") << false << "first super user dialog";
    QTest::newRow("left open by an older version") << true << "login dialog";
}

void TestStartup::clientFilesAreTheOwnersAlone()
{
    QFETCH(bool, olderFiles);
    QFETCH(QString, reported);
    // The umask is inherited by child processes, so it is set before anything is created and stays
    // until the client has been started. The test's own files are therefore open to others as
    // well.
    const mode_t previous = ::umask(022);
    Install install;
    const QString data = install.home("TQCMS");
    if (olderFiles) {
        install.addUsers({{"alice", "secret1"}});
        install.setting("gen/autolive", true);
        QVERIFY(QDir().mkpath(data + "/picture"));
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
        // Checks the starting point: if the database were already closed to others, the mode check
        // after the start would prove nothing about the client.
        QCOMPARE(QFileInfo(install.db()).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    }
    QProcess* p = install.start();
    ::umask(previous);
    QVERIFY2(install.reported(p, reported), qPrintable(install.output(p)));
    // The mask drops the file type bits, so a regular file of mode 0100600 compares as 0600. A
    // missing file gives -1, which matches no expected mode.
    const auto modeOf = [](const QString& path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(modeOf(install.ini()), 0600);
    QCOMPARE(modeOf(install.db()), 0600);
    QCOMPARE(modeOf(data), 0700);
    // A picture folder that was there before keeps its 0755. Others cannot reach it all the same,
    // since its parent is now 0700. The folders the client makes itself are 0700.
    for (const char* sub : {"picture", "video", "config", "log", "alarmConfig"})
        QCOMPARE(modeOf(data + "/" + sub), olderFiles && QByteArray(sub) == "picture" ? 0755 : 0700);
}

void TestStartup::loginRoads_data()
{
    QTest::addColumn<QStringList>("superUsers"); // stored before the start
    QTest::addColumn<QString>("autoLoginName");
    QTest::addColumn<QString>("tokenFor");
    QTest::addColumn<QString>("reported");

    QTest::newRow("fresh folder: first super user") << QStringList{} << "" << "" << "first super user dialog";
    QTest::newRow("no stored name: login dialog") << QStringList{"alice"} << "" << "" << "login dialog";
    QTest::newRow("unknown stored name: login dialog") << QStringList{"alice"} << "ghost" << "" << "login dialog";
    QTest::newRow("stored name without a token: login dialog")
        << QStringList{"alice"} << "alice" << "" << "login dialog";
    // Here a token exists but belongs to bob, while the stored name is alice. It shows that the
    // token must be that of the named user.
    QTest::newRow("stored name, another user's token: login dialog")
        << QStringList{"alice", "bob"} << "alice" << "bob" << "login dialog";
    QTest::newRow("stored name with its token: logged in by itself")
        << QStringList{"alice"} << "alice" << "alice" << "main window shown";
}

void TestStartup::loginRoads()
{
    QFETCH(QStringList, superUsers);
    QFETCH(QString, autoLoginName);
    QFETCH(QString, tokenFor);
    QFETCH(QString, reported);
    Install install;
    QList<QPair<QString, QString>> users;
    for (const QString& name : superUsers)
        users << qMakePair(name, QString("secret1"));
    // Without users the database is not touched at all, so the client meets a folder that has no
    // tqcms.db yet.
    if (!users.isEmpty())
        install.addUsers(users, tokenFor);
    if (!autoLoginName.isEmpty())
        install.setting("autoLogin/username", autoLoginName);

    QProcess* p = install.start();
    QVERIFY2(install.reported(p, reported), qPrintable(install.output(p)));
    // The client must be waiting at its dialog or window, not have reported the step and ended.
    QCOMPARE(p->state(), QProcess::Running);
    const QString out = install.output(p);
    if (reported == "main window shown") {
        // What waits for the window's first frame (the wizard, the update
        // checks) is told that it came.
        QVERIFY2(install.reported(p, "main window painted"), qPrintable(install.output(p)));
        // Both dialog reports contain this word, so one check rules out the login dialog and the
        // first super user dialog.
        QVERIFY(!out.contains("dialog"));
        QCOMPARE(install.scalar(install.db(), "SELECT LoginTimes FROM TUser WHERE Name = 'alice'").toInt(), 1);
    } else if (!superUsers.isEmpty()) {
        // Showing the dialog must not count as a login: the stored user still has 0, against 1
        // after the automatic login above.
        QCOMPARE(install.scalar(install.db(), "SELECT LoginTimes FROM TUser WHERE Name = 'alice'").toInt(), 0);
    }
}

void TestStartup::builtInSuperUserIsCreatedWithTheEditionPassword()
{
    Install install;
    install.setting("function-customize/company_name", "VANTRIKS");
    install.setting("function-customize/auto_create_super", true);
    QProcess* p = install.start();
    QVERIFY2(install.reported(p, "main window shown"), qPrintable(install.output(p)));
    QVERIFY(!install.output(p).contains("dialog"));
    // With exactly one row in the table, the queries below that have no condition can only read
    // this user.
    QCOMPARE(install.scalar(install.db(), "SELECT COUNT(*) FROM TUser").toInt(), 1);
    QCOMPARE(install.scalar(install.db(), "SELECT Name FROM TUser WHERE Type = 0").toString(), QString("admin"));
    QCOMPARE(install.scalar(install.db(), "SELECT LoginTimes FROM TUser").toInt(), 1);
    // The edition's password, stored hashed.
    QVERIFY(install.scalar(install.db(), "SELECT Password FROM TUser").toString() != "531642");
    *GlobalArg::settingConfigPath() = install.ini();
    TQDataBase db;
    db.ResetPath(TQDataBase::databasePath());
    // Looks the user up by name and plain password, so a result shows that the stored hash belongs
    // to that password. The returned object is owned here and is null when nothing matches.
    std::unique_ptr<TQUser> admin(TQUserTable().getUser(QString("admin"), QString("531642")));
    QVERIFY(admin);
    db.ResetPath(m_home.filePath("elsewhere.db"));
}

void TestStartup::failedMergeWithoutDefaultDbEndsAndKeepsEveryFile()
{
    // Without default.db the failed merge cannot be bridged, and the client has to end.
    Install install(false);
    QDir().mkpath(install.backup(""));
    {
        // The block destroys the QSettings, which writes the file before the client looks for it.
        QSettings old(install.backup("tqcms.ini"), QSettings::IniFormat);
        old.setValue("gen/autolive", true);
    }
    // The old user table has a column the new one lacks: it cannot merge.
    QSqlDatabase::addDatabase("QSQLITE", "old").setDatabaseName(install.backup("tqcms.db"));
    {
        QSqlDatabase old = QSqlDatabase::database("old");
        QVERIFY(old.open());
        QSqlQuery q(old);
        QVERIFY(q.exec("CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Retired TEXT)"));
        QVERIFY(q.exec("INSERT INTO TUser VALUES(1, 'root', 'x')"));
    }
    QSqlDatabase::removeDatabase("old");
    // Taken after the connection is closed, so these are the final bytes of the old database, to
    // be compared with the copy kept aside.
    const QByteArray oldDb = bytesOf(install.backup("tqcms.db"));

    QProcess* p = install.start();
    QVERIFY(p->waitForFinished(kProcessDeadlineMs));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    // An exit status has eight bits, so -1 arrives as 255.
    QCOMPARE(p->exitCode(), 255); // -1
    const QString out = install.output(p);
    QVERIFY2(out.contains("could not be carried over"), qPrintable(out));
    QVERIFY(!out.contains("tq.startup"));
    // The settings merged, the old database kept aside, the new one in place.
    QCOMPARE(QSettings(install.ini(), QSettings::IniFormat).value("gen/autolive").toBool(), true);
    const QStringList kept = QDir(install.backup("")).entryList({"tqcms.db.failed-*"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(bytesOf(install.backup(kept.first())), oldDb);
    QVERIFY(QFile::exists(install.db()));
    // Only the old database is set aside in this case; with a default.db the new one is too, as
    // the next test shows.
    QVERIFY(QDir(install.app("")).entryList({"tqcms.db.failed-*"}).isEmpty());

    // The next start finds nothing left to merge and starts.
    QProcess* again = install.start();
    QVERIFY2(install.reported(again, "first super user dialog"), qPrintable(install.output(again)));
}

void TestStartup::failedMergeFallsBackToDefaultDb()
{
    // The same unmergeable table as in the test before, but with default.db in place: the client
    // tells of the failure and still goes on to its first dialog.
    Install install;
    QDir().mkpath(install.backup(""));
    QSqlDatabase::addDatabase("QSQLITE", "old").setDatabaseName(install.backup("tqcms.db"));
    {
        QSqlDatabase old = QSqlDatabase::database("old");
        QVERIFY(old.open());
        QSqlQuery q(old);
        QVERIFY(q.exec("CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Retired TEXT)"));
    }
    QSqlDatabase::removeDatabase("old");
    QProcess* p = install.start();
    QVERIFY2(install.reported(p, "first super user dialog"), qPrintable(install.output(p)));
    QVERIFY(install.output(p).contains("could not be carried over"));
    // One database is set aside in each folder: the old one in the backup folder and the one that
    // could not take its data beside the program.
    QCOMPARE(QDir(install.backup("")).entryList({"tqcms.db.failed-*"}, QDir::Files).size(), 1);
    QCOMPARE(QDir(install.app("")).entryList({"tqcms.db.failed-*"}, QDir::Files).size(), 1);
}

void TestStartup::damagedFilesStopTheStart_data()
{
    QTest::addColumn<QString>("file"); // "db" or "ini"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");

    // Loads the same language file the installation gets a copy of, so the expected texts match
    // the client's. It must come before the first LoadStringFromID.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    const QByteArray db = bytesOf(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/default.db");
    // Half of more than 8192 bytes is more than 4096, so the cut file still has its whole SQLite
    // header and differs from the row that is no database at all.
    QVERIFY(db.size() > 8192);
    QByteArray ini = "[function-customize]\ncompany_name=quorbel\n\n[gen]\nautolive=true\n";
    QTest::newRow("empty database") << "db" << QByteArray("") << LoadStringFromID(4432);
    // Only the text before the first parenthesis is expected, so what the message adds after it is
    // not compared.
    QTest::newRow("database cut in half") << "db" << db.left(db.size() / 2) << LoadStringFromID(4434).section(QLatin1Char('('), 0, 0);
    QTest::newRow("not a database") << "db" << QByteArray("<tree/>\n") << LoadStringFromID(4433);
    QTest::newRow("empty settings") << "ini" << QByteArray("") << "the file is empty";
    // Dropping the last four bytes leaves the file ending in "autolive=t", with neither the full
    // value nor the line end.
    QTest::newRow("settings cut short") << "ini" << ini.left(ini.size() - 4) << "cut short";
}

// The program says what is wrong with which file and stops, before anything
// is written: no schema in an empty database, no defaults over a settings
// file that lost its end.
void TestStartup::damagedFilesStopTheStart()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    Install install;
    const QString path = file == "db" ? install.db() : install.ini();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QProcess* p = install.start();
    QVERIFY(p->waitForFinished(kProcessDeadlineMs));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 255); // -1
    const QString out = install.output(p);
    // The message must name the damaged file by its full path as well as the reason.
    QVERIFY2(out.contains(path) && out.contains(told), qPrintable(out));
    QVERIFY2(!out.contains("dialog"), qPrintable(out));
    QCOMPARE(bytesOf(path), bytes);
    // Damaged settings stop the start before the database is created, so no tqcms.db may have
    // appeared.
    if (file == "ini")
        QVERIFY(!QFile::exists(install.db()));
}

void TestStartup::firstSuperUserThenAutomaticLogin()
{
    // The first start in this process: the first super user dialog, filled
    // in, with automatic login ticked.
    Install install;
    *GlobalArg::settingConfigPath() = install.ini();
    // The token issued in this process must lie where the real client looks for it in the second
    // half of the test.
    TQSecretBox::setKeyFolder(install.keyFolder());
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    TQLogWriter::instance()->flushAndStop();
    // Declared before the part that points to it, so it is destroyed after it.
    TQModelServices model;
    TQSeamPart<LocatorServices> modelPart(&model);
    {
        // The block ends the locator and the database object of this process before the real
        // client is started on the same files.
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
        Model_ServiceLocator locator;
        locator.init();
        // The dialog blocks inside login.run() with an event loop of its own. The timer is queued
        // beforehand and fires in that loop, when the dialog is the active modal widget.
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* content = modal ? modal->findChild<Widget_Account_AddSupper*>() : nullptr;
            QVERIFY(content);
            const QList<QLineEdit*> edits = content->findChildren<QLineEdit*>();
            // The fields are addressed by position, so their number is checked first. The first
            // takes the name, the other two the same password.
            QCOMPARE(edits.size(), 3);
            edits[0]->setText("root");
            edits[1]->setText("s3cret!");
            edits[2]->setText("s3cret!");
            content->findChild<QCheckBox*>()->setChecked(true);
            // The button is found by its caption in the loaded language, so InitXmlLanguage must
            // have run. The click closes the form and lets run() return.
            for (QPushButton* b : content->findChildren<QPushButton*>())
                if (b->text() == LoadStringFromID(807))
                    b->click();
        });
        StartupLogin login(*Model_ServiceLocator::getUsers(), *TQAppSettings::instance(),
                           StartupLogin::realDialogs());
        QVERIFY(login.run());
        QCOMPARE(login.road(), StartupLogin::FirstSuperUser);
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QString("root"));
        // The settings object lives on after this block, so its values are written out explicitly
        // for the client to read.
        TQAppSettings::instance()->sync();
        db.ResetPath(m_home.filePath("elsewhere.db"));
    }
    // The next start of the real client logs root in by itself.
    QProcess* p = install.start();
    QVERIFY2(install.reported(p, "main window shown"), qPrintable(install.output(p)));
    QVERIFY(!install.output(p).contains("dialog"));
    // Two logins: the one through the dialog in this process and the automatic one of the client.
    QCOMPARE(install.scalar(install.db(), "SELECT LoginTimes FROM TUser WHERE Name = 'root'").toInt(), 2);
}

void TestStartup::switchingUsersLogsThePreviousUserOff()
{
    Install install;
    install.addUsers({{"alice", "secret1"}, {"bob", "hunter22"}});
    *GlobalArg::settingConfigPath() = install.ini();
    TQLogWriter::instance()->flushAndStop();
    // The parts the program adds for a user switch: the model's services,
    // the logs' view of the current user and the shell's side of the switch.
    TQModelServices model;
    TQSeamPart<LocatorServices> modelPart(&model);
    TQLogUserSource logUser;
    TQSeamPart<TQLogCurrentUser::Source> logUserPart(&logUser);
    ShellUserSwitch userSwitch;
    TQSeamPart<TQUserSwitchHooks> userSwitchPart(&userSwitch);
    TQDataBase db;
    db.ResetPath(TQDataBase::databasePath());
    {
        Model_ServiceLocator locator;
        locator.init();
        locator.createServices();
        TQUsersModel* users = Model_ServiceLocator::getUsers();
        QVERIFY(users->login("alice", "secret1"));
        // Kept now, because after the switch the current user is bob.
        const qint64 alice = Model_ServiceLocator::getCurUser()->ID;
        // Without any such row MAX gives NULL, which toLongLong turns into 0; the condition ID > 0
        // below then takes in every new row.
        const QString last = "SELECT MAX(ID) FROM TSystemLog WHERE LogType = 2";
        const qint64 before = install.scalar(install.db(), last).toLongLong();
        // Logging in while alice is still the current user is the switch under test; there is no
        // separate log-off call.
        QVERIFY(users->login("bob", "hunter22"));
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QString("bob"));
        // Nothing open in live view or playback: no question, and one new
        // log-off row, carrying alice's id.
        const QString since = "SELECT %1 FROM TSystemLog WHERE LogType = 2 AND ID > %2";
        QCOMPARE(install.scalar(install.db(), since.arg("COUNT(*)").arg(before)).toInt(), 1);
        // The count above is 1, so this reads the id of that one new row.
        QCOMPARE(install.scalar(install.db(), since.arg("UserID").arg(before)).toLongLong(), alice);
    }
    db.ResetPath(m_home.filePath("elsewhere.db"));
}

void TestStartup::downloadedInstallerGetsTheFilesToMerge_data()
{
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<bool>("staleBackup");
    QTest::newRow("both files, replacing older copies") << true << true;
    QTest::newRow("no settings file: only the database") << false << false;
}

void TestStartup::downloadedInstallerGetsTheFilesToMerge()
{
    QFETCH(bool, withSettings);
    QFETCH(bool, staleBackup);
    // Stands in for the system's opener, so no installer is really launched; it notes each address
    // and answers that the opening worked.
    struct Recorder : UrlOpener
    {
        QList<QUrl> opened;
        bool openUrl(const QUrl& url) override
        {
            opened << url;
            return true;
        }
    } recorder;
    TQSeamPart<UrlOpener> opener(&recorder);
    QTemporaryDir app;
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = app.filePath("tqcms.ini");
    const QString backup = m_home.filePath("TQCMS/backup/");
    // Both rows share m_home, so the copies of the row before are removed; otherwise the check for
    // a missing settings file would find them.
    QDir(backup).removeRecursively();
    // QFile::copy does not overwrite, so a plain copy would leave this old content in place. The
    // comparison with "current database" shows that it was replaced.
    if (staleBackup) {
        QDir().mkpath(backup);
        QFile old(backup + "tqcms.db");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    if (withSettings)
        QSettings(app.filePath("tqcms.ini"), QSettings::IniFormat).setValue("gen/autolive", true);
    // The hand-over is judged by bytes alone, so any content will do for the database.
    QFile db(app.filePath("tqcms.db"));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("current database");
    // Closing writes out the buffered bytes before the file is copied.
    db.close();

    TQAppSettings settings;
    ClientStartup::handOverToInstaller(settings);
    QVERIFY(recorder.opened.isEmpty()); // nothing downloaded: nothing done
    settings.downloadedInstallerUrl = "file:///tmp/installer.run";
    ClientStartup::handOverToInstaller(settings);

    // The list holds a single entry, so the installer was opened once and only by the second call.
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl("file:///tmp/installer.run")});
    QCOMPARE(bytesOf(backup + "tqcms.db"), QByteArray("current database"));
    QCOMPARE(QFile::exists(backup + "tqcms.ini"), withSettings);
    if (withSettings)
        QCOMPARE(bytesOf(backup + "tqcms.ini"), bytesOf(app.filePath("tqcms.ini")));
}

// With the widgets module in use this creates a QApplication, which the dialogs run in this
// process need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
