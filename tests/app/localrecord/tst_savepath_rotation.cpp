// The save-path watcher of scheduled recording and the disk monitor, over
// volumes of any size: when a path is given up, when recording moves on,
// when loop overwrite deletes the oldest day and what it never deletes,
// and when the monitor warns.
#include <ModelTestDb.h>
#include <StorageTestSupport.h>

#include <FileSearch.h>
#include <TQClock.h>
#include <TQLocalDiskInfo.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQLocalRecordFileMng.h>
#include <TQSeam.h>
#include <TQStorageLimits.h>
#include <TQTreeModel.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

// Holds the time at noon on 31 March 2024, so that file ages counted back from now give the same
// dates on every run.
class FixedClock : public TQClock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 31), QTime(12, 0)); }
};

// Two save paths on volumes of their own, the second one empty, and an
// index over a fresh database.
struct Rotation
{
    // The tree already has its default path at index 0, so the two appended here get index 1
    // (first) and index 2 (second). The tests use these numbers for flags and for the current
    // path.
    Rotation()
    {
        first = root.filePath(QStringLiteral("disk1"));
        second = root.filePath(QStringLiteral("disk2"));
        QDir().mkpath(first);
        QDir().mkpath(second);
        // Both volumes start with 20000 MB free of 50000, well above the limits set in
        // initTestCase(). A test fills a path by replacing its entry here or by setting its flag.
        space.volumes.insert(first, FakeDiskSpace::mb(50000, 20000));
        space.volumes.insert(second, FakeDiskSpace::mb(50000, 20000));
        tree = std::make_unique<TQTreeModel>(&space);
        // The set-up's default path is not used here.
        tree->setSavePathFlag(0, _LocalSavePathInfo_S::NotUsed);
        for (const QString& p : {first, second}) {
            _LocalSavePathInfo_S path;
            path.path = p;
            tree->appendSavePath(path);
        }
        tree->setCurVideoSavePathIndex(1);
        index = std::make_unique<TQLocalRecordFileInfosMng>();
        mng = std::make_unique<TQLocalRecordFileMng>(tree.get(), index.get(), &space);
        // The lambda reads the set at the moment of the call, so a test may add an open file after
        // the manager was built.
        mng->filesInUse = [this] { return open; };
    }

    // A record file of the day in the path, on disk (unless gone) and
    // indexed, opened at the given time.
    QString file(const QString& path, const QDateTime& saved, bool onDisk = true)
    {
        // The folder is the day and the name ends in the full time: kMarch in the first path gives
        // disk1/20240301/CH1-131073_1_2_20240301080000.rf.
        const QString name = path + QChar('/') + saved.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/CH1-131073_1_2_")
            + saved.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".rf");
        if (onDisk)
            touch(name);
        auto entry = TQLocalRecordFileInfoPtr::create();
        entry->GroupDevId = 1;
        entry->ChannelId = 2;
        entry->filePath = name;
        entry->SaveTime = saved;
        index->addRecordFile(entry);
        return name;
    }
    QStringList indexed() const
    {
        QStringList paths;
        for (const TQLocalRecordFileInfoPtr& e : index->fileList())
            paths << e->filePath;
        return paths;
    }
    int flag(int i) const { return tree->savePaths().at(i).flag; }

    // Members are destroyed from the bottom up, so the manager goes before the index, the tree and
    // the fake volumes it was given pointers to, and the database outlives them all. Keep this
    // order.
    ModelTestDb db;
    QTemporaryDir root;
    QString first, second;
    FakeDiskSpace space;
    std::unique_ptr<TQTreeModel> tree;
    std::unique_ptr<TQLocalRecordFileInfosMng> index;
    std::unique_ptr<TQLocalRecordFileMng> mng;
    QSet<QString> open;
    FixedClock clock;
    // Takes the address of clock and so has to follow it. Both exist before the constructor's body
    // runs, so the tree, index and manager are built with the fixed time in place.
    TQSeamPart<TQClock> clockPart{&clock};
};

// Thirty days before the fixed date. The tests add up to an hour to it and stay within 1 March;
// addDays(1) starts a new day for the overwrite.
const QDateTime kMarch(QDate(2024, 3, 1), QTime(8, 0));

