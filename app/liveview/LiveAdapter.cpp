#include "LiveAdapter.h"

#include <QTQAdapter.h>

namespace {

class RealLiveAdapter final : public LiveAdapter
{
public:
    _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                               const PlayPreviewParam* play) override
    {
        return QTQAdapterStartPreview(handle, preview, play);
    }
    void stopPreview(void* handle, _TQ_PREVIEW_* record) override { QTQAdapterStopPreview(handle, record); }
    uint64_t curPlayedTime(void* handle, unsigned long play) override
    {
        return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
    }
    int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play) override
    {
        return QTQAdapterCapture(handle, param, 1, play);
    }
    int startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param) override
    {
        return QTQAdapterStartlocalrecordEx(handle, play, param);
    }
    int stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last) override
    {
        return QTQAdapterStoplocalrecord(handle, play, first, last, 0, 0);
    }
    int switchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param) override
    {
        return QTQAdapterSwitchRecordFile(handle, play, param);
    }
    int openSound(void* handle, unsigned long play) override { return QTQAdapterPlayOpenSound(handle, play, 0, 0); }
    int closeSound(void* handle, unsigned long play) override { return QTQAdapterPlayCloseSound(handle, play, 0, 0); }
    int setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item) override
    {
        return QTQAdapterSetOsdString(handle, play, slot, item);
    }
    int removeOsd(void* handle, unsigned long play, int slot) override
    {
        return QTQAdapterRemoveOsdstring(handle, play, slot);
    }
    int displayScale(void* handle, unsigned long play, int mode) override
    {
        return QTQAdapterVideoDisplayscale(handle, play, mode);
    }
    int queryParam(void* handle, const TQNetQueryParamParam* param) override
    {
        return QTQAdapterQueryParam(handle, param);
    }
    int setParam(void* handle, const TQNetSetParamParam* param) override { return QTQAdapterSetParam(handle, param); }
    int queryParamEx(void* handle, const TQNetQueryParamParamEx* param) override
    {
        return QTQAdapterQueryParamEx(handle, param);
    }
    int remoteTest(void* handle, const QTQNetRemoteTestParam* param) override
    {
        return QTQAdapterRemoteTest(handle, param);
    }
    void clearDecodeShortage() override { QTQAdapterClearPlayFlag(1); }
};

LiveAdapter* s_current = nullptr;

} // namespace

LiveAdapter* LiveAdapter::real()
{
    static RealLiveAdapter adapter;
    return &adapter;
}

LiveAdapter* LiveAdapter::current()
{
    return s_current ? s_current : real();
}

void LiveAdapter::setCurrent(LiveAdapter* adapter)
{
    s_current = adapter;
}
