// Names of local files, their stamps, suffixes and read-back, the time
// conversions and path buffers, and the searches over real day folders.
#include "StorageTestSupport.h"

#include <FileSearch.h>
#include <Model_ServiceLocator.h>
#include <TQTreeModel.h>

#include <QThread>
#include <QtTest>

#include <cstring>

namespace {

// The text must match this format exactly, as QDateTime::fromString gives an invalid time for
// anything else. The result is in local time, so tests that expect UTC compare only the fields.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Builds the day folder under the same picture folder that storageTestHome() puts in the settings,
// so a file touched here lies where getCaptureFileName looks.
QString picturesOf(const QString& day)
{
    return storageTestHome().filePath(QStringLiteral("picture/") + day);
}

// Day folders of a search fixture: each file named in the general form.
struct DayFolders
{
    // The folder and its files go when the fixture is destroyed, so paths returned by add() are
    // good only while it lives.
    QTemporaryDir root;
    QString add(const QString& day, const QString& name)
    {
        // touch() makes the day folder on the way. The file stays empty, since the searches are
        // tested on names and dates alone.
        const QString path = root.filePath(day + QChar('/') + name);
        touch(path);
        return path;
    }
    // Gives the root above the day folders, as searchFilesInDirList finds the days itself.
    // searchFiles and searchOldFiles are handed a single day folder instead.
    QStringList dirs() const { return {root.path()}; }
};

// Keeps the order of the paths, so a comparison with an expected list checks the sorting of a
// search as well as its hits.
QStringList names(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

// The stamp counter and the settings object live as long as the process, so one test can disturb
// the next. Each test that expects an exact stamp therefore works on a date of its own, and a test
// that changes a setting puts it back before its first check, because a failed QCOMPARE or QVERIFY
// leaves the function at once.
class TstFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must come first: it points HOME and the settings at the temporary folder before any code
        // under test reads them.
        storageTestHome();
        // readBack builds its expected lines with LoadStringFromID, so without the language file
        // there is nothing to compare with. A failure here makes Qt Test skip the remaining tests.
        QVERIFY(loadEnglishTexts());
    }

    void generalNames_data();
    void generalNames();
    void stampsWithinOneSecond();
    void existingFileIsSkipped();
    void writersGoingBackAndForth();
    void manyThreadsGetDistinctNames();
    void recordSuffixes_data();
    void recordSuffixes();
    void pictureSuffixByEdition();
    void emptyFolderSettingGivesNoName();
    void scheduledNamesLeaveAVanishedSavePathAlone();
    void readBack_data();
    void readBack();
    void playerSnapshotName_data();
    void playerSnapshotName();
    void times_data();
    void times();
    void pathBuffers_data();
    void pathBuffers();
    void recordSnapshots();
    void searchSpansDays();
    void searchSkipsNamesOffTheLayout();
    void searchByKind_data();
    void searchByKind();
    void searchByDeviceAndChannel();
    void searchForRemovedDevices();
};

// The expected layout is name, CH with the channel number plus one, kind, device id, channel id
// and stamp, inside a folder named after the day. Channel number 0 gives CH1, for example. Every
// row has its own second; a repeated one would gain a suffix such as _001.
void TstFileSearch::generalNames_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("no");
    QTest::addColumn<qint64>("deviceId");
    QTest::addColumn<qint64>("channelId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("gate, first of its second")
        << "Gate" << 0 << qint64(12) << qint64(40) << int(FileSearch::LiveCapture) << "2024-03-05 10:15:30"
        << "20240305/Gate_CH1_2_12_40_20240305101530.png";
    // Each forbidden character becomes one underscore: the seven between C and D, the line break
    // among them, give seven underscores.
    QTest::newRow("characters a file name cannot hold")
        << "A/B:C\\*<>|\"\nD" << 3 << qint64(1) << qint64(2) << int(FileSearch::AlarmCapture)
        << "2024-03-05 11:00:00" << "20240305/A_B_C_______D_CH4_262144_1_2_20240305110000.png";
    // The ids are chosen to show a narrowing: 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, and 4294967297 is 2^32 + 1, which would shrink to 1 in 32 bits.
    QTest::newRow("ids in full")
        << "x" << 31 << qint64(9007199254740993) << qint64(4294967297) << int(FileSearch::PlaybackCapture)
        << "2024-03-06 00:00:00" << "20240306/x_CH32_8_9007199254740993_4294967297_20240306000000.png";
    // If the name were put in first and later fields filled in with further QString::arg calls,
    // those would replace the %1 and %2 that belong to the name.
    QTest::newRow("a pattern in the name stays as written")
        << "Cam %1 %2" << 0 << qint64(5) << qint64(6) << int(FileSearch::LiveCapture) << "2024-03-06 00:00:01"
        << "20240306/Cam %1 %2_CH1_2_5_6_20240306000001.png";
}

