// The local tree built from the index over a real database and group tree:
// nodes per file, files per channel, files of removed devices, the tree
// following new and deleted files and renames, the record dates of a
// channel, the checked channels with their window slots, and the sorted
// merge of a window's files.
#include "StorageTestSupport.h"

#include <GroupTreeFixture.h>

#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <LocalStorageServices.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQSeam.h>
#include <TQUser.h>
#include <TQLocalRecordFileInfoTable.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQTreeModel.h>

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <ctime>

using namespace treefix;

namespace {

// Row ids that init() stores. NVR-A stands in Lobby with Cam 1 and Cam 2; Gate, with Door, and
// Porch, with Step, stand in Yard.
struct World
{
    qint64 lobby, yard, nvr, gate, porch;
    qint64 cam1, cam2, door, step;
};

// Writes the row straight to the table, so it has to run before the index is built. An empty start
// stores a file that is still being recorded.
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
        // Closed files last ten minutes; the ends expected by the tests, such as 12:10 for
        // door2.rf, follow from this.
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

// Leaves the path empty and puts both times on one fixed day, since merging is judged by times
// alone in the tests that use it.
_Local_recfile_info_t span(const QString& from, const QString& to)
{
    const QDate day(2024, 5, 5);
    return {QString(), QDateTime(day, QTime::fromString(from, "hh:mm")), QDateTime(day, QTime::fromString(to, "hh:mm"))};
}

// Takes the first file of the record. A null record gives an empty name, so a comparison fails
// cleanly instead of crashing.
QString SearchPath(const _Local_WndInfo* record)
{
    return QFileInfo(TQTreeModel::SearchChannelPlayFile(record, 0)).fileName();
}

QStringList starts(const QList<_Local_recfile_info_t>& list)
{
    QStringList s;
    for (const _Local_recfile_info_t& f : list)
        s << f.start.toString("hh:mm");
    return s;
}

// A null list and an empty one both give no names; tests that must tell them apart check the
// pointer itself.
QStringList paths(const QList<_Local_recfile_info_t>* list)
{
    QStringList p;
    if (list)
        for (const _Local_recfile_info_t& f : *list)
            p << QFileInfo(f.path).fileName();
    return p;
}

// Files the play library is asked about, with the range it answers for
// each (none: it cannot open the file).
class FakeLocalPlayback : public LocalPlaybackAdapter
{
public:
    // Notes the question before looking for an answer, so files that cannot be opened show up in
    // the record too. On a miss the two outputs are left untouched.
    bool readTimeRange(const QString& path, uint64_t& first, uint64_t& last) override
    {
        asked << QFileInfo(path).fileName();
        const auto it = ranges.constFind(QFileInfo(path).fileName());
        if (it == ranges.cend())
            return false;
        first = it->first;
        last = it->second;
        return true;
    }

    // Keyed by bare file name; the pair holds the first and last time in microseconds since 1970.
    QHash<QString, std::pair<uint64_t, uint64_t>> ranges;
    QStringList asked;
};

// Makes the user current for the whole process, so a test that calls this resets it to null at its
// end.
void logIn(TQUser::UserType type)
{
    auto* user = new TQUser;
    user->ID = 42;
    user->Type = type;
    Model_ServiceLocator::setCurUser(user);
}

} // namespace

class TstLocalTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Eight hours from UTC: a time taken as local anywhere shows.
        qputenv("TZ", "Asia/Shanghai");
        // The C library reads the variable again here. It has to happen before the first time
        // conversion, or part of the run could use the machine's own zone.
        tzset();
        storageTestHome();
        // The names of nodes for deleted devices and channels are built from these texts.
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
    void checkBoxRole();
    void checkBoxWrites_data();
    void checkBoxWrites();
    void listsFollowTheirChannel();
    void listsOfADay();
    void fileArrayForThePlayLibrary();
    void deletedChannelLeavesTheLists();

private:
    // Gives the path without creating anything; whoever needs the file on disk touches it.
    QString file(const QString& name) const { return m_env->db->dir() + QStringLiteral("/rec/") + name; }
    TQGroupChannel* realChannel(qint64 id) const;
    // The local tree has its own channel objects. They share the id with the group tree's channel
    // from realChannel(), but the pointers differ and cannot be exchanged in index lookups.
    TQGroupChannel* treeChannel(qint64 id) const;
    QModelIndex treeIndex(qint64 id) const { return m_tree->indexFromObjectPoint(treeChannel(id)); }
    // Hands an entry directly to the tree, passing by the index and the database. With closed set
    // to false the entry has a save time but no valid recording times.
    TQLocalRecordFileInfoPtr addFile(const QString& name, qint64 device, qint64 channel, const QString& start,
                                     bool closed = true);

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<TreeServices> m_services;
    // Declared before the tree, which is given its raw pointer, so that it also outlives the tree
    // on destruction.
    std::unique_ptr<FakeDiskSpace> m_space;
    std::unique_ptr<TQTreeModel> m_tree;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    World m_w{};
};

