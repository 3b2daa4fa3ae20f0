// Construction, the item model, the local tree built from the index and
// the checked channels.
#include "TQTreeModel.h"
#include "TQLocalRecordFileInfosMng.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <TQLogging.h>
#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <atomic>

namespace {

// The model that getInstance has published. It is atomic because any thread may be the first to
// ask for it.
std::atomic<TQTreeModel*> s_instance{nullptr};

// Name of the local group with ID -1, which takes the devices that the group tree does not have.
const QString kDeletedGroupName = QStringLiteral("AlreadyDeletedGroup");

bool onThreadOf(const QObject* object)
{
    return QThread::currentThread() == object->thread();
}

} // namespace

// The answer to CheckRole on group and device rows, where a channel row answers with a number.
const QString TQTreeModel::kNoCheckBox = QStringLiteral("UnShowCheckBox");

// Works without a lock. Two threads may both find no instance and each build a model; the
// compare-exchange publishes one of them, and the other thread deletes its own and returns the
// published one. The constructor can therefore run more than once.
TQTreeModel* TQTreeModel::getInstance()
{
    TQTreeModel* model = s_instance.load();
    if (model)
        return model;
    model = new TQTreeModel;
    // Done before the pointer is published, so that no other thread gets hold of a model that
    // still belongs to the thread that built it. Queued calls such as the one in delRecordFile
    // then run on the application's thread.
    if (QCoreApplication* app = QCoreApplication::instance(); app && !onThreadOf(app))
        model->moveToThread(app->thread());
    TQTreeModel* expected = nullptr;
    if (!s_instance.compare_exchange_strong(expected, model)) {
        delete model;
        return expected;
    }
    return model;
}

// m_playing gets two callbacks instead of copies: every call reads the present checked channels
// and the present files of a channel, so it follows changes made here without being told.
TQTreeModel::TQTreeModel(const TQDiskSpace* space, QObject* parent)
    : QAbstractItemModel(parent)
    , m_recordPaths(space)
    , m_groupIcon(Model_IconProvider::GetByName(QStringLiteral("addgroup")))
    , m_deviceIcon(Model_IconProvider::GetByName(QStringLiteral("device")))
    , m_channelIcon(Model_IconProvider::GetByName(QStringLiteral("channel")))
    , m_playing({[this] { return m_searchChannels; }, [this](int channelId) { return channelFiles(channelId); }})
{
    // Queued signal connections can carry the shared entry pointer only when its type is
    // registered.
    qRegisterMetaType<TQLocalRecordFileInfoPtr>();
    connect(&m_recordPaths, &RecordSavePaths::curSavePathChangeReq, this, &TQTreeModel::curSavePathChangeReq);
    m_recordPaths.initSavePath();
    // Without a groups model the local tree is still built, but it hears nothing of renames.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        connect(groups, &TQGroupsModel::modifyItemRequest, this, &TQTreeModel::modifyItemResponse);
    // A channel row that goes (its last file was deleted) leaves the checked
    // list before its node is freed; the page unbinds its windows on the
    // same signal.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TQTreeModel::unlistRemovedRows);
}

// Clears the published pointer only when it is this object. Deleting the surplus model in
// getInstance, or one constructed directly, leaves the published model in place.
TQTreeModel::~TQTreeModel()
{
    TQTreeModel* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    qDeleteAll(m_localGroups);
}

// ---- Item model ---------------------------------------------------------------

TQTreeModel::Kind TQTreeModel::kindOf(const void* node) const
{
    if (!node)
        return NoKind;
    // An index carries only an untyped pointer, so the kind is found by comparing addresses with
    // the groups and devices in the tree; the pointer itself is not dereferenced. Whatever is
    // neither is taken for a channel, even a pointer that is not in the tree at all, so callers
    // that must be sure also ask deviceOfChannel. Each call walks the tree.
    for (const TQGroup* group : m_localGroups) {
        if (group == node)
            return GroupKind;
        for (const TQGroupDevice* device : group->devices())
            if (device == node)
                return DeviceKind;
    }
    return ChannelKind;
}

QModelIndex TQTreeModel::indexOfGroup(TQGroup* group) const
{
    // An unlisted group gives the invalid index, which as a parent means the root. A group must
    // therefore be listed before rows are announced under it.
    const int row = int(m_localGroups.indexOf(group));
    return row < 0 ? QModelIndex() : createIndex(row, 0, group);
}