// The settings are one instance for the whole process, so a value set by one test would reach the
// next; init() puts the defaults back before each test and each data row.
void setLoop(bool saveIsCover, bool autoCover, int days)
{
    TQAppSettings* s = TQAppSettings::instance();
    s->localRecordSaveIsCover.setValue(saveIsCover);
    s->localRecordAutoCover.setValue(autoCover);
    s->localRecordDurationDays.setValue(days);
}

} // namespace

class TstSavePathRotation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        TQStorageLimits::setupMinFreeMB = 9001;
        // A path counts as full at this value itself: 8999 MB free gives it up, 9000 does not. The
        // rows of currentPathFullness_data() stand on both sides of that limit.
        TQStorageLimits::workerFullAtMB = 8999;
    }
    void init() { setLoop(true, true, 30); }

    void currentPathFullness_data();
    void currentPathFullness();
    void everyPathFull_data();
    void everyPathFull();
    void oldestDayIsDeleted();
    void whatOverwriteNeverDeletes();
    void pausedWorkerResumesWhenRoomCanBeMade();
    void diskMonitor_data();
    void diskMonitor();
};

// A flag of 1 is a usable path and 0 one that was given up. Current index 2 means that recording
// moved to the second path, which still has its 20000 MB.
void TstSavePathRotation::currentPathFullness_data()
{
    QTest::addColumn<int>("freeMB"); // -1: cannot be measured
    QTest::addColumn<int>("flagAfter");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<int>("switches");
    QTest::newRow("9000 MB free stays usable") << 9000 << 1 << 1 << 0;
    QTest::newRow("8999 MB free moves on") << 8999 << 0 << 2 << 1;
    // A failed measurement must not be read as 0 MB, or a volume that does not answer for a moment
    // would be given up.
    QTest::newRow("unknown space is not full") << -1 << 1 << 1 << 0;
}

void TstSavePathRotation::currentPathFullness()
{
    QFETCH(int, freeMB);
    QFETCH(int, flagAfter);
    QFETCH(int, currentAfter);
    QFETCH(int, switches);
    Rotation r;
    // The unmeasurable case is set apart because quint64(-1) would turn into an enormous amount of
    // free space.
    if (freeMB < 0)
        r.space.missing.insert(r.first);
    else
        r.space.volumes.insert(r.first, FakeDiskSpace::mb(50000, quint64(freeMB)));
    // A spy records only what is emitted after its creation, so both are attached before the scan.
    QSignalSpy switched(r.mng.get(), &TQLocalRecordFileMng::switchLocalRecordFilepath);
    QSignalSpy full(r.mng.get(), &TQLocalRecordFileMng::DirFullSignal);
    r.mng->scanDisk(false);
    QCOMPARE(r.flag(1), flagAfter);
    QCOMPARE(r.tree->getCurVideoSavePathIndex(), currentAfter);
    QCOMPARE(switched.count(), switches);
    QCOMPARE(full.count(), 0);
    // The next cycle measures the new path and stays there.
    r.mng->scanDisk(false);
    QCOMPARE(switched.count(), switches);
}

void TstSavePathRotation::everyPathFull_data()
{
    QTest::addColumn<bool>("saveIsCover");
    QTest::addColumn<bool>("autoCover");
    QTest::addColumn<int>("oldestAgeDays");
    QTest::addColumn<bool>("overwrites");
    // With immediate overwrite the age does not count, so one day is enough. Otherwise the limit
    // of 30 days includes its last day: a file of 1 March may go at noon on 31 March. With loop
    // recording off even 60 days change nothing.
    QTest::newRow("immediate overwrite") << true << true << 1 << true;
    QTest::newRow("kept 30 days, oldest 10 days old") << true << false << 10 << false;
    QTest::newRow("kept 30 days, oldest 30 days old") << true << false << 30 << true;
    QTest::newRow("loop recording off") << false << true << 60 << false;
}