// Order matters here: the database first, then the rows, then the services that read them, and
// last the tree that is filled from those services.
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
    // The same stored device as NVR-A, placed a second time in another group. Files are told apart
    // by the group device's id, so the two placements do not mix.
    m_w.porch = storeGroupDevice("Porch", d1, m_w.yard, 1);
    m_w.step = storeChannel("Step", m_w.porch, 0, 0);
    // Files of the yard first; a device deleted since (id 900).
    storeFile(file("door1.rf"), m_w.gate, m_w.door, "20240505 10:00:00");
    storeFile(file("cam1a.rf"), m_w.nvr, m_w.cam1, "20240505 08:00:00");
    storeFile(file("cam1b.rf"), m_w.nvr, m_w.cam1, "20240505 09:00:00");
    storeFile(file("gone.rf"), 900, 901, "20240505 11:00:00");
    storeFile(file("door2.rf"), m_w.gate, m_w.door, "20240505 12:00:00");
    storeFile(file("cam1c.rf"), m_w.nvr, m_w.cam1, "20240506 07:00:00");
    // Built after the rows and files exist, because an index loads its rows, and drops those
    // without a file, when it is constructed.
    m_services = std::make_unique<TreeServices>();
    QVERIFY(Model_ServiceLocator::getLocalRecordFiles());
    m_space = std::make_unique<FakeDiskSpace>();
    m_tree = std::make_unique<TQTreeModel>(m_space.get());
    // Checks the model's signals and indexes against Qt's rules and reports breaches as test
    // failures. Attached before update(), so the rebuild itself is watched as well.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_tree.get(),
                                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_tree->update();
}

// Takes things down in the reverse order of init(): the tester watches the tree, the tree uses the
// services, the services use the database. The disk space object stays until the next init()
// replaces it, when the tree is already gone.
void TstLocalTree::cleanup()
{
    m_tester.reset();
    m_tree.reset();
    m_services.reset();
    m_env.reset();
}

// Searches the group tree, the source of names and numbers; null when the id is not placed there.
TQGroupChannel* TstLocalTree::realChannel(qint64 id) const
{
    for (TQGroup* g : m_services->groups()->toList())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return c;
    return nullptr;
}

// Searches the local tree, which lists channels with files. The result is null once the last file
// has gone, and the pointer must not be kept across a removal or rebuild.
TQGroupChannel* TstLocalTree::treeChannel(qint64 id) const
{
    for (TQGroup* g : m_tree->localGroups())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return c;
    return nullptr;
}

TQLocalRecordFileInfoPtr TstLocalTree::addFile(const QString& name, qint64 device, qint64 channel,
                                               const QString& start, bool closed)
{
    touch(file(name));
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->GroupDevId = device;
    entry->ChannelId = channel;
    entry->filePath = file(name);
    entry->SaveTime = TQLocalRecordFileInfoTable::textTime(start);
    // An entry left open makes the tree ask the play library for its range, which is how the tests
    // reach that path.
    if (closed) {
        TQLocalRecordFileInfo::Times t;
        t.start = entry->SaveTime;
        t.end = t.start.addSecs(600);
        t.valid = true;
        entry->setTimes(t);
    }
    // Goes through the same call as a newly recorded file, so rows appear one by one and not
    // through a rebuild.
    m_tree->addRecordFile(entry);
    return entry;
}

void TstLocalTree::rebuildFromTheIndex()
{
    // Groups in the order of their first file.
    QCOMPARE(childNames(*m_tree), QStringList({"Lobby", "Yard", "AlreadyDeletedGroup"}));
    const QModelIndex yard = m_tree->index(1, 0);
    // Porch is placed in Yard as well but has no file yet, so it gets no node; Cam 2 is missing
    // below for the same reason.
    QCOMPARE(childNames(*m_tree, yard), QStringList({"Gate"}));
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, yard)), QStringList({"Door"}));
    const QModelIndex lobby = m_tree->index(0, 0);
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, lobby)), QStringList({"Cam 1"}));
    const QModelIndex deleted = m_tree->index(2, 0);
    // Nothing in the group tree is called 900 or 901, so the nodes get a text with the id filled
    // in. Their files stay reachable this way.
    QCOMPARE(childNames(*m_tree, deleted), QStringList({LoadStringFromID(541).arg(900)}));
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, deleted)), QStringList({LoadStringFromID(542).arg(901)}));
    // The level is given as a number: 1 for a group, 2 for a device, 3 for a channel.
    QCOMPARE(m_tree->objectTypeFromindex(yard), 1);
    QCOMPARE(m_tree->objectTypeFromindex(m_tree->index(0, 0, yard)), 2);
    QCOMPARE(m_tree->objectTypeFromindex(m_tree->index(0, 0, m_tree->index(0, 0, yard))), 3);

    QCOMPARE(m_tree->channelFiles(int(m_w.cam1)).size(), 3);
    QCOMPARE(m_tree->channelFiles(int(m_w.door)).size(), 2);
    // Asks by channel id whether the local tree has a node for it; Cam 2 exists in the group tree
    // but has no files.
    QVERIFY(m_tree->isGroupChannelExit(int(m_w.door)));
    QVERIFY(!m_tree->isGroupChannelExit(int(m_w.cam2)));

    // A second rebuild gives the same tree, not a second copy.
    m_tree->update();
    QCOMPARE(childNames(*m_tree), QStringList({"Lobby", "Yard", "AlreadyDeletedGroup"}));
    QCOMPARE(m_tree->channelFiles(int(m_w.cam1)).size(), 3);
}