void TstFileSearch::generalNames()
{
    QFETCH(QString, device);
    QFETCH(int, no);
    QFETCH(qint64, deviceId);
    QFETCH(qint64, channelId);
    QFETCH(int, type);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    PlacedChannel placed(device, deviceId, ushort(no), channelId);
    const QString path = FileSearch::getCaptureFileName(at(time), placed.channel, FileSearch::FileType(type));
    QCOMPARE(path, storageTestHome().filePath(QStringLiteral("picture/") + expected));
    // Asking for the name also creates the day folder, so a caller can open the file straight
    // away.
    QVERIFY(QFileInfo(path).dir().exists());
}

// Follows the counter of one second to its end: the bare stamp, then _001 to _999, which makes
// 1,000 names, and then the carry into the next second.
void TstFileSearch::stampsWithinOneSecond()
{
    PlacedChannel placed(QStringLiteral("Gate"), 12, 0, 40);
    const QDateTime t = at(QStringLiteral("2024-04-01 08:00:00"));
    QStringList stamps;
    for (int i = 0; i < 1001; ++i)
        stamps << FileSearch::createGeneralFileName(t);
    QCOMPARE(stamps.at(0), QStringLiteral("20240401080000"));
    QCOMPARE(stamps.at(1), QStringLiteral("20240401080000_001"));
    QCOMPARE(stamps.at(2), QStringLiteral("20240401080000_002"));
    QCOMPARE(stamps.at(999), QStringLiteral("20240401080000_999"));
    // The 1,001st name of the second takes the following one.
    QCOMPARE(stamps.at(1000), QStringLiteral("20240401080001"));
    // The second 08:00:01 has already given its bare stamp to the overflow, so the next request
    // for the full second 08:00:00 gets _001 there. A direct request for 08:00:01 then gets _002,
    // because both draw on the same counter.
    QCOMPARE(FileSearch::createGeneralFileName(t), QStringLiteral("20240401080001_001"));
    QCOMPARE(FileSearch::createGeneralFileName(at(QStringLiteral("2024-04-01 08:00:01"))),
             QStringLiteral("20240401080001_002"));
    // The counter starts again in a new second; the stamp keeps the time's
    // own date at midnight.
    QCOMPARE(FileSearch::createGeneralFileName(at(QStringLiteral("2024-04-01 23:59:59"))),
             QStringLiteral("20240401235959"));
}

// The counter knows only the stamps of this process, so files on disk have to be checked too.
// Otherwise a restarted program could overwrite an earlier picture.
void TstFileSearch::existingFileIsSkipped()
{
    PlacedChannel placed(QStringLiteral("Door"), 3, 1, 4);
    const QDateTime t = at(QStringLiteral("2024-04-02 09:00:00"));
    // A file another run left with the name this run's first stamp gives.
    QVERIFY(touch(picturesOf("20240402") + "/Door_CH2_2_3_4_20240402090000.png"));
    // The first stamp of this second would be the bare one. The file touched above holds that
    // name, so the next stamp, _001, is taken.
    const QString path = FileSearch::getCaptureFileName(t, placed.channel, FileSearch::LiveCapture);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Door_CH2_2_3_4_20240402090000_001.png"));
}

// Remembering only the latest second would not be enough: the third call, back at 10:00:05, would
// give the bare stamp a second time. The count of a second has to survive requests for another
// one.
void TstFileSearch::writersGoingBackAndForth()
{
    // Two writers stamp with the times of the frames they hold.
    const QDateTime a = at(QStringLiteral("2024-04-03 10:00:05"));
    const QDateTime b = at(QStringLiteral("2024-04-03 10:00:06"));
    const QStringList stamps{FileSearch::createGeneralFileName(a), FileSearch::createGeneralFileName(b),
                             FileSearch::createGeneralFileName(a), FileSearch::createGeneralFileName(b)};
    QCOMPARE(stamps, QStringList({"20240403100005", "20240403100006", "20240403100005_001",
                                  "20240403100006_001"}));
}

