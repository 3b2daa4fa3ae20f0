// The record save paths: the first start, the stored flags and current
// index, the operator's choices with the signals they send, the current
// path, the table, and the clean-up after deleted files, on volumes of
// given sizes.
#include "StorageTestSupport.h"

#include <TQAppSettingItem.h>
#include <TQStorageLimits.h>
#include <TQTreeModel.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// One element of the stored path list. flag holds the numbers the model uses itself: 0 full, 1
// usable, 2 switched off by the operator.
struct StoredEntry
{
    QString filepath;
    int flag;
};
// Test columns carry their values in a QVariant, so the element type of QList<StoredEntry> is made
// known to the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(StoredEntry)

namespace {

// The path the model is expected to pick by itself. Its first two characters also serve as the
// short key that storedFlags and switchingOn write.
QString defaultPath()
{
    return storageTestHome().filePath(QStringLiteral("tqcms/localRecordFile"));
}

// Writes the settings array as an earlier run left it; no entries and no
// index removes it.
void storeArray(const QList<StoredEntry>& entries, const QVariant& current = QVariant())
{
    TQAppSettingItemBase::withSettings([&](QSettings& s) {
        // The index lies under the same group as the array, so this one call clears the entries,
        // their count and the index. It has to come before the writes below.
        s.remove(QStringLiteral("LocalRecordSaveMng"));
        if (!entries.isEmpty()) {
            // QSettings counts array elements from 1 in the file: entry 0 of the list ends up
            // under LocalRecordSaveMng/1.
            s.beginWriteArray(QStringLiteral("LocalRecordSaveMng"), int(entries.size()));
            for (int i = 0; i < entries.size(); ++i) {
                s.setArrayIndex(i);
                s.setValue(QStringLiteral("Filepath"), entries.at(i).filepath);
                s.setValue(QStringLiteral("flag"), entries.at(i).flag);
            }
            // The array has to be closed before the index is written, or the index key would land
            // inside the last element's group.
            s.endArray();
        }
        // An invalid variant leaves the key missing, which is a different case from a stored -1:
        // storedFlags expects index 0 for the missing key.
        if (current.isValid())
            s.setValue(QStringLiteral("LocalRecordSaveMng/curSavePathInfoIndex"), current);
    });
}

// A list of any other length gives a default-constructed entry instead of a read out of range, so
// a test that cares about the count checks it separately.
_LocalSavePathInfo_S onlyPath(const TQTreeModel& model)
{
    const QVector<_LocalSavePathInfo_S> paths = model.savePaths();
    return paths.size() == 1 ? paths.first() : _LocalSavePathInfo_S();
}

} // namespace

class TstSavePaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtTest runs this before the first init() and before the data functions, so the test home
        // is asked for before settings are written or defaultPath() is used in a row.
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    // Runs before every test function and every data row, so no list or index written by one
    // reaches the next. Folders on disk are not covered; the tests that make them remove them.
    void init() { storeArray({}); }

    void firstStart_data();
    void firstStart();
    void unmeasurableHomeGivesNoPath();
    void storedFlags_data();
    void storedFlags();
    void writtenListComesBack();
    void switchingOn_data();
    void switchingOn();
    void switchingOffTheCurrentPath();
    void unknownSpaceKeepsTheFlag();
    void currentPathAndFullness();
    void table();
    void deletedFileFreesItsPath_data();
    void deletedFileFreesItsPath();
    void emptyDayFoldersGo();
};

void TstSavePaths::firstStart_data()
{
    QTest::addColumn<quint64>("free");
    // What is left above the 9000 MB limit: 20000 - 9000 = 11000. With 8000 free the unsigned
    // difference must stop at 0 and not wrap round.
    QTest::addColumn<quint64>("usable");
    QTest::newRow("room") << quint64(20000) << quint64(11000);
    // Full by its space, usable again because nothing was stored yet.
    QTest::newRow("little room") << quint64(8000) << quint64(0);
}

