// What the service locator needs of the types that the layers above the
// foundation define: how each process-wide service is made, and how the
// current user's records are made and freed. A seam that several
// subsystems fill (TQSeam<LocatorServices>), each for the types it owns:
// every function is asked of the parts in the order they were added until
// one answers (a service made, true for "done"); the bodies here answer
// nothing, which leaves a service null and a record alive.
#pragma once

class DevMsgDistributor;
class Model_Alarms;
class QObject;
class TQCurUserRight;
class TQDevicesModel;
class TQEMapsModel;
class TQGroupsModel;
class TQLocalRecordFileInfosMng;
class TQLogTimer;
class TQOnlineDevicesModel;
class TQUser;
class TQUsersModel;
class Window_Main;

class LocatorServices
{
public:
    virtual ~LocatorServices() = default;

    // Each service with the locator as its Qt parent.
    virtual TQUsersModel* makeUsers(QObject* parent) { return nullptr; }
    virtual TQLogTimer* makeLogTimer(QObject* parent) { return nullptr; }
    virtual DevMsgDistributor* makeMsgDistributor(QObject* parent) { return nullptr; }
    virtual Model_Alarms* makeAlarms(QObject* parent) { return nullptr; }
    virtual TQDevicesModel* makeDevices(QObject* parent) { return nullptr; }
    virtual TQOnlineDevicesModel* makeOnlineDevices(QObject* parent) { return nullptr; }
    virtual TQGroupsModel* makeGroups(QObject* parent) { return nullptr; }
    virtual TQEMapsModel* makeEMaps(QObject* parent) { return nullptr; }
    virtual TQLocalRecordFileInfosMng* makeLocalRecordFiles(QObject* parent) { return nullptr; }

    // The rights of a new current user (made without a parent).
    virtual TQCurUserRight* makeUserRight(TQUser* user) { return nullptr; }
    // Frees a replaced current user or its rights; true when done.
    virtual bool deleteUser(TQUser* user) { return false; }
    virtual bool deleteUserRight(TQCurUserRight* right) { return false; }
    // Resets the online-devices model's column titles; true when done.
    virtual bool resetOnlineDevices(TQOnlineDevicesModel* model) { return false; }
    // Hands the main window to the alarm list; true when done.
    virtual bool setAlarmsWinMain(Model_Alarms* alarms, Window_Main* mainWindow) { return false; }
};