void TstFileSearch::manyThreadsGetDistinctNames()
{
    // All threads ask for the same second. A second holds 1,000 names, so the 4,000 requests spill
    // over up to 12:00:03, and the carry is exercised under contention too.
    const QDateTime t = at(QStringLiteral("2024-04-04 12:00:00"));
    constexpr int kThreads = 4;
    constexpr int kNames = 1000;
    // Sized before any thread starts, so the outer list never moves its elements while threads
    // append. Each thread writes only to its own element, which is why no lock is needed around
    // it.
    QList<QStringList> made(kThreads);
    QList<QThread*> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop variable changes, and is gone by the
        // time the threads run.
        threads << QThread::create([&made, i, t] {
            for (int n = 0; n < kNames; ++n)
                made[i] << FileSearch::createGeneralFileName(t);
        });
    }
    // Started in a loop of their own, after all are created, so that their work overlaps as much
    // as possible.
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        // The lists may be read only after every thread has ended, and a QThread must not be
        // deleted while it runs.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    // A set drops duplicates, so a size of 4,000 proves that no two threads were given the same
    // stamp.
    QSet<QString> all;
    for (const QStringList& list : made)
        for (const QString& s : list)
            all.insert(s);
    QCOMPARE(all.size(), kThreads * kNames);
}

// The times differ by a second from row to row, which keeps the stamps bare; only the suffix is
// left to vary.
void TstFileSearch::recordSuffixes_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<int>("factoryType");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("time");
    QTest::newRow("private format") << 0 << 0 << ".rf" << "130000";
    QTest::newRow("mp4") << 1 << 0 << ".mp4" << "130001";
    QTest::newRow("avi") << 2 << 0 << ".avi" << "130002";
    QTest::newRow("unknown format: no suffix") << 7 << 0 << "" << "130003";
    // The suffix depends on the channel's device as well as on the setting: with format 0, factory
    // type 1 gives .jz.rf where type 0 gives .rf.
    QTest::newRow("second device family") << 0 << 1 << ".jz.rf" << "130004";
}

void TstFileSearch::recordSuffixes()
{
    QFETCH(int, recordType);
    QFETCH(int, factoryType);
    QFETCH(QString, suffix);
    QFETCH(QString, time);
    TQAppSettings* s = TQAppSettings::instance();
    s->recordType.setValue(recordType);
    PlacedChannel placed(QStringLiteral("R"), 7, 0, 8, factoryType);
    const QDateTime when = QDateTime::fromString(QStringLiteral("20240405") + time, QStringLiteral("yyyyMMddhhmmss"));
    const QString path = FileSearch::getRecordFileName(when, placed.channel, FileSearch::LiveRecord);
    // Back to 0 before the checks, since scheduledNamesLeaveAVanishedSavePathAlone expects .rf
    // later in the same process.
    s->recordType.setValue(0);
    // An unknown format is no failure: the name simply ends with its stamp, as the row with format
    // 7 shows.
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("R_CH1_5_7_8_20240405") + time + suffix);
    QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("20240405"));
    // Recordings go below the video folder of the settings, while captures go below the picture
    // folder.
    QVERIFY(path.startsWith(storageTestHome().filePath(QStringLiteral("video"))));
}

// The switch affects the overload that takes no time, which then gives .jpg. Names made for a
// given time or from a file's path stay .png. It also puts avi in place of rf in the list of
// recording suffixes.
void TstFileSearch::pictureSuffixByEdition()
{
    TQAppSettings* s = TQAppSettings::instance();
    PlacedChannel placed(QStringLiteral("P"), 1, 0, 2);
    s->bool_support_company_FOSKEL = true;
    const QString now = FileSearch::getCaptureFileName(placed.channel, FileSearch::LiveCapture);
    const QString given =
        FileSearch::getCaptureFileName(at(QStringLiteral("2024-04-06 10:00:00")), placed.channel, FileSearch::LiveCapture);
    // This overload takes the path of a file being played and reads the fields out of its name. A
    // picture path serves here because it has the same layout.
    const QString player = FileSearch::getCaptureFileName(given);
    const QStringList records = FileSearch::recordSuffixs();
    // All results are collected first and the switch is turned off before any check, so a failure
    // cannot leave it on for the tests that follow.
    s->bool_support_company_FOSKEL = false;
    QVERIFY2(now.endsWith(QStringLiteral(".jpg")), qPrintable(now));
    QVERIFY2(given.endsWith(QStringLiteral(".png")), qPrintable(given));
    QVERIFY2(player.endsWith(QStringLiteral(".png")), qPrintable(player));
    QCOMPARE(records, QStringList({"avi", "264", "mp4"}));
    QCOMPARE(FileSearch::recordSuffixs(), QStringList({"rf", "264", "mp4"}));
    QVERIFY(FileSearch::getCaptureFileName(placed.channel, FileSearch::LiveCapture).endsWith(QStringLiteral(".png")));
}