void TstLocalTree::newAndDeletedFiles()
{
    // Entries are made through the index here, so they have database rows, and are then passed to
    // the tree as a separate step.
    TQLocalRecordFileInfosMng* index = Model_ServiceLocator::getLocalRecordFiles();
    QSignalSpy inserted(m_tree.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_tree.get(), &QAbstractItemModel::rowsRemoved);

    // Another file of a listed channel: no row.
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.door), file("door3.rf")));
    QCOMPARE(inserted.count(), 0);
    // Two files from init() and the new one.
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
    // A copy of the list, so the first entry can be deleted from the tree without disturbing what
    // is read here.
    const QList<TQLocalRecordFileInfoPtr> door = m_tree->channelFiles(int(m_w.door));
    m_tree->delRecordFile(door.first());
    QCOMPARE(removed.count(), 0);
    // The last file of a device's only channel takes the device row; the
    // group row stays.
    const TQLocalRecordFileInfoPtr step = m_tree->channelFiles(int(m_w.step)).first();
    m_tree->delRecordFile(step);
    // The device row goes together with its channel in one removal. Two signals would mean the
    // channel row was taken out first and the device row after it.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(childNames(*m_tree, m_tree->index(1, 0)), QStringList({"Gate"}));
    QVERIFY(!m_tree->isGroupChannelExit(int(m_w.step)));
    // The last file of one of two channels takes the channel row.
    m_tree->delRecordFile(m_tree->channelFiles(int(m_w.cam2)).first());
    QCOMPARE(childNames(*m_tree, m_tree->index(0, 0, m_tree->index(0, 0))), QStringList({"Cam 1"}));
    // Null entries are ignored in both directions.
    m_tree->delRecordFile(TQLocalRecordFileInfoPtr());
    m_tree->addRecordFile(TQLocalRecordFileInfoPtr());
}

void TstLocalTree::deletionFromTheWorkerThread()
{
    // Loop overwrite runs on the worker's thread; the tree changes on its
    // own.
    const QList<TQLocalRecordFileInfoPtr> doors = m_tree->channelFiles(int(m_w.door));
    // The list is captured by value below, so the worker holds its own references to the entries
    // while the tree lets go of them.
    QCOMPARE(doors.size(), 2);
    QThread* worker = QThread::create([this, doors] {
        for (const TQLocalRecordFileInfoPtr& f : doors)
            m_tree->delRecordFile(f);
    });
    worker->start();
    // This blocks the main thread without running its event loop. The deletions must therefore
    // return without waiting for the tree's thread, or the two would wait for each other.
    QVERIFY(worker->wait(10000));
    delete worker;
    // The retrying check runs the event loop, which lets the row changes queued by the worker take
    // place; a plain comparison could come too early.
    QTRY_VERIFY(!m_tree->isGroupChannelExit(int(m_w.door)));
    QTRY_COMPARE(m_tree->rowCount(m_tree->index(1, 0)), 0);
    // Gate went with its only channel, but Yard keeps its row although it is now empty.
    QCOMPARE(childNames(*m_tree).at(1), QStringLiteral("Yard"));
}

void TstLocalTree::renames()
{
    // The renames are sent as signals of the group model, with a type and an id; the local tree
    // has to find its own node from these two.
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
    // One notice for each of the three nodes found. The id 424242 matches nothing and causes none.
    QCOMPARE(changed.count(), 3);
}

void TstLocalTree::recordDates()
{
    // Three files of 5 May and one of 6 May, in index order; a vanished
    // file gives none. The date asked for plays no part.
    QVERIFY(QFile::remove(file("cam1b.rf")));
    // A separate channel object carrying the ids of NVR-A and Cam 1. It belongs to neither tree,
    // so the files must be found by id and not by pointer.
    PlacedChannel placed(QStringLiteral("x"), m_w.nvr, 0, m_w.cam1);
    const QList<QDate> dates = m_tree->searchLocalVodeosDates(QDate(2000, 1, 1), placed.channel);
    QCOMPARE(dates, QList<QDate>({QDate(2024, 5, 5), QDate(2024, 5, 6)}));
    QVERIFY(touch(file("cam1b.rf")));
    // One date per file, not per day: with cam1b.rf back, 5 May appears twice. Callers that want
    // distinct days have to remove duplicates themselves.
    QCOMPARE(m_tree->searchLocalVodeosDates(QDate(), placed.channel),
             QList<QDate>({QDate(2024, 5, 5), QDate(2024, 5, 5), QDate(2024, 5, 6)}));
    // Without a channel the answer is an empty list.
    QVERIFY(m_tree->searchLocalVodeosDates(QDate(), nullptr).isEmpty());
    // A file still being recorded is read through the play library; one it
    // cannot open gives no date.
    PlacedChannel open(QStringLiteral("y"), m_w.nvr, 1, m_w.cam2);
    TQLocalRecordFileInfosMng* index = Model_ServiceLocator::getLocalRecordFiles();
    // An empty file, added below without being completed, so its times are not known from the
    // entry.
    touch(file("open.rf"));
    m_tree->addRecordFile(index->addRecordFile(realChannel(m_w.cam2), file("open.rf")));
    QVERIFY(m_tree->searchLocalVodeosDates(QDate(), open.channel).isEmpty());
}