QModelIndex TQTreeModel::indexOfDevice(TQGroupDevice* device) const
{
    for (TQGroup* group : m_localGroups) {
        const int row = int(group->devices().indexOf(device));
        if (row >= 0)
            return createIndex(row, 0, device);
    }
    return QModelIndex();
}

TQGroupDevice* TQTreeModel::deviceOfChannel(const TQGroupChannel* channel) const
{
    // Searches by address, so a channel object of the group tree is not found here even when its
    // ID is the same. The const_cast only serves the comparison; the channel is not changed.
    for (TQGroup* group : m_localGroups)
        for (TQGroupDevice* device : group->devices())
            if (device->m_channels.contains(const_cast<TQGroupChannel*>(channel)))
                return device;
    return nullptr;
}

QModelIndex TQTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so the lookups below get a
    // row that exists. Channel rows count no children, so nothing below them gets this far.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    void* node = nullptr;
    if (!parent.isValid()) {
        node = m_localGroups.value(row);
    } else {
        switch (kindOf(parent.internalPointer())) {
        case GroupKind:
            node = static_cast<TQGroup*>(parent.internalPointer())->getDevice(row);
            break;
        case DeviceKind:
            node = static_cast<TQGroupDevice*>(parent.internalPointer())->m_channels.value(row);
            break;
        default:
            break;
        }
    }
    return node ? createIndex(row, column, node) : QModelIndex();
}

// Climbs by searching the lists, from channel to device and from device to group; group rows have
// the root as parent. A pointer that is nowhere in the tree lands in the channel case, where
// deviceOfChannel finds nothing, and gets the invalid index.
QModelIndex TQTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    void* node = index.internalPointer();
    switch (kindOf(node)) {
    case DeviceKind:
        for (TQGroup* group : m_localGroups)
            if (group->devices().contains(static_cast<TQGroupDevice*>(node)))
                return indexOfGroup(group);
        return QModelIndex();
    case ChannelKind:
        if (TQGroupDevice* device = deviceOfChannel(static_cast<TQGroupChannel*>(node)))
            return indexOfDevice(device);
        return QModelIndex();
    default:
        return QModelIndex();
    }
}

int TQTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(m_localGroups.size());
    switch (kindOf(parent.internalPointer())) {
    case GroupKind: return int(static_cast<TQGroup*>(parent.internalPointer())->devices().size());
    case DeviceKind: return int(static_cast<TQGroupDevice*>(parent.internalPointer())->m_channels.size());
    default: return 0;
    }
}

int TQTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TQTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    void* node = index.internalPointer();
    const Kind kind = kindOf(node);
    if (role == Qt::DisplayRole) {
        switch (kind) {
        case GroupKind: return static_cast<TQGroup*>(node)->Name;
        case DeviceKind: return static_cast<TQGroupDevice*>(node)->Name;
        case ChannelKind: return static_cast<TQGroupChannel*>(node)->Name;
        default: return QVariant();
        }
    }
    if (role == Qt::DecorationRole) {
        switch (kind) {
        case GroupKind: return m_groupIcon;
        case DeviceKind: return m_deviceIcon;
        // kindOf also calls an unknown node a channel, so the icon is given only when a device
        // still lists it.
        case ChannelKind: return deviceOfChannel(static_cast<TQGroupChannel*>(node)) ? QVariant(m_channelIcon) : QVariant();
        default: return QVariant();
        }
    }
    if (role == CheckRole) {
        if (kind == ChannelKind)
            return int(static_cast<TQGroupChannel*>(node)->m_checkState);
        return kind == NoKind ? QVariant() : QVariant(kNoCheckBox);
    }
    return QVariant();
}

bool TQTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != CheckRole || !index.isValid() || index.column() != 0)
        return false;
    // Checking a group or device row counts as handled, but changes nothing and sends no signal.
    if (kindOf(index.internalPointer()) != ChannelKind)
        return true;
    auto* channel = static_cast<TQGroupChannel*>(index.internalPointer());
    // The playback right is asked for unchecking as well as for checking. A refusal posts a
    // message and leaves both the list and the channel's state alone.
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelLocalplayBack(channel)) {
        Msg() << LoadStringFromID(1482);
        return false;
    }
    // The numbers are those of Qt::CheckState, 0 for unchecked and 2 for checked. Any other value
    // changes nothing but still reaches the signals below.
    switch (value.toInt()) {
    case 0:
        // A channel that is not listed has nothing to undo, so no signal is sent.
        if (!m_searchChannels.removeOne(channel))
            return false;
        channel->setCheckState(0);
        break;
    case 2:
        // One record per listed channel, so a channel is listed once.
        if (m_searchChannels.size() < kChannelSlots && !m_searchChannels.contains(channel)) {
            m_searchChannels.append(channel);
            channel->setCheckState(2);
        }
        // A check that was not taken, because the slots are full or the channel is listed already,
        // also goes on to the signals, so the view reads the real state back.
        break;
    default:
        break;
    }
    emit dataChanged(index, index, {CheckRole});
    emit LocalRecordChannleCheckBoxChange();
    return true;
}