void TstFileSearch::emptyFolderSettingGivesNoName()
{
    TQAppSettings* s = TQAppSettings::instance();
    const QString picture = s->filePicture.value();
    // With no folder set there is no place for the file, and the caller gets an empty name rather
    // than a path relative to the working folder.
    s->filePicture.setValue(QString());
    PlacedChannel placed(QStringLiteral("E"), 1, 0, 2);
    const QDateTime t = at(QStringLiteral("2024-04-07 10:00:00"));
    const QString none = FileSearch::getCaptureFileName(t, placed.channel, FileSearch::LiveCapture);
    s->filePicture.setValue(picture);
    QCOMPARE(none, QString());
    // No stamp was used up by the failed name.
    QCOMPARE(QFileInfo(FileSearch::getCaptureFileName(t, placed.channel, FileSearch::LiveCapture)).fileName(),
             QStringLiteral("E_CH1_2_1_2_20240407100000.png"));
    PlacedChannel orphan(QStringLiteral("O"), 1, 0, 2);
    // The naming code reaches the group device through the channel's parent. Without one, the
    // device name cannot be known and the name comes back empty.
    orphan.channel->setParent(nullptr);
    QCOMPARE(FileSearch::getCaptureFileName(t, orphan.channel, FileSearch::LiveCapture), QString());
    // The group no longer owns the channel once its parent is gone, so the test deletes it. It is
    // taken out of the device's list first, so that no dangling pointer stays there.
    orphan.groupDevice->getChannels()->clear();
    delete orphan.channel;
}

void TstFileSearch::scheduledNamesLeaveAVanishedSavePathAlone()
{
    PlacedChannel placed(QStringLiteral("S"), 21, 2, 22);
    TQTreeModel* tree = TQTreeModel::getInstance();
    const QString savePath = tree->getCurSavedPath();
    // The path lies inside the temporary home, which matters because the test removes this folder
    // with everything in it.
    QCOMPARE(savePath, storageTestHome().filePath(QStringLiteral("tqcms/localRecordFile")));
    const QString path = FileSearch::getLocalRecordFileName(at(QStringLiteral("2024-04-08 06:30:00")), placed.channel,
                                                            FileSearch::ScheduleRecord);
    // Scheduled recordings have a layout of their own: no device name, and the kind is joined to
    // the channel by a hyphen. Channel number 2 gives CH3-131073.
    QCOMPARE(path, savePath + QStringLiteral("/20240408/CH3-131073_21_22_20240408063000.rf"));
    QVERIFY(QDir(savePath + QStringLiteral("/20240408")).exists());

    // An unmounted disk: its folder is gone and must not come back on the
    // disk below it.
    QVERIFY(QDir(savePath).removeRecursively());
    // Kept to show that the refused request leaves the working folder of the process as it was.
    const QString currentFolder = QDir::currentPath();
    QCOMPARE(FileSearch::getLocalRecordFileName(at(QStringLiteral("2024-04-08 06:31:00")), placed.channel,
                                                FileSearch::ScheduleRecord),
             QString());
    QVERIFY(!QFileInfo::exists(savePath));
    QCOMPARE(QDir::currentPath(), currentFolder);
    // Puts the folder back, so that later code in this process finds the save path again.
    QVERIFY(QDir().mkpath(savePath));
}

// In the rows that follow the layout, the kind is odd for recordings (5, 129, 257, 1025) and even
// for pictures (2, 512, 262144), which matches the base column.
void TstFileSearch::readBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("kindText");
    QTest::addColumn<QString>("time");

    QTest::newRow("live snapshot") << "Gate_CH1_2_12_40_20240305101530_002.png" << 0 << 75 << "2024/03/05 10:15:30";
    QTest::newRow("live recording") << "Gate_CH1_5_12_40_20240305101530.rf" << 1 << 76 << "2024/03/05 10:15:30";
    // The device name holds an underscore and a hyphen itself, so counting fields from the front
    // would go wrong; they have to be found from the end.
    QTest::newRow("alarm recording") << "N_V-R_CH9_129_1_2_20231231235959.mp4" << 1 << 81 << "2023/12/31 23:59:59";
    QTest::newRow("download") << "D_CH1_257_1_2_20240101000000.avi" << 1 << 82 << "2024/01/01 00:00:00";
    QTest::newRow("player snapshot") << "D_CH1_512_1_2_20240101000000_010.png" << 0 << 83 << "2024/01/01 00:00:00";
    QTest::newRow("schedule switch") << "D_CH1_1025_1_2_20240101000000.rf" << 1 << 84 << "2024/01/01 00:00:00";
    // A known layout with an unlisted kind falls back to text 85, the same one a foreign file name
    // gets, but its time is still read.
    QTest::newRow("kind without text of its own") << "D_CH1_262144_1_2_20240101000000.png" << 0 << 85
                                                 << "2024/01/01 00:00:00";
    QTest::newRow("not the layout") << "holiday.png" << 0 << 85 << "";
}