void TstLocalTree::checkedChannelsAndWindowSlots()
{
    QSignalSpy changes(m_tree.get(), &TQTreeModel::LocalRecordChannleCheckBoxChange);
    QList<TQGroupChannel*> channels;
    // Channels made by hand, without a device, since the tree has nowhere near 33 of its own. They
    // belong to this test and are deleted at its end.
    for (int i = 0; i < 33; ++i)
        channels << new TQGroupChannel(QStringLiteral("c%1").arg(i), i, nullptr);
    for (int i = 0; i < 32; ++i)
        QVERIFY(m_tree->addChannelTosearchChannels(channels.at(i)));
    QCOMPARE(changes.count(), 32);
    // One window slot per channel: a 33rd has none.
    QVERIFY(!m_tree->addChannelTosearchChannels(channels.at(32)));
    // A channel already listed is accepted even though the list is full, so that check comes
    // before the limit. The size and the number of notices stay at 32.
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
    // Translates a window into its slot. The flag tells whether another window uses the same slot,
    // which decides if its file list may be freed.
    QCOMPARE(m_tree->searcheChannelIndex(1, &shared), 0);
    QVERIFY(shared);
    QCOMPARE(m_tree->searcheChannelIndex(2, &shared), 2);
    QVERIFY(!shared);
    // A window without a pair gives -1, not slot 0, which is a valid answer.
    QCOMPARE(m_tree->searcheChannelIndex(7, &shared), -1);
    // wndInfo() is addressed by slot, while removeLocalWndInfo() takes a window. The lists are on
    // the heap because removing a record deletes them.
    m_tree->wndInfo(0)->files = new QList<_Local_recfile_info_t>{span("10:00", "11:00")};
    m_tree->wndInfo(2)->files = new QList<_Local_recfile_info_t>{span("10:00", "11:00")};
    QVERIFY(!m_tree->removeLocalWndInfo(0)); // the other window still plays it
    // The refused removal leaves the list in place for window 1.
    QVERIFY(m_tree->wndInfo(0)->files);
    // Unticks the channel, frees the list of window 2's slot and drops the window's pair in one
    // call.
    QVERIFY(m_tree->removeChannelTosearchChannels(2, channels.at(2)));
    QVERIFY(!m_tree->wndInfo(2)->files);
    QCOMPARE(m_tree->searcheChannelIndex(2), -1);
    // The channel is no longer listed, so a second call reports that nothing was done.
    QVERIFY(!m_tree->removeChannelTosearchChannels(2, channels.at(2)));
    m_tree->removeVideoFremAndChannelIndexpair(-1, 0); // the first window of slot 0
    QCOMPARE(m_tree->searcheChannelIndex(0), -1);
    // Window 1 keeps its pair. It is now the last user of slot 0, so the removal below succeeds
    // and frees the list.
    QCOMPARE(m_tree->searcheChannelIndex(1), 0);
    QVERIFY(m_tree->removeLocalWndInfo(1));
    QVERIFY(!m_tree->wndInfo(0)->files);

    changes.clear();
    m_tree->clearAllChecked();
    QVERIFY(m_tree->getCurCheckedChannels().isEmpty());
    // Clearing is silent: no change notice goes out, unlike ticking channels one by one.
    QCOMPARE(changes.count(), 0);
    // Deleted after the list is cleared, so the tree holds no pointer to them any more.
    qDeleteAll(channels);
}

void TstLocalTree::groupTreeMarks()
{
    // The group tree asks the process's local tree: 1 for a channel with
    // files, 0 for one without.
    TQTreeModel::getInstance()->update();
    // The update above fills the process-wide instance from this test's index. m_tree is a
    // separate object and plays no part in the two answers.
    TQGroupsModel* groups = m_services->groups();
    QCOMPARE(groups->indexFromObject(realChannel(m_w.cam1)).data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 1);
    QCOMPARE(groups->indexFromObject(realChannel(m_w.cam2)).data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 0);
}

void TstLocalTree::filesOfRemovedDevices()
{
    // The old-file search asks the group tree which devices remain.
    QTemporaryDir dir;
    const QString day = dir.filePath(QStringLiteral("20240505/"));
    // The name carries the group device id and the channel id in front of the 14-digit time. Both
    // ids exist here; 900 and 901 in the next name do not.
    const QString kept = QStringLiteral("NVR-A_CH1_2_%1_%2_20240505100000.png").arg(m_w.nvr).arg(m_w.cam1);
    const QString gone = QStringLiteral("Old_CH1_2_900_901_20240505100000.png");
    touch(day + kept);
    touch(day + gone);
    QStringList old;
    // Both names fall inside the range from 00:00 to 23:00, so the device id alone decides which
    // one is returned.
    FileSearch::searchOldFilesInDirList(old, {dir.path()}, QDateTime(QDate(2024, 5, 5), QTime(0, 0)),
                                        QDateTime(QDate(2024, 5, 5), QTime(23, 0)), {"*.png"});
    QCOMPARE(old, QStringList({day + gone}));
    QStringList found;
    // The counterpart search: limited to NVR-A, with no channel given, it returns the file that
    // the search above left out.
    FileSearch::searchFilesInDirList(found, realChannel(m_w.cam1)->getGroupDev(), nullptr, 0, {dir.path()},
                                     QDateTime(QDate(2024, 5, 5), QTime(0, 0)), QDateTime(QDate(2024, 5, 5), QTime(23, 0)),
                                     {"*.png"});
    QCOMPARE(found, QStringList({day + kept}));
}

