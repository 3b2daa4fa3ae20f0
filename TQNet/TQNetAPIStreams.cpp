// The live-view and talk functions of the C interface.
#include "TQNet.h"

#include "DevConnection.h"
#include "DevDualtalk.h"
#include "DevPreview.h"

// The client comes back as an untyped pointer. It belongs to this connection and is given back
// through TQNetStopPreview with the same conn.
void* TQNetStartPreview(DevConnection* conn, const TQNetPreviewParam* param)
{
    if (!conn || !param)
        return nullptr;
    return conn->StartPreview(param);
}

void* TQNetJoinPreview(DevConnection* conn, const TQNetPreviewParam* param, bool* joined)
{
    // Starts as false so that the flag has a value even when the join is not attempted because of
    // a null argument.
    bool running = false;
    void* client = conn && param ? conn->JoinPreview(param, running) : nullptr;
    if (joined)
        *joined = client && running;
    return client;
}

bool TQNetAskJoinKeyFrame(DevConnection* conn, const TQNetPreviewParam* param)
{
    return conn && param && conn->AskJoinKeyFrame(param);
}

void TQNetStopPreview(DevConnection* conn, struct _TQ_PREVIEW_* record)
{
    if (!conn || !record)
        return;
    // The record's first field holds the client handle.
    void** handle = reinterpret_cast<void**>(record);
    if (!*handle)
        return;
    // The cast is unchecked, so the handle must come from TQNetStartPreview or TQNetJoinPreview.
    // Clearing the field afterwards makes a repeated stop harmless.
    conn->StopPreview(static_cast<DevConnection::PreviewClient*>(*handle));
    *handle = nullptr;
}

uint64_t TQNetGetPreviewBitRate(DevConnection* conn, void* client)
{
    if (!conn || !client)
        return 0;
    return conn->PreviewBitRate(static_cast<DevConnection::PreviewClient*>(client));
}

bool TQNetForceIFrame(DevConnection* conn, uint32_t channel, uint8_t stream)
{
    return conn && conn->ForceIFrame(channel, stream);
}

bool TQNetPTZControl(DevConnection* conn, uint32_t command, PTZControlReq* req)
{
    // Only conn is checked; a null req goes through to the connection.
    return conn && conn->PTZControl(command, req);
}

void* TQNetStartDualtalk(DevConnection* conn, const TQNetDualtalkParam* param)
{
    if (!conn || !param)
        return nullptr;
    auto* talk = new DevDualtalk(*conn);
    // Attach comes before Start, so the connection already knows the session when it begins to
    // work. A refused session was never listed and is simply deleted.
    if (!talk->Attach(conn->Sessions())) {
        delete talk;
        return nullptr;
    }
    if (!talk->Start(param)) {
        // Start failed after Attach succeeded, so the session has to leave the connection's list
        // before its memory goes.
        talk->Leave();
        delete talk;
        return nullptr;
    }
    return talk;
}

void TQNetStopDualtalk(struct _TQ_DUALTALk_* record)
{
    if (!record)
        return;
    void** handle = reinterpret_cast<void**>(record);
    if (!*handle)
        return;
    auto* talk = static_cast<DevDualtalk*>(*handle);
    // Leave must come before the delete, or the connection could still reach a freed session.
    talk->Leave();
    delete talk;
    *handle = nullptr;
}

void TQNetSendDualtalkData(void* talk, const void* frame, uint32_t length)
{
    if (talk)
        static_cast<DevDualtalk*>(talk)->SendAudioData(frame, length);
}
