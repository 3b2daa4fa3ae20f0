// Which local-record strategy and which alarm strategy each channel of the
// group tree takes: taken from the stored schedules at start, changed as the
// operator ticks channels, dropped with a strategy that goes, and written
// back to the schedule and alarm-strategy tables. The strategies belong to
// local recording and the alarm linkage; a channel only points at them, and
// their channel lists are reached through the group tree's hooks. The
// recording worker walks those lists under the record-schedule manager's
// mutex, which callers of the record-strategy steps hold.
#pragma once

#include <QList>
#include <QtGlobal>

class QMutex;
class TQGroup;
class TQGroupChannel;
class TQLocalRecordSchedule;
class TQLocalRecordStrategy;

class TQGroupTreeStrategies
{
public:
    // The tree's groups, owned by the tree.
    explicit TQGroupTreeStrategies(const QList<TQGroup*>& groups) : m_groups(groups) {}

    // Each channel takes the strategy and the two flags of the first
    // schedule row of its id, and joins that strategy's channel list.
    void initRecordStrategies(const QList<TQLocalRecordSchedule*>& schedules);
    // Channels of the strategy are left without one; their list in the
    // strategy is not touched.
    void forgetRecordStrategy(TQLocalRecordStrategy* strategy);
    // Channels of the alarm strategy are left without one (marked as taken
    // off).
    void forgetAlarmStrategy(quint64 id);

    // The channel leaves the strategy it had (its scheduled recording
    // stopped) and joins this one, shown on the running-information page.
    static void attachRecordStrategy(TQGroupChannel* channel, TQLocalRecordStrategy* strategy);
    static void detachRecordStrategy(TQGroupChannel* channel);
    // The channel takes the alarm strategy id, or loses its strategy and its
    // alarm-sound switch.
    static void setAlarmStrategy(TQGroupChannel* channel, quint64 id, bool on);

    // The record-schedule manager's mutex, which guards the strategies'
    // channel lists; null without a manager.
    static QMutex* recordScheduleMutex();

    // Each table rewritten in one transaction (the pages' Save).
    void saveRecordSchedules() const;
    void saveAlarmStrategies() const;
    // Writes the channels' rows of both tables (the caller has emptied them
    // in its transaction): a strategy of no known row is left out. The
    // record-schedule manager's strategies are destroyed after.
    void saveAtClose() const;

private:
    const QList<TQGroup*>& m_groups;
};