// Each row is merged into a list that already holds 10:00 to 11:00 and 12:00 to 13:00.
void TstLocalTree::mergeInStartOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<QStringList>("order");
    // 10:15 to 10:45 lies within the first file and would show nothing new, so it is refused and
    // the list stays as it was.
    QTest::newRow("inside a listed file") << "10:15" << "10:45" << false << QStringList({"10:00", "12:00"});
    QTest::newRow("between two files") << "11:30" << "11:45" << true << QStringList({"10:00", "11:30", "12:00"});
    QTest::newRow("before all") << "09:00" << "09:30" << true << QStringList({"09:00", "10:00", "12:00"});
    // Starts inside the first file and ends inside the second, but lies wholly in neither, so it
    // is kept. Overlap alone is no reason to refuse.
    QTest::newRow("overlapping, not inside") << "10:30" << "12:30" << true << QStringList({"10:00", "10:30", "12:00"});
    // To count as inside, a file must start later than the listed one. 10:00 to 10:20 ends before
    // 11:00, yet it is merged because the starts are equal.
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
    // The return value tells whether the file was inserted, not whether the call succeeded.
    QCOMPARE(TQTreeModel::mergeFileTimeAndSort(&list, span(from, to)), merged);
    QCOMPARE(starts(list), order);
}

void TstLocalTree::checkBoxRole()
{
    const QModelIndex yard = m_tree->index(1, 0);
    const QModelIndex gate = m_tree->index(0, 0, yard);
    const QModelIndex door = m_tree->index(0, 0, gate);
    // Groups and devices answer with a text that tells the view to draw no box. Channels answer
    // with a number, 0 for unticked and 2 for ticked.
    QCOMPARE(yard.data(TQTreeModel::CheckRole).toString(), QStringLiteral("UnShowCheckBox"));
    QCOMPARE(gate.data(TQTreeModel::CheckRole).toString(), QStringLiteral("UnShowCheckBox"));
    QCOMPARE(door.data(TQTreeModel::CheckRole).toInt(), 0);
    QVERIFY(!QModelIndex().data(TQTreeModel::CheckRole).isValid());
    // An invalid index answers its own data() without asking a model, so the model is also called
    // directly with one.
    QVERIFY(!m_tree->data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!door.data(Qt::ToolTipRole).isValid());
    // 0x31 is selectable (0x01), user-checkable (0x10) and enabled (0x20) put together.
    QCOMPARE(int(m_tree->flags(door)), 0x31);
    QCOMPARE(int(m_tree->flags(QModelIndex())), 0);
    QVERIFY(!m_tree->headerData(0, Qt::Horizontal).isValid());
    QCOMPARE(m_tree->ObjectPointFromIndex(door), treeChannel(m_w.door));
    QVERIFY(!m_tree->ObjectPointFromIndex(QModelIndex()));
    QCOMPARE(m_tree->indexFromObjectPoint(treeChannel(m_w.door)), door);
    // The lookup goes by pointer, so the group tree's channel with the same id is not found.
    QVERIFY(!m_tree->indexFromObjectPoint(realChannel(m_w.door)).isValid());
    // Tree channels carry the group tree's number, not a placeholder.
    QCOMPARE(int(treeChannel(m_w.cam1)->NO), int(realChannel(m_w.cam1)->NO));
    // Cam 2 enters through an added file and not through a rebuild; its number has to be taken
    // over on this path as well.
    addFile("cam2.rf", m_w.nvr, m_w.cam2, "20240505 10:00:00");
    QCOMPARE(int(treeChannel(m_w.cam2)->NO), int(realChannel(m_w.cam2)->NO));
}

void TstLocalTree::checkBoxWrites_data()
{
    // Writes one after another on Door, Cam 1 and a group; "list" is the
    // checked list after each, "result" setData's answer, "signals" the
    // change notices so far.
    QTest::addColumn<QStringList>("writes");
    // One digit per write, 1 when setData() accepted it, so "11" stands for two accepted writes.
    QTest::addColumn<QString>("results");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("notices");
    // A write reads node=value. An optional @ gives another role, and a trailing ! first withdraws
    // the local playback right for Door.
    QTest::newRow("tick") << QStringList{"door=2"} << "1" << QStringList{"Door"} << 1;
    QTest::newRow("ticks in order") << QStringList{"cam1=2", "door=2"} << "11" << QStringList{"Cam 1", "Door"} << 2;
    // The second tick is accepted and announced again, but the channel is listed once. Adding a
    // listed channel directly, by contrast, gives no notice.
    QTest::newRow("tick twice lists once") << QStringList{"door=2", "door=2"} << "11" << QStringList{"Door"} << 2;
    QTest::newRow("untick") << QStringList{"door=2", "door=0"} << "11" << QStringList{} << 2;
    // There is nothing to take out, so the write is refused and no notice follows.
    QTest::newRow("untick unlisted") << QStringList{"door=0"} << "0" << QStringList{} << 0;
    // A value that is neither 0 nor 2 is accepted and announced but leaves the list alone; the box
    // still reads as unticked afterwards.
    QTest::newRow("other value") << QStringList{"door=1"} << "1" << QStringList{} << 1;
    // A group cannot be listed; the write is accepted without any effect or notice.
    QTest::newRow("group row") << QStringList{"yard=2"} << "1" << QStringList{} << 0;
    QTest::newRow("other role") << QStringList{"door=2@0"} << "0" << QStringList{} << 0;
    QTest::newRow("no right") << QStringList{"door=2!"} << "0" << QStringList{} << 0;
}

