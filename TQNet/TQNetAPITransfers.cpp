// The playback, download and firmware upgrade functions of the C interface.
#include "TQNet.h"

#include "DevConnection.h"
#include "DevDownloadRecord.h"
#include "DevRecordPlay.h"
#include "DevRemoteUpgrade.h"

#include <cstring>

namespace {

// The older playback record is the newer one without its last 16 bytes.
static_assert(sizeof(TQNetRecordPlayParam) + 16 == sizeof(TQNetRecordPlayParamEx),
              "the playback records differ by their last 16 bytes");

// A new session of the connection, or null when start(session) fails.
template <class Session, class Start>
void* Launch(DevConnection* conn, Start start)
{
    // Uses conn without a check, so each caller rejects null first.
    auto* session = new Session(*conn);
    // Listed before its tasks start, so that the connection going at any
    // moment stops them.
    if (!session->Attach(conn->Sessions())) {
        // Attach was refused, so there is no listing to undo and Leave is not called.
        delete session;
        return nullptr;
    }
    if (!start(*session)) {
        // Undoes the Attach above before freeing, so that the connection keeps no pointer to a
        // deleted session.
        session->Leave();
        delete session;
        return nullptr;
    }
    return session;
}

// Stops the session in *handle, frees it and clears the handle.
template <class Session>
void StopAndFree(void** handle)
{
    // Accepts both a null address and an already cleared handle, which lets the stop functions
    // pass their argument on unchecked.
    if (!handle || !*handle)
        return;
    // An untyped pointer cannot be checked: Session must be the very class that Launch created for
    // this handle.
    auto* session = static_cast<Session*>(*handle);
    session->Leave();
    delete session;
    *handle = nullptr;
}

void* StartPlay(DevConnection* conn, const TQNetRecordPlayParamEx& param, DevRecordPlay::Mode mode)
{
    // The lambda holds param and mode by reference. That works because Launch calls it before
    // returning; a start that ran later would read dead variables.
    return Launch<DevRecordPlay>(conn, [&](DevRecordPlay& p) { return p.Start(&param, mode); });
}

// Turns the older record into the newer one so that both share StartPlay. The added last 16 bytes
// stay zero. This relies on the common fields having the same layout; the assertion above compares
// only the sizes.
TQNetRecordPlayParamEx Widened(const TQNetRecordPlayParam* param)
{
    TQNetRecordPlayParamEx ex{};
    memcpy(&ex, param, sizeof *param);
    return ex;
}

void* StartDownload(DevConnection* conn, const TQNetDownloadRecordParamEx* param,
                    DevDownloadRecord::Kind kind)
{
    // Checks the arrays as well as the record, for records and pictures alike, so the two exported
    // functions add no checks of their own.
    if (!conn || !param || !param->records || !param->paths)
        return nullptr;
    return Launch<DevDownloadRecord>(conn, [&](DevDownloadRecord& d) { return d.StartEx(param, kind); });
}

DevRecordPlay* Play(void* handle)
{
    return static_cast<DevRecordPlay*>(handle);
}

} // namespace

void* TQNetStartRecordPlayEx(DevConnection* conn, const TQNetRecordPlayParamEx* param)
{
    if (!conn || !param)
        return nullptr;
    return StartPlay(conn, *param, DevRecordPlay::Records);
}

void* TQNetStartRecordPlay(DevConnection* conn, const TQNetRecordPlayParam* param)
{
    if (!conn || !param)
        return nullptr;
    // The widened record is a temporary that lives until StartPlay has returned, so the pointer
    // given to Start is good only for that call.
    return StartPlay(conn, Widened(param), DevRecordPlay::Records);
}

void* TQNetStartCaptureIFrame(DevConnection* conn, const TQNetRecordPlayParam* param)
{
    if (!conn || !param)
        return nullptr;
    // Key-frame capture is a playback session in another mode. That is why its stop, reposition
    // and replay functions work on DevRecordPlay too.
    return StartPlay(conn, Widened(param), DevRecordPlay::KeyFrames);
}

void TQNetStopRecordPlay(struct _TQ_PREVIEW_* record)
{
    // The record's first field holds the session.
    StopAndFree<DevRecordPlay>(reinterpret_cast<void**>(record));
}

void TQNetStopCaptureIFrame(void** handle)
{
    // Here the caller passes the address of the handle itself, while TQNetStopRecordPlay gets a
    // record that begins with the handle.
    StopAndFree<DevRecordPlay>(handle);
}

void TQNetReqRecordData(void* play)
{
    if (play)
        Play(play)->ReqRecordData();
}

void TQNetReposRecordData(void* play, const ReposRecordDataReq* req)
{
    if (play && req)
        Play(play)->ReposRecordData(req);
}

void TQNetReplayRecordData(void* play)
{
    if (play)
        Play(play)->Replay();
}

void TQNetReqRecordPlayCtrol(void* play, uint32_t command)
{
    if (play)
        Play(play)->PlayControl(command);
}

void TQNetReposIFrameData(void* play, const ReposRecordDataReq* req)
{
    // Forwards to the playback function, which also does the null checks.
    TQNetReposRecordData(play, req);
}

void TQNetReplayIFrameData(void* play)
{
    TQNetReplayRecordData(play);
}

void* TQNetStartDownloadRecordEx(DevConnection* conn, const TQNetDownloadRecordParamEx* param)
{
    return StartDownload(conn, param, DevDownloadRecord::Records);
}

void* TQNetStartDownloadRecord(DevConnection* conn, const TQNetDownloadRecordParam* param)
{
    if (!conn || !param || !param->record || !param->path)
        return nullptr;
    // The single-record form: it calls Start with the older record instead of widening it, and so
    // does not pass through StartDownload.
    return Launch<DevDownloadRecord>(conn, [&](DevDownloadRecord& d) { return d.Start(param); });
}

void* TQNetStartDownloadPictureEx(DevConnection* conn, const TQNetDownloadRecordParamEx* param)
{
    return StartDownload(conn, param, DevDownloadRecord::Pictures);
}

void TQNetStopDownloadRecord(void** handle)
{
    StopAndFree<DevDownloadRecord>(handle);
}

void TQNetStopDownloadPicture(void** handle)
{
    // Pictures are downloaded by the same session class as records, with another Kind, so the same
    // template argument is right here.
    StopAndFree<DevDownloadRecord>(handle);
}

void* TQNetStartRemoteUpgrade(DevConnection* conn, const TQNetRemoteUpgradeParam* param)
{
    if (!conn || !param)
        return nullptr;
    // Follows the same path as playback and download: listed with the connection first, then
    // started, and freed if either step fails.
    return Launch<DevRemoteUpgrade>(conn, [&](DevRemoteUpgrade& u) { return u.Start(param); });
}

void TQNetStopRemoteUpgrade(void** handle)
{
    StopAndFree<DevRemoteUpgrade>(handle);
}
