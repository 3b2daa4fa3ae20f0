/*
 * Keeps the process-wide services in file-local pointers that the static accessors hand out, so
 * callers need no locator object. init() and createServices() fill them, the toast service and the
 * events model directly and the others through the LocatorServices seam. Destroying the locator
 * clears the service pointers and leaves the deleting to Qt, while the user and the rights change
 * through setCurUser() alone. Code that asks for a service before it is made, or after the
 * destructor, gets null; the settings come from their own singleton instead.
 */
#include "Model_ServiceLocator.h"

#include "LocatorServices.h"
#include "Model_Events.h"
#include "Model_MsgHelper.h"
#include "TQAppSettings.h"
#include "TQSeam.h"

namespace {

// These are not members, so all locator objects share them: a second locator finds the filled
// slots and makes nothing for them.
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

// Asks the seam's parts for the service unless it is made.
template <class T, class Ask>
void make(T*& slot, Ask ask)
{
    // A slot the seam leaves null is asked for again at the next call; a filled one is not
    // replaced.
    if (!slot)
        slot = TQSeam<LocatorServices>::first(ask);
}

} // namespace

Model_ServiceLocator::Model_ServiceLocator(QObject* parent)
    : QObject(parent)
{
}

// The QObject base deletes the children only after this body has run, so a service that asks the
// locator during its own destruction already gets null.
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
    make(tq_users, [this](LocatorServices& s) { return s.makeUsers(this); });
    if (!msg)
        msg = new Model_MsgHelper(this);
    make(timer, [this](LocatorServices& s) { return s.makeLogTimer(this); });
}

void Model_ServiceLocator::createServices()
{
    // Each maker can reach the services made above it through the accessors, so a new service
    // belongs after those it uses.
    make(tq_msgDistributor, [this](LocatorServices& s) { return s.makeMsgDistributor(this); });
    make(alarms, [this](LocatorServices& s) { return s.makeAlarms(this); });
    if (!events)
        events = new Model_Events(this);
    make(tq_devices, [this](LocatorServices& s) { return s.makeDevices(this); });
    make(tq_onlinedevices, [this](LocatorServices& s) { return s.makeOnlineDevices(this); });
    make(tq_groups, [this](LocatorServices& s) { return s.makeGroups(this); });
    make(tq_eMapModel, [this](LocatorServices& s) { return s.makeEMaps(this); });
    make(tq_localRecordFiles, [this](LocatorServices& s) { return s.makeLocalRecordFiles(this); });
}

// Call it after the services are made: a window handed over earlier is dropped, not remembered for
// them.
void Model_ServiceLocator::setModelAlarmWinMain(Window_Main* mainWindow)
{
    if (alarms)
        TQSeam<LocatorServices>::first([&](LocatorServices& s) { return s.setAlarmsWinMain(alarms, mainWindow); });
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
    // The result is the same object as from getOnlineDevices(); without a model nothing is reset
    // and null comes back.
    if (tq_onlinedevices)
        TQSeam<LocatorServices>::first([](LocatorServices& s) { return s.resetOnlineDevices(tq_onlinedevices); });
    return tq_onlinedevices;
}

// The new user must not be the object already held, as that one is deleted before the new one is
// stored.
void Model_ServiceLocator::setCurUser(TQUser* user)
{
    if (curUser) {
        TQSeam<LocatorServices>::first([](LocatorServices& s) { return s.deleteUser(curUser); });
        // Cleared at once, so that nothing called while the rights are deleted below can find the
        // old user.
        curUser = nullptr;
    }
    if (curUserRight) {
        TQSeam<LocatorServices>::first([](LocatorServices& s) { return s.deleteUserRight(curUserRight); });
        curUserRight = nullptr;
    }
    // Stored before the rights are made, because the lambda below passes curUser on.
    curUser = user;
    curUserRight = TQSeam<LocatorServices>::first([](LocatorServices& s) { return s.makeUserRight(curUser); });
}
