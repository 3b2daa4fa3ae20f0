// The check marks of the record-schedule and alarm-configuration trees:
// ticking a channel, a placed device or a group puts its channels on the
// selected strategy or takes them off, and the marks of placed devices and
// groups follow (0 none, 1 some, 2 all of their channels on it). The
// selected strategies are the model's m_curRecordStrategy and
// m_curAlarmStrategyID.
#pragma once

#include <QList>
#include <QtGlobal>

class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQGroupsModel;
class TQLocalRecordStrategy;
class TQModel_Base;

class TQGroupTreeMarks
{
public:
    TQGroupTreeMarks(TQGroupsModel& model, const QList<TQGroup*>& groups) : m_model(model), m_groups(groups) {}

    // A channel's mark: 2 on the selected strategy, else 0.
    int recordMark(const TQGroupChannel* channel) const;
    int alarmMark(const TQGroupChannel* channel) const;

    // The operator's tick (2) or untick (0) of a row; false when no record
    // strategy is selected or the user lacks the right (with a toast). The
    // first takes the record-schedule manager's mutex around the
    // strategies' channel lists.
    bool setRecordMark(TQModel_Base* object, int value);
    bool setAlarmMark(TQModel_Base* object, int value);

    // The strategy becomes the selected one and every mark is recomputed.
    void showRecordStrategy(TQLocalRecordStrategy* strategy);
    void showAlarmStrategy(quint64 id);

    // The record-schedule (true) or alarm (false) mark of a placed device
    // from its channels, then of its group from its placed devices.
    void updateMark(TQGroupDevice* device, bool recordTree);
    void updateMark(TQGroup* group, bool recordTree);

private:
    bool onSelected(const TQGroupChannel* channel, bool recordTree) const;

    TQGroupsModel& m_model;
    const QList<TQGroup*>& m_groups;
};