void TstFileSearch::readBack()
{
    QFETCH(QString, name);
    QFETCH(int, base);
    QFETCH(int, kindText);
    QFETCH(QString, time);
    // No such file is created: both the base type and the information come from the path text
    // alone.
    const QString path = QStringLiteral("/data/20240305/") + name;
    QCOMPARE(int(FileSearch::getBaseType(path)), base);
    const QStringList lines = FileSearch::getFileInfo(path).split(QChar('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), LoadStringFromID(86) + LoadStringFromID(kindText));
    // A name off the layout has no time, so only the label is required. Otherwise date and clock
    // time are checked apart, which leaves open what stands between them.
    QVERIFY2(lines.at(1).startsWith(LoadStringFromID(87) + time.left(10)), qPrintable(lines.at(1)));
    if (!time.isEmpty())
        QVERIFY(lines.at(1).endsWith(time.right(8)));
    QCOMPARE(lines.at(2), LoadStringFromID(88) + QStringLiteral("/data/20240305"));
    QCOMPARE(lines.at(3), LoadStringFromID(89) + name);
}

// The expected text stops before the stamp, because the snapshot is stamped with the current time
// and not with the recording's. Name, channel and ids are carried over, and the kind becomes 512.
void TstFileSearch::playerSnapshotName_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("begins");
    QTest::newRow("general form") << "/v/20240305/Gate_CH1_5_12_40_20240305101530_003.rf" << "Gate_CH1_512_12_40_";
    QTest::newRow("name with underscores") << "/v/20240305/My_Gate_CH2_17_1_9_20240305101530.mp4"
                                           << "My_Gate_CH2_512_1_9_";
    // The hyphen layout is understood as well: CH3-131073 is split, the channel stays and 512
    // replaces the kind.
    QTest::newRow("scheduled recording") << "/r/20240305/CH3-131073_21_22_20240305101530.rf" << "CH3_512_21_22_";
    // A foreign name still gets a snapshot name: its base name stands for the device, and both ids
    // are 0.
    QTest::newRow("not the layout") << "/v/holiday.rf" << "holiday_512_0_0_";
    QTest::newRow("no name at all") << "/v/.rf" << "";
}

void TstFileSearch::playerSnapshotName()
{
    QFETCH(QString, record);
    QFETCH(QString, begins);
    const QString path = FileSearch::getCaptureFileName(record);
    if (begins.isEmpty()) {
        QCOMPARE(path, QString());
        return;
    }
    const QString name = QFileInfo(path).fileName();
    QVERIFY2(name.startsWith(begins) && name.endsWith(QStringLiteral(".png")), qPrintable(name));
    // The snapshot goes into today's folder, although the recordings in these rows lie in folders
    // for 20240305.
    QCOMPARE(QFileInfo(path).dir().dirName(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(int(FileSearch::getBaseType(path)), int(FileSearch::Picture));
}

// Times are microseconds since 1970 and are rounded to whole seconds, with exactly half a second
// going up: 1500000 gives second 2, 1499999 gives second 1.
void TstFileSearch::times_data()
{
    QTest::addColumn<quint64>("us");
    QTest::addColumn<QString>("utc");
    QTest::newRow("half a second rounds up") << quint64(1500000) << "1970-01-01 00:00:02";
    QTest::newRow("just below half rounds down") << quint64(1499999) << "1970-01-01 00:00:01";
    QTest::newRow("a frame of 2024") << quint64(1709633730000000) << "2024-03-05 10:15:30";
}

void TstFileSearch::times()
{
    QFETCH(quint64, us);
    QFETCH(QString, utc);
    const QDateTime t = FileSearch::changeQuint64ToTime(us);
    QCOMPARE(t.timeSpec(), Qt::UTC);
    QCOMPARE(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), utc);
    // Back: half a second below the second, which rounds to it again; the
    // fields count, not the time zone.
    const quint64 back = FileSearch::changeQDateTimeToQuint64(at(utc));
    QCOMPARE(FileSearch::changeQuint64ToTime(back), t);
    QCOMPARE(back % 1000000, quint64(500000));

    QCOMPARE(FileSearch::changeQDateTimeToQuint64(at(QStringLiteral("1970-01-01 00:00:02"))), quint64(1500000));
    // Half a second below the epoch would be -500000, which would wrap to a huge value in an
    // unsigned number. The result stops at 0 instead, as it does for earlier and for invalid
    // times.
    QCOMPARE(FileSearch::changeQDateTimeToQuint64(at(QStringLiteral("1970-01-01 00:00:00"))), quint64(0));
    QCOMPARE(FileSearch::changeQDateTimeToQuint64(at(QStringLiteral("1969-12-31 23:59:59"))), quint64(0));
    QCOMPARE(FileSearch::changeQDateTimeToQuint64(QDateTime()), quint64(0));
}

void TstFileSearch::pathBuffers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("copied");
    // The buffer has 260 bytes and one is needed for the closing zero, so 259 bytes of UTF-8 are
    // the limit.
    QTest::newRow("259 bytes fit") << QString(259, QChar('a')) << true;
    QTest::newRow("260 bytes do not") << QString(260, QChar('a')) << false;
    QTest::newRow("300 bytes do not") << QString(300, QChar('a')) << false;
    // 129 two-byte letters: 258 bytes fit; one more would cut a letter.
    QTest::newRow("two-byte letters that fit") << QString(129, QChar(0x00e9)) << true;
    // The limit counts bytes, not letters: 130 letters of two bytes make 260 and leave no room for
    // the closing zero.
    QTest::newRow("two-byte letters that do not") << QString(130, QChar(0x00e9)) << false;
}

void TstFileSearch::pathBuffers()
{
    QFETCH(QString, text);
    QFETCH(bool, copied);
    char buffer[260];
    // Filled with a visible letter, so that a zero found later must have been written by the call.
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(FileSearch::QMemcpy(buffer, text, sizeof buffer), copied);
    if (copied) {
        QCOMPARE(QString::fromUtf8(buffer), text);
    } else {
        // Refused, not cut: nothing of the text is left.
        for (char c : buffer)
            QCOMPARE(c, '\0');
    }
    // Empty text is refused in another way than text that is too long: the buffer keeps its old
    // content instead of being cleared.
    std::memset(buffer, 'x', sizeof buffer);
    QVERIFY(!FileSearch::QMemcpy(buffer, QString(), sizeof buffer));
    QCOMPARE(buffer[0], 'x');
    QVERIFY(!FileSearch::QMemcpy(nullptr, text, sizeof buffer));
}

void TstFileSearch::recordSnapshots()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("x.rf"));
    QVERIFY(touch(record));
    // This one only derives a name by replacing the suffix; no picture exists yet. recordSnapName
    // below returns a picture only if it is on disk.
    QCOMPARE(FileSearch::getRecordSnapName(record), dir.filePath(QStringLiteral("x.jpg")));
    QCOMPARE(FileSearch::getRecordSnapName(QStringLiteral("/no/suffix")), QString());
    QCOMPARE(FileSearch::recordSnapName(record, false), QString());
    // The play SDK is not asked here: without a picture made, none.
    QCOMPARE(FileSearch::recordSnapName(record, true), QString());
    // The order of the two files matters: with the .png alone the fallback shows, and once the
    // .jpg is there as well, it wins.
    QVERIFY(touch(dir.filePath(QStringLiteral("x.png"))));
    QCOMPARE(FileSearch::recordSnapName(record, false), dir.filePath(QStringLiteral("x.png")));
    QVERIFY(touch(dir.filePath(QStringLiteral("x.jpg"))));
    QCOMPARE(FileSearch::recordSnapName(record, false), dir.filePath(QStringLiteral("x.jpg")));
}

