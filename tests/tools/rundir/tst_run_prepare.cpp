// tq_run_prepare on a client folder: a new folder gets every device of the
// simulator's configuration in one group, a folder prepared when the demo
// had fewer devices gets only the ones it lacks, and the database is the
// owner's alone, also one an older version left readable to others.
#include <ChildProgram.h>
#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A device of the configuration: port, name, channel count, password.
struct Demo {
    int port;
    const char* name;
    int channels;
    const char* password;
};

const Demo kDemo[] = {
    {6101, "Demo DVR", 4, "demo1234"},
    {6103, "Demo NVR", 4, "nvr-pass"},
    {6104, "Demo Hybrid", 8, "hy-pass"},
    {6105, "Demo Camera", 1, "cam-pass"},
};

QByteArray config(int devices)
{
    QByteArray text = "{\"devices\": [";
    for (int i = 0; i < devices; ++i) {
        const Demo& d = kDemo[i];
        text += QStringLiteral(R"(%1{"port": %2, "accounts": [{"user": "admin", "password": "%3"}],
                                  "profile": {"name": "%4", "channels": %5}})")
                    .arg(i ? "," : "")
                    .arg(d.port)
                    .arg(d.password, d.name)
                    .arg(d.channels)
                    .toUtf8();
    }
    return text + "]}";
}

// What the folder's database holds, read through the client's gateways:
// "name@port/password:channels" per device, and the groups' names.
struct Stored {
    QStringList devices;
    QStringList groups;
};

Stored read(const QString& appDir)
{
    GlobalArg::initFromExecutable(appDir + QStringLiteral("/TQCMS"));
    TQDataBase db;
    db.ResetPath(TQDataBase::databasePath());
    Stored s;
    const QList<TQDevice*> devices = TQDeviceTable().getDevices();
    const QList<TQGroup*> groups = TQGroupTable().getGroups();
    for (TQGroup* g : groups) {
        s.groups << g->Name;
        const QList<TQGroupDevice*> placed = TQGroupDeviceTable().getGroupDevices(g);
        for (TQGroupDevice* p : placed) {
            const auto device = std::find_if(devices.begin(), devices.end(),
                                             [p](const TQDevice* d) { return d->ID == p->DeviceID; });
            if (device == devices.end())
                continue;
            const QList<TQGroupChannel*> channels = TQGroupChannelTable().getGroupChannels(p);
            int sub = 0;
            for (const TQGroupChannel* c : channels)
                sub += c->StreamType == 1 ? 1 : 0;
            s.devices << QStringLiteral("%1@%2/%3:%4").arg((*device)->Name).arg((*device)->Port).arg((*device)->Password).arg(sub);
            qDeleteAll(channels);
        }
        qDeleteAll(placed);
    }
    qDeleteAll(groups);
    qDeleteAll(devices);
    s.devices.sort();
    return s;
}

QStringList expected(int devices)
{
    QStringList list;
    for (int i = 0; i < devices; ++i)
        list << QStringLiteral("%1@%2/%3:%4").arg(kDemo[i].name).arg(kDemo[i].port).arg(kDemo[i].password).arg(kDemo[i].channels);
    list.sort();
    return list;
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

class TestRunPrepare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newFolderGetsEveryDevice();
    void olderFolderGetsTheDevicesItLacks();

private:
    tqtest::ProgramRun prepare(const QByteArray& configText);

    QTemporaryDir m_home;
    QString m_appDir;
};

void TestRunPrepare::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The passwords are sealed with a key of this folder, for the program
    // and for this test alike.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
}

tqtest::ProgramRun TestRunPrepare::prepare(const QByteArray& configText)
{
    const QString conf = m_home.filePath(QStringLiteral("devices.conf"));
    QFile f(conf);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(configText);
    f.close();
    return tqtest::RunProgram(TQ_BUILD_BIN "/tq_run_prepare",
                              {"--app-dir", m_appDir.toStdString(), "--config", conf.toStdString()});
}

void TestRunPrepare::newFolderGetsEveryDevice()
{
    m_appDir = m_home.filePath(QStringLiteral("new"));
    QVERIFY(QDir().mkpath(m_appDir));
    const tqtest::ProgramRun run = prepare(config(4));
    QVERIFY2(run.finished && run.exitCode == 0, run.err.c_str());
    const Stored s = read(m_appDir);
    QCOMPARE(s.devices, expected(4));
    QCOMPARE(s.groups, QStringList{QStringLiteral("Demo")});
    QCOMPARE(modeOf(TQDataBase::databasePath()), mode_t(0600));
    // Each device's line counts its channels in words that fit the number.
    const QString out = QString::fromStdString(run.out);
    QVERIFY2(out.contains(QStringLiteral("\"Demo DVR\" at 127.0.0.1:6101 with 4 channels in group")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("\"Demo Camera\" at 127.0.0.1:6105 with 1 channel in group")), qPrintable(out));

    // Nothing more the second time.
    const tqtest::ProgramRun again = prepare(config(4));
    QVERIFY2(again.finished && again.exitCode == 0, again.err.c_str());
    QCOMPARE(read(m_appDir).devices, expected(4));
}

void TestRunPrepare::olderFolderGetsTheDevicesItLacks()
{
    // Prepared when the demo had one device, by a version that left the
    // database readable to others.
    m_appDir = m_home.filePath(QStringLiteral("older"));
    QVERIFY(QDir().mkpath(m_appDir));
    tqtest::ProgramRun run = prepare(config(1));
    QVERIFY2(run.finished && run.exitCode == 0, run.err.c_str());
    QCOMPARE(read(m_appDir).devices, expected(1));
    const QString db = TQDataBase::databasePath();
    QVERIFY(::chmod(QFile::encodeName(db).constData(), 0644) == 0);

    run = prepare(config(4));
    QVERIFY2(run.finished && run.exitCode == 0, run.err.c_str());
    const Stored s = read(m_appDir);
    QCOMPARE(s.devices, expected(4)); // the first once, the three new ones beside it
    QCOMPARE(s.groups, QStringList{QStringLiteral("Demo")});
    QCOMPARE(modeOf(db), mode_t(0600));
    QCOMPARE(QString::fromStdString(run.out).count(QStringLiteral("stored")), 3);
}

QTEST_GUILESS_MAIN(TestRunPrepare)
#include "tst_run_prepare.moc"
