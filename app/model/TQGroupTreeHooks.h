// What the group tree asks of the subsystems above the data model: local
// recording, the alarm linkage and the local-playback tree. A seam of any
// number of parts (TQSeam<TQGroupTreeHooks>): the tree calls every part for
// the steps (each()) and takes the first answer for the questions (first());
// with no part nothing happens and every question is answered "no".
//
// Lock order: the strategies' channel lists are guarded by the
// record-schedule manager's mutex (TQDeviceSessionHooks::recordScheduleMutex()),
// which the tree's callers hold around every step that changes them; the
// local-recording worker takes its own mutex after it, inside each of its
// operations, so the tree never takes or holds the worker's lock. The
// schedule mutex is not held while a question box waits for the operator.
#pragma once

#include <QtGlobal>

class TQGroupChannel;
class TQLocalRecordStrategy;

class TQGroupTreeHooks
{
public:
    virtual ~TQGroupTreeHooks() = default;

    // Local recording: stops the recording of a channel about to be deleted
    // and drops its running row (the worker takes its own lock).
    virtual void stopRecordForDelChannel(TQGroupChannel*) {}
    // Takes a channel out of its local-record strategy's channel list.
    virtual void removeFromRecordStrategy(TQLocalRecordStrategy*, TQGroupChannel*) {}
    // Appends a channel to it, as the tree takes the schedule rows
    // (TQGroupsModel::initTreeForRecordStategyIDs, whose caller holds the
    // record-schedule manager's mutex: the recording worker walks these
    // lists under it).
    virtual void addToRecordStrategy(TQLocalRecordStrategy*, TQGroupChannel*) {}
    // The worker's ordinary stop of a channel's scheduled recording, before
    // the channel moves to another strategy (the worker takes its own lock).
    virtual void stopRecordForChannel(TQGroupChannel*) {}
    // The running-information page shows a row for a channel that joined a
    // strategy, with the given record result code.
    virtual void InsertNewRow(TQGroupChannel*, int) {}
    // Row id of a local-record strategy (0: not known here).
    virtual quint64 recordStrategyId(const TQLocalRecordStrategy*) { return 0; }
    // Destroys the record-schedule manager's strategies; run once the
    // schedules are written at shutdown.
    virtual void destroyRecordStrategies() {}

    // Alarm linkage: the alarm list stops and forgets the channel's linkage.
    virtual void forgetAlarmLinkage(TQGroupChannel*) {}

    // The local-playback tree's mark of a channel: 2 checked there, 1 listed
    // there, 0 neither.
    virtual int localPlaybackMark(const TQGroupChannel*) { return 0; }
};
