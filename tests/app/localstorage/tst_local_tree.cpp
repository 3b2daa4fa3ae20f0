// The local tree built from the index over a real database and group tree:
// nodes per file, files per channel, files of removed devices, the tree
// following new and deleted files and renames, the record dates of a
// channel, the checked channels with their window slots, and the sorted
// merge of a window's files.
#include "StorageTestSupport.h"

#include <GroupTreeFixture.h>

#include <FileSearch.h>
#include <LocalStorageServices.h>
#include <TQLocalRecordFileInfoTable.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQTreeModel.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace treefix;

namespace {

struct World
{
    qint64 lobby, yard, nvr, gate, porch;
    qint64 cam1, cam2, door, step;
};

void storeFile(const QString& path, qint64 device, qint64 channel, const QString& start)
{
    touch(path);
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->GroupDevId = device;
    entry->ChannelId = channel;
    entry->filePath = path;
    entry->SaveTime = TQLocalRecordFileInfoTable::textTime(start);
    TQLocalRecordFileInfo::Times t;
    if (!start.isEmpty()) {
        t.start = TQLocalRecordFileInfoTable::textTime(start);
        t.end = t.start.addSecs(600);
        t.valid = true;
    }
    entry->setTimes(t);
    TQLocalRecordFileInfoTable table;
    QVERIFY(table.addRecordFile(entry.get()));
}

QStringList childNames(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data().toString();
    return names;
}

_Local_recfile_info_t span(const QString& from, const QString& to)
{
    const QDate day(2024, 5, 5);
    return {QString(), QDateTime(day, QTime::fromString(from, "hh:mm")), QDateTime(day, QTime::fromString(to, "hh:mm"))};
}

QStringList starts(const QList<_Local_recfile_info_t>& list)
{
    QStringList s;
    for (const _Local_recfile_info_t& f : list)
        s << f.start.toString("hh:mm");
    return s;
}

} // namespace

class TstLocalTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    void init();
    void cleanup();

    void rebuildFromTheIndex();
    void newAndDeletedFiles();
    void deletionFromTheWorkerThread();
    void renames();
    void recordDates();
    void checkedChannelsAndWindowSlots();
    void groupTreeMarks();
    void filesOfRemovedDevices();
    void mergeInStartOrder_data();
    void mergeInStartOrder();

private:
    QString file(const QString& name) const { return m_env->db->dir() + QStringLiteral("/rec/") + name; }
    TQGroupChannel* realChannel(qint64 id) const;

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<TreeServices> m_services;
    std::unique_ptr<FakeDiskSpace> m_space;
    std::unique_ptr<TQTreeModel> m_tree;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    World m_w{};
};