void TstFileSearch::searchSpansDays()
{
    DayFolders f;
    const QString filler = QStringLiteral("G_CH1_5_1_2_");
    // Six files on each of three days, with times right at and next to the limits used below.
    for (const QString& day : {QStringLiteral("20240301"), QStringLiteral("20240302"), QStringLiteral("20240303")})
        for (const QString& t : {QStringLiteral("000000"), QStringLiteral("060000"), QStringLiteral("060001"),
                                 QStringLiteral("215959"), QStringLiteral("220000"), QStringLiteral("235959")})
            f.add(day, filler + day + t + QStringLiteral(".rf"));
    QStringList out;
    // Null device, null channel and kind 0 switch those filters off. The start time cuts only the
    // first day and the end time only the last, so the hits are 2 + 6 + 2 = 10 files. Both limits
    // are included, while 06:00:01 on the last day is out.
    FileSearch::searchFilesInDirList(out, nullptr, nullptr, 0, f.dirs(), at(QStringLiteral("2024-03-01 22:00:00")),
                                     at(QStringLiteral("2024-03-03 06:00:00")), {QStringLiteral("*.rf")});
    QStringList expected;
    for (const char* s : {"20240301220000", "20240301235959", "20240302000000", "20240302060000",
                             "20240302060001", "20240302215959", "20240302220000", "20240302235959",
                             "20240303000000", "20240303060000"})
        expected << filler + s + ".rf";
    QCOMPARE(names(out), expected);
    QVERIFY(QFileInfo(out.first()).isAbsolute());

    // An end before the start finds nothing; the search appends, it never
    // clears.
    FileSearch::searchFilesInDirList(out, nullptr, nullptr, 0, f.dirs(), at(QStringLiteral("2024-03-03 00:00:00")),
                                     at(QStringLiteral("2024-03-02 23:00:00")), {QStringLiteral("*.rf")});
    QCOMPARE(out.size(), expected.size());
    // One day: the window of that day only.
    QStringList one;
    // The pattern is written in capitals on purpose: it must match the lower-case .rf files.
    FileSearch::searchFilesInDirList(one, nullptr, nullptr, 0, f.dirs(), at(QStringLiteral("2024-03-02 06:00:00")),
                                     at(QStringLiteral("2024-03-02 21:59:59")), {QStringLiteral("*.RF")});
    QCOMPARE(names(one), QStringList({filler + "20240302060000.rf", filler + "20240302060001.rf",
                                      filler + "20240302215959.rf"}));
}

