// Loading, groups, the playback selection, lookups and the write-back at
// shutdown. The item-model interface is in TQGroupsModelItems.cpp.
#include "TQGroupsModel.h"

#include "TQChannelAlarmStrategyTable.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupTable.h"
#include "TQGroupTreeHooks.h"
#include "TQLocalRecordScheduleTable.h"

#include <CXmlLanguage.h>
#include <TQAutoTransaction.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <QSet>

QString TQGroupsModel::playbackLimitText()
{
    return QStringLiteral("Only support 4 channel payback at the same time");
}

TQGroupsModel::TQGroupsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    Init();
}

TQGroupsModel::~TQGroupsModel()
{
    TQAutoTransaction transaction;
    {
        TQLocalRecordScheduleTable schedules;
        schedules.delAllLocalRecordSchedules();
        TQChannelAlarmStrategyTable strategies;
        strategies.delAllChannelAlarmStrategys();
    }
    saveRecordScheAndAlarmconfig();
    updataOrderNum();
    releaseGroups();
}

void TQGroupsModel::releaseGroups()
{
    for (int i = m_groups.size() - 1; i >= 0; --i) {
        TQGroup* group = m_groups.at(i);
        group->setParent(nullptr);
        delete group;
    }
    m_groups.clear();
}

void TQGroupsModel::Init()
{
    beginResetModel();
    m_checkedCount = 0;
    m_checkedChannels.clear();
    releaseGroups();
    // One read per table, not one per group and one per placed device: the
    // load takes time in proportion to the rows.
    QHash<qint64, QList<TQGroupDevice*>> devices;
    QHash<qint64, QList<TQGroupChannel*>> channels;
    {
        TQGroupTable table;
        m_groups = table.getGroups();
        TQGroupDeviceTable deviceTable;
        devices = deviceTable.getAllGroupDevices();
        TQGroupChannelTable channelTable;
        channels = channelTable.getAllGroupChannels();
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        TQGroup* group = m_groups.at(i);
        group->setParent(this);
        group->m_rowHint = i;
        connect(group, &TQGroup::checkStateChange, this, &TQGroupsModel::checkStateChangeResponce);
        group->init(devices.take(group->ID), channels);
    }
    // Rows whose group or placed device is gone were never part of the tree.
    for (const QList<TQGroupDevice*>& orphans : std::as_const(devices))
        qDeleteAll(orphans);
    for (const QList<TQGroupChannel*>& orphans : std::as_const(channels))
        qDeleteAll(orphans);
    m_GroupDevs.clear();
    for (TQGroup* group : std::as_const(m_groups))
        for (TQGroupDevice* device : group->devices())
            m_GroupDevs.insert(int(device->ID), device);
    endResetModel();

    auto icon = [](const char* name) { return QIcon(Model_IconProvider::GetByName(QLatin1String(name))); };
    m_groupIcon = icon("addgroup");
    m_deviceIcon = icon("device");
    m_deviceOfflineIcon = icon("device-offline");
    m_deviceLogoutIcon = icon("device-logout");
    m_channelDisconnectIcon = icon("channel-disconnect");
    m_channelIcon = icon("channel");
    m_channelPreviewIcon = icon("channel-preview");
    m_channelOfflineOnPreviewIcon = icon("channel-offline-on-preview");
    for (QIcon& alarmIcon : m_channelAlarmIcons)
        alarmIcon = icon("channle-alarm");
}

bool TQGroupsModel::exist(const QString& name) const
{
    for (const TQGroup* group : m_groups)
        if (group->Name == name)
            return true;
    return false;
}

TQGroup* TQGroupsModel::getGroup(const qint64& id) const
{
    for (TQGroup* group : m_groups)
        if (group->ID == id)
            return group;
    return nullptr;
}

TQGroup* TQGroupsModel::addGroup(const QString& name)
{
    if (exist(name)) {
        Msg() << LoadStringFromID(475);
        return nullptr;
    }
    auto* group = new TQGroup(name, ushort(m_groups.size()), nullptr);
    TQGroupTable table;
    if (!table.addGroup(group)) {
        delete group;
        Msg() << LoadStringFromID(476);
        return nullptr;
    }
    TQLog::AddGroupOperation(group->ID);
    connect(group, &TQGroup::checkStateChange, this, &TQGroupsModel::checkStateChangeResponce);
    const int row = m_groups.size();
    beginInsertRows(QModelIndex(), row, row);
    group->setParent(this);
    group->m_rowHint = row;
    m_groups.append(group);
    endInsertRows();
    return group;
}