void TstSavePathRotation::everyPathFull()
{
    QFETCH(bool, saveIsCover);
    QFETCH(bool, autoCover);
    QFETCH(int, oldestAgeDays);
    QFETCH(bool, overwrites);
    setLoop(saveIsCover, autoCover, 30);
    Rotation r;
    const QDateTime oldest = r.clock.now().addDays(-oldestAgeDays);
    const QString old = r.file(r.first, oldest);
    // An hour old and so of another day than the oldest file, even in the row of one day; deleting
    // the oldest day must leave it.
    const QString newer = r.file(r.second, r.clock.now().addSecs(-3600));
    // The first path is full by its flag alone, the second by its 100 MB, which the scan has to
    // find out. After that no path is left and the overwrite rule decides.
    r.tree->setSavePathFlag(1, _LocalSavePathInfo_S::Full);
    r.tree->setCurVideoSavePathIndex(2);
    r.space.volumes.insert(r.second, FakeDiskSpace::mb(50000, 100));
    QSignalSpy switched(r.mng.get(), &TQLocalRecordFileMng::switchLocalRecordFilepath);
    QSignalSpy full(r.mng.get(), &TQLocalRecordFileMng::DirFullSignal);

    r.mng->scanDisk(false);
    QCOMPARE(QFileInfo::exists(old), !overwrites);
    QVERIFY(QFileInfo::exists(newer));
    if (overwrites) {
        // The day's path is usable again and current.
        QCOMPARE(r.flag(1), 1);
        QCOMPARE(r.tree->getCurVideoSavePathIndex(), 1);
        QCOMPARE(r.indexed(), QStringList({newer}));
        QCOMPARE(full.count(), 0);
        QCOMPARE(switched.count(), 1);
    } else {
        QVERIFY(r.tree->isEveryDirFull());
        QCOMPARE(r.indexed().size(), 2);
        QCOMPARE(full.count(), 1);
        // The argument is false here, where nothing was deleted;
        // pausedWorkerResumesWhenRoomCanBeMade() gets true once room was made.
        QCOMPARE(full.first().first().toBool(), false);
    }
}

// Three files of 1 March lie across both paths, one of them missing from the disk, and one file of
// 2 March. The day is taken as a whole, whichever path its files are on.
void TstSavePathRotation::oldestDayIsDeleted()
{
    Rotation r;
    const QString a = r.file(r.first, kMarch);
    const QString gone = r.file(r.first, kMarch.addSecs(1800), false);
    const QString b = r.file(r.second, kMarch.addSecs(3600));
    const QString nextDay = r.file(r.first, kMarch.addDays(1));
    const QString picture = FileSearch::getRecordSnapName(a);
    QVERIFY(touch(picture));

    // Counts the files removed from disk, a and b. The missing one adds nothing, but its entry
    // leaves the index as well.
    QCOMPARE(r.mng->delOldVideoFile(), 2);
    QVERIFY(!QFileInfo::exists(a));
    QVERIFY(!QFileInfo::exists(b));
    // Pictures made at record start are not indexed and stay.
    QVERIFY(QFileInfo::exists(picture));
    QCOMPARE(r.indexed(), QStringList({nextDay}));
    // The second path's day folder went with its last file.
    QVERIFY(!QFileInfo::exists(QFileInfo(b).absolutePath()));
}

void TstSavePathRotation::whatOverwriteNeverDeletes()
{
    Rotation r;
    QTemporaryDir elsewhere;
    // Being written; outside every save path (a folder the operator
    // dropped); through a link out of the save path; on a path that
    // vanished (an unplugged disk).
    const QString recording = r.file(r.first, kMarch);
    r.open.insert(recording);
    const QString foreign = r.file(elsewhere.path(), kMarch.addSecs(60));
    // The link disk2/20240229 leads to elsewhere/20240301, a folder that exists because the
    // foreign file was made first. A path that looks like one of disk2 thus ends outside it.
    QVERIFY(QFile::link(elsewhere.path() + QStringLiteral("/20240301"), r.second + QStringLiteral("/20240229")));
    const QString linked = r.file(r.second, QDateTime(QDate(2024, 2, 29), QTime(23, 0)), false);
    QVERIFY(touch(elsewhere.path() + QStringLiteral("/20240301/") + QFileInfo(linked).fileName()));
    r.file(r.root.filePath(QStringLiteral("unplugged")), kMarch.addSecs(120), false);
    QVERIFY(QFileInfo::exists(linked));

    // The linked file's day comes first; then the others' day.
    QCOMPARE(r.mng->delOldVideoFile(), 0);
    QCOMPARE(r.mng->delOldVideoFile(), 0);
    QVERIFY(QFileInfo::exists(recording));
    QVERIFY(QFileInfo::exists(foreign));
    QVERIFY(QFileInfo::exists(linked));
    // Only the open file stays indexed; with nothing else there is nothing
    // to make room with.
    QCOMPARE(r.indexed(), QStringList({recording}));
    QVERIFY(!r.mng->isNeedDelOldFile());
    // One path is full by flag and the other by its 10 MB. Immediate overwrite is on, so what
    // keeps the recording is that it is open, not its age.
    r.tree->setSavePathFlag(2, _LocalSavePathInfo_S::Full);
    r.space.volumes.insert(r.first, FakeDiskSpace::mb(50000, 10));
    QSignalSpy full(r.mng.get(), &TQLocalRecordFileMng::DirFullSignal);
    r.mng->scanDisk(false);
    QCOMPARE(full.count(), 1);
    QCOMPARE(full.first().first().toBool(), false);
    QVERIFY(QFileInfo::exists(recording));
}