QVariant TQTreeModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags TQTreeModel::flags(const QModelIndex& index) const
{
    // The root takes no flags (views read them as its drop rights).
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

// Casts without looking at the kind of the row, so the result may be used only for channel rows;
// objectTypeFromindex tells which they are.
TQGroupChannel* TQTreeModel::ObjectPointFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TQGroupChannel*>(index.internalPointer()) : nullptr;
}

QModelIndex TQTreeModel::indexFromObjectPoint(TQGroupChannel* channel) const
{
    const TQGroupDevice* device = channel ? deviceOfChannel(channel) : nullptr;
    // The row is the position within the device that lists the channel. Null and channels that are
    // not nodes of this tree give the invalid index.
    return device ? createIndex(int(device->m_channels.indexOf(channel)), 0, channel) : QModelIndex();
}

int TQTreeModel::objectTypeFromindex(const QModelIndex& index) const
{
    return index.isValid() ? int(kindOf(index.internalPointer())) : 0;
}

// ---- The local tree -------------------------------------------------------------

void TQTreeModel::appendDevice(TQGroup* group, TQGroupDevice* device)
{
    // The new row is the count before the append: with 3 devices present it is row 3.
    // beginInsertRows must come before the list changes. During update() the whole model is being
    // reset, and m_resetting then keeps single inserts from being announced inside that reset.
    const int n = int(group->devices().size());
    if (!m_resetting)
        beginInsertRows(indexOfGroup(group), n, n);
    group->toList()->append(device);
    if (!m_resetting)
        endInsertRows();
}

void TQTreeModel::appendChannel(TQGroupDevice* device, TQGroupChannel* channel)
{
    // Follows the same order as appendDevice. The device must already be in its group's list, or
    // indexOfDevice yields the root and the rows are announced in the wrong place.
    const int n = int(device->m_channels.size());
    if (!m_resetting)
        beginInsertRows(indexOfDevice(device), n, n);
    device->m_channels.append(channel);
    if (!m_resetting)
        endInsertRows();
}

void TQTreeModel::insertLocalGroups(TQGroup* group)
{
    // Refuses only the same object twice; a second group with the same ID is prevented by the
    // search in CreateLocalGroup.
    if (!group || m_localGroups.contains(group))
        return;
    const int n = int(m_localGroups.size());
    if (!m_resetting)
        beginInsertRows(QModelIndex(), n, n);
    m_localGroups.append(group);
    if (!m_resetting)
        endInsertRows();
}

TQGroup* TQTreeModel::CreateLocalGroup(TQGroup* group)
{
    // Groups are matched by ID, with -1 for no group, so all entries without a known group share
    // one local group.
    const qint64 id = group ? group->ID : -1;
    for (TQGroup* local : std::as_const(m_localGroups))
        if (local->ID == id)
            return local;
    TQGroup* local = group ? new TQGroup(group, nullptr) : new TQGroup(nullptr);
    if (!group) {
        local->ID = -1;
        local->Name = kDeletedGroupName;
    }
    // ID and name are set by now, so a view that reacts to the insert reads the finished group.
    insertLocalGroups(local);
    return local;
}

TQGroupDevice* TQTreeModel::isGroupDeviceExist(const QString&, qint64 id) const
{
    // Only the ID counts; the text argument is ignored. All groups are searched, so a device
    // already placed under one group is found there and not made a second time under another.
    for (TQGroup* group : m_localGroups)
        for (TQGroupDevice* device : group->devices())
            if (device->ID == id)
                return device;
    return nullptr;
}

TQGroupChannel* TQTreeModel::isGroupChannelExist(TQGroupDevice* device, const QString&, qint64 id) const
{
    if (!device)
        return nullptr;
    for (TQGroupChannel* channel : std::as_const(device->m_channels))
        if (channel->ID == id)
            return channel;
    return nullptr;
}