void TstLocalTree::checkBoxWrites()
{
    QFETCH(QStringList, writes);
    QFETCH(QString, results);
    QFETCH(QStringList, listed);
    QFETCH(int, notices);
    logIn(TQUser::Operator);
    QSignalSpy spy(m_tree.get(), &TQTreeModel::LocalRecordChannleCheckBoxChange);
    QString answers;
    for (QString w : writes) {
        int role = TQTreeModel::CheckRole;
        // The mark is cut off before the value is read. "2!" would not convert to a number and
        // would give 0, which is an untick.
        if (w.endsWith('!')) {
            auto* refused = new TQChannelRight;
            refused->GroupChannelID = m_w.door;
            refused->LocalPlayBack = false;
            Model_ServiceLocator::getCurUserRight()->getchannlesRight().append(refused);
            w.chop(1);
        }
        if (w.contains('@')) {
            role = w.section('@', 1).toInt();
            w = w.section('@', 0, 0);
        }
        const QString node = w.section('=', 0, 0);
        // Looked up afresh for each write. Any node other than yard and door means Cam 1.
        const QModelIndex at = node == "yard" ? m_tree->index(1, 0) : treeIndex(node == "door" ? m_w.door : m_w.cam1);
        answers += m_tree->setData(at, w.section('=', 1).toInt(), role) ? '1' : '0';
    }
    QCOMPARE(answers, results);
    QStringList names;
    for (const TQGroupChannel* c : m_tree->getCurCheckedChannels())
        names << c->Name;
    QCOMPARE(names, listed);
    QCOMPARE(spy.count(), notices);
    // The role is derived from the checked list, so it must agree with the list after every
    // sequence of writes.
    QCOMPARE(treeIndex(m_w.door).data(TQTreeModel::CheckRole).toInt(), listed.contains("Door") ? 2 : 0);
    // The group tree's own channel is checked when its copy is.
    QCOMPARE(m_tree->isGroupChanelChecked(realChannel(m_w.door)), listed.contains("Door"));
    // Leaves the process without a user again for the tests that follow.
    Model_ServiceLocator::setCurUser(nullptr);
}

void TstLocalTree::listsFollowTheirChannel()
{
    // Search binds Door and Cam 1 to windows 0 and 1, then the ticks go;
    // Step dropped on window 2 afterwards plays Step's own files.
    addFile("step1.rf", m_w.porch, m_w.step, "20240505 13:00:00");
    const QDate day(2024, 5, 5);
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.door)));
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.cam1)));
    // Makes one list per checked channel in the order of ticking: record 0 for Door, record 1 for
    // Cam 1. Windows show nothing until they are paired with a record.
    m_tree->CreatePlayingFileInfo(day);
    m_tree->updateVideoFremAndChannelIndexpair(0, 0);
    m_tree->updateVideoFremAndChannelIndexpair(1, 1);
    m_tree->clearAllChecked();
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(0)), QStringList({"door1.rf", "door2.rf"}));
    // cam1c.rf belongs to Cam 1 too but was recorded on 6 May, so it is not part of this day.
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(1)), QStringList({"cam1a.rf", "cam1b.rf"}));

    // Step is now the first checked channel, while record 0 still holds Door's files. Its list
    // must go into a free record; using the position among the ticks would overwrite what window 0
    // plays.
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.step)));
    m_tree->addPlayingFileInfo(treeChannel(m_w.step), day, 2);
    m_tree->clearAllChecked();
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(2)), QStringList({"step1.rf"}));
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(0)), QStringList({"door1.rf", "door2.rf"}));
    QCOMPARE(SearchPath(m_tree->initPlayFrameLocalWndInfo(treeChannel(m_w.step))), QStringLiteral("step1.rf"));

    // Door dropped on window 3 shares window 0's list; a file counts once.
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.door)));
    m_tree->addPlayingFileInfo(treeChannel(m_w.door), day, 3);
    m_tree->clearAllChecked();
    // Compares pointers: both windows use the very same list, not two with equal contents.
    QCOMPARE(m_tree->getPlayingFileInfoForIndex(3), m_tree->getPlayingFileInfoForIndex(0));
    // door1.rf counts once although two windows show it, step1.rf counts once, and cam1c.rf is in
    // no list of this day, which gives 2.
    QCOMPARE(m_tree->isTheFilesIsPlaying({file("door1.rf"), file("step1.rf"), file("cam1c.rf")}), 2);

    // Windows 0 and 1 swap their channels: each keeps the other's list.
    m_tree->updateVideoFremAndChannelIndexpair(treeChannel(m_w.cam1), 0);
    // This overload looks up the record of the channel and points the window at it. After the
    // first call both windows show Cam 1; the second moves window 1 to Door.
    m_tree->updateVideoFremAndChannelIndexpair(treeChannel(m_w.door), 1);
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(0)), QStringList({"cam1a.rf", "cam1b.rf"}));
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(1)), QStringList({"door1.rf", "door2.rf"}));
    // A window without pair is not paired by the swap.
    m_tree->updateVideoFremAndChannelIndexpair(treeChannel(m_w.cam1), 9);
    // The overload that takes a channel changes existing pairs, whereas the one that takes two
    // numbers also creates them.
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(9));

    // Step dropped on window 2 again changes nothing; Cam 1 on window 2
    // frees Step's list, which no other window shows.
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.cam1)));
    m_tree->addPlayingFileInfo(treeChannel(m_w.cam1), day, 2);
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(2)), QStringList({"cam1a.rf", "cam1b.rf"}));
    // With its last window gone, Step has no record left, and the answer is null even though the
    // channel is still in the tree.
    QVERIFY(!m_tree->initPlayFrameLocalWndInfo(treeChannel(m_w.step)));

    // Window and record numbers run 0 to 31.
    m_tree->updateVideoFremAndChannelIndexpair(32, 0);
    m_tree->updateVideoFremAndChannelIndexpair(4, 32);
    m_tree->addPlayingFileInfo(treeChannel(m_w.cam1), day, 32);
    // 32 is refused as a window and, in the line below, as a record; in both cases no pair is
    // made.
    QCOMPARE(m_tree->searcheChannelIndex(32), -1);
    QCOMPARE(m_tree->searcheChannelIndex(4), -1);
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(32));
    // Numbers outside the range give null from both ends, so callers need no check of their own
    // beforehand.
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(-1));
    m_tree->updateVideoFremAndChannelIndexpair(5, 5);
    m_tree->updateVideoFremAndChannelIndexpair(5, 1);
    // Updating replaces an existing pair, here record 5 by record 1.
    // addVideoFremAndChannelIndexpair() would have kept the first one.
    QCOMPARE(m_tree->searcheChannelIndex(5), 1);
}

