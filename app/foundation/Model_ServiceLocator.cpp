#include "Model_ServiceLocator.h"

#include "Model_Events.h"
#include "Model_MsgHelper.h"
#include "TQAppSettings.h"

namespace {

TQUsersModel* tq_users = nullptr;
Model_MsgHelper* msg = nullptr;
TQLogTimer* timer = nullptr;
DevMsgDistributor* tq_msgDistributor = nullptr;
Model_Alarms* alarms = nullptr;
Model_Events* events = nullptr;
TQDevicesModel* tq_devices = nullptr;
TQOnlineDevicesModel* tq_onlinedevices = nullptr;
TQGroupsModel* tq_groups = nullptr;
TQEMapsModel* tq_eMapModel = nullptr;
TQLocalRecordFileInfosMng* tq_localRecordFiles = nullptr;
TQUser* curUser = nullptr;
TQCurUserRight* curUserRight = nullptr;

template <class T>
void make(T*& slot, const std::function<T*(QObject*)>& factory, QObject* parent)
{
    if (!slot && factory)
        slot = factory(parent);
}

} // namespace

Model_ServiceLocator::Factories& Model_ServiceLocator::factories()
{
    static Factories f;
    return f;
}

Model_ServiceLocator::Model_ServiceLocator(QObject* parent)
    : QObject(parent)
{
}

Model_ServiceLocator::~Model_ServiceLocator()
{
    // The services die with this object as its children; the current user
    // and the rights are not children and stay until process exit.
    tq_users = nullptr;
    msg = nullptr;
    timer = nullptr;
    tq_msgDistributor = nullptr;
    alarms = nullptr;
    events = nullptr;
    tq_devices = nullptr;
    tq_onlinedevices = nullptr;
    tq_groups = nullptr;
    tq_eMapModel = nullptr;
    tq_localRecordFiles = nullptr;
}

void Model_ServiceLocator::init()
{
    const Factories& f = factories();
    make(tq_users, f.users, this);
    if (!msg)
        msg = new Model_MsgHelper(this);
    make(timer, f.logTimer, this);
}

void Model_ServiceLocator::createServices()
{
    const Factories& f = factories();
    make(tq_msgDistributor, f.msgDistributor, this);
    make(alarms, f.alarms, this);
    if (!events)
        events = new Model_Events(this);
    make(tq_devices, f.devices, this);
    make(tq_onlinedevices, f.onlineDevices, this);
    make(tq_groups, f.groups, this);
    make(tq_eMapModel, f.eMaps, this);
    make(tq_localRecordFiles, f.localRecordFiles, this);
}

void Model_ServiceLocator::setModelAlarmWinMain(Window_Main* mainWindow)
{
    if (alarms && factories().alarmsSetWinMain)
        factories().alarmsSetWinMain(alarms, mainWindow);
    if (msg)
        msg->setWinMain(mainWindow);
}

TQAppSettings* Model_ServiceLocator::getSettings() { return TQAppSettings::instance(); }
Model_MsgHelper* Model_ServiceLocator::getMsgHelper() { return msg; }
Model_Alarms* Model_ServiceLocator::getAlarms() { return alarms; }
Model_Events* Model_ServiceLocator::getEvents() { return events; }
TQLogTimer* Model_ServiceLocator::getTimer() { return timer; }
DevMsgDistributor* Model_ServiceLocator::msgDistributor() { return tq_msgDistributor; }
TQEMapsModel* Model_ServiceLocator::getEmapmodel() { return tq_eMapModel; }
TQLocalRecordFileInfosMng* Model_ServiceLocator::getLocalRecordFiles() { return tq_localRecordFiles; }
TQDevicesModel* Model_ServiceLocator::getDevices() { return tq_devices; }
TQOnlineDevicesModel* Model_ServiceLocator::getOnlineDevices() { return tq_onlinedevices; }
TQUsersModel* Model_ServiceLocator::getUsers() { return tq_users; }
TQGroupsModel* Model_ServiceLocator::getGroups() { return tq_groups; }
TQUser* Model_ServiceLocator::getCurUser() { return curUser; }
TQCurUserRight* Model_ServiceLocator::getCurUserRight() { return curUserRight; }

TQOnlineDevicesModel* Model_ServiceLocator::getOnlineDevsModel()
{
    if (tq_onlinedevices && factories().resetOnlineDevices)
        factories().resetOnlineDevices(tq_onlinedevices);
    return tq_onlinedevices;
}

void Model_ServiceLocator::setCurUser(TQUser* user)
{
    const Factories& f = factories();
    if (curUser) {
        if (f.deleteUser)
            f.deleteUser(curUser);
        curUser = nullptr;
    }
    if (curUserRight) {
        if (f.deleteUserRight)
            f.deleteUserRight(curUserRight);
        curUserRight = nullptr;
    }
    curUser = user;
    if (f.userRight)
        curUserRight = f.userRight(user);
}