QList<TQGroupChannel*> TQGroupsModel::getAllCheckedChannels()
{
    for (TQGroupChannel* channel : std::as_const(m_checkedChannels))
        channel->m_checkState = 0;
    for (TQGroup* group : std::as_const(m_groups))
        update(group);
    m_checkedCount = 0;
    const QList<TQGroupChannel*> checked = m_checkedChannels;
    m_checkedChannels.clear();
    return checked;
}

bool TQGroupsModel::removeCheckedChannel(TQGroupChannel* channel)
{
    const int i = m_checkedChannels.indexOf(channel);
    if (i < 0)
        return false;
    m_checkedChannels.removeAt(i);
    --m_checkedCount;
    return true;
}

bool TQGroupsModel::updateAllData()
{
    for (TQGroup* group : std::as_const(m_groups))
        update(group);
    return true;
}

int TQGroupsModel::m_GroupDevsRemoveLtem(TQGroupDevice* device)
{
    return device ? int(m_GroupDevs.remove(int(device->ID))) : 0;
}

TQGroupChannel* TQGroupsModel::searchChannelWithnames(const QString& groupName, const QString& deviceName,
                                                      const QString& channelName) const
{
    for (const TQGroup* group : m_groups) {
        if (group->Name != groupName)
            continue;
        for (const TQGroupDevice* device : group->devices()) {
            if (device->Name != deviceName)
                continue;
            for (TQGroupChannel* channel : device->m_channels)
                if (channel->Name == channelName)
                    return channel;
        }
    }
    return nullptr;
}

TQGroupChannel* TQGroupsModel::getChannelById(TQGroupDevice* device, qint64 id) const
{
    if (!device)
        return nullptr;
    for (TQGroupChannel* channel : std::as_const(device->m_channels))
        if (channel->ID == id)
            return channel;
    return nullptr;
}

QMap<int, TQGroupChannel*> TQGroupsModel::searchChannelsForEmap(const QList<int>& channelIds)
{
    QMap<int, TQGroupChannel*> found;
    // A channel placed twice is listed twice; the walk ends once every
    // distinct id is found.
    const QSet<int> wanted(channelIds.cbegin(), channelIds.cend());
    if (wanted.isEmpty())
        return found;
    for (const TQGroup* group : std::as_const(m_groups)) {
        for (const TQGroupDevice* device : group->devices()) {
            for (TQGroupChannel* channel : device->m_channels) {
                if (!wanted.contains(int(channel->ID)))
                    continue;
                found.insert(int(channel->ID), channel);
                channel->m_onEmap = true;
                updateChannelhotSpot(channel);
                if (found.size() == wanted.size())
                    return found;
            }
        }
    }
    return found;
}

bool TQGroupsModel::IsAnalogChannel(const TQGroupChannel* channel, const LoginRsp& reply)
{
    // The second channel count of the login reply: a hybrid recorder's
    // analog channels come first.
    const uchar analogCount = reinterpret_cast<const uchar*>(&reply)[245];
    return channel && channel->NO < analogCount;
}

bool TQGroupsModel::hasChannel(const TQGroupChannel* channel) const
{
    if (!channel)
        return false;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* c : device->m_channels)
                if (c == channel)
                    return true;
    return false;
}

void TQGroupsModel::updataOrderNum()
{
    TQGroupTable groups;
    TQGroupDeviceTable devices;
    TQGroupChannelTable channels;
    for (int i = 0; i < m_groups.size(); ++i) {
        TQGroup* group = m_groups.at(i);
        if (group->OrderNum != i) {
            group->OrderNum = ushort(i);
            groups.modifyGroup(group);
        }
        const QList<TQGroupDevice*>& list = group->devices();
        for (int j = 0; j < list.size(); ++j) {
            TQGroupDevice* device = list.at(j);
            if (device->OrderNum != j) {
                device->OrderNum = ushort(j);
                devices.modifyGroupDevice(device);
            }
            for (int k = 0; k < device->m_channels.size(); ++k) {
                TQGroupChannel* channel = device->m_channels.at(k);
                if (channel->OrderNum != k) {
                    channel->OrderNum = ushort(k);
                    channels.modifyGroupChannel(channel);
                }
            }
        }
    }
}
