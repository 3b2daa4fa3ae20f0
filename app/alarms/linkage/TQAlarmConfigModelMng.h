// Every alarm-linkage strategy and its configurations, kept in memory for
// the configuration page and the alarm linkage. The database is read once,
// when the manager is made; every change is written at once. Which strategy
// a channel follows lives on the channel (TQGroupChannel::m_alarmStrategyID),
// written back by the groups model. GUI thread only.
#pragma once

#include <AlarmRecordSink.h>

#include <QList>
#include <QObject>
#include <QString>

class QListWidget;
class TQAlarmConfig;
class TQAlarmConfigStrategy;
class TQGroupChannel;
class TQGroupsModel;

class TQAlarmConfigModelMng : public QObject
{
    Q_OBJECT
public:
    // Loads strategies and configurations, and gives the channels of the
    // tree their stored strategies (the first row of a channel counts).
    explicit TQAlarmConfigModelMng(TQGroupsModel* groups, QObject* parent = nullptr);
    ~TQAlarmConfigModelMng() override;

    // The process-wide manager, made on first use over the locator's groups
    // model (which must exist by then).
    static TQAlarmConfigModelMng* getInstance();

    // Fills the page's list, one row per strategy in list order. An empty
    // store first gets one strategy named text 862 numbered 0.
    void changeAlarmConfigStrategysToListWidget(QListWidget* list);
    // A new stored strategy with its three configurations; null (text 431)
    // when the row cannot be stored. The name is taken as it is.
    TQAlarmConfigStrategy* addAlarmConfigStrategy(const QString& name);
    // Stores the configurations of kinds 0, 1 and 2 with their defaults.
    // When any fails (text 434) the strategy keeps none in memory.
    bool addAlarmConfig(TQAlarmConfigStrategy* strategy);
    // Deletes the strategy at a position of the list with its
    // configurations and its channel assignments, in one transaction; the
    // channels of the tree that followed it follow none afterwards. Texts
    // 432 (no such position) and 433 (not deleted).
    bool delAlarmConfigStrategy(int index);
    // Drops the strategy's configurations from memory; true when exactly
    // three went.
    bool delAlarmConfig(TQAlarmConfigStrategy* strategy);
    QList<TQAlarmConfig*> getAlarmConfig(int index) const;
    bool SaveAlarmConfig(TQAlarmConfig* config);
    // What applies to a channel: the configurations of its strategy, in
    // list order; the one of a kind (the first); none for no strategy.
    QList<TQAlarmConfig*> getAlarmCoconfigs(TQGroupChannel* channel) const;
    TQAlarmConfig* getAlarmCoconfig(TQGroupChannel* channel, ALARM_TYPE type) const;
    TQAlarmConfigStrategy* SearchAlarmStrategyById(quint64 id) const;

    QList<TQAlarmConfigStrategy*> strategies() const { return m_strategies; }
    QList<TQAlarmConfig*> configs() const { return m_configs; }

private:
    // Removes (and returns) the configurations of a strategy, walking from
    // the end.
    QList<TQAlarmConfig*> takeConfigs(qint64 strategyId);

    TQGroupsModel* m_groups;
    QList<TQAlarmConfigStrategy*> m_strategies; // owned
    QList<TQAlarmConfig*> m_configs;            // owned
    // Configurations of deleted strategies: the page may still show and
    // save them until another strategy is shown.
    QList<TQAlarmConfig*> m_orphans; // owned
};
