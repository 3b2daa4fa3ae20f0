/*
 * Connects the alarm list to the rest of the program through small parts registered at seams. Most
 * parts hold no state: they ask the service locator for Model_Alarms at each call, forward to it,
 * and do nothing while there is none. install() registers the parts and adds the alarm
 * configuration page to the catalogue; the list itself is made only when makeAlarms is called.
 */
#include "AlarmServices.h"

#include "AlarmFlicker.h"
#include "AlarmTableModel.h"
#include "Model_Alarm.h"
#include "Model_Alarms.h"

#include "Widget_AlarmConfig.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>

#include <LocatorServices.h>
#include <Model_ServiceLocator.h>
#include <ShellAlarmList.h>
#include <ShellRecorders.h>
#include <TQDeviceSessionHooks.h>
#include <TQDevicesModelHooks.h>
#include <TQGroupTreeHooks.h>
#include <TQSeam.h>
#include <Window_Main.h>

namespace {

class AlarmLocatorPart : public LocatorServices
{
public:
    Model_Alarms* makeAlarms(QObject* parent) override
    {
        auto* alarms = new Model_Alarms(parent);
        // Registered as a sink for alarm records before the caller receives the list, so creating
        // it is enough to connect it.
        TQSeam<AlarmRecordSink>::add(alarms, alarms);
        return alarms;
    }
    bool setAlarmsWinMain(Model_Alarms* alarms, Window_Main* mainWindow) override
    {
        alarms->setWinMain(mainWindow);
        return true;
    }
};

class AlarmTreePart : public TQGroupTreeHooks
{
public:
    void forgetAlarmLinkage(TQGroupChannel* channel) override
    {
        // Looked up at each call and not stored, since this part lives longer than any one list;
        // null means there is no linkage to end.
        if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms())
            alarms->processDelGroupChannel(channel);
    }
};

class AlarmSessionPart : public TQDeviceSessionHooks
{
public:
    void processDelRealDev(TQDevice* device) override
    {
        if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms())
            alarms->processDelRealDev(device);
    }
};

class AlarmDevicesPart : public TQDevicesModelHooks
{
public:
    void processDelVirtualChannel(qint64 id) override
    {
        // The hook's id is signed and the list's unsigned. The cast keeps the bits, so -1 would
        // arrive as the largest quint64.
        if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms())
            alarms->processDelVirtualChannel(quint64(id));
    }
};

class AlarmRecorderPart : public ShellRecorders
{
public:
    void stopRecordings() override
    {
        if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms())
            alarms->stopAllAlarmRecord();
    }
};

class AlarmListPart : public ShellAlarmList
{
public:
    QAbstractItemModel* alarmModel() override
    {
        Model_Alarms* alarms = Model_ServiceLocator::getAlarms();
        // Null tells the caller that there is no list to show yet.
        return alarms ? alarms->model() : nullptr;
    }
    void clearList() override
    {
        if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms())
            alarms->clearList();
    }
    void setShowAlarmType(const QVector<int>& types) override
    {
        Model_Alarms* alarms = Model_ServiceLocator::getAlarms();
        if (!alarms)
            return;
        QVector<ALARM_TYPE> shown;
        // The shell passes the types as plain ints. The cast checks nothing, so the numbers have
        // to be ALARM_TYPE values.
        for (int type : types)
            shown << ALARM_TYPE(type);
        alarms->setShowAlarmType(shown);
    }
    QWidget* makeCounterStrip(QWidget* parent) override { return new AlarmFlicker(parent); }
    void countAlarm(QWidget* strip, Model_Alarm* alarm) override
    {
        // The shell knows the strip only as a QWidget. The cast gives null for a null pointer or
        // any other widget, and the alarm is then not counted.
        if (auto* flicker = qobject_cast<AlarmFlicker*>(strip))
            flicker->doAlarmInserted(alarm);
    }
    void clearCounters(QWidget* strip) override
    {
        if (auto* flicker = qobject_cast<AlarmFlicker*>(strip))
            flicker->clearAlarm();
    }
    // The four accessors below read the alarm directly, so the caller has to pass one that exists.
    QString snapshotPath(const Model_Alarm* alarm) override { return alarm->snapshotPath; }
    void setSnapshotPath(Model_Alarm* alarm, const QString& path) override { alarm->snapshotPath = path; }
    QString recordPath(const Model_Alarm* alarm) override { return alarm->recordPath; }
    QDateTime alarmTime(const Model_Alarm* alarm) override { return alarm->time; }
};

} // namespace

namespace AlarmServices {

void install()
{
    // The seams are given addresses, so the parts are static and outlive this call. The statics
    // are made once, but each call of install() would add them again.
    static AlarmLocatorPart locator;
    static AlarmTreePart tree;
    static AlarmSessionPart sessions;
    static AlarmDevicesPart devices;
    static AlarmRecorderPart recorders;
    static AlarmListPart list;
    TQSeam<ShellAlarmList>::add(&list);
    TQSeam<LocatorServices>::add(&locator);
    TQSeam<TQGroupTreeHooks>::add(&tree);
    TQSeam<TQDeviceSessionHooks>::add(&sessions);
    TQSeam<TQDevicesModelHooks>::add(&devices);
    TQSeam<ShellRecorders>::add(&recorders);

    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("alarmconfig");
    entry.viewType = 11;
    // A function and not a text, so the string is loaded when the title is asked for and not
    // during install().
    entry.title = [] { return LoadStringFromID(1333); };
    entry.icon = QStringLiteral("alarm-config");
    entry.instanceLimit = 1;
    // Builds the page only on request, with the main window as its constructor argument.
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_AlarmConfig(mainWindow); };
    PageCatalog::add(entry);
}

} // namespace AlarmServices