// Makes whatever nodes the entry lacks, from the group down to the channel, and reuses those that
// exist. A device or channel that the group tree does not know still gets a node, named from its
// ID, so its recordings remain reachable.
void TQTreeModel::addLocalRecordFileTree(const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry)
        return;
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    TQGroupDevice* real = groups ? groups->searchGroupDevById(int(entry->GroupDevId)) : nullptr;
    // The search takes an int while the stored ID has 64 bits. An ID of 4294967301 would be cut to
    // 5 and find device 5; comparing the full IDs rejects that match.
    if (real && real->ID != entry->GroupDevId)
        real = nullptr;
    TQGroup* group = CreateLocalGroup(real ? real->getGroup() : nullptr);

    TQGroupDevice* device = isGroupDeviceExist(QString(), entry->GroupDevId);
    if (!device) {
        const QString name = real ? real->Name : LoadStringFromID(541).arg(entry->GroupDevId);
        device = new TQGroupDevice(name, int(entry->GroupDevId), group);
        device->ID = entry->GroupDevId;
        appendDevice(group, device);
    }
    QString channelName = LoadStringFromID(542).arg(entry->ChannelId);
    const TQGroupChannel* realChannel = real ? groups->getChannelById(real, entry->ChannelId) : nullptr;
    if (realChannel)
        channelName = realChannel->Name;
    if (!isGroupChannelExist(device, QString(), entry->ChannelId)) {
        auto* channel = new TQGroupChannel(channelName, int(entry->ChannelId), device);
        channel->ID = entry->ChannelId;
        // Snapshot and clip names and the notices number the channel as the
        // group tree does.
        if (realChannel)
            channel->NO = realChannel->NO;
        appendChannel(device, channel);
    }
}

void TQTreeModel::clearTree()
{
    // The checked list points at the nodes freed next, so it is emptied first. No row signals are
    // sent here, so the caller must have begun a model reset.
    m_searchChannels.clear();
    qDeleteAll(m_localGroups);
    m_localGroups.clear();
}

// Rebuilds everything from one copy of the index, so both loops see the same files even if the
// recording thread adds one meanwhile. The first loop makes the nodes, the second files each entry
// under its channel. The old nodes are freed, so any node pointer or check mark from before is
// gone afterwards. Without an index the tree ends up empty.
void TQTreeModel::update()
{
    const TQLocalRecordFileInfosMng* index = Model_ServiceLocator::getLocalRecordFiles();
    const QList<TQLocalRecordFileInfoPtr> files = index ? index->fileList() : QList<TQLocalRecordFileInfoPtr>();
    beginResetModel();
    m_resetting = true;
    clearTree();
    m_files.clear();
    for (const TQLocalRecordFileInfoPtr& entry : files)
        addLocalRecordFileTree(entry);
    for (const TQLocalRecordFileInfoPtr& entry : files)
        addchannelId2Path(int(entry->ChannelId), entry);
    m_resetting = false;
    endResetModel();
}

void TQTreeModel::addRecordFile(const TQLocalRecordFileInfoPtr& entry)
{
    // A channel's first file brings its nodes.
    if (entry && m_files.add(int(entry->ChannelId), entry))
        addRecordFileUpdateTree(entry);
}

void TQTreeModel::addRecordFileUpdateTree(const TQLocalRecordFileInfoPtr& entry)
{
    // Unlike addLocalRecordFileTree, this makes no nodes with names derived from IDs: a device
    // that the group tree does not know, or knows only by a cut-down ID, is passed over.
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    TQGroupDevice* real = groups ? groups->searchGroupDevById(int(entry->GroupDevId)) : nullptr;
    if (!real || real->ID != entry->GroupDevId)
        return;
    TQGroupDevice* device = isGroupDeviceExist(QString(), entry->GroupDevId);
    if (!device) {
        TQGroup* realGroup = real->getGroup();
        if (!realGroup)
            return;
        TQGroup* group = CreateLocalGroup(realGroup);
        device = new TQGroupDevice(real->Name, int(real->ID), group);
        device->ID = real->ID;
        appendDevice(group, device);
    }
    const TQGroupChannel* realChannel = groups->getChannelById(real, entry->ChannelId);
    if (!realChannel || isGroupChannelExist(device, QString(), entry->ChannelId))
        return;
    auto* channel = new TQGroupChannel(realChannel->Name, int(entry->ChannelId), device);
    channel->ID = entry->ChannelId;
    channel->NO = realChannel->NO;
    appendChannel(device, channel);
}

