// A disk mounted below the second '/' of a path is measured as itself, not
// as the disk its parent folder lies on. The test makes a mount namespace of
// its own before any thread starts and mounts a 64 MB tmpfs there; it is
// skipped where no namespace may be made.
#include "StorageTestSupport.h"

#include <TQLocalDiskInfo.h>
#include <TQTreeModel.h>

#include <QApplication>
#include <QtTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool writeFile(const char* path, const char* text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const ssize_t length = ssize_t(strlen(text));
    const bool written = write(fd, text, size_t(length)) == length;
    close(fd);
    return written;
}

// A mount namespace of the process's own whose mounts never reach the one it
// came from: as root a plain one, else one inside a user namespace where the
// caller is root. Both need a process of one thread, so this runs first.
bool ownMountNamespace()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        char map[64];
        writeFile("/proc/self/setgroups", "deny");
        std::snprintf(map, sizeof map, "0 %u 1", unsigned(uid));
        if (!writeFile("/proc/self/uid_map", map))
            return false;
        std::snprintf(map, sizeof map, "0 %u 1", unsigned(gid));
        if (!writeFile("/proc/self/gid_map", map))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool s_ownNamespace = false;

} // namespace

class TstSavePathVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void measuredAsItself();

private:
    QString m_mount;
    bool m_mounted = false;
};

void TstSavePathVolume::initTestCase()
{
    // Never mount into the namespace everybody else uses.
    if (!s_ownNamespace)
        QSKIP("no mount namespace of its own allowed here");
    // HOME below the second '/': <tmp>/<folder>/mnt.
    m_mount = storageTestHome().filePath(QStringLiteral("mnt"));
    QVERIFY(QDir().mkpath(m_mount));
    if (mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, "size=64m") != 0)
        QSKIP("mounting is not allowed here");
    m_mounted = true;
}

void TstSavePathVolume::cleanupTestCase()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
}

void TstSavePathVolume::measuredAsItself()
{
    const QString folder = m_mount + QStringLiteral("/records");
    QVERIFY(QDir().mkpath(folder));
    quint64 total = 0;
    quint64 free = 0;
    QVERIFY(TQLocalDiskInfo::getDiskSizeInfo(folder, total, free));
    QCOMPARE(total, quint64(64));
    QVERIFY(free <= 64);
    QCOMPARE(TQLocalDiskInfo::getDiskFreeSpace(folder), free);
    quint64 outerTotal = 0;
    quint64 outerFree = 0;
    QVERIFY(TQLocalDiskInfo::getDiskSizeInfo(storageTestHome().path(), outerTotal, outerFree));
    QVERIFY(outerTotal != 64);

    // The default save path on it is full by its space.
    qputenv("HOME", m_mount.toUtf8());
    TQTreeModel model;
    qputenv("HOME", storageTestHome().path().toUtf8());
    const QVector<_LocalSavePathInfo_S> paths = model.savePaths();
    QCOMPARE(paths.size(), 1);
    QVERIFY(paths.first().path.startsWith(m_mount));
    QCOMPARE(paths.first().total, quint64(64));
    QCOMPARE(paths.first().usable, quint64(0));

    // A path that is not there cannot be measured: unknown, not 0 MB.
    QVERIFY(!TQLocalDiskInfo::getDiskSizeInfo(m_mount + QStringLiteral("/gone"), total, free));
    QCOMPARE(TQLocalDiskInfo::getDiskFreeSpace(m_mount + QStringLiteral("/gone")), quint64(0));
}

int main(int argc, char** argv)
{
    s_ownNamespace = ownMountNamespace();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstSavePathVolume test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savepath_volume.moc"