void TstLocalTree::init()
{
    m_env = std::make_unique<TreeTestEnv>();
    LocalStorageServices::install();
    const qint64 d1 = storeDevice("NVR", "10.0.0.1", 5000, 2);
    const qint64 d2 = storeDevice("Cam", "10.0.0.2", 5000, 1);
    m_w.lobby = storeGroup("Lobby", 0);
    m_w.yard = storeGroup("Yard", 1);
    m_w.nvr = storeGroupDevice("NVR-A", d1, m_w.lobby, 0);
    m_w.cam1 = storeChannel("Cam 1", m_w.nvr, 0, 0);
    m_w.cam2 = storeChannel("Cam 2", m_w.nvr, 1, 1);
    m_w.gate = storeGroupDevice("Gate", d2, m_w.yard, 0);
    m_w.door = storeChannel("Door", m_w.gate, 0, 0);
    m_w.porch = storeGroupDevice("Porch", d1, m_w.yard, 1);
    m_w.step = storeChannel("Step", m_w.porch, 0, 0);
    // Files of the yard first; a device deleted since (id 900).
    storeFile(file("door1.rf"), m_w.gate, m_w.door, "20240505 10:00:00");
    storeFile(file("cam1a.rf"), m_w.nvr, m_w.cam1, "20240505 08:00:00");
    storeFile(file("cam1b.rf"), m_w.nvr, m_w.cam1, "20240505 09:00:00");
    storeFile(file("gone.rf"), 900, 901, "20240505 11:00:00");
    storeFile(file("door2.rf"), m_w.gate, m_w.door, "20240505 12:00:00");
    storeFile(file("cam1c.rf"), m_w.nvr, m_w.cam1, "20240506 07:00:00");
    m_services = std::make_unique<TreeServices>();
    QVERIFY(Model_ServiceLocator::getLocalRecordFiles());
    m_space = std::make_unique<FakeDiskSpace>();
    m_tree = std::make_unique<TQTreeModel>(m_space.get());
    m_tester = std::make_unique<QAbstractItemModelTester>(m_tree.get(),
                                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_tree->update();
}

void TstLocalTree::cleanup()
{
    m_tester.reset();
    m_tree.reset();
    m_services.reset();
    m_env.reset();
}

TQGroupChannel* TstLocalTree::realChannel(qint64 id) const
{
    for (TQGroup* g : m_services->groups()->toList())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return c;
    return nullptr;
}

void TstLocalTree::rebuildFromTheIndex()
{
    // Groups in the order of their first file.
    QCOMPARE(childNames(*m_tree), QStringList({"Lobby", "Yard", "AlreadyDeletedGroup"}));
    const QModelIndex yard = m_tree->index(1, 0);
    QCOMPARE(childNames(*m_tree, yard), QStringList({"Gate"}));
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, yard)), QStringList({"Door"}));
    const QModelIndex lobby = m_tree->index(0, 0);
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, lobby)), QStringList({"Cam 1"}));
    const QModelIndex deleted = m_tree->index(2, 0);
    QCOMPARE(childNames(*m_tree, deleted), QStringList({LoadStringFromID(541).arg(900)}));
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, deleted)), QStringList({LoadStringFromID(542).arg(901)}));
    QCOMPARE(m_tree->objectTypeFromindex(yard), 1);
    QCOMPARE(m_tree->objectTypeFromindex(m_tree->index(0, 0, yard)), 2);
    QCOMPARE(m_tree->objectTypeFromindex(m_tree->index(0, 0, m_tree->index(0, 0, yard))), 3);

    QCOMPARE(m_tree->channelFiles(int(m_w.cam1)).size(), 3);
    QCOMPARE(m_tree->channelFiles(int(m_w.door)).size(), 2);
    QVERIFY(m_tree->isGroupChannelExit(int(m_w.door)));
    QVERIFY(!m_tree->isGroupChannelExit(int(m_w.cam2)));

    // A second rebuild gives the same tree, not a second copy.
    m_tree->update();
    QCOMPARE(childNames(*m_tree), QStringList({"Lobby", "Yard", "AlreadyDeletedGroup"}));
    QCOMPARE(m_tree->channelFiles(int(m_w.cam1)).size(), 3);
}

void TstLocalTree::newAndDeletedFiles()
{
    TQLocalRecordFileInfosMng* index = Model_ServiceLocator::getLocalRecordFiles();
    QSignalSpy inserted(m_tree.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_tree.get(), &QAbstractItemModel::rowsRemoved);

    // Another file of a listed channel: no row.
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.door), file("door3.rf")));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(m_tree->channelFiles(int(m_w.door)).size(), 3);
    // The first file of a channel of a listed device: its row.
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.cam2), file("cam2.rf")));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, m_tree->index(0, 0))), QStringList({"Cam 1", "Cam 2"}));
    // A device not listed yet, in a listed group.
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.step), file("step.rf")));
    QCOMPARE(childNames(*m_tree, m_tree->index(1, 0)), QStringList({"Gate", "Porch"}));

    // Deleting one of several files of a channel changes no row.
    inserted.clear();
    const QList<TQLocalRecordFileInfoPtr> door = m_tree->channelFiles(int(m_w.door));
    m_tree->delRecordFile(door.first());
    QCOMPARE(removed.count(), 0);
    // The last file of a device's only channel takes the device row; the
    // group row stays.
    const TQLocalRecordFileInfoPtr step = m_tree->channelFiles(int(m_w.step)).first();
    m_tree->delRecordFile(step);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(childNames(*m_tree, m_tree->index(1, 0)), QStringList({"Gate"}));
    QVERIFY(!m_tree->isGroupChannelExit(int(m_w.step)));
    // The last file of one of two channels takes the channel row.
    m_tree->delRecordFile(m_tree->channelFiles(int(m_w.cam2)).first());
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, m_tree->index(0, 0))), QStringList({"Cam 1"}));
    m_tree->delRecordFile(TQLocalRecordFileInfoPtr());
    m_tree->addRecordFile(TQLocalRecordFileInfoPtr());
}

