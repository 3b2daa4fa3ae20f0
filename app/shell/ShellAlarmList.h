// What the status dock needs of the alarm list, which lives above the shell:
// its table, its counter strip and the files of an alarm. A seam with one
// part (TQSeam<ShellAlarmList>::one()), added by the alarm list's services;
// without it the dock shows an empty table and counts nothing.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

class Model_Alarm;
class QAbstractItemModel;
class QWidget;

class ShellAlarmList
{
public:
    virtual ~ShellAlarmList() = default;

    // The alarm table, newest row first; column 0 carries the alarm as a
    // void* under Qt::UserRole + 1.
    virtual QAbstractItemModel* alarmModel() { return nullptr; }
    // Empties the list and the table.
    virtual void clearList() {}
    // The kinds the table shows (0 motion, 1 alarm input, 2 video loss,
    // 3 disk).
    virtual void setShowAlarmType(const QVector<int>& types) {}

    // The counter strip of the status bar and its two operations.
    virtual QWidget* makeCounterStrip(QWidget* parent) { return nullptr; }
    virtual void countAlarm(QWidget* strip, Model_Alarm* alarm) {}
    virtual void clearCounters(QWidget* strip) {}

    // An alarm's snapshot and record files (empty when none) and its time.
    virtual QString snapshotPath(const Model_Alarm* alarm) { return {}; }
    virtual void setSnapshotPath(Model_Alarm* alarm, const QString& path) {}
    virtual QString recordPath(const Model_Alarm* alarm) { return {}; }
    virtual QDateTime alarmTime(const Model_Alarm* alarm) { return {}; }
};
