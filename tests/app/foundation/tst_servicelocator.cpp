// The service locator: creation order, one of each, and the current user.
#include "GlobalArg.h"
#include "LocatorServices.h"
#include "Model_Events.h"
#include "Model_MsgHelper.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"
#include "TQSeam.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// Stand-ins for the services of the higher subsystems, which this test does
// not link.
static QStringList g_made;

#define STANDIN(Type)                                                                                   \
    class Type : public QObject                                                                         \
    {                                                                                                   \
    public:                                                                                             \
        explicit Type(QObject* parent) : QObject(parent) { g_made << #Type; }                           \
    };
STANDIN(TQUsersModel)
STANDIN(TQLogTimer)
STANDIN(DevMsgDistributor)
STANDIN(TQDevicesModel)
STANDIN(TQOnlineDevicesModel)
STANDIN(TQGroupsModel)
STANDIN(TQEMapsModel)
STANDIN(TQLocalRecordFileInfosMng)
#undef STANDIN

class Model_Alarms : public QObject
{
public:
    explicit Model_Alarms(QObject* parent) : QObject(parent) { g_made << "Model_Alarms"; }
    Window_Main* winMain = nullptr;
};

class TQUser : public QObject
{
public:
    // Has no parent, so nothing frees a user until ModelPart::deleteUser does.
    explicit TQUser(const QString& n) { setObjectName(n); }
};

class TQCurUserRight : public QObject
{
public:
    // Keeps a plain pointer to the user and does not own it; user and rights are deleted by
    // separate calls.
    explicit TQCurUserRight(TQUser* u) : user(u) {}
    TQUser* user;
};

// The locator's seam filled by two subsystems, each for the types it owns,
// as the program fills it: every service comes from whichever part makes it.
class ModelPart : public LocatorServices
{
public:
    TQUsersModel* makeUsers(QObject* p) override { return new TQUsersModel(p); }
    TQDevicesModel* makeDevices(QObject* p) override { return new TQDevicesModel(p); }
    TQOnlineDevicesModel* makeOnlineDevices(QObject* p) override { return new TQOnlineDevicesModel(p); }
    TQGroupsModel* makeGroups(QObject* p) override { return new TQGroupsModel(p); }
    TQCurUserRight* makeUserRight(TQUser* u) override { return new TQCurUserRight(u); }
    // Deletes at once rather than with deleteLater, since setCurUserReplacesUserAndRights expects
    // the old user to be gone as soon as setCurUser returns, with no event loop running.
    bool deleteUser(TQUser* u) override
    {
        delete u;
        return true;
    }
    bool deleteUserRight(TQCurUserRight* r) override
    {
        delete r;
        return true;
    }
};

class UpperPart : public LocatorServices
{
public:
    TQLogTimer* makeLogTimer(QObject* p) override { return new TQLogTimer(p); }
    DevMsgDistributor* makeMsgDistributor(QObject* p) override { return new DevMsgDistributor(p); }
    Model_Alarms* makeAlarms(QObject* p) override { return new Model_Alarms(p); }
    TQEMapsModel* makeEMaps(QObject* p) override { return new TQEMapsModel(p); }
    TQLocalRecordFileInfosMng* makeLocalRecordFiles(QObject* p) override { return new TQLocalRecordFileInfosMng(p); }
    // Only stores the pointer, so a window address that belongs to no object will do.
    bool setAlarmsWinMain(Model_Alarms* a, Window_Main* w) override
    {
        a->winMain = w;
        return true;
    }
};

class TestServiceLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void initAndCreateServicesMakeEachOnce();
    void winMainBeforeServicesReachesOnlyToasts();
    void setCurUserReplacesUserAndRights();
    void destroyingTheLocatorClearsTheServices();

private:
    QTemporaryDir m_dir;
    ModelPart m_model;
    UpperPart m_upper;
    // Declared after m_model and m_upper, and so built after them and destroyed before them: the
    // seam never holds a part that no longer exists. Both parts stay added for the whole run,
    // across all test functions.
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    TQSeamPart<LocatorServices> m_upperPart{&m_upper};
};

void TestServiceLocator::initTestCase()
{
    // Points the home folder and the settings file into the temporary folder before the first
    // locator is made.
    qputenv("HOME", m_dir.path().toLocal8Bit());
    *GlobalArg::programName() = "tqlocator";
    *GlobalArg::settingConfigPath() = m_dir.path() + "/tqlocator.ini";
}

