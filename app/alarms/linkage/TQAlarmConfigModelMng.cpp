/*
 * Holds the strategies and their configurations in memory beside the database and links them by
 * strategy ID. The constructor loads both and writes the stored strategy IDs onto the channels;
 * from then on lookups read memory alone. Adding and deleting a strategy go to the database first
 * and reach the lists only when that succeeded. List positions matter: the page passes a row
 * number that is used as an index into m_strategies. Deleted strategies leave their configurations
 * in m_orphans, since callers may still hold the pointers, until the destructor frees them.
 */
#include "TQAlarmConfigModelMng.h"

#include "TQAlarmConfig.h"
#include "TQAlarmConfigStrategy.h"
#include "TQAlarmConfigStrategyTable.h"
#include "TQAlarmConfigTable.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQChannelAlarmStrategy.h>
#include <TQChannelAlarmStrategyTable.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <QListWidget>

namespace {

TQAlarmConfigModelMng* pAlarmConfigModelMng = nullptr;

template<typename Fn>
void forEachChannel(TQGroupsModel* groups, Fn fn)
{
    // Without a groups model there is nothing to visit, so callers need no check of their own.
    if (!groups)
        return;
    for (TQGroup* group : groups->toList())
        for (TQGroupDevice* device : *group->toList())
            for (TQGroupChannel* channel : *device->getChannels())
                fn(channel);
}

} // namespace

TQAlarmConfigModelMng::TQAlarmConfigModelMng(TQGroupsModel* groups, QObject* parent)
    : QObject(parent), m_groups(groups)
{
    m_strategies = TQAlarmConfigStrategyTable().getAllStrategy();
    m_configs = TQAlarmConfigTable().getAllStrategys();
    const QList<TQChannelAlarmStrategy*> rows = TQChannelAlarmStrategyTable().getAllChannelAlarmStrategys();
    forEachChannel(m_groups, [&](TQGroupChannel* channel) {
        for (const TQChannelAlarmStrategy* row : rows) {
            if (row->ChannelID == channel->ID) {
                channel->m_alarmStrategyID = row->StrategyID;
                break;
            }
        }
    });
    // The channels took the strategy ID by value, so the rows are no longer needed.
    qDeleteAll(rows);
}

TQAlarmConfigModelMng::~TQAlarmConfigModelMng()
{
    // None of these objects has a parent, so they are freed by hand.
    qDeleteAll(m_strategies);
    qDeleteAll(m_configs);
    qDeleteAll(m_orphans);
    // Only the shared manager clears the pointer; after that getInstance makes a new one.
    if (pAlarmConfigModelMng == this)
        pAlarmConfigModelMng = nullptr;
}

TQAlarmConfigModelMng* TQAlarmConfigModelMng::getInstance()
{
    if (!pAlarmConfigModelMng)
        pAlarmConfigModelMng = new TQAlarmConfigModelMng(Model_ServiceLocator::getGroups());
    return pAlarmConfigModelMng;
}

void TQAlarmConfigModelMng::changeAlarmConfigStrategysToListWidget(QListWidget* list)
{
    // Done before the null check, so a call without a list still seeds an empty store.
    if (m_strategies.isEmpty())
        addAlarmConfigStrategy(LoadStringFromID(862).arg(0));
    if (!list)
        return;
    for (const TQAlarmConfigStrategy* strategy : std::as_const(m_strategies)) {
        auto* item = new QListWidgetItem(strategy->Name, nullptr, 0);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setSizeHint(QSize(0, 25));
        list->addItem(item);
    }
}

TQAlarmConfigStrategy* TQAlarmConfigModelMng::addAlarmConfigStrategy(const QString& name)
{
    auto* strategy = new TQAlarmConfigStrategy;
    strategy->Name = name;
    if (!TQAlarmConfigStrategyTable().addAlarmConfigStrateg(strategy)) {
        Msg() << LoadStringFromID(431);
        delete strategy;
        return nullptr;
    }
    m_strategies.append(strategy);
    // The insert has set strategy->ID by now, and the configurations are stored under it.
    addAlarmConfig(strategy);
    return strategy;
}

bool TQAlarmConfigModelMng::addAlarmConfig(TQAlarmConfigStrategy* strategy)
{
    if (!strategy)
        return false;
    int stored = 0;
    // ALARM_DISK gets no configuration, so a full set is three.
    for (int type : {ALARM_MOTION, ALARM_INPUT, ALARM_VIDEOLOSS}) {
        auto* config = new TQAlarmConfig(quint64(strategy->ID), nullptr);
        config->AlarmType = type;
        if (TQAlarmConfigTable().addAlarmStrategy(config)) {
            m_configs.append(config);
            ++stored;
        } else {
            delete config;
        }
    }
    if (stored == 3)
        return true;
    Msg() << LoadStringFromID(434);
    // Drops those that did get stored: if the second of three fails, the first and third leave
    // memory again.
    qDeleteAll(takeConfigs(strategy->ID));
    return false;
}