void TstLocalTree::deletionFromTheWorkerThread()
{
    // Loop overwrite runs on the worker's thread; the tree changes on its
    // own.
    const QList<TQLocalRecordFileInfoPtr> doors = m_tree->channelFiles(int(m_w.door));
    QCOMPARE(doors.size(), 2);
    QThread* worker = QThread::create([this, doors] {
        for (const TQLocalRecordFileInfoPtr& f : doors)
            m_tree->delRecordFile(f);
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QTRY_VERIFY(!m_tree->isGroupChannelExit(int(m_w.door)));
    QTRY_COMPARE(m_tree->rowCount(m_tree->index(1, 0)), 0);
    QCOMPARE(childNames(*m_tree).at(1), QStringLiteral("Yard"));
}

void TstLocalTree::renames()
{
    TQGroupsModel* groups = m_services->groups();
    QSignalSpy changed(m_tree.get(), &QAbstractItemModel::dataChanged);
    emit groups->modifyItemRequest(TQGroupsModel::GROUP_TYPE, m_w.yard, QStringLiteral("Garden"));
    emit groups->modifyItemRequest(TQGroupsModel::GROUP_DEVICE_TYPE, m_w.nvr, QStringLiteral("Recorder"));
    emit groups->modifyItemRequest(TQGroupsModel::GROUP_CHANNEL_TYPE, m_w.cam1, QStringLiteral("Hall"));
    emit groups->modifyItemRequest(TQGroupsModel::GROUP_CHANNEL_TYPE, 424242, QStringLiteral("Nobody"));
    QCOMPARE(childNames(*m_tree).at(1), QStringLiteral("Garden"));
    const QModelIndex recorder = m_tree->index(0, 0, m_tree->index(0, 0));
    QCOMPARE(recorder.data().toString(), QStringLiteral("Recorder"));
    QCOMPARE(childNames(*m_tree, recorder), QStringList({"Hall"}));
    QCOMPARE(changed.count(), 3);
}

void TstLocalTree::recordDates()
{
    // Three files of 5 May and one of 6 May, in index order; a vanished
    // file gives none. The date asked for plays no part.
    QVERIFY(QFile::remove(file("cam1b.rf")));
    PlacedChannel placed(QStringLiteral("x"), m_w.nvr, 0, m_w.cam1);
    const QList<QDate> dates = m_tree->searchLocalVodeosDates(QDate(2000, 1, 1), placed.channel);
    QCOMPARE(dates, QList<QDate>({QDate(2024, 5, 5), QDate(2024, 5, 6)}));
    QVERIFY(touch(file("cam1b.rf")));
    QCOMPARE(m_tree->searchLocalVodeosDates(QDate(), placed.channel),
             QList<QDate>({QDate(2024, 5, 5), QDate(2024, 5, 5), QDate(2024, 5, 6)}));
    QVERIFY(m_tree->searchLocalVodeosDates(QDate(), nullptr).isEmpty());
    // A file still being recorded is read through the play library; one it
    // cannot open gives no date.
    PlacedChannel open(QStringLiteral("y"), m_w.nvr, 1, m_w.cam2);
    TQLocalRecordFileInfosMng* index = Model_ServiceLocator::getLocalRecordFiles();
    touch(file("open.rf"));
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.cam2), file("open.rf")));
    QVERIFY(m_tree->searchLocalVodeosDates(QDate(), open.channel).isEmpty());
}