void TQTreeModel::delRecordFile(const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry)
        return;
    if (!onThreadOf(this)) {
        // The removal is queued to the model's thread, so on return the tree may still show the
        // file. The lambda holds its own shared pointer, which keeps the entry alive until then;
        // the repeated call finds itself on the right thread and goes on.
        QMetaObject::invokeMethod(this, [this, entry] { delRecordFile(entry); }, Qt::QueuedConnection);
        return;
    }
    // A channel's last file takes its nodes with it.
    if (m_files.remove(entry) == ChannelFiles::Removed::Last)
        delRecordFileUpdateTree(entry);
}

// Runs on rowsAboutToBeRemoved, while the nodes are still listed, so index() can find them. A
// device or group row takes all channels below it along, and these are collected before the
// checked list is touched.
void TQTreeModel::unlistRemovedRows(const QModelIndex& parent, int first, int last)
{
    QList<TQGroupChannel*> going;
    for (int row = first; row <= last; ++row) {
        const QModelIndex i = index(row, 0, parent);
        switch (objectTypeFromindex(i)) {
        case ChannelKind:
            going << static_cast<TQGroupChannel*>(i.internalPointer());
            break;
        case DeviceKind:
            going << static_cast<TQGroupDevice*>(i.internalPointer())->m_channels;
            break;
        case GroupKind:
            for (TQGroupDevice* device : static_cast<TQGroup*>(i.internalPointer())->devices())
                going << device->m_channels;
            break;
        default:
            break;
        }
    }
    bool unlisted = false;
    for (TQGroupChannel* channel : std::as_const(going))
        unlisted = m_searchChannels.removeAll(channel) > 0 || unlisted;
    // Queued, so that listeners run after the removal has ended and see a finished tree.
    if (unlisted)
        QMetaObject::invokeMethod(this, &TQTreeModel::LocalRecordChannleCheckBoxChange, Qt::QueuedConnection);
}

void TQTreeModel::delRecordFileUpdateTree(const TQLocalRecordFileInfoPtr& entry)
{
    TQGroupDevice* device = isGroupDeviceExist(QString(), entry->GroupDevId);
    if (!device)
        return;
    TQGroup* group = nullptr;
    for (TQGroup* g : std::as_const(m_localGroups))
        if (g->devices().contains(device))
            group = g;
    if (!group)
        return;
    QList<TQGroupChannel*>& channels = device->m_channels;
    int row = -1;
    // Stops at the first match from the end. With channel IDs 4, 7 and 9, a file of channel 7
    // gives row 1; an unknown channel leaves -1 and nothing is removed.
    for (int i = int(channels.size()) - 1; i >= 0 && row < 0; --i)
        if (channels.at(i)->ID == entry->ChannelId)
            row = i;
    if (row < 0)
        return;
    if (channels.size() == 1) {
        // The device's last channel, which is the file's: the device row
        // goes; the group row stays, also when it is left empty.
        const int deviceRow = int(group->devices().indexOf(device));
        // The order matters. beginRemoveRows sets off unlistRemovedRows, which still reads the
        // nodes; then the list changes, and only after endRemoveRows, when views have let go of
        // the row, is the device deleted.
        beginRemoveRows(indexOfGroup(group), deviceRow, deviceRow);
        group->toList()->removeAt(deviceRow);
        endRemoveRows();
        delete device;
        return;
    }
    // The same order as for a device row: announce, take out of the list, end, and only then free
    // the channel.
    beginRemoveRows(indexOfDevice(device), row, row);
    TQGroupChannel* channel = channels.takeAt(row);
    endRemoveRows();
    delete channel;
}

// The type sets how deep the search goes. A group or device rename ends at the first match, while
// a channel rename runs on through all devices and updates every channel with that ID. The loop
// positions are the rows, so the indexes need no further search. An ID that is not in the local
// tree changes nothing.
void TQTreeModel::modifyItemResponse(TQGroupsModel::OBJECT_TYPE_E type, qint64 id, const QString& name)
{
    for (int g = 0; g < m_localGroups.size(); ++g) {
        TQGroup* group = m_localGroups.at(g);
        if (type == TQGroupsModel::GROUP_TYPE) {
            if (group->ID == id) {
                group->Name = name;
                const QModelIndex i = createIndex(g, 0, group);
                emit dataChanged(i, i);
                return;
            }
            continue;
        }
        const QList<TQGroupDevice*>& devices = group->devices();
        for (int d = 0; d < devices.size(); ++d) {
            TQGroupDevice* device = devices.at(d);
            if (type == TQGroupsModel::GROUP_DEVICE_TYPE) {
                if (device->ID == id) {
                    device->Name = name;
                    const QModelIndex i = createIndex(d, 0, device);
                    emit dataChanged(i, i);
                    return;
                }
                continue;
            }
            if (type != TQGroupsModel::GROUP_CHANNEL_TYPE)
                return;
            for (int c = 0; c < device->m_channels.size(); ++c) {
                TQGroupChannel* channel = device->m_channels.at(c);
                if (channel->ID == id) {
                    channel->Name = name;
                    const QModelIndex i = createIndex(c, 0, channel);
                    emit dataChanged(i, i);
                }
            }
        }
    }
}

