/*
 * Forwards device operations to the QTQAdapter functions, giving callers an object that tests can
 * replace with a fake. Handles, parameter blocks and most results pass through unchanged; this
 * class keeps no copy of them and checks none. Only three methods add something: QueryRecords()
 * chooses between two calls, SetNewDevInfo() turns a code into a bool, and TakeLastRequest()
 * translates an outcome into the client's own type.
 */
#include "TQDeviceAdapter.h"

#include <QTQAdapter.h>

void* TQDeviceAdapter::ConnectionStartEx(int kind, QTQNetConnectionParamEx* param)
{
    return QTQAdapterConnectionStartEx(kind, param);
}

void TQDeviceAdapter::ConnectionStop(void* handle)
{
    QTQAdapterConnectionStop(handle);
}

int TQDeviceAdapter::GetDevInfo(void* handle, LoginRsp* reply, int length)
{
    return QTQAdapterGetDevInfo(handle, reply, length);
}

void TQDeviceAdapter::AlarmSubscribe(void* handle, int on)
{
    QTQAdapterAlarmSubscribe(handle, on);
}

void TQDeviceAdapter::SimpleCmd(void* handle, int subtype, int type, void* data, int length)
{
    QTQAdapterSimpleCmd(handle, subtype, type, data, length);
}

int TQDeviceAdapter::QueryParamEx(void* handle, TQNetQueryParamParamEx* param)
{
    return QTQAdapterQueryParamEx(handle, param);
}

// Takes both the connection handle and the talk record, so the talk has to be stopped while its
// connection handle is still at hand.
void TQDeviceAdapter::StopDualtalk(void* handle, _TQ_DUALTALk_* talk)
{
    QTQAdapterStopDualtalk(handle, talk);
}

int TQDeviceAdapter::QueryParam(void* handle, const TQNetQueryParamParam* param)
{
    return QTQAdapterQueryParam(handle, param);
}

int TQDeviceAdapter::SetParam(void* handle, const TQNetSetParamParam* param)
{
    return QTQAdapterSetParam(handle, param);
}

int TQDeviceAdapter::QueryDefaultParam(void* handle, const TQNetQueryParamParam* param)
{
    return QTQAdapterQueryDefaultParam(handle, param);
}

// One entry for two queries with the same arguments: defaults true asks for the default values,
// false for the current ones. The received pointer goes to whichever is called.
int TQDeviceAdapter::QueryRecords(void* handle, const TQNetQueryParamParamEx* param, bool defaults,
                                  uint32_t* received)
{
    return defaults ? QTQAdapterQueryDefaultParamEx(handle, param, received)
                    : QTQAdapterQueryParamEx(handle, param, received);
}

int TQDeviceAdapter::QueryTemporaryParam(void* handle, const TQNetQueryTemporaryParamParam* param)
{
    return QTQAdapterQueryTemporaryParam(handle, param);
}

int TQDeviceAdapter::RemoteTest(void* handle, const QTQNetRemoteTestParam* param)
{
    return QTQAdapterRemoteTest(handle, param);
}

void TQDeviceAdapter::RemoteTestWithdraw(void* handle, int type, QObject* receiver)
{
    QTQAdapterRemoteTestWithdraw(handle, type, receiver);
}

bool TQDeviceAdapter::GetRemoteTestNotify(void* handle, void* user, QObject* receiver, int type)
{
    return QTQAdapterGetRemoteTestNotify(handle, user, receiver, type);
}

void* TQDeviceAdapter::StartRemoteUpgrade(void* handle, const QTQNetRemoteUpgradeParam* param)
{
    return QTQAdapterStartRemoteUpgrade(handle, param);
}

// Passes the address of the caller's upgrade pointer, not the pointer StartRemoteUpgrade()
// returned.
void TQDeviceAdapter::StopRemoteUpgrade(void* handle, void** upgrade)
{
    QTQAdapterStopRemoteUpgrade(handle, upgrade);
}

int TQDeviceAdapter::QueryLog(void* handle, QTQNetQueryLogParam* param)
{
    return QTQAdapterQueryLog(handle, param);
}

int TQDeviceAdapter::SearchDev(int kind, const QTQUserParam* param)
{
    return QTQAdapterSearchDev(kind, param);
}

int TQDeviceAdapter::StopSearch(int kind)
{
    return QTQAdapterStopSearch(kind);
}

// Only a result of exactly 1 counts as success; zero, negative and other positive codes all give
// false.
bool TQDeviceAdapter::SetNewDevInfo(const _NewNetMDevInfoReq_* request)
{
    return QTQAdapterSetNewDevInfo(request) == 1;
}

// Takes no handle, so the result cannot be asked for by connection; read it before making another
// request.
TQRequestOutcome TQDeviceAdapter::TakeLastRequest()
{
    const TQNetRequestResult r = QTQAdapterTakeLastRequest();
    TQRequestOutcome o;
    switch (r.outcome) {
    case TQNetRequestAnswered: o.kind = TQRequestOutcome::Answered; break;
    case TQNetRequestNotSent: o.kind = TQRequestOutcome::NotSent; break;
    case TQNetRequestTimedOut: o.kind = TQRequestOutcome::TimedOut; break;
    case TQNetRequestLost: o.kind = TQRequestOutcome::Lost; break;
    // An outcome without a case of its own is reported as None, so callers never see an unmapped
    // value.
    default: o.kind = TQRequestOutcome::None; break;
    }
    // Copied for every outcome, so check kind before relying on ack.
    o.ack = r.ackFlag;
    return o;
}