void TstLocalTree::checkedChannelsAndWindowSlots()
{
    QSignalSpy changes(m_tree.get(), &TQTreeModel::LocalRecordChannleCheckBoxChange);
    QList<TQGroupChannel*> channels;
    for (int i = 0; i < 33; ++i)
        channels << new TQGroupChannel(QStringLiteral("c%1").arg(i), i, nullptr);
    for (int i = 0; i < 32; ++i)
        QVERIFY(m_tree->addChannelTosearchChannels(channels.at(i)));
    QCOMPARE(changes.count(), 32);
    // One window slot per channel: a 33rd has none.
    QVERIFY(!m_tree->addChannelTosearchChannels(channels.at(32)));
    QVERIFY(m_tree->addChannelTosearchChannels(channels.at(5)));
    QCOMPARE(m_tree->getCurCheckedChannels().size(), 32);
    QCOMPARE(changes.count(), 32);
    QVERIFY(m_tree->isGroupChanelChecked(channels.at(5)));

    // Windows 0 and 1 share slot 0; window 2 has slot 2.
    m_tree->addVideoFremAndChannelIndexpair(0, 0);
    m_tree->addVideoFremAndChannelIndexpair(1, 0);
    m_tree->addVideoFremAndChannelIndexpair(2, 2);
    m_tree->addVideoFremAndChannelIndexpair(2, 9); // a window keeps its first pair
    bool shared = false;
    QCOMPARE(m_tree->searcheChannelIndex(1, &shared), 0);
    QVERIFY(shared);
    QCOMPARE(m_tree->searcheChannelIndex(2, &shared), 2);
    QVERIFY(!shared);
    QCOMPARE(m_tree->searcheChannelIndex(7, &shared), -1);
    m_tree->wndInfo(0)->files = new QList<_Local_recfile_info_t>{span("10:00", "11:00")};
    m_tree->wndInfo(2)->files = new QList<_Local_recfile_info_t>{span("10:00", "11:00")};
    QVERIFY(!m_tree->removeLocalWndInfo(0)); // the other window still plays it
    QVERIFY(m_tree->wndInfo(0)->files);
    QVERIFY(m_tree->removeChannelTosearchChannels(2, channels.at(2)));
    QVERIFY(!m_tree->wndInfo(2)->files);
    QCOMPARE(m_tree->searcheChannelIndex(2), -1);
    QVERIFY(!m_tree->removeChannelTosearchChannels(2, channels.at(2)));
    m_tree->removeVideoFremAndChannelIndexpair(-1, 0); // the first window of slot 0
    QCOMPARE(m_tree->searcheChannelIndex(0), -1);
    QCOMPARE(m_tree->searcheChannelIndex(1), 0);
    QVERIFY(m_tree->removeLocalWndInfo(1));
    QVERIFY(!m_tree->wndInfo(0)->files);

    changes.clear();
    m_tree->clearAllChecked();
    QVERIFY(m_tree->getCurCheckedChannels().isEmpty());
    QCOMPARE(changes.count(), 0);
    qDeleteAll(channels);
}

void TstLocalTree::groupTreeMarks()
{
    // The group tree asks the process's local tree: 1 for a channel with
    // files, 0 for one without.
    TQTreeModel::getInstance()->update();
    TQGroupsModel* groups = m_services->groups();
    QCOMPARE(groups->indexFromObject(realChannel(m_w.cam1)).data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 1);
    QCOMPARE(groups->indexFromObject(realChannel(m_w.cam2)).data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 0);
}

void TstLocalTree::filesOfRemovedDevices()
{
    // The old-file search asks the group tree which devices remain.
    QTemporaryDir dir;
    const QString day = dir.filePath(QStringLiteral("20240505/"));
    const QString kept = QStringLiteral("NVR-A_CH1_2_%1_%2_20240505100000.png").arg(m_w.nvr).arg(m_w.cam1);
    const QString gone = QStringLiteral("Old_CH1_2_900_901_20240505100000.png");
    touch(day + kept);
    touch(day + gone);
    QStringList old;
    FileSearch::searchOldFilesInDirList(old, {dir.path()}, QDateTime(QDate(2024, 5, 5), QTime(0, 0)),
                                        QDateTime(QDate(2024, 5, 5), QTime(23, 0)), {"*.png"});
    QCOMPARE(old, QStringList({day + gone}));
    QStringList found;
    FileSearch::searchFilesInDirList(found, realChannel(m_w.cam1)->getGroupDev(), nullptr, 0, {dir.path()},
                                     QDateTime(QDate(2024, 5, 5), QTime(0, 0)), QDateTime(QDate(2024, 5, 5), QTime(23, 0)),
                                     {"*.png"});
    QCOMPARE(found, QStringList({day + kept}));
}

void TstLocalTree::mergeInStartOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("inside a listed file") << "10:15" << "10:45" << false << QStringList({"10:00", "12:00"});
    QTest::newRow("between two files") << "11:30" << "11:45" << true << QStringList({"10:00", "11:30", "12:00"});
    QTest::newRow("before all") << "09:00" << "09:30" << true << QStringList({"09:00", "10:00", "12:00"});
    QTest::newRow("overlapping, not inside") << "10:30" << "12:30" << true << QStringList({"10:00", "10:30", "12:00"});
    QTest::newRow("same start goes after") << "10:00" << "10:20" << true << QStringList({"10:00", "10:00", "12:00"});
}

void TstLocalTree::mergeInStartOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, merged);
    QFETCH(QStringList, order);
    QList<_Local_recfile_info_t> list;
    QVERIFY(TQTreeModel::mergeFileTimeAndSort(&list, span("10:00", "11:00")));
    QVERIFY(TQTreeModel::mergeFileTimeAndSort(&list, span("12:00", "13:00")));
    QCOMPARE(TQTreeModel::mergeFileTimeAndSort(&list, span(from, to)), merged);
    QCOMPARE(starts(list), order);
}

QTEST_MAIN(TstLocalTree)
#include "tst_local_tree.moc"
