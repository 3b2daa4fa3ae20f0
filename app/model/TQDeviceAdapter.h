// What a device session uses of the SDK adapter, as an interface: the real
// one calls the QTQAdapter functions; tests hand in a fake that posts the
// adapter's events itself. New devices take the process-wide current one.
#pragma once

struct LoginRsp;
struct QTQNetConnectionParamEx;
struct TQNetQueryParamParamEx;
struct _TQ_DUALTALk_;

class TQDeviceAdapter
{
public:
    virtual ~TQDeviceAdapter() = default;

    // A connection handle or null; status and reports then arrive as events
    // 1000 and 1006 to the record's receiver.
    virtual void* ConnectionStartEx(int kind, QTQNetConnectionParamEx* param) = 0;
    virtual void ConnectionStop(void* handle) = 0;
    // 0 when the login reply was copied, 1 otherwise.
    virtual int GetDevInfo(void* handle, LoginRsp* reply, int length) = 0;
    virtual void AlarmSubscribe(void* handle, int on) = 0;
    virtual void SimpleCmd(void* handle, int subtype, int type, void* data, int length) = 0;
    // Blocks until the device answers or the time-out passes: never on the
    // GUI thread. 0 on success, 1 on failure.
    virtual int QueryParamEx(void* handle, TQNetQueryParamParamEx* param) = 0;
    virtual void StopDualtalk(void* handle, _TQ_DUALTALk_* talk) = 0;

    // The adapter of the SDKs.
    static TQDeviceAdapter* real();
    // What devices made from now on use: real() unless a test set another.
    static TQDeviceAdapter* current();
    // Null goes back to real(). The adapter must outlive the devices.
    static void setCurrent(TQDeviceAdapter* adapter);
};