void TstSavePathRotation::pausedWorkerResumesWhenRoomCanBeMade()
{
    // Files are kept 30 days, so the one made below, five days old, may not go yet.
    setLoop(true, false, 30);
    Rotation r;
    r.tree->setSavePathFlag(1, _LocalSavePathInfo_S::Full);
    r.tree->setSavePathFlag(2, _LocalSavePathInfo_S::Full);
    // No path is current while everything is full; -1 is the state the worker was paused in.
    r.tree->setCurVideoSavePathIndex(-1);
    const QString old = r.file(r.first, r.clock.now().addDays(-5));
    QSignalSpy full(r.mng.get(), &TQLocalRecordFileMng::DirFullSignal);
    QSignalSpy resume(r.mng.get(), &TQLocalRecordFileMng::doWorkReq);
    // Too young to go: the paused worker stays paused.
    r.mng->scanDisk(true);
    r.mng->dirFullNoRecordChanege(true);
    QCOMPARE(full.count(), 0);
    QCOMPARE(resume.count(), 0);
    QVERIFY(QFileInfo::exists(old));
    // The operator switches immediate overwrite on and saves.
    setLoop(true, true, 30);
    r.mng->dirFullNoRecordChanege(true);
    // The call only asks the worker to go on; the scan that follows deletes the file, reports true
    // and makes the first path current.
    QCOMPARE(resume.count(), 1);
    r.mng->scanDisk(true);
    QVERIFY(!QFileInfo::exists(old));
    QCOMPARE(full.count(), 1);
    QCOMPARE(full.first().first().toBool(), true);
    QCOMPARE(r.tree->getCurVideoSavePathIndex(), 1);
}

// Against the threshold of 600 set in diskMonitor(), less than 600 warns and less than 300 also
// stops the recording. Hence 299 does both, 300 only warns and 600 does neither.
void TstSavePathRotation::diskMonitor_data()
{
    QTest::addColumn<int>("freeMB"); // -1: the query fails
    QTest::addColumn<bool>("warns");
    QTest::addColumn<bool>("stops");
    QTest::newRow("250 of 600") << 250 << true << true;
    QTest::newRow("299, the last to stop") << 299 << true << true;
    QTest::newRow("300") << 300 << true << false;
    QTest::newRow("450") << 450 << true << false;
    QTest::newRow("600, the threshold") << 600 << false << false;
    // Zero is a real measurement and the worst one; it must not be mistaken for the failed query
    // of the next row.
    QTest::newRow("0 MB is full") << 0 << true << true;
    QTest::newRow("failed query") << -1 << false << false;
}

void TstSavePathRotation::diskMonitor()
{
    QFETCH(int, freeMB);
    QFETCH(bool, warns);
    QFETCH(bool, stops);
    TQAppSettings::instance()->diskFree.setValue(600);
    const QString video = QStringLiteral("/srv/video");
    FakeDiskSpace space;
    if (freeMB < 0)
        space.failing = true;
    else
        space.volumes.insert(video, FakeDiskSpace::mb(100000, quint64(freeMB)));
    TQLocalDiskInfo monitor(&space);
    QSignalSpy warning(&monitor, &TQLocalDiskInfo::showMessageRequest);
    QSignalSpy stop(&monitor, &TQLocalDiskInfo::stopRecordRequest);
    // The result tells whether a warning was given; a stop comes in addition to the warning and
    // not in its place.
    QCOMPARE(monitor.checkLoaclDiskFreespace(video), warns);
    QCOMPARE(warning.count(), warns ? 1 : 0);
    QCOMPARE(stop.count(), stops ? 1 : 0);
    // The folder itself is what is measured.
    if (warns)
        QCOMPARE(warning.first().first().toString(), video);
}

QTEST_MAIN(TstSavePathRotation)
#include "tst_savepath_rotation.moc"
