// The device tree as the alarm configuration page shows it: the groups
// model with a check box on every row. A channel is checked when it follows
// the tree's current alarm strategy (TQGroupsModel::m_curAlarmStrategyID);
// a placed device or group is checked when all its channels are, partly
// when some are. Toggling a row gives its channels the current strategy or
// takes it away, in memory; the page's Save writes the assignments.
#pragma once

#include <QIdentityProxyModel>

class TQGroupChannel;
class TQGroupsModel;

class AlarmStrategyTree : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit AlarmStrategyTree(TQGroupsModel* groups, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Makes id the current strategy and repaints every check.
    void showStrategy(quint64 id);
    // Every channel of the strategy follows none (marker -1); in memory.
    void forgetStrategy(quint64 id);
    // Writes every channel's strategy to TChannelAlarmStrategy in one
    // transaction.
    void saveAssignments();
    // Repaints every check.
    void refreshChecks();

    TQGroupsModel* groups() const { return m_groups; }

private:
    QList<TQGroupChannel*> channelsOf(const QModelIndex& sourceIndex) const;
    void assign(TQGroupChannel* channel, bool on);
    void emitChanged(const QModelIndex& parent);

    TQGroupsModel* m_groups;
};