QList<TQAlarmConfig*> TQAlarmConfigModelMng::takeConfigs(qint64 strategyId)
{
    QList<TQAlarmConfig*> taken;
    // Going backwards, takeAt never shifts an index still to be visited, and prepend restores the
    // order: matches at 0, 1 and 4 are taken as 4, 1, 0 and returned as 0, 1, 4.
    for (int i = m_configs.size() - 1; i >= 0; --i) {
        if (qint64(m_configs.at(i)->StrategyID) == strategyId)
            taken.prepend(m_configs.takeAt(i));
    }
    return taken;
}

bool TQAlarmConfigModelMng::delAlarmConfigStrategy(int index)
{
    if (index < 0 || index >= m_strategies.size()) {
        Msg() << LoadStringFromID(432);
        return false;
    }
    TQAlarmConfigStrategy* strategy = m_strategies.at(index);
    // Declared outside the block because the transaction object ends with the block, before the
    // result is tested.
    bool deleted = false;
    {
        // The assignments go with the strategy: SQLite hands a freed highest
        // ID to the next strategy made, whose channels they would become.
        TQAutoTransaction transaction;
        TQChannelAlarmStrategyTable().delChannelAlarmStrategys(quint64(strategy->ID));
        TQAlarmConfigTable().delAlarmStrategy(quint64(strategy->ID));
        deleted = TQAlarmConfigStrategyTable().delAlarmConfigStrateg(strategy) && !transaction.failed();
    }
    if (!deleted) {
        Msg() << LoadStringFromID(433);
        return false;
    }
    // Memory is touched only after the database succeeded, so a refused deletion leaves channels,
    // lists and configurations as they were.
    forEachChannel(m_groups, [&](TQGroupChannel* channel) {
        if (channel->m_alarmStrategyID != -1 && channel->m_alarmStrategyID == strategy->ID) {
            channel->m_alarmStrategyID = -1;
            channel->m_alarmStrategyChange = -1;
        }
    });
    // The member is unsigned, so no strategy is stored as quint64(-1), which reads as -1 once cast
    // to qint64.
    if (m_groups && qint64(m_groups->m_curAlarmStrategyID) == strategy->ID)
        m_groups->m_curAlarmStrategyID = quint64(-1);
    // This still reads strategy->ID, so the strategy itself is deleted last.
    m_orphans.append(takeConfigs(strategy->ID));
    m_strategies.removeAt(index);
    delete strategy;
    return true;
}

bool TQAlarmConfigModelMng::delAlarmConfig(TQAlarmConfigStrategy* strategy)
{
    if (!strategy)
        return false;
    const QList<TQAlarmConfig*> taken = takeConfigs(strategy->ID);
    m_orphans.append(taken);
    return taken.size() == 3;
}

QList<TQAlarmConfig*> TQAlarmConfigModelMng::getAlarmConfig(int index) const
{
    QList<TQAlarmConfig*> result;
    if (index < 0 || index >= m_strategies.size())
        return result;
    const qint64 id = m_strategies.at(index)->ID;
    for (TQAlarmConfig* config : m_configs)
        if (qint64(config->StrategyID) == id)
            result.append(config);
    return result;
}

bool TQAlarmConfigModelMng::SaveAlarmConfig(TQAlarmConfig* config)
{
    return TQAlarmConfigTable().modifyAlarmStrategy(config);
}

QList<TQAlarmConfig*> TQAlarmConfigModelMng::getAlarmCoconfigs(TQGroupChannel* channel) const
{
    QList<TQAlarmConfig*> result;
    if (!channel || channel->m_alarmStrategyID == -1)
        return result;
    for (TQAlarmConfig* config : m_configs)
        if (qint64(config->StrategyID) == channel->m_alarmStrategyID)
            result.append(config);
    return result;
}

// Relies on getAlarmCoconfigs giving an empty list for a null channel or one without a strategy.
TQAlarmConfig* TQAlarmConfigModelMng::getAlarmCoconfig(TQGroupChannel* channel, ALARM_TYPE type) const
{
    for (TQAlarmConfig* config : getAlarmCoconfigs(channel))
        if (config->AlarmType == type)
            return config;
    return nullptr;
}

TQAlarmConfigStrategy* TQAlarmConfigModelMng::SearchAlarmStrategyById(quint64 id) const
{
    for (TQAlarmConfigStrategy* strategy : m_strategies)
        if (quint64(strategy->ID) == id)
            return strategy;
    return nullptr;
}
