// Creates and holds the process-wide models and services, and the logged-in
// user with that user's rights. The locator object is the Qt parent of every
// service it makes; the accessors are static and null until the service is
// made.
//
// The services of the higher subsystems are made by the parts of the
// LocatorServices seam (LocatorServices.h) that the start-up adds: the
// foundation cannot depend on the libraries that build on it.
#pragma once

#include <QObject>

class DevMsgDistributor;
class Model_Alarms;
class Model_Events;
class Model_MsgHelper;
class TQAppSettings;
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

class Model_ServiceLocator : public QObject
{
    Q_OBJECT
public:
    explicit Model_ServiceLocator(QObject* parent = nullptr);
    ~Model_ServiceLocator() override;

    // Makes, each only when still null: users model, toast service, log timer.
    void init();
    // Makes, each only when still null and in this order: message hub,
    // alarms, events, devices, online devices, groups, e-maps, local record
    // files. The hub and the alarms exist before the devices log in.
    void createServices();
    // Hands the main window to the alarm list and the toast service, each
    // only when it exists.
    void setModelAlarmWinMain(Window_Main* mainWindow);

    // The settings object: the one way the program reaches its settings.
    static TQAppSettings* getSettings();
    static Model_MsgHelper* getMsgHelper();
    static Model_Alarms* getAlarms();
    static Model_Events* getEvents();
    static TQLogTimer* getTimer();
    static DevMsgDistributor* msgDistributor();
    static TQEMapsModel* getEmapmodel();
    static TQLocalRecordFileInfosMng* getLocalRecordFiles();
    static TQDevicesModel* getDevices();
    static TQOnlineDevicesModel* getOnlineDevices();
    // The online-devices model after resetting its column titles to the
    // current language; the model must exist.
    static TQOnlineDevicesModel* getOnlineDevsModel();
    static TQUsersModel* getUsers();
    static TQGroupsModel* getGroups();
    static TQUser* getCurUser();
    static TQCurUserRight* getCurUserRight();

    // Takes ownership of user (not null): deletes the previous user and
    // rights, then makes the rights of the new user.
    static void setCurUser(TQUser* user);
};
