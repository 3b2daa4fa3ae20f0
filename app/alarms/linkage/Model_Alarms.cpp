/*
 * Turns device records into alarms, runs the linkage for a started one and keeps two bounded
 * collections: the list, oldest first, and the table rows, newest first. An alarm may sit in
 * either or both, so hasRow and membership of m_alarms together decide when it is freed. addAlarm
 * first makes room in both, then looks up the channel, dispatches, stores and signals. refresh
 * rebuilds the rows from the list after the shown kinds change.
 */
#include "Model_Alarms.h"

#include "AlarmTableModel.h"
#include "Model_Alarm.h"
#include "TQAlarmConfig.h"

#include <Model_ServiceLocator.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

Model_Alarms::Model_Alarms(QObject* parent)
    : QObject(parent), m_model(std::make_unique<AlarmTableModel>())
{
    // Each alarm is made and freed as a child of the list, thousands a
    // second in a flood; the list has no use for the child events Qt would
    // deliver it for each.
    d_ptr->receiveChildEvents = false;
    Init();
    connect(this, &Model_Alarms::processAlarmCaptureSignal, &m_linkage, &LocalAlarmLinkage::processAlarmCapture);
}

Model_Alarms::~Model_Alarms()
{
    // Runs while all members are still alive; the linkage and the model go next, and the alarms
    // last, as children in the QObject base.
    stopAllAlarmRecord();
}

void Model_Alarms::Init()
{
    m_shownTypes = {ALARM_MOTION, ALARM_INPUT, ALARM_VIDEOLOSS, ALARM_DISK};
    refresh();
}

void Model_Alarms::releaseIfUnused(Model_Alarm* alarm)
{
    if (alarm && !alarm->hasRow && !m_alarms.contains(alarm))
        delete alarm;
}

void Model_Alarms::addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type)
{
    auto* alarm = new Model_Alarm(groupDevice, record, type, nullptr);
    if (!alarm->valid) {
        delete alarm;
        return;
    }
    alarm->setParent(this);

    // A row can outlive its list entry: with only ALARM_INPUT shown, 500 motion alarms push an
    // input alarm off the list but not out of the table.
    if (m_model->rowCount() >= MaxAlarms) {
        if (Model_Alarm* bottom = m_model->takeLast()) {
            bottom->hasRow = false;
            releaseIfUnused(bottom);
        }
    }
    if (m_alarms.size() >= MaxAlarms) {
        // The list holds an alarm once: taken off it, the alarm stays only
        // while its row is shown.
        Model_Alarm* oldest = m_alarms.takeFirst();
        if (!oldest->hasRow)
            delete oldest;
    }

    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    TQGroupChannel* channel =
        groups ? groups->searchChannelWithnames(alarm->groupName, alarm->deviceName, alarm->channelName) : nullptr;
    if (!channel) {
        // Nothing will refer to it: its log row is all it leaves.
        delete alarm;
        return;
    }

    TQAlarmConfig* config = nullptr;
    if (alarm->state == 1 && channel->m_alarmStrategyID != -1) {
        config = m_linkage.dispatch(channel, alarm);
        // Cleared only after dispatch, which therefore still sees the mark.
        if (channel->m_alarmStrategyChange != 0)
            channel->m_alarmStrategyChange = 0;
    }

    m_alarms.append(alarm);
    if (m_shownTypes.contains(alarm->type)) {
        m_model->prepend(alarm);
        alarm->hasRow = true;
        if (config)
            LocalAlarmLinkage::emitAlarmSound(config, alarm);
    }
    emit sendAlarmInfoForEmap(alarm, channel);
}

void Model_Alarms::refresh()
{
    QList<Model_Alarm*> rows;
    for (auto it = m_alarms.crbegin(); it != m_alarms.crend() && rows.size() < MaxAlarms; ++it)
        if (m_shownTypes.contains((*it)->type))
            rows.append(*it);
    const QList<Model_Alarm*> wasShown = tableRows();
    // All marks are cleared before the new rows are marked, so an alarm in both sets ends up
    // marked and survives the release below.
    for (Model_Alarm* alarm : wasShown)
        alarm->hasRow = false;
    for (Model_Alarm* alarm : std::as_const(rows))
        alarm->hasRow = true;
    m_model->reset(rows);
    for (Model_Alarm* alarm : wasShown)
        releaseIfUnused(alarm);
}

QList<Model_Alarm*> Model_Alarms::tableRows() const
{
    QList<Model_Alarm*> rows;
    rows.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows.append(m_model->alarmAt(row));
    return rows;
}

void Model_Alarms::clearList()
{
    const QList<Model_Alarm*> wasShown = tableRows();
    m_model->reset({});
    const QList<Model_Alarm*> listed = std::exchange(m_alarms, {});
    // Rows already dropped from the list are freed here, the rest by qDeleteAll, so none is freed
    // twice.
    for (Model_Alarm* alarm : wasShown)
        if (!listed.contains(alarm))
            delete alarm;
    qDeleteAll(listed);
    Model_Alarm::mAlarmCount = 0;
    refresh();
    emit clearAllAlarmForEmap();
}

void Model_Alarms::setShowAlarmType(const QVector<ALARM_TYPE>& types)
{
    m_shownTypes = types;
    refresh();
}
