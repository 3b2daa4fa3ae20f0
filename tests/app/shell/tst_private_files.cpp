// Everything the client writes is its user's alone: each writer, run in a
// process that started with the usual umask 022 and then took the client's
// rule, leaves files of mode 0600 in folders of mode 0700; files and folders
// an older version left open to others are closed at start-up.
#include <GlobalArg.h>
#include <LogBackupFile.h>
#include <PrivateFiles.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <TQDataBase.h>
#include <TQSecretBox.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <Widget_Status.h>

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the modes that files and folders end up with, by running real writers and reading the
// result back from disk. The umask and the home folder are set once and shared by the whole
// process, so they must be in place before a writer runs. Each row of writers_data() carries a
// function that returns the paths it made, and writers() compares their modes. The later tests set
// modes by hand and call PrivateFiles::restrictExisting() on the paths directly.
mode_t modeOf(const QString& path)
{
    // lstat() reports on a link itself, where stat() would report on its target.
    struct stat st;
    // The mask drops the file type bits but keeps setuid, setgid and sticky: 0100600 becomes 0600.
    // A failed lstat() gives mode_t(-1), which equals none of the expected modes.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Makes the folder an installation of its own (its database with one user)
// for the call, then goes back to the test's own; what the call returns, or
// nothing when the user could not be stored.
QStringList withInstallation(const QString& folder, const std::function<QStringList(qint64 userId)>& call)
{
    // A copy, since the shared string behind the pointer is overwritten next and must be put back
    // at the end.
    const QString settings = *GlobalArg::settingConfigPath();
    *GlobalArg::settingConfigPath() = folder + "/tqcms.ini";
    TQDataBase db;
    // databasePath() is asked only after the settings path has changed; the "database" row expects
    // tqcms.db in this folder.
    db.ResetPath(TQDataBase::databasePath());
    TQUser u;
    u.Name = "alice";
    u.Type = TQUser::SuperUser;
    u.setPlainPassword("secret1");
    const QStringList made = TQUserTable().addUser(&u) == TQUserTable::Inserted ? call(u.ID) : QStringList();
    *GlobalArg::settingConfigPath() = settings;
    db.ResetPath(folder + "/elsewhere.db");
    return made;
}

} // namespace

// Runs the writer in the folder; returns the files and folders it made.
using Writer = std::function<QStringList(const QString& folder)>;
// Lets QtTest keep a Writer in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Writer)

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other tests. Under umask 022 alone, new files would
    // typically be 0644 and folders 0755, so the order shows that restrictProcess() overrides the
    // usual start.
    void initTestCase()
    {
        ::umask(022);
        qputenv("HOME", QFile::encodeName(m_home.path()));
        *GlobalArg::programName() = QStringLiteral("TQCMS");
        *GlobalArg::settingConfigPath() = m_home.filePath("app/tqcms.ini");
        PrivateFiles::restrictProcess();
    }

    // The rows only store the functions; each runs later in writers(), with a fresh folder. An
    // empty list means that the writer failed.
    void writers_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::newRow("database") << Writer([](const QString& folder) {
            return withInstallation(folder, [&](qint64) { return QStringList{folder + "/tqcms.db"}; });
        });
        QTest::newRow("settings") << Writer([](const QString& folder) {
            QSettings settings(folder + "/app/tqcms.ini", QSettings::IniFormat);
            settings.setValue("autoLogin/username", "alice");
            settings.sync();
            return QStringList{folder + "/app", folder + "/app/tqcms.ini"};
        });
        QTest::newRow("window layout") << Writer([](const QString& folder) {
            *GlobalArg::statusConfigPath() = folder + "/layout/statusConfig.ini";
            QList<WindowStatus> windows{WindowStatus()};
            Widget_Status().saveWidgetsStatus(windows);
            return QStringList{folder + "/layout", folder + "/layout/statusConfig.ini"};
        });
        QTest::newRow("device password key") << Writer([](const QString& folder) {
            TQSecretBox::setKeyFolder(folder + "/keys");
            // The sealed text is not needed; the row checks the key file this call leaves behind.
            TQSecretBox::seal("device-pass");
            return QStringList{folder + "/keys", folder + "/keys/device.key"};
        });
        QTest::newRow("automatic-login token") << Writer([](const QString& folder) {
            TQSecretBox::setKeyFolder(folder + "/keys");
            return withInstallation(folder, [&](qint64 userId) {
                // filePath() is asked here, while the settings path still points into this row's
                // folder.
                return TQAutoLoginToken::issue(userId) ? QStringList{folder + "/keys", TQAutoLoginToken::filePath()}
                                                       : QStringList();
            });
        });
        QTest::newRow("log backup") << Writer([](const QString& folder) {
            const QString path = folder + "/logs.xml";
            return LogBackupFile::save(path, LogBackupFile::write({})) ? QStringList{path} : QStringList();
        });
        // Ignores the row's folder, because these folders are made under HOME, which
        // initTestCase() pointed at m_home.
        QTest::newRow("user data folders") << Writer([](const QString&) {
            TQAppSettings::instance();
            QStringList made{QDir::homePath() + "/TQCMS"};
            for (const char* sub : {"picture", "video", "config", "log", "alarmConfig"})
                made << QDir::homePath() + "/TQCMS/" + sub;
            return made;
        });
    }

    void writers()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QStringList made = write(dir.path());
        // Without this, a failed writer's empty list would skip the loop and pass.
        QVERIFY(!made.isEmpty());
        for (const QString& path : made) {
            const QFileInfo info(path);
            QVERIFY2(info.exists(), qPrintable(path));
            QCOMPARE(modeOf(path), info.isDir() ? mode_t(0700) : mode_t(0600));
        }
    }

    // Only the owner's bits survive and none are added: 0660 & 0700 gives 0600, and 0444 & 0700
    // gives 0400.
    void olderFilesAreClosed_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("file readable by all") << false << 0644 << 0600;
        QTest::newRow("file writable by the group") << false << 0660 << 0600;
        QTest::newRow("owner-only file") << false << 0600 << 0600;
        QTest::newRow("read-only file") << false << 0444 << 0400;
        QTest::newRow("folder open to all") << true << 0755 << 0700;
        QTest::newRow("private folder") << true << 0700 << 0700;
    }

    void olderFilesAreClosed()
    {
        QFETCH(bool, folder);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("old");
        if (folder) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // chmod() is not subject to the umask, so it can set open modes such as 0644 that creating
        // the file here would not give.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
        QVERIFY(PrivateFiles::restrictExisting(path));
        QCOMPARE(modeOf(path), mode_t(after));
    }

    void restrictingLeavesLinksAndMissingFiles()
    {
        QTemporaryDir dir;
        // A path that does not exist counts as success.
        QVERIFY(PrivateFiles::restrictExisting(dir.filePath("missing")));
        const QString target = dir.filePath("target");
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
        QVERIFY(QFile::link(target, dir.filePath("link")));
        QVERIFY(!PrivateFiles::restrictExisting(dir.filePath("link")));
        // chmod() on a link would change its target, so an unchanged 0644 shows the link was not
        // followed.
        QCOMPARE(modeOf(target), mode_t(0644));
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestPrivateFiles)
#include "tst_private_files.moc"