void TstFileSearch::searchSkipsNamesOffTheLayout()
{
    DayFolders f;
    const QString good = f.add("20240301", "G_CH1_5_1_2_20240301120000.rf");
    f.add("20240301", "G_CH1_5_1_2_20240301235960.rf");            // second 60
    // Read as a plain number, 126000 lies inside the searched day, so only a check of the minute
    // itself can reject it.
    f.add("20240301", "G_CH1_5_1_2_20240301126000.rf");            // minute 60
    f.add("20240301", "G_CH1_5_1_2_2024030112000a.rf");            // a letter
    f.add("20240301", "G_CH1_5_1_2_202403011200.rf");              // a short stamp
    f.add("20240301", "short_20240301120000");                     // no suffix
    f.add("20240301", "x_1_2_20240301120000.rf");                  // no kind field
    f.add("20240301", "G_CH1_5_1_2_20240301120000.txt");           // another pattern
    // Name and time would both fit, so being a folder is the only reason to leave it out.
    QDir(f.root.path()).mkpath("20240301/G_CH1_5_1_2_20240301120001.rf"); // a folder
    QStringList out;
    // An invalid start time sets no lower limit, so the search begins with the start of the day.
    FileSearch::searchFiles(out, nullptr, nullptr, 0, QDir(f.root.filePath("20240301")), QTime(), QTime(23, 59, 59),
                            {"*.rf"});
    QCOMPARE(out, QStringList{good});
}

void TstFileSearch::searchByKind_data()
{
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<QStringList>("found");
    // Name order without case: "B_" sorts between "a_" and "c_".
    QTest::newRow("any kind") << 0u << QStringList({"a_CH1_2_1_2_20240301100000.png", "B_CH1_5_1_2_20240301100000.png",
                                                   "c_CH1_8_1_2_20240301100000.png", "d_CH1_129_1_2_20240301100000.png"});
    // Mask 7 has bits 0, 1 and 2. Kind 2 shares bit 1 and kind 5 shares bit 2, so both match. Kind
    // 129 shares only bit 0, which does not count, and kind 8 shares nothing.
    QTest::newRow("live snapshots and recordings") << 7u << QStringList({"a_CH1_2_1_2_20240301100000.png",
                                                                        "B_CH1_5_1_2_20240301100000.png"});
    QTest::newRow("bit 0 alone finds nothing") << 1u << QStringList();
    // Mask 0x81 meets kind 129 in bit 7. Kind 5 has only bit 0 in common with it and stays out.
    QTest::newRow("alarm recordings") << 0x81u << QStringList({"d_CH1_129_1_2_20240301100000.png"});
}