void TestServiceLocator::init()
{
    // Qt Test calls this before each test function, so services recorded by an earlier one do not
    // show up in the next comparison.
    g_made.clear();
}

void TestServiceLocator::initAndCreateServicesMakeEachOnce()
{
    Model_ServiceLocator locator;
    QVERIFY(Model_ServiceLocator::getUsers() == nullptr);
    locator.init();
    // The two names come from different parts, users from ModelPart and the timer from UpperPart,
    // so the order is the locator's and not that of the parts.
    QCOMPARE(g_made, (QStringList{"TQUsersModel", "TQLogTimer"}));
    Model_MsgHelper* toasts = Model_ServiceLocator::getMsgHelper();
    QVERIFY(toasts && toasts->parent() == &locator);
    QVERIFY(Model_ServiceLocator::getDevices() == nullptr);

    locator.createServices();
    QCOMPARE(g_made, (QStringList{"TQUsersModel", "TQLogTimer", "DevMsgDistributor", "Model_Alarms",
                                  "TQDevicesModel", "TQOnlineDevicesModel", "TQGroupsModel",
                                  "TQEMapsModel", "TQLocalRecordFileInfosMng"}));
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    Model_Events* events = Model_ServiceLocator::getEvents();
    QVERIFY(devices && events);
    QCOMPARE(Model_ServiceLocator::getSettings(), TQAppSettings::instance());

    locator.init();
    locator.createServices();
    // Two services from init and seven from createServices make nine; a repeated call that made
    // anything again would raise the count. Events and the message helper are not recorded, so
    // their pointers are compared.
    QCOMPARE(g_made.size(), 9);
    QCOMPARE(Model_ServiceLocator::getDevices(), devices);
    QCOMPARE(Model_ServiceLocator::getEvents(), events);
    QCOMPARE(Model_ServiceLocator::getMsgHelper(), toasts);
}

void TestServiceLocator::winMainBeforeServicesReachesOnlyToasts()
{
    Model_ServiceLocator locator;
    locator.init();
    // No object lives at this address. The test only compares it, so code that is handed the
    // window here must keep the pointer without reading through it.
    auto* main = reinterpret_cast<Window_Main*>(0x1234);
    locator.setModelAlarmWinMain(main);
    QCOMPARE(Model_ServiceLocator::getMsgHelper()->winMain(), main);
    QVERIFY(Model_ServiceLocator::getAlarms() == nullptr);
    locator.createServices();
    // Set a second time now that the alarms exist; whether createServices hands on the earlier
    // window is not checked.
    locator.setModelAlarmWinMain(main);
    QCOMPARE(Model_ServiceLocator::getAlarms()->winMain, main);
}

void TestServiceLocator::setCurUserReplacesUserAndRights()
{
    // No locator exists in this function: the current user is reached through static calls alone.
    // The QPointer turns null when the user is deleted, which makes the deletion visible.
    QPointer<TQUser> first = new TQUser("first");
    Model_ServiceLocator::setCurUser(first);
    QPointer<TQCurUserRight> firstRights = Model_ServiceLocator::getCurUserRight();
    QVERIFY(firstRights && firstRights->user == first);

    auto* second = new TQUser("second");
    Model_ServiceLocator::setCurUser(second);
    QVERIFY(first.isNull());
    QVERIFY(firstRights.isNull());
    QCOMPARE(Model_ServiceLocator::getCurUser(), second);
    QCOMPARE(Model_ServiceLocator::getCurUserRight()->user, second);
}

// The last check needs a current user, and that is the one setCurUserReplacesUserAndRights leaves
// behind. Qt Test runs the slots in the order they are declared, so this one has to stay after it.
void TestServiceLocator::destroyingTheLocatorClearsTheServices()
{
    QPointer<QObject> users;
    {
        Model_ServiceLocator locator;
        locator.init();
        users = Model_ServiceLocator::getUsers();
    }
    QVERIFY(users.isNull());
    // The getters are static and can be called after the locator is gone, so they must answer null
    // rather than a pointer to a deleted service.
    QVERIFY(Model_ServiceLocator::getUsers() == nullptr);
    QVERIFY(Model_ServiceLocator::getMsgHelper() == nullptr);
    // The user outlives the locator.
    QVERIFY(Model_ServiceLocator::getCurUser() != nullptr);
}

QTEST_MAIN(TestServiceLocator)
#include "tst_servicelocator.moc"