void TstLocalTree::listsOfADay()
{
    // A file still being recorded is read through the play library (its
    // times taken as UTC); one it cannot open, one of another day and a
    // vanished one are left out; a file inside another is not listed.
    FakeLocalPlayback fake;
    // Puts the fake in place of the real adapter while this object lives. It is declared after the
    // fake, so it is gone before the fake is destroyed.
    TQSeamPart<LocalPlaybackAdapter> part(&fake);
    const quint64 at1030 = quint64(QDateTime(QDate(2024, 5, 5), QTime(10, 30), Qt::UTC).toSecsSinceEpoch()) * 1000000;
    fake.ranges.insert("open.rf", {at1030, at1030 + 300ull * 1000000});
    // 5520 seconds after 10:30 is 12:02 and 5700 seconds after is 12:05, within door2.rf, which
    // runs from 12:00 to 12:10.
    fake.ranges.insert("inside.rf", {at1030 + 5520ull * 1000000, at1030 + 5700ull * 1000000});
    addFile("open.rf", m_w.gate, m_w.door, "20240505 10:30:00", false);
    // Has no entry in the ranges, so the fake reports that it cannot be opened.
    addFile("broken.rf", m_w.gate, m_w.door, "20240505 11:30:00", false);
    addFile("inside.rf", m_w.gate, m_w.door, "20240505 12:02:00", false);
    addFile("later.rf", m_w.gate, m_w.door, "20240506 11:30:00", false);
    addFile("vanished.rf", m_w.gate, m_w.door, "20240505 14:00:00");
    // Removed after it was added, so the tree still lists the file and has to notice its absence
    // when the day's lists are made.
    QVERIFY(QFile::remove(file("vanished.rf")));

    QSignalSpy noSignal(m_tree.get(), &TQTreeModel::LocalRecordChannleCheckBoxChange);
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.door)));
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.cam1)));
    m_tree->CreatePlayingFileInfo(QDate(2024, 5, 5));
    m_tree->updateVideoFremAndChannelIndexpair(0, 0);
    m_tree->updateVideoFremAndChannelIndexpair(1, 1);
    QCOMPARE(m_tree->playingDate(), QDate(2024, 5, 5));
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(0)), QStringList({"door1.rf", "open.rf", "door2.rf"}));
    // 10:30 as in UTC; converted to the zone set for this run it would read 18:30.
    QCOMPARE(m_tree->getPlayingFileInfoForIndex(0)->at(1).start.time(), QTime(10, 30));
    QCOMPARE(m_tree->getPlayingFileInfoForIndex(0)->at(1).end.time(), QTime(10, 35));
    // Asked once per open file of this day. later.rf is ruled out by its save date before the
    // library is troubled, and closed files are not asked about at all.
    QCOMPARE(fake.asked, QStringList({"open.rf", "broken.rf", "inside.rf"}));
    m_tree->caculateStartTImeEndTimeForAllChannel();
    // The span covers all lists together: Cam 1 starts first at 08:00, and Door's last file, begun
    // at 12:00, ends at 12:10.
    QCOMPARE(m_tree->playingStart(), QTime(8, 0));
    QCOMPARE(m_tree->playingEnd(), QTime(12, 10));

    // Another date frees every list before the first new one is made.
    m_tree->addPlayingFileInfo(treeChannel(m_w.cam1), QDate(2024, 5, 6), 1);
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(0));
    // The same channel now shows its file of 6 May, although its list for 5 May held two others.
    QCOMPARE(paths(m_tree->getPlayingFileInfoForIndex(1)), QStringList({"cam1c.rf"}));
    m_tree->initPlayingFileInfo();
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(1));
    // Freeing the lists leaves the date alone; changeFileName2AbsPath() below still builds its
    // folder from it.
    QCOMPARE(m_tree->playingDate(), QDate(2024, 5, 6));
    m_tree->caculateStartTImeEndTimeForAllChannel();
    // With no list at all the start stays at the end of the day and the end at its beginning. A
    // start later than the end therefore means there is nothing to play.
    QCOMPARE(m_tree->playingStart(), QTime(23, 59, 59));
    QCOMPARE(m_tree->playingEnd(), QTime(0, 0));
    QCOMPARE(m_tree->changeFileName2AbsPath("a.rf"),
             TQAppSettings::instance()->fileVideo.value() + QStringLiteral("/20240506/a.rf"));

    // A channel without files of the day: an empty list and its pair; one
    // not checked gets nothing.
    m_tree->addPlayingFileInfo(treeChannel(m_w.door), QDate(2024, 5, 7), 0);
    // An empty list says that the channel has no files on that day; a null one says that the
    // window has no list.
    QVERIFY(m_tree->getPlayingFileInfoForIndex(0));
    QVERIFY(m_tree->getPlayingFileInfoForIndex(0)->isEmpty());
    m_tree->clearAllChecked();
    m_tree->addPlayingFileInfo(treeChannel(m_w.cam1), QDate(2024, 5, 6), 1);
    QVERIFY(!m_tree->getPlayingFileInfoForIndex(1));
}

