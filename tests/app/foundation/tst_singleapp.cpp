// The single-instance guard with real processes, and the executable's start.
#include "CSingleApp.h"

#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSingleApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartExitsAndRaisesFirst();
    void staleSocketAfterKillIsRecovered();
    void copiesUnderOtherNamesDoNotSeeEachOther();
    void anotherUsersSocketIsNotOurInstance_data();
    void anotherUsersSocketIsNotOurInstance();
    void executableCheckRun();
    void executableSecondStartExits();

private:
    QString copyProbe(const QString& name);
    QProcess* startFirst(const QString& exe, const QStringList& args = {},
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    static QString runSecond(const QString& exe, int* exitCode,
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // Waits until the process has printed word (output kept across calls).
    bool printed(QProcess* p, const QByteArray& word);
    QMap<QProcess*, QByteArray> m_output;

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    QList<QProcess*> m_running;
};

void TestSingleApp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The client's own executable keeps its name, TQCMS, so its instance
    // socket would be the one of every client this user runs: the operator's,
    // or this test running at the same time in another build. A runtime
    // folder of the test's own keeps them apart; the probes and the children
    // inherit it.
    QVERIFY(m_runtime.isValid());
    QVERIFY(::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

QString TestSingleApp::copyProbe(const QString& name)
{
    // A name of its own per run, so parallel runs and a developer's own
    // instances stay apart.
    const QString path = m_dir.path() + "/" + name + "-" + QString::number(QCoreApplication::applicationPid());
    QFile::copy(QStringLiteral(PROBE_PATH), path);
    QFile(path).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QProcess* TestSingleApp::startFirst(const QString& exe, const QStringList& args, const QProcessEnvironment& env)
{
    auto* p = new QProcess(this);
    p->setProcessEnvironment(env);
    p->setProgram(exe);
    p->setArguments(args);
    p->start();
    m_running << p;
    return p;
}

QString TestSingleApp::runSecond(const QString& exe, int* exitCode, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, {});
    p.waitForFinished(10000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

bool TestSingleApp::printed(QProcess* p, const QByteArray& word)
{
    QByteArray& out = m_output[p];
    QDeadlineTimer deadline(10000);
    while (!out.contains(word) && !deadline.hasExpired() && p->state() != QProcess::NotRunning) {
        p->waitForReadyRead(100);
        out += p->readAllStandardOutput();
    }
    out += p->readAllStandardOutput();
    return out.contains(word);
}

static bool listening(const QString& exe)
{
    QLocalSocket s;
    s.connectToServer(CSingleApp::serverName(exe));
    return s.waitForConnected(200);
}

void TestSingleApp::secondStartExitsAndRaisesFirst()
{
    const QString exe = copyProbe("probe");
    QProcess* first = startFirst(exe);
    QVERIFY(printed(first, "first"));
    int code = 0;
    QCOMPARE(runSecond(exe, &code), QString("second"));
    QCOMPARE(code, 0);
    QVERIFY(printed(first, "activated"));
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

void TestSingleApp::staleSocketAfterKillIsRecovered()
{
    const QString exe = copyProbe("killed");
    QProcess* first = startFirst(exe);
    QVERIFY(printed(first, "first"));
    first->kill(); // SIGKILL: the socket file stays behind
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(!listening(exe));

    QProcess* next = startFirst(exe);
    QVERIFY(printed(next, "first"));
    QTRY_VERIFY_WITH_TIMEOUT(listening(exe), 10000);
    int code = 0;
    QCOMPARE(runSecond(exe, &code), QString("second"));
    QCOMPARE(code, 0);
    next->kill();
    next->waitForFinished(10000);
}

void TestSingleApp::copiesUnderOtherNamesDoNotSeeEachOther()
{
    const QString a = copyProbe("copyA");
    const QString b = copyProbe("copyB");
    QProcess* first = startFirst(a);
    QVERIFY(printed(first, "first"));
    QProcess* other = startFirst(b);
    QVERIFY(printed(other, "first"));
    first->kill();
    other->kill();
    first->waitForFinished(10000);
    other->waitForFinished(10000);
}

// Another local user holds the socket name the guard would use without a
// runtime folder: in the shared temporary folder, and with the private
// runtime folder of the shared temporary folder taken as well. The probe
// does not take that socket for its first instance; it starts, and a second
// start of its own user still finds it.
void TestSingleApp::anotherUsersSocketIsNotOurInstance_data()
{
    QTest::addColumn<bool>("runtimeFolderTaken");
    QTest::newRow("socket in the shared folder") << false;
    QTest::newRow("runtime folder taken too") << true;
}

void TestSingleApp::anotherUsersSocketIsNotOurInstance()
{
    QFETCH(bool, runtimeFolderTaken);
    const QString python = QStringLiteral("/usr/bin/python3");
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty() || !QFile::exists(python))
        QSKIP("needs root, setpriv and python3 to act as a second user");
    QTemporaryDir shared;
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const QString exe = copyProbe(runtimeFolderTaken ? "taken" : "shared");
    const QString socketPath = shared.path() + "/" + QFileInfo(exe).fileName() + "-" + QString::number(::geteuid());

    // The other user (nobody) listens on our socket's name and, in the
    // second case, owns the runtime folder our user's would be.
    const QString script = QStringLiteral(
        "import os, socket, sys\n"
        "if len(sys.argv) > 2: os.mkdir(sys.argv[2], 0o700)\n"
        "s = socket.socket(socket.AF_UNIX)\n"
        "s.bind(sys.argv[1])\n"
        "s.listen(8)\n"
        "print('ready', flush=True)\n"
        "while True: s.accept()[0].close()\n");
    QStringList args{"--reuid=65534", "--regid=65534", "--clear-groups", python, "-c", script, socketPath};
    if (runtimeFolderTaken)
        args << shared.path() + "/runtime-" + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QProcess* other = startFirst(QStandardPaths::findExecutable("setpriv"), args);
    QVERIFY2(printed(other, "ready"), other->readAllStandardError().constData());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", shared.path());
    QProcess* first = startFirst(exe, {}, env);
    QVERIFY(printed(first, "first"));
    int code = -1;
    QCOMPARE(runSecond(exe, &code, env), QString("second"));
    QCOMPARE(code, 0);
    first->kill();
    other->kill();
    first->waitForFinished(10000);
    other->waitForFinished(10000);
}

static QString installClient(const QString& dir)
{
    const QString bin = qEnvironmentVariable("TQ_BUILD_DIR") + "/bin";
    QDir().mkpath(dir + "/Language");
    const QString exe = dir + "/TQCMS";
    QFile::copy(bin + "/TQCMS", exe);
    QFile::copy(bin + "/Language/ENU.xml", dir + "/Language/ENU.xml");
    return exe;
}

void TestSingleApp::executableCheckRun()
{
    QTemporaryDir app;
    const QString exe = installClient(app.path() + "/check" + QString::number(QCoreApplication::applicationPid()));
    const QString dir = QFileInfo(exe).absolutePath();
    {
        QSettings ini(dir + "/tqcms.ini", QSettings::IniFormat);
        ini.setValue("function-customize/company_name", "pekro");
        ini.setValue("function-customize/LanguageCurrent", 8); // German: not shipped
    }
    QProcess p;
    p.start(exe, {"--check"});
    QVERIFY(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(p.exitCode() == 0, qPrintable(out + p.readAllStandardError()));
    QVERIFY2(out.contains("edition: pekro (neutral)"), qPrintable(out));
    QVERIFY(out.contains("playback windows: 16"));
    QVERIFY(out.contains("language: " + dir + "/Language/ENU.xml"));
    QVERIFY(out.contains("text 1498: Yes"));
    QVERIFY(out.contains("settings: " + dir + "/tqcms.ini"));
}

void TestSingleApp::executableSecondStartExits()
{
    QTemporaryDir app;
    const QString exe = installClient(app.path() + "/run" + QString::number(QCoreApplication::applicationPid()));
    QProcess* first = startFirst(exe);
    QTRY_VERIFY_WITH_TIMEOUT(listening(exe), 20000);
    QProcess second;
    second.start(exe, {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestSingleApp)
#include "tst_singleapp.moc"
