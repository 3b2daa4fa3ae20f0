// The trace settings and record, the library functions, and what the trace
// leaves out.
#include "ScriptedDevice.h"
#include "StatusRecorder.h"
#include "TQNet.h"
#include "TQNetLog.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using tqnet::TQNetLog;
using tqnet::TraceCategory;

// The trace is reached through static functions, so what one test configures would still stand for
// the next. cleanup() closes it after each test, also after one that a failed check ended early.
class TestTQNetLog : public QObject {
    Q_OBJECT

private:
    // The local QFile closes as the function returns, so the whole text is on disk before
    // Configure() reads the path.
    QString WriteSettings(const QTemporaryDir& dir, const QString& body)
    {
        const QString path = dir.filePath("tqnet_trace.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(body.toUtf8());
        return path;
    }
    // A missing file and an empty one both give an empty array, so a check with isEmpty() accepts
    // either.
    QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void cleanup() { TQNetLog::Close(); }

    void init_withoutSettingsTracesNothing();
    void settings_switchesAndFile_data();
    void settings_switchesAndFile();
    void record_cutTo1023();
    void loginTrace_leavesThePasswordOut();
    void lastError_onlyMarkedNumbers();
};

void TestTQNetLog::init_withoutSettingsTracesNothing()
{
    QVERIFY(TQNetInit()); // no tqnet_trace.ini beside the test executable
    for (int c = 0; c < int(TraceCategory::Count); ++c)
        QVERIFY(!TQNetLog::Enabled(TraceCategory(c)));
    QTemporaryDir dir;
    QVERIFY(!TQNetLog::Configure(dir.filePath("absent.ini").toStdString()));
    // The switch is turned on by hand, which leaves the missing log file as the one thing that
    // keeps the next trace call silent.
    TQNetLog::SetEnabled(TraceCategory::NetErr, true);
    TQNET_TRACE(NetErr, "nothing %d\n", 1); // no file open: no effect, no crash
    TQNetRelease();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// The test fills %1 with the log path. The two results are separate: with a switch and no path the
// category is on although Configure() returns false.
void TestTQNetLog::settings_switchesAndFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("fileOpen");
    QTest::addColumn<bool>("connOn");
    QTest::newRow("switch and path") << "gEnableConnStatus = true\nlog_path = %1\n" << true << true;
    QTest::newRow("switch without path") << "gEnableConnStatus = 1\n" << false << true;
    QTest::newRow("path without switch") << "log_path = %1\n" << false << false;
    QTest::newRow("switch off") << "gEnableConnStatus = false\nlog_path = %1\n" << false << false;
}

void TestTQNetLog::settings_switchesAndFile()
{
    QFETCH(QString, section);
    QFETCH(bool, fileOpen);
    QFETCH(bool, connOn);
    QTemporaryDir dir;
    const QString log = dir.filePath("trace.log");
    // QString::arg prints a warning when the text has no place marker, so the row without a path
    // skips it.
    const QString ini =
        WriteSettings(dir, "[TQNetLogConig]\n" + (section.contains("%1") ? section.arg(log) : section));
    QCOMPARE(TQNetLog::Configure(ini.toStdString()), fileOpen);
    QCOMPARE(TQNetLog::Enabled(TraceCategory::ConnStatus), connOn);
    // A category the settings do not name stays off.
    QVERIFY(!TQNetLog::Enabled(TraceCategory::NetErr));
    TQNET_TRACE(ConnStatus, "dev(%s,%u) %s\n", "10.0.0.1", 9000u, "TQNetMsgConnectStart");
    TQNetLog::Close();
    const QByteArray written = ReadAll(log);
    if (fileOpen) {
        QVERIFY(written.startsWith("TQNetLog.ConnStatus "));
        QVERIFY(written.contains(":dev(10.0.0.1,9000) TQNetMsgConnectStart\n"));
    } else {
        QVERIFY(written.isEmpty());
    }
}

void TestTQNetLog::record_cutTo1023()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("trace.log");
    QVERIFY(TQNetLog::Configure(
        WriteSettings(dir, QString("[TQNetLogConig]\ngEnableNetErr=true\nlog_path=%1\n").arg(log))
            .toStdString()));
    const std::string longText(3000, 'x');
    TQNET_TRACE(NetErr, "%s", longText.c_str());
    TQNET_TRACE(NetErr, "short");
    TQNetLog::Close();
    const QList<QByteArray> lines = ReadAll(log).split('\n');
    QCOMPARE(lines.size(), 3); // two records and the empty rest after the last newline
    // The limit counts the prefix but not the newline. "TQNetLog.NetErr " is 16 characters, the
    // time 19 and the colon 1, so 1023 - 36 = 987 of the 3000 x are kept.
    QCOMPARE(lines[0].size(), 1023);
    QVERIFY(lines[0].endsWith("xxx"));
    QVERIFY(lines[1].endsWith(":short"));
    QVERIFY(lines[2].isEmpty());
    // The prefix: module, category and the local time.
    QVERIFY(QRegularExpression("^TQNetLog\\.NetErr \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:short$")
                .match(QString::fromUtf8(lines[1]))
                .hasMatch());
}

void TestTQNetLog::loginTrace_leavesThePasswordOut()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("trace.log");
    QString ini = "[TQNetLogConig]\nlog_path=%1\n";
    // Each added line has its own %1 filled at once, so the one still open in ini is the log path,
    // filled below.
    for (const char* key : {"gEnableNetErr", "gEnableConnStatus", "gEnableLoginStatus", "gEnableMsgStatus"})
        ini += QString("%1=true\n").arg(key);
    QVERIFY(TQNetLog::Configure(WriteSettings(dir, ini.arg(log)).toStdString()));

    ScriptedDevice dev;
    StatusRecorder rec;
    static char host[] = "127.0.0.1";
    static char user[] = "operator7";
    static char password[] = "Secret-Pass-99";
    TQNetConnectionParam p{};
    p.host = host;
    p.port = dev.Port();
    p.user = user;
    p.password = password;
    p.userParam = &rec;
    p.statusCallback = &StatusRecorder::OnStatus;
    DevConnection* conn = TQNetConnectionStart(&p);
    QVERIFY(conn);
    QVERIFY(rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    // The stop comes before Close(), or its TQNetMsgConnectStop record would be missing from the
    // file.
    TQNetConnectionStop(&conn);
    TQNetLog::Close();

    const QByteArray trace = ReadAll(log);
    // These finds prove that the login was traced, so the missing password is not just the result
    // of an empty file.
    QVERIFY(trace.contains("name=operator7"));
    QVERIFY(trace.contains("TQNetMsgLoginRequest"));
    QVERIFY(trace.contains("TQNetMsgLoginSuccess"));
    QVERIFY(trace.contains("TQNetMsgConnectStop"));
    QVERIFY(!trace.contains("Secret-Pass-99"));
}

void TestTQNetLog::lastError_onlyMarkedNumbers()
{
    errno = ECONNREFUSED;
    QCOMPARE(TQNetGetLastError(), 0u);
    // errno is an int, so the number is stored as a negative value and must come back as the same
    // 32 bits.
    errno = int(0xE1010005u);
    QCOMPARE(TQNetGetLastError(), 0xE1010005u);
    errno = 0;
}

QTEST_GUILESS_MAIN(TestTQNetLog)
#include "tst_tqnetlog.moc"
