// Fixtures of the device session tests: a fake adapter that hands out
// handles and lets the test post the adapter's events, a hub and session
// hooks that record what the session told them, a toast counter, and a
// language table whose text n reads "t<n>".
#pragma once

#include "ToastCounter.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <Widget_Popup.h>

#include <QTQAdapter.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDeviceHub.h>
#include <TQDeviceSessionHooks.h>
#include <TQSeam.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

// Each call is answered from fields the test sets beforehand, and it leaves a count or a copy of
// its arguments behind for the test to compare. In the calls that return int, 0 means success and
// 1 failure. A null handle fails the queries and the write, and it keeps subscriptions and
// commands out of their lists.
class FakeDeviceAdapter : public TQDeviceAdapter
{
public:
    struct Cmd
    {
        int subtype;
        int type;
    };

    // The arguments are recorded before the refusal is decided, so a refused attempt also raises
    // starts and overwrites the values of the attempt before it. The strings are copied into byte
    // arrays, and a null one becomes an empty array, so the test can look at them after the
    // caller's parameter block is gone.
    void* ConnectionStartEx(int kind, QTQNetConnectionParamEx* param) override
    {
        ++starts;
        lastKind = kind;
        host = param->host ? QByteArray(param->host) : QByteArray();
        user = param->userName ? QByteArray(param->userName) : QByteArray();
        password = param->password ? QByteArray(param->password) : QByteArray();
        idServer = param->idServer ? QByteArray(param->idServer) : QByteArray();
        port = param->port;
        loginType = param->loginType;
        autoReconnect = param->autoReconnect;
        alarmSubscribeAtLogin = param->alarmSubscribe;
        receiver = param->receiver;
        userContext = param->user;
        if (refuseKinds.contains(kind))
            return nullptr;
        // The handle is only a number and points to nothing. It follows starts, so a refused
        // attempt uses up a value too: if the first start is refused, the second returns 0x1002.
        // Handles of one adapter therefore differ, and a test can tell which one was stopped.
        return reinterpret_cast<void*>(quintptr(0x1000 + starts));
    }
    void ConnectionStop(void* handle) override { stopped.append(handle); }
    int GetDevInfo(void* handle, LoginRsp* reply, int length) override
    {
        // A caller's buffer shorter than loginReply is refused, not filled in part, because the
        // copy below writes the whole vector.
        if (!handle || !replyReadable || length < int(loginReply.size()))
            return 1;
        std::memcpy(reply, loginReply.data(), loginReply.size());
        return 0;
    }
    void AlarmSubscribe(void* handle, int on) override
    {
        if (handle)
            subscriptions.append(on);
    }
    void SimpleCmd(void* handle, int subtype, int type, void*, int) override
    {
        if (handle)
            commands.push_back({subtype, type});
        // The log takes the command even when the handle is null, while commands does not.
        log.append(QStringLiteral("cmd %1").arg(subtype));
    }
    int QueryParamEx(void* handle, TQNetQueryParamParamEx* param) override
    {
        ++queries;
        // The port is written to bytes 20 to 23 of the record, so 24 is the smallest size the copy
        // fits in. The query was counted before this test, so failed ones show in queries as well.
        if (!handle || !param || !param->param || param->paramSize < 24 || queryFails)
            return 1;
        auto* record = static_cast<unsigned char*>(param->param);
        std::memcpy(record + 20, &httpPort, 4);
        return 0;
    }
    void StopDualtalk(void*, _TQ_DUALTALk_* talk) override { stoppedTalks.append(talk); }

    // The device's user accounts (parameter 505), read and written through
    // callbacks and lists; called on the dialog's worker thread.
    int QueryParam(void* handle, const TQNetQueryParamParam* param) override
    {
        if (!handle || !param || usersQueryFails)
            return 1;
        // The header goes out once, ahead of the accounts, which follow in list order. A callback
        // that is not set is skipped without failing the query. Both callbacks get pointers into
        // the adapter's own arrays, not copies.
        if (param->paramCallback)
            param->paramCallback(usersHeader.data(), param->userParam);
        for (QByteArray& u : users)
            if (param->itemCallback)
                param->itemCallback(u.data(), param->userParam);
        return 0;
    }
    int SetParam(void* handle, const TQNetSetParamParam* param) override
    {
        if (!handle || !param || usersWriteFails)
            return 1;
        // Clearing comes after the failure test, so a failed write leaves the result of the last
        // successful one in place.
        writtenUsers.clear();
        for (quint32 i = 0; i < param->listCount; ++i)
            writtenUsers.append(QByteArray(static_cast<const char*>(param->list) + 272 * i, 272));
        return 0;
    }