void TstLocalTree::fileArrayForThePlayLibrary()
{
    _Local_WndInfo record;
    // A null record and a record without a list both give an empty array.
    QVERIFY(TQTreeModel::createVideoFileInfoFromLocalWndInfo(nullptr).empty());
    QVERIFY(TQTreeModel::createVideoFileInfoFromLocalWndInfo(&record).empty());
    QList<_Local_recfile_info_t> list;
    const QDate day(2024, 5, 5);
    // Three ten-minute files in UTC. Removing the colon turns 08:00 into the file name f0800.rf.
    for (const char* at : {"08:00", "09:00", "10:00"})
        list.append({file(QStringLiteral("f%1.rf").arg(at).remove(':')),
                     QDateTime(day, QTime::fromString(at, "hh:mm"), Qt::UTC),
                     QDateTime(day, QTime::fromString(at, "hh:mm").addSecs(600), Qt::UTC)});
    list.append({QStringLiteral("/x/") + QString(300, 'a'), list.last().start, list.last().end});
    // The record merely borrows this local list and is cleared again right after the call, so it
    // does not hold on to memory that is not its own.
    record.files = &list;
    const std::vector<__VIDEO_FILEINFO_S__> entries = TQTreeModel::createVideoFileInfoFromLocalWndInfo(&record);
    record.files = nullptr;
    // The path too long for an entry is left out, not cut.
    QCOMPARE(entries.size(), size_t(3));
    const quint64 eight = quint64(QDateTime(day, QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
    QCOMPARE(QString::fromUtf8(entries[0].path), file("f0800.rf"));
    QCOMPARE(QString::fromUtf8(entries[2].path), file("f1000.rf"));
    // Both ends are moved half a second earlier. For the first file, 1714896000 seconds become
    // 1714895999500000 microseconds instead of 1714896000000000.
    QCOMPARE(entries[0].startTime, eight * 1000000 - 500000);
    QCOMPARE(entries[0].endTime, (eight + 600) * 1000000 - 500000);
    QCOMPARE(entries[1].startTime, (eight + 3600) * 1000000 - 500000);
    // The value stands for 08:59:59.5, yet it converts back to exactly 09:00, so the conversion
    // makes up for the half second.
    QCOMPARE(FileSearch::changeQuint64ToTime(entries[1].startTime), list.at(1).start);
    QCOMPARE(TQTreeModel::SearchChannelPlayFile(nullptr, 0), QString());
}

void TstLocalTree::deletedChannelLeavesTheLists()
{
    // The last file of a checked channel goes (loop overwrite): the channel
    // leaves the checked list before its row is freed.
    const TQLocalRecordFileInfoPtr step = addFile("step1.rf", m_w.porch, m_w.step, "20240505 13:00:00");
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.door)));
    QVERIFY(m_tree->addChannelTosearchChannels(treeChannel(m_w.step)));
    // Created after the two ticks, so their notices are not mistaken for the one the deletion
    // causes.
    QSignalSpy changes(m_tree.get(), &TQTreeModel::LocalRecordChannleCheckBoxChange);
    // Starts as true, so the check further down also fails when the row signal does not come at
    // all.
    bool listedWhileGoing = true;
    connect(m_tree.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [&] {
        // Runs while the row still exists. The group tree's channel is used because it outlives
        // the local one and is matched by id.
        listedWhileGoing = m_tree->isGroupChanelChecked(realChannel(m_w.step));
    });
    m_tree->delRecordFile(step);
    // The row and its channel object are gone, so the pointer ticked above must not be used again.
    QVERIFY(!treeChannel(m_w.step));
    QCOMPARE(m_tree->getCurCheckedChannels().size(), 1);
    QCOMPARE(m_tree->getCurCheckedChannels().first()->ID, m_w.door);
    QVERIFY(!listedWhileGoing);
    // wait() returns true for a notice that arrives after it is called. The notice thus comes from
    // the event loop, once the removal is finished, and not from within delRecordFile().
    QVERIFY(changes.wait(5000));
}

QTEST_MAIN(TstLocalTree)
#include "tst_local_tree.moc"
