#include "TQDeviceAdapter.h"

#include <QTQAdapter.h>

#include <atomic>

namespace {

class RealAdapter final : public TQDeviceAdapter
{
public:
    void* ConnectionStartEx(int kind, QTQNetConnectionParamEx* param) override
    {
        return QTQAdapterConnectionStartEx(kind, param);
    }
    void ConnectionStop(void* handle) override { QTQAdapterConnectionStop(handle); }
    int GetDevInfo(void* handle, LoginRsp* reply, int length) override
    {
        return QTQAdapterGetDevInfo(handle, reply, length);
    }
    void AlarmSubscribe(void* handle, int on) override { QTQAdapterAlarmSubscribe(handle, on); }
    void SimpleCmd(void* handle, int subtype, int type, void* data, int length) override
    {
        QTQAdapterSimpleCmd(handle, subtype, type, data, length);
    }
    int QueryParamEx(void* handle, TQNetQueryParamParamEx* param) override
    {
        return QTQAdapterQueryParamEx(handle, param);
    }
    void StopDualtalk(void* handle, _TQ_DUALTALk_* talk) override
    {
        QTQAdapterStopDualtalk(handle, talk);
    }
};

std::atomic<TQDeviceAdapter*> s_current{nullptr};

} // namespace

TQDeviceAdapter* TQDeviceAdapter::real()
{
    static RealAdapter adapter;
    return &adapter;
}

TQDeviceAdapter* TQDeviceAdapter::current()
{
    TQDeviceAdapter* a = s_current.load();
    return a ? a : real();
}

void TQDeviceAdapter::setCurrent(TQDeviceAdapter* adapter)
{
    s_current.store(adapter);
}