void TstSavePaths::firstStart()
{
    QFETCH(quint64, free);
    QFETCH(quint64, usable);
    FakeDiskSpace space;
    // Set before the model is built, because the sizes are checked below without a refresh in
    // between.
    space.fallback = FakeDiskSpace::mb(50000, free);
    TQTreeModel model(&space);
    const _LocalSavePathInfo_S p = onlyPath(model);
    QCOMPARE(p.path, defaultPath());
    QVERIFY(QFileInfo(defaultPath()).isDir());
    QCOMPARE(p.flag, int(_LocalSavePathInfo_S::Usable));
    QCOMPARE(p.total, quint64(50000));
    QCOMPARE(p.usable, usable);
    QCOMPARE(model.getCurVideoSavePathIndex(), 0); // chosen on first ask
}

void TstSavePaths::unmeasurableHomeGivesNoPath()
{
    FakeDiskSpace space;
    space.failing = true;
    TQTreeModel model(&space);
    QVERIFY(model.savePaths().isEmpty());
    QCOMPARE(model.getCurVideoSavePathIndex(), -1);
    QCOMPARE(model.getCurSavedPath(), QString());
    // An empty list counts as full, so a caller that asks before recording gets the same answer
    // for no path as for no room.
    QVERIFY(model.isEveryDirFull());
}

void TstSavePaths::storedFlags_data()
{
    // Just the first two characters, the short key. The row called alike starts with them but is
    // longer and differs from the whole path, so it must match neither way.
    const QString mine = defaultPath().left(2);
    QTest::addColumn<QList<StoredEntry>>("entries");
    QTest::addColumn<QVariant>("current");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("index");
    const QString whole = defaultPath();
    // Another folder on a volume whose path begins as this one's does.
    const QString alike = mine + QStringLiteral("other/localRecordFile");
    QTest::newRow("switched off, by its whole path") << QList<StoredEntry>{{whole, 2}} << QVariant(0) << 2 << 0;
    QTest::newRow("by its whole path with a closing slash")
        << QList<StoredEntry>{{whole + QChar('/'), 2}} << QVariant(0) << 2 << 0;
    QTest::newRow("a path that begins alike is another path")
        << QList<StoredEntry>{{alike, 2}} << QVariant(0) << 1 << 0;
    QTest::newRow("alike, then its own entry") << QList<StoredEntry>{{alike, 1}, {whole, 2}} << QVariant(0) << 2 << 0;
    QTest::newRow("its own entry, then one alike") << QList<StoredEntry>{{whole, 2}, {alike, 1}} << QVariant(0) << 2 << 0;
    // Files of earlier versions kept a path's first two characters.
    QTest::newRow("an earlier file's entry, by its first two characters")
        << QList<StoredEntry>{{mine, 2}} << QVariant(0) << 2 << 0;
    // The volume has room here, yet the stored 0 stands: the start lifts the full flag for a path
    // without a stored entry, as in firstStart, but not for one stored as full.
    QTest::newRow("a later entry wins") << QList<StoredEntry>{{mine, 2}, {mine, 0}} << QVariant(0) << 0 << 0;
    // Counts as another folder as long as the test home does not itself begin with these two
    // characters.
    QTest::newRow("another folder's entry") << QList<StoredEntry>{{QStringLiteral("/U"), 2}} << QVariant(0) << 1 << 0;
    // The list holds one path, so 0 is its sole valid index. The 3 here and the -5 below are both
    // taken as no current path.
    QTest::newRow("index past the list") << QList<StoredEntry>{{mine, 1}} << QVariant(3) << 1 << -1;
    QTest::newRow("index below -1") << QList<StoredEntry>{{mine, 1}} << QVariant(-5) << 1 << -1;
    QTest::newRow("index missing") << QList<StoredEntry>{{mine, 1}} << QVariant() << 1 << 0;
}

void TstSavePaths::storedFlags()
{
    QFETCH(QList<StoredEntry>, entries);
    QFETCH(QVariant, current);
    QFETCH(int, flag);
    QFETCH(int, index);
    storeArray(entries, current);
    FakeDiskSpace space;
    TQTreeModel model(&space);
    QCOMPARE(onlyPath(model).flag, flag);
    // Checked on its own because onlyPath() hides a wrong count behind a default entry: an
    // unmatched stored entry must not add a second path.
    QCOMPARE(model.savePaths().size(), 1);
    if (index == -1) {
        // None stored as current: the first usable one becomes it.
        QCOMPARE(model.getCurVideoSavePathIndex(), flag == 1 ? 0 : -1);
    } else {
        // A stored index is kept even when its path is switched off: the rows with flag 2 still
        // expect 0.
        QCOMPARE(model.getCurVideoSavePathIndex(), index);
    }
}

