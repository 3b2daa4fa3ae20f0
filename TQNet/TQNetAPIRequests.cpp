// The parameter, command, remote-test, record-search, side-request and push
// functions of the C interface.
#include "TQNet.h"

#include "DevCapture.h"
#include "DevConnection.h"
#include "SideRequest.h"
#include "TQNetLog.h"

namespace {
// The message type of ordinary parameter queries. The default-value queries run through the same
// connection methods but take their type from the caller.
constexpr uint32_t kMsgQueryParam = 211;
}

bool TQNetQueryParam(DevConnection* conn, const TQNetQueryParamParam* param)
{
    if (!conn || !param)
        return false;
    // Traced only after the null check, because the trace arguments read param.
    TQNET_TRACE(LoginStatus, "type=%u size=%u listsize=%u\n", param->paramType, param->paramSize,
                param->itemSize);
    return conn->QueryParam(param, kMsgQueryParam);
}

bool TQNetQueryParamEx(DevConnection* conn, const TQNetQueryParamParamEx* param)
{
    // The order of the operands matters here and in the functions below: the null checks must come
    // before the call that uses the pointers.
    return conn && param && conn->QueryParamEx(param, kMsgQueryParam);
}

// Differs from TQNetQueryParam only in the message type, which the caller chooses; the record and
// the connection method are the same.
bool TQNetQueryDefaultParam(DevConnection* conn, const TQNetQueryParamParam* param, uint32_t msgType)
{
    if (!conn || !param)
        return false;
    TQNET_TRACE(LoginStatus, "type=%u size=%u listsize=%u\n", param->paramType, param->paramSize,
                param->itemSize);
    return conn->QueryParam(param, msgType);
}

bool TQNetQueryDefaultParamEx(DevConnection* conn, const TQNetQueryParamParamEx* param,
                              uint32_t msgType)
{
    return conn && param && conn->QueryParamEx(param, msgType);
}

// Needs no separate message type: the record itself carries the main type and the subtype.
bool TQNetQueryTemporaryParam(DevConnection* conn, const TQNetQueryTemporaryParamParam* param)
{
    if (!conn || !param)
        return false;
    TQNET_TRACE(LoginStatus, "Maintype=%u Subtype=%u size=%u listsize=%u\n", param->msgType,
                param->msgSubType, param->paramSize, param->itemSize);
    return conn->QueryTemporaryParam(param);
}

bool TQNetSetParam(DevConnection* conn, const TQNetSetParamParam* param)
{
    return conn && param && conn->SetParam(param);
}

bool TQNetSetParamEx(DevConnection* conn, const TQNetSetParamParamEx* param)
{
    return conn && param && conn->SetParamEx(param);
}

bool TQNetReqControl(DevConnection* conn, const TQNetReqParam* param)
{
    return conn && param && conn->ReqControl(param);
}

bool TQNetRemoteTest(DevConnection* conn, const TQNetRemoteTestParam* param)
{
    // Reduces the number from RemoteTest to success or failure. A caller that needs the number
    // itself has to use TQNetRemoteTestEx.
    return conn && param && conn->RemoteTest(param) != 0;
}

uint32_t TQNetRemoteTestEx(DevConnection* conn, const TQNetRemoteTestParam* param)
{
    // Here 0 stands for failure, for a null argument as well as for a refused test, so it must not
    // be taken as a handle.
    return conn && param ? conn->RemoteTest(param) : 0;
}

bool TQNetRemoteTestStopEx(DevConnection* conn, const TQNetRemoteTestParam* param, uint32_t handle)
{
    // Only conn is checked here; param reaches the connection as given, null included.
    return conn && conn->RemoteTestStopEx(handle, param);
}

bool TQNetQueryRecord(DevConnection* conn, const TQNetQueryRecordParam* param)
{
    return conn && param && conn->QueryRecord(param);
}

bool TQNetQueryRecordEx(DevConnection* conn, const TQNetQueryRecordParamEx* param)
{
    return conn && param && conn->QueryRecordEx(param);
}

// Returns the number to pass to TQNetAsyncQueryRecordStop, or 0 when the search did not start or
// an argument was null.
uint32_t TQNetAsyncQueryRecord(DevConnection* conn, const TQNetQueryRecordParam* param)
{
    return conn && param ? conn->AsyncQueryRecord(param) : 0;
}

uint32_t TQNetAsyncQueryRecordEx(DevConnection* conn, const TQNetQueryRecordParamEx* param)
{
    return conn && param ? conn->AsyncQueryRecordEx(param) : 0;
}

void TQNetAsyncQueryRecordStop(DevConnection* conn, uint32_t handle)
{
    if (conn)
        conn->AsyncQueryStop(handle);
}

uint32_t TQNetQueryOrDelPicture(DevConnection* conn, const TQNetQueryOrDelPictureParam* param)
{
    return conn && param ? conn->QueryOrDelPicture(param) : 0;
}

void TQNetQueryOrDelPictureStop(DevConnection* conn, uint32_t handle)
{
    // The same call as for record searches: both kinds of handle are ended by AsyncQueryStop, so a
    // change there affects both functions.
    if (conn)
        conn->AsyncQueryStop(handle);
}

bool TQNetCapture(DevConnection* conn, const TQNetDevCaptureParam* param)
{
    if (!conn || !param)
        return false;
    // The capture object exists only for this call and is destroyed on return; the caller gets a
    // result but no handle to stop.
    DevCapture capture(*conn);
    return capture.Start(param);
}

// The record is not const, unlike those of the other requests here, so SimpleCmd may write to it.
int TQNetSimpleCmd(DevConnection* conn, TQNetCmdParam* param)
{
    return conn && param ? conn->SimpleCmd(param) : 0;
}

bool TQNetQueryLog(DevConnection* conn, const TQNetQueryLogParam* param)
{
    return conn && SideRequest::QueryLog(*conn, param);
}

bool TQNetExportBackup(DevConnection* conn, const TQNetExportBackupParam* param)
{
    // The last argument alone separates the two exports: false here, true in TQNetExportBackupNew.
    // A null param is passed on to ExportBackup.
    return conn && SideRequest::ExportBackup(*conn, param, false);
}

bool TQNetExportBackupNew(DevConnection* conn, const TQNetExportBackupParam* param)
{
    return conn && SideRequest::ExportBackup(*conn, param, true);
}

bool TQNetRemoteParamImport(DevConnection* conn, const RemoteBackupResp_t* backup)
{
    return conn && backup
           && SideRequest::ParamImport(*conn, backup->backup, sizeof backup->backup, false);
}

bool TQNetRemoteParamImportNew(DevConnection* conn, const RemoteNewParamBackupResp_t* backup)
{
    return conn && backup
           && SideRequest::ParamImport(*conn, backup->backup, sizeof backup->backup, true);
}

DevConnection* TQNetStartSendPushParam(const TQNetPushParam* param)
{
    // Checked before anything is allocated: a push without data or with a length of 0 gives null.
    if (!param || !param->data || param->length == 0)
        return nullptr;
    auto* conn = new DevConnection;
    // Uses the ordinary connection class, started by StartPush in place of Start. As with other
    // connections, a failed start is freed here.
    if (!conn->StartPush(param)) {
        delete conn;
        return nullptr;
    }
    return conn;
}

void TQNetStopSendPushParam(DevConnection** handle)
{
    // The push handle is a DevConnection like any other, so the ordinary stop ends it, frees it
    // and clears the handle.
    TQNetConnectionStop(handle);
}