void TQTreeModel::recordVideoFilePathChange()
{
    // The checked list is set aside while nodes are added and put back afterwards. The saved
    // pointers stay valid because addLocalRecordFileTree only adds nodes and frees none.
    const QList<TQGroupChannel*> checked = m_searchChannels;
    m_searchChannels.clear();
    if (const TQLocalRecordFileInfosMng* files = Model_ServiceLocator::getLocalRecordFiles())
        for (const TQLocalRecordFileInfoPtr& entry : files->fileList())
            addLocalRecordFileTree(entry);
    m_searchChannels = checked;
    // The group tree repaints its own rows: hand it its channels, not this
    // tree's copies, which it does not know.
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (!groups)
        return;
    QList<TQGroupChannel*> real;
    for (const TQGroupChannel* channel : checked) {
        // Goes from the copy to the group tree's own channel by device ID and channel ID, with the
        // full device ID compared again after the int search. Channels that no longer exist there
        // are left out.
        TQGroupDevice* device = groups->searchGroupDevById(int(channel->GroupDeviceID));
        if (device && device->ID == channel->GroupDeviceID)
            if (TQGroupChannel* c = groups->getChannelById(device, channel->ID))
                real << c;
    }
    groups->updateChannelsForModel(real);
}

// ---- Checked channels and windows -------------------------------------------------

int TQTreeModel::checkedPosition(qint64 channelId) const
{
    // Compares IDs, not addresses, so a channel object of the group tree also finds its copy in
    // the checked list.
    for (int i = 0; i < m_searchChannels.size(); ++i)
        if (m_searchChannels.at(i) && m_searchChannels.at(i)->ID == channelId)
            return i;
    return -1;
}

bool TQTreeModel::isGroupChanelChecked(const TQGroupChannel* channel) const
{
    return channel && checkedPosition(channel->ID) >= 0;
}

bool TQTreeModel::addChannelTosearchChannels(TQGroupChannel* channel)
{
    if (!channel)
        return false;
    // Already checked counts as success, but sends no signal as nothing changed. Unlike setData,
    // this method neither asks for the playback right nor sets the channel's check state.
    if (isGroupChanelChecked(channel))
        return true;
    // One window slot per checked channel.
    if (m_searchChannels.size() >= kChannelSlots)
        return false;
    m_searchChannels.append(channel);
    emit LocalRecordChannleCheckBoxChange();
    return true;
}

bool TQTreeModel::removeChannelTosearchChannels(int windowIndex, TQGroupChannel* channel)
{
    // A null or unchecked channel ends the call before any window data is touched.
    const int at = channel ? checkedPosition(channel->ID) : -1;
    if (at < 0)
        return false;
    m_searchChannels.removeAt(at);
    // The window's data goes before the signal is sent, so listeners find the checked list and the
    // window data already in agreement.
    removeLocalWndInfo(windowIndex);
    removeVideoFremAndChannelIndexpair(windowIndex, -1);
    emit LocalRecordChannleCheckBoxChange();
    return true;
}

void TQTreeModel::clearAllChecked()
{
    // Resets each channel's state and has its row repainted while the list is still intact, then
    // empties the list in one step. A channel that no device lists has no row to repaint.
    // LocalRecordChannleCheckBoxChange is not sent here, unlike when channels are removed one by
    // one.
    for (TQGroupChannel* channel : std::as_const(m_searchChannels)) {
        channel->setCheckState(0);
        if (TQGroupDevice* device = deviceOfChannel(channel)) {
            const QModelIndex i = createIndex(int(device->m_channels.indexOf(channel)), 0, channel);
            emit dataChanged(i, i);
        }
    }
    m_searchChannels.clear();
}