    // The LAN search: the test posts the answers to searchReceiver itself.
    int SearchDev(int kind, const QTQUserParam* param) override
    {
        ++searches;
        searchKind = kind;
        searchOption = param ? param->extra : 0;
        searchReceiver = param ? param->receiver : nullptr;
        return 0;
    }
    int StopSearch(int) override
    {
        ++searchStops;
        // With the receiver cleared, a test can see that the search has ended and that there is
        // nobody left to post answers to.
        searchReceiver = nullptr;
        return 0;
    }
    bool SetNewDevInfo(const _NewNetMDevInfoReq_* request) override
    {
        // The first 116 bytes are kept even when the request is then turned down, so the caller
        // must pass at least that many.
        netRequests.append(QByteArray(reinterpret_cast<const char*>(request), 116));
        return netRequestAccepted;
    }

    QList<int> subtypes() const
    {
        QList<int> s;
        for (const Cmd& c : commands)
            s.append(c.subtype);
        return s;
    }

    // What the network library would post to the receiver.
    static void postStatus(TQDevice* d, int code)
    {
        QCoreApplication::postEvent(d, new QConnectEvent(1000, code, d));
        QCoreApplication::sendPostedEvents(d);
    }
    static void postReport(TQDevice* d, int type, const QByteArray& body)
    {
        // The type is cut to 16 bits. Delivery happens before the function returns, so the
        // caller's body is still alive while the handler reads it.
        QCoreApplication::postEvent(
            d, new QAlaramEvent(1006, uint16_t(type), body.constData(), uint32_t(body.size()), d));
        QCoreApplication::sendPostedEvents(d);
    }

    // All zeros until the test patches it. Its size is also the least reply length that GetDevInfo
    // accepts.
    std::vector<unsigned char> loginReply = std::vector<unsigned char>(1232, 0);
    bool replyReadable = true;
    QList<int> refuseKinds{1};
    bool queryFails = false;
    quint32 httpPort = 0;

    int starts = 0;
    int queries = 0;
    // Starts at -1 so that "never started" differs from kind 0.
    int lastKind = -1;
    QByteArray host, user, password, idServer;
    quint32 port = 0, loginType = 0;
    int autoReconnect = -1, alarmSubscribeAtLogin = -1;
    QObject* receiver = nullptr;
    void* userContext = nullptr;
    QList<void*> stopped;
    QList<_TQ_DUALTALk_*> stoppedTalks;
    QList<int> subscriptions;
    std::vector<Cmd> commands;
    QStringList log; // commands and hub calls in the order they came

    QByteArray usersHeader = QByteArray(48, '\0');
    QList<QByteArray> users;
    QList<QByteArray> writtenUsers;
    bool usersQueryFails = false;
    bool usersWriteFails = false;

    int searches = 0, searchStops = 0, searchKind = 0;
    quint64 searchOption = 0;
    QObject* searchReceiver = nullptr;
    QList<QByteArray> netRequests;
    bool netRequestAccepted = true;
};

class RecordingHub : public TQDeviceHub
{
public:
    // Given the adapter's log, the hub writes into the same list, and a test can compare the order
    // of commands and hub calls across both. That list must outlive the hub. Without one, the hub
    // uses its own.
    explicit RecordingHub(QStringList* sharedLog = nullptr) : log(sharedLog ? sharedLog : &ownLog)
    {
        TQSeam<TQDeviceHub>::add(this);
    }
    ~RecordingHub() override { TQSeam<TQDeviceHub>::remove(this); }