void TstSavePaths::writtenListComesBack()
{
    FakeDiskSpace space;
    {
        // The inner block ends this model's life before the file is read and the second model is
        // built, so what comes back can come from the settings alone.
        TQTreeModel model(&space);
        model.modifyLocalVideoSavePathState(0, Qt::Unchecked);
        // Comes after the switch-off, because switching off the current path drops the index. Set
        // in this order, the file gets index 0 together with flag 2.
        model.setCurVideoSavePathIndex(0);
        model.WriteSaveVideoPath();
    }
    // A separate reader pins the layout of the file itself: the count, numbering from 1, and the
    // whole path in place of the two-character key.
    QSettings file(*GlobalArg::settingConfigPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/size")).toInt(), 1);
    QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/1/Filepath")).toString(), defaultPath());
    QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/1/flag")).toInt(), 2);
    QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/curSavePathInfoIndex")).toInt(), 0);

    TQTreeModel next(&space);
    QCOMPARE(onlyPath(next).flag, 2);
    QCOMPARE(next.getCurVideoSavePathIndex(), 0);
}

void TstSavePaths::switchingOn_data()
{
    QTest::addColumn<quint64>("free");
    QTest::addColumn<int>("flag");
    // The limit itself still counts as full: free space has to exceed 9000 MB, so 9001 is the
    // first usable value.
    QTest::newRow("9000 MB free is full") << quint64(9000) << 0;
    QTest::newRow("9001 MB free is usable") << quint64(9001) << 1;
}

void TstSavePaths::switchingOn()
{
    QFETCH(quint64, free);
    QFETCH(int, flag);
    // Starts from a path switched off and a stored index of -1, so that no path is current when
    // the first switch-on happens.
    storeArray({{defaultPath().left(2), 2}}, QVariant(-1));
    FakeDiskSpace space;
    TQTreeModel model(&space);
    QSignalSpy requests(&model, &TQTreeModel::curSavePathChangeReq);
    // Changed after the model was built, so the flag expected below can come only from a new
    // measurement made by the switch-on.
    space.fallback = FakeDiskSpace::mb(50000, free);
    // No path is current: switching one on asks for a new current path.
    model.modifyLocalVideoSavePathState(0, Qt::Checked);
    QCOMPARE(onlyPath(model).flag, flag);
    // One request in both rows, even at 9000 MB, where the path turns out full and cannot become
    // the current one.
    QCOMPARE(requests.count(), 1);

    // The current path found full: it is dropped, and a new one is asked
    // for twice.
    space.fallback = FakeDiskSpace::mb(50000, 20000);
    model.modifyLocalVideoSavePathState(0, Qt::Checked);
    // Asking makes path 0 current, which the next step needs: without a current path there would
    // be nothing to drop. The spy is cleared afterwards so that the count of 2 covers the last
    // call alone.
    QCOMPARE(model.getCurVideoSavePathIndex(), 0);
    requests.clear();
    space.fallback = FakeDiskSpace::mb(50000, 100);
    model.modifyLocalVideoSavePathState(0, Qt::Checked);
    QCOMPARE(onlyPath(model).flag, 0);
    QCOMPARE(requests.count(), 2);
}

void TstSavePaths::switchingOffTheCurrentPath()
{
    FakeDiskSpace space;
    TQTreeModel model(&space);
    // This call also chooses path 0. Without it the switch-off below would meet no current path
    // and would have nothing to drop.
    QCOMPARE(model.getCurVideoSavePathIndex(), 0);
    QSignalSpy requests(&model, &TQTreeModel::curSavePathChangeReq);
    model.modifyLocalVideoSavePathState(0, Qt::Unchecked);
    QCOMPARE(onlyPath(model).flag, 2);
    QCOMPARE(requests.count(), 1);
    // Asking again searches for a usable path, and the only one is now off, so the answer stays
    // -1.
    QCOMPARE(model.getCurVideoSavePathIndex(), -1);
    QCOMPARE(model.getCurSavedPath(), QString());
    // Off again: it is not the current path any more.
    model.modifyLocalVideoSavePathState(0, Qt::Unchecked);
    QCOMPARE(requests.count(), 1);
    // Row 7 lies outside the list of one and must be ignored without a signal.
    model.modifyLocalVideoSavePathState(7, Qt::Unchecked);
    QCOMPARE(requests.count(), 1);
}

void TstSavePaths::unknownSpaceKeepsTheFlag()
{
    FakeDiskSpace space;
    TQTreeModel model(&space);
    // Turned on after the model has measured once, so there is a good flag and size to keep: the
    // 11000 below is from that first measurement.
    space.failing = true;
    // An unplugged disk is not full: a measurement that fails changes no
    // flag, in the refresh or when the operator switches the path on.
    model.initSavePath();
    QCOMPARE(onlyPath(model).flag, 1);
    QCOMPARE(onlyPath(model).usable, quint64(11000));
    model.modifyLocalVideoSavePathState(0, Qt::Checked);
    QCOMPARE(onlyPath(model).flag, 1);
    space.failing = false;
    space.fallback = FakeDiskSpace::mb(50000, 5000);
    model.initSavePath();
    // Once measuring works again, the refresh alone turns the flag from usable to full; no
    // switching by the operator is needed.
    QCOMPARE(onlyPath(model).flag, 0);
    QCOMPARE(onlyPath(model).usable, quint64(0));
}

void TstSavePaths::currentPathAndFullness()
{
    FakeDiskSpace space;
    TQTreeModel model(&space);
    QVERIFY(!model.isEveryDirFull());
    // No index was set or asked for before this, so asking for the path also yields the first
    // usable one.
    QCOMPARE(model.getCurSavedPath(), defaultPath());
    model.setSavePathFlag(0, _LocalSavePathInfo_S::Full);
    // The index is cleared along with the flag, so the next ask has to search again and finds
    // nothing but a full path.
    model.setCurVideoSavePathIndex(-1);
    QVERIFY(model.isEveryDirFull());
    QCOMPARE(model.getCurSavedPath(), QString());
    // The threshold lowered, as the tests of small volumes do.
    const quint64 before = TQStorageLimits::setupMinFreeMB;
    // The limit is static and shared by every test. It is put back before the comparison, because
    // a failing QCOMPARE returns at once and would leave 10 for the tests that follow.
    TQStorageLimits::setupMinFreeMB = 10;
    space.fallback = FakeDiskSpace::mb(64, 50);
    model.modifyLocalVideoSavePathState(0, Qt::Checked);
    TQStorageLimits::setupMinFreeMB = before;
    QCOMPARE(model.getCurSavedPath(), defaultPath());
}

void TstSavePaths::table()
{
    FakeDiskSpace space;
    space.fallback = FakeDiskSpace::mb(1536, 10000);
    TQTreeModel model(&space);
    QTableWidget widget;
    model.toSaveVideoPathTableWidget(&widget);
    QCOMPARE(widget.rowCount(), 1);
    QCOMPARE(widget.columnCount(), 4);
    QCOMPARE(widget.horizontalHeaderItem(1)->text(), LoadStringFromID(538));
    QCOMPARE(widget.item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(widget.item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(widget.item(0, 0)->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(widget.item(0, 1)->text(), defaultPath());
    // Sizes in GB, as the titles say.
    QCOMPARE(widget.horizontalHeaderItem(2)->text(), QStringLiteral("Total (GB)"));
    QCOMPARE(widget.horizontalHeaderItem(3)->text(), QStringLiteral("Free (GB)"));
    // 1536 / 1024 = 1.50, and 10000 / 1024 = 9.766 is shown as 9.77. The last column is the free
    // space, not the part above the limit, which would be 1000 MB or 0.98.
    QCOMPARE(widget.item(0, 2)->text(), QStringLiteral("1.50"));
    QCOMPARE(widget.item(0, 3)->text(), QStringLiteral("9.77"));
    QCOMPARE(widget.columnWidth(1), 200);

    // Filling measures again: a full volume shows what it has free, and a
    // path switched off shows unchecked.
    space.fallback = FakeDiskSpace::mb(1536, 100);
    model.modifyLocalVideoSavePathState(0, Qt::Unchecked);
    model.toSaveVideoPathTableWidget(&widget);
    QCOMPARE(widget.item(0, 3)->text(), QStringLiteral("0.10"));
    QCOMPARE(widget.item(0, 0)->checkState(), Qt::Unchecked);
    // Filling the table measured just 100 MB free, but a path switched off keeps 2 and does not
    // turn to 0.
    QCOMPARE(onlyPath(model).flag, 2);

    // The sizes follow the volume, the operator's ticks stay.
    space.fallback = FakeDiskSpace::mb(1536, 10000 - 41);
    // Ticked in the widget alone, like a choice not yet applied. The refresh must neither reset it
    // from the model's flag 2 nor carry it into the model.
    widget.item(0, 0)->setCheckState(Qt::Checked);
    model.refreshSpaceCells(&widget);
    QCOMPARE(widget.item(0, 3)->text(), QStringLiteral("9.73"));
    QCOMPARE(widget.item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(onlyPath(model).flag, 2);
    // A row whose folder is being chosen anew keeps its sizes.
    widget.item(0, 1)->setText(QStringLiteral("/elsewhere"));
    // Would show as 4.88 if the row were refreshed. Its path cell no longer matches the model's
    // path, so the old size has to stay.
    space.fallback = FakeDiskSpace::mb(1536, 5000);
    model.refreshSpaceCells(&widget);
    QCOMPARE(widget.item(0, 3)->text(), QStringLiteral("9.73"));
}

void TstSavePaths::deletedFileFreesItsPath_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("after");
    QTest::newRow("a full path becomes usable") << 0 << 1;
    QTest::newRow("a path switched off stays off") << 2 << 2;
}

void TstSavePaths::deletedFileFreesItsPath()
{
    QFETCH(int, flag);
    QFETCH(int, after);
    FakeDiskSpace space;
    TQTreeModel model(&space);
    model.setSavePathFlag(0, flag);
    const QString day = defaultPath() + QStringLiteral("/20240305");
    const QString kept = defaultPath() + QStringLiteral("/20240306/CH1-131073_1_2_20240306000000.rf");
    QVERIFY(QDir().mkpath(day));
    QVERIFY(touch(kept));
    // The file was deleted; its day folder is empty.
    model.modifyVideoSavePathFlag(day + QStringLiteral("/CH1-131073_1_2_20240305000000.rf"));
    QCOMPARE(onlyPath(model).flag, after);
    QVERIFY(!QFileInfo::exists(day));
    // A day folder that still holds a file stays.
    model.modifyVideoSavePathFlag(defaultPath() + QStringLiteral("/20240306/CH1-131073_1_2_20240306010000.rf"));
    QVERIFY(QFileInfo::exists(kept));
    // init() clears just the settings, so the folders are removed here; otherwise the next data
    // row would start with them in place.
    QVERIFY(QDir(defaultPath()).removeRecursively());
}

void TstSavePaths::emptyDayFoldersGo()
{
    FakeDiskSpace space;
    TQTreeModel model(&space);
    const QDir root(defaultPath());
    // Of the four folders this one alone is both empty and named as a date. The others each miss
    // one condition: one holds a file, one has a plain name, and one has month 13.
    QVERIFY(root.mkpath(QStringLiteral("20240301")));
    QVERIFY(touch(root.filePath(QStringLiteral("20240302/a.rf"))));
    QVERIFY(root.mkpath(QStringLiteral("exports")));
    QVERIFY(root.mkpath(QStringLiteral("20241301"))); // not a date
    const QString currentFolder = QDir::currentPath();
    model.delEmptyDir();
    // The working folder belongs to the whole process, so a clean-up that walks through folders
    // must not leave it changed.
    QCOMPARE(QDir::currentPath(), currentFolder);
    QVERIFY(!root.exists(QStringLiteral("20240301")));
    QVERIFY(root.exists(QStringLiteral("20240302/a.rf")));
    QVERIFY(root.exists(QStringLiteral("exports")));
    QVERIFY(root.exists(QStringLiteral("20241301")));
    QVERIFY(QDir(defaultPath()).removeRecursively());
}

// The table test creates a QTableWidget, which needs the full application object that this macro
// sets up.
QTEST_MAIN(TstSavePaths)
#include "tst_savepaths.moc"
