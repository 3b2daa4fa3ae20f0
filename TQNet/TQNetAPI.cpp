// The library and connection functions of the C interface.
#include "TQNet.h"

#include "DevConnection.h"
#include "TQNetLog.h"
#include "TQNetState.h"

#include <cerrno>

// Succeeds whether or not a trace file opens: the result of Configure is dropped, so missing trace
// settings do not stop the program.
bool TQNetInit(void)
{
    tqnet::TQNetLog::Configure(tqnet::TQNetLog::DefaultSettingsPath());
    return true;
}

// Ends tracing only. Connections that are still open are not touched; each needs its own
// TQNetConnectionStop.
void TQNetRelease(void)
{
    tqnet::TQNetLog::Close();
}

uint32_t TQNetGetLastError(void)
{
    const uint32_t e = uint32_t(errno);
    // Passes errno on only when it shares a bit with the mask: an ordinary 110 (0x6E) shares none
    // and gives 0.
    return (e & 0xE1010000u) ? e : 0u;
}

TQNetRequestResult TQNetTakeLastRequest(void)
{
    return DevConnection::TakeLastRequest();
}

void TQNetSetEncription(int on)
{
    tqnet::SetScrambleSwitch(on);
}

DevConnection* TQNetConnectionStart(const TQNetConnectionParam* param)
{
    if (!param)
        return nullptr;
    auto* conn = new DevConnection;
    // When Start fails the object is freed here, so the caller gets either a handle to stop later
    // or null.
    if (!conn->Start(param)) {
        delete conn;
        return nullptr;
    }
    return conn;
}

DevConnection* TQNetConnectionStartEx(const TQNetConnectionParamEx* param)
{
    if (!param)
        return nullptr;
    auto* conn = new DevConnection;
    if (!conn->StartEx(param)) {
        delete conn;
        return nullptr;
    }
    return conn;
}

// Takes the handle's address so that it can clear it: a second stop through the same variable
// returns at once.
void TQNetConnectionStop(DevConnection** handle)
{
    if (!handle || !*handle)
        return;
    (*handle)->Stop();
    delete *handle;
    *handle = nullptr;
}

bool TQNetSetIPAndPort(DevConnection** handle, const char* host, uint32_t port)
{
    if (!handle || !*handle)
        return false;
    return (*handle)->SetIPAndPort(host, port);
}

bool TQNetGetDevInfo(DevConnection* conn, LoginRsp* out, uint32_t length)
{
    return conn && conn->GetDevInfo(out, length);
}

bool TQNetGetDevInfoEx(DevConnection* conn, void* out, uint32_t length)
{
    return conn && conn->GetDevInfoEx(out, length);
}

bool TQNetAlarmSubscribe(DevConnection* conn, bool on)
{
    return conn && conn->AlarmSubscribe(on);
}