void TstFileSearch::searchByKind()
{
    QFETCH(unsigned, kinds);
    QFETCH(QStringList, found);
    DayFolders f;
    // Created in reverse order, so the expected order has to come from the search's sorting.
    for (const char* n : {"d_CH1_129_1_2_20240301100000.png", "c_CH1_8_1_2_20240301100000.png",
                             "B_CH1_5_1_2_20240301100000.png", "a_CH1_2_1_2_20240301100000.png"})
        f.add("20240301", n);
    QStringList out;
    FileSearch::searchFiles(out, nullptr, nullptr, kinds, QDir(f.root.filePath("20240301")), QTime(),
                            QTime(23, 59, 59), {"*.png"});
    QCOMPARE(names(out), found);
}

void TstFileSearch::searchByDeviceAndChannel()
{
    DayFolders f;
    // Channel id 100 occurs under devices 10 and 11, so a search for a channel must compare the
    // device id too.
    f.add("20240301", "G_CH1_5_10_100_20240301100000.rf");
    f.add("20240301", "G_CH2_5_10_101_20240301100000.rf");
    f.add("20240301", "H_CH1_5_11_100_20240301100000.rf");
    PlacedChannel placed(QStringLiteral("G"), 10, 0, 100);
    QStringList byDevice;
    // A null channel means all channels of the device, so both files of device 10 are found.
    FileSearch::searchFilesInDirList(byDevice, placed.groupDevice, nullptr, 0, f.dirs(),
                                     at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59"), {"*.rf"});
    QCOMPARE(names(byDevice), QStringList({"G_CH1_5_10_100_20240301100000.rf", "G_CH2_5_10_101_20240301100000.rf"}));
    QStringList byChannel;
    FileSearch::searchFilesInDirList(byChannel, placed.groupDevice, placed.channel, 0, f.dirs(),
                                     at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59"), {"*.rf"});
    QCOMPARE(names(byChannel), QStringList({"G_CH1_5_10_100_20240301100000.rf"}));
}

void TstFileSearch::searchForRemovedDevices()
{
    DayFolders f;
    // One file for each case: both ids known, channel unknown, device unknown, and a removed
    // device outside the span.
    f.add("20240301", "Kept_CH1_2_10_100_20240301100000.png");
    f.add("20240301", "GoneChannel_CH2_2_10_999_20240301100000.png");
    f.add("20240302", "GoneDevice_CH1_2_77_100_20240302100000.png");
    f.add("20240302", "GoneDevice_CH1_2_77_100_20240302230000.png"); // after the span
    QStringList old;
    // The two id lists name what still exists, and a file counts as old if either of its ids is
    // absent. Device 77 is therefore reported although channel id 100 is known. Each call covers
    // one day folder but gets the limits of the whole span.
    for (const QString& day : {QStringLiteral("20240301"), QStringLiteral("20240302")})
        FileSearch::searchOldFiles(old, QDir(f.root.filePath(day)), {10}, {100}, at("2024-03-01 00:00:00"),
                                   at("2024-03-02 22:00:00"), {"*.png"});
    QCOMPARE(names(old), QStringList({"GoneChannel_CH2_2_10_999_20240301100000.png",
                                      "GoneDevice_CH1_2_77_100_20240302100000.png"}));
    // Without a group tree every device counts as removed.
    QStringList all;
    FileSearch::searchOldFilesInDirList(all, f.dirs(), at("2024-03-01 00:00:00"), at("2024-03-02 22:00:00"), {"*.png"});
    // The file of the existing device is now included, and only the one stamped 23:00 stays out,
    // as the span ends at 22:00.
    QCOMPARE(all.size(), 3);
    // A search by a device that no longer exists finds nothing of the
    // others.
    PlacedChannel removed(QStringLiteral("GoneDevice"), 78, 0, 100);
    QStringList none;
    // The device has the name found in the files but id 78 instead of 77, so the empty result
    // shows that ids decide, not names.
    FileSearch::searchFilesInDirList(none, removed.groupDevice, nullptr, 0, f.dirs(), at("2024-03-01 00:00:00"),
                                     at("2024-03-02 22:00:00"), {"*.png"});
    QVERIFY(none.isEmpty());
}

QTEST_MAIN(TstFileSearch)
#include "tst_filesearch.moc"