    void updataDevModelDevState(TQDevice*, bool) override { ++modelRefreshes; }
    void updateGroupDevStatus(TQDevice*) override { ++groupRefreshes; }
    void emitLoginSuccessByChannel(TQDevice*) override { ++channelsReady; }
    void prepareLogoutDev(TQDevice*) override { ++logoutsPrepared; }
    void distributeAlarm(TQDevice* d, QAlaramEvent* e, DevChnInfo*) override
    {
        log->append(QStringLiteral("alarm %1").arg(e->code()));
        // The log gets one entry per report, while alarms gathers the records the device makes of
        // it, so one report can add several. Neither is cleared between reports.
        alarms += d->alarmRecords(*e);
    }
    void distributeHddAlarm(TQDevice*, QAlaramEvent* e) override
    {
        // Only the length of the report is logged, not its content.
        log->append(QStringLiteral("disk %1").arg(e->length()));
    }
    void updateNvrChStatus(TQDevice*, int channel, int state) override
    {
        log->append(QStringLiteral("ch %1 %2").arg(channel).arg(state));
    }
    void updateNvrDevStatus(TQDevice*, unsigned int* bits) override
    {
        // Reads eight words, so the caller's array must hold at least that many. Just the newest
        // mask is kept; maskReports tells how many came.
        lastMask.assign(bits, bits + 8);
        ++maskReports;
    }
    void UpdateInAnalysisStatus(TQDevice*, unsigned short type) override
    {
        log->append(QStringLiteral("analysis %1").arg(type));
    }
    void LastRecordReport() override { log->append(QStringLiteral("last records")); }
    bool UpdateFtpUpgradeStatus(TQDevice*, unsigned char status, unsigned char progress,
                                bool remove) override
    {
        // A removal leaves no log entry, but it is answered with true like any other update.
        if (!remove)
            log->append(QStringLiteral("upgrade %1 %2").arg(status).arg(progress));
        return true;
    }

    QStringList ownLog;
    QStringList* log;
    int modelRefreshes = 0, groupRefreshes = 0, channelsReady = 0, logoutsPrepared = 0;
    int maskReports = 0;
    std::vector<unsigned> lastMask;
    QList<TQAlarmReport::Record> alarms;
};

// Stands in for the session's surroundings for as long as the object lives. Nothing is really
// stopped or deleted: the calls are counted, and the answers are success or the value of
// devicesModel.
class RecordingHooks : public TQDeviceSessionHooks
{
public:
    RecordingHooks() { TQSeam<TQDeviceSessionHooks>::add(this); }
    ~RecordingHooks() override { TQSeam<TQDeviceSessionHooks>::remove(this); }
    void SetDeviceOnLine(TQDevice*) override { ++online; }
    void SetDeviceOffLine(TQDevice*) override { ++offline; }
    void stopLocalRecordingChannelsForModDev(TQDevice*) override { ++recordingsStopped; }
    void processDelRealDev(TQDevice*) override { ++alarmsForgotten; }
    bool hasDevicesModel() override { return devicesModel; }
    bool deleteVirtualChannels(TQDevice*, TQVirtualChannel*) override
    {
        ++membersDeleted;
        return true;
    }
    void ModifyVirtualDevName(TQDevice*, const QString& name) override { renamedTo = name; }

    int online = 0, offline = 0, recordingsStopped = 0, alarmsForgotten = 0, membersDeleted = 0;
    bool devicesModel = true;
    QString renamedTo;
};

// Text n of the loaded table reads "t<n>", unless given another text.
class NumberedTexts
{
public:
    explicit NumberedTexts(const QMap<int, QString>& texts = {})
    {
        QString xml = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><r>");
        // Past the highest number of the catalogue.
        for (int i = 0; i < 5000; ++i)
            xml += QStringLiteral("<string>%1</string>").arg(texts.value(i, QStringLiteral("t%1").arg(i)).toHtmlEscaped());
        xml += QStringLiteral("</r>");
        QFile f(m_dir.filePath(QStringLiteral("texts.xml")));
        if (f.open(QIODevice::WriteOnly))
            f.write(xml.toUtf8());
        // Closing flushes the file before the language loader opens it by name.
        f.close();
        InitXmlLanguage(f.fileName());
    }
    ~NumberedTexts() { UnInitXmlLanguage(); }

private:
    // Destroyed after the destructor's body has run, so the table is unloaded before its folder is
    // deleted.
    QTemporaryDir m_dir;
};

