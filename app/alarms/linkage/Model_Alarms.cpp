#include "Model_Alarms.h"

#include "Model_Alarm.h"
#include "TQAlarmConfig.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

#include <QStandardItemModel>

Model_Alarms::Model_Alarms(QObject* parent)
    : QObject(parent), m_model(new QStandardItemModel(this))
{
    Init();
    connect(this, &Model_Alarms::processAlarmCaptureSignal, this, &Model_Alarms::processAlarmCapture);
}

Model_Alarms::~Model_Alarms()
{
    stopAllAlarmRecord();
}

void Model_Alarms::Init()
{
    m_shownTypes = {ALARM_MOTION, ALARM_INPUT, ALARM_VIDEOLOSS, ALARM_DISK};
    refresh();
}

void Model_Alarms::releaseIfUnused(Model_Alarm* alarm)
{
    if (alarm && !m_shown.contains(alarm) && !m_alarms.contains(alarm))
        delete alarm;
}

void Model_Alarms::insertRow(Model_Alarm* alarm)
{
    m_model->insertRow(0, alarm->toRowItems());
    m_shown.insert(alarm);
}

void Model_Alarms::removeLastRow()
{
    // The row is taken out and its items freed here: items freed inside the
    // model each look for their own place among all the table's items, and
    // a full table drops a row with every new alarm.
    const QList<QStandardItem*> row = m_model->takeRow(m_model->rowCount() - 1);
    auto* alarm = row.isEmpty() || !row.first()
                      ? nullptr
                      : static_cast<Model_Alarm*>(row.first()->data(Model_Alarm::AlarmRole).value<void*>());
    qDeleteAll(row);
    m_shown.remove(alarm);
    releaseIfUnused(alarm);
}

void Model_Alarms::addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type)
{
    auto* alarm = new Model_Alarm(groupDevice, record, type, nullptr);
    if (!alarm->valid) {
        delete alarm;
        return;
    }
    alarm->setParent(this);

    if (m_model->rowCount() >= MaxAlarms)
        removeLastRow();
    if (m_alarms.size() >= MaxAlarms) {
        Model_Alarm* oldest = m_alarms.takeFirst();
        releaseIfUnused(oldest);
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
        config = dispatch(channel, alarm);
        if (channel->m_alarmStrategyChange != 0)
            channel->m_alarmStrategyChange = 0;
    }

    m_alarms.append(alarm);
    if (m_shownTypes.contains(alarm->type)) {
        insertRow(alarm);
        if (config)
            emitAlarmSound(config, alarm);
    }
    emit sendAlarmInfoForEmap(alarm, channel);
}

void Model_Alarms::refresh()
{
    m_model->clear();
    const QSet<Model_Alarm*> wasShown = std::exchange(m_shown, {});
    static const int headers[8] = {335, 336, 337, 1487, 338, 1630, 339, 340};
    for (int column = 0; column < 8; ++column) {
        auto* item = new QStandardItem(LoadStringFromID(headers[column]));
        item->setData(int(Qt::AlignLeft), Qt::TextAlignmentRole);
        m_model->setHorizontalHeaderItem(column, item);
    }
    for (Model_Alarm* alarm : std::as_const(m_alarms))
        if (m_shownTypes.contains(alarm->type))
            insertRow(alarm);
    for (Model_Alarm* alarm : wasShown)
        releaseIfUnused(alarm);
}

void Model_Alarms::clearList()
{
    m_model->clear();
    const QSet<Model_Alarm*> wasShown = std::exchange(m_shown, {});
    const QList<Model_Alarm*> listed = std::exchange(m_alarms, {});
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
