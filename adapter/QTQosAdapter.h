// What every device family's adapter does. The adapter functions reach a
// handle's adapter only through this interface; the connection handle it
// gets and returns is the family's own, held opaquely by the handle.
#pragma once

#include "QTQAdapterRecords.h"

class QTQosAdapter {
public:
    QTQosAdapter() = default;
    virtual ~QTQosAdapter() = default;
    QTQosAdapter(const QTQosAdapter&) = delete;
    QTQosAdapter& operator=(const QTQosAdapter&) = delete;

    // Start a connection; null when the SDK refused it.
    virtual void* ConnectionStart(const QTQNetConnectionParam* param) = 0;
    virtual void* ConnectionStartEx(const QTQNetConnectionParamEx* param) = 0;
    // Stops the connection and clears *connection.
    virtual void ConnectionStop(void** connection) = 0;
    virtual bool GetDevInfo(void* connection, LoginRsp* reply, int length) = 0;
    virtual bool AlarmSubscribe(void* connection, int on) = 0;

    virtual _TQ_PREVIEW_* StartPreview(void* connection, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play) = 0;
    virtual void StopPreview(void* connection, _TQ_PREVIEW_* record) = 0;
};
