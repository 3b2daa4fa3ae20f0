// Record search, remote and synchronised playback, downloads, talk and local
// file play: each pairs a network session with a play instance and turns
// their callbacks into events for the record's receiver.
#include "QTQWin.h"

#include "QTQAdapterEvents.h"

#include <QCoreApplication>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

const QTQSdkTable& sdk()
{
    return QTQSdk();
}

// What the talk instance is told the microphone and the device speak.
constexpr uint32_t kTalkRate = 8000;
constexpr uint16_t kTalkBits = 16;
constexpr uint16_t kTalkFormat = 3;

// Playback statuses the playback window acts on.
bool IsPlaybackWindowStatus(uint32_t code)
{
    return code == 303 || code == 306 || code == 307 || code == 308 || code == 310 || code == 311;
}

// Length of a path held in a fixed slot of `capacity` bytes; -1 when no NUL
// ends it inside the slot.
int BoundedLength(const char* path, size_t capacity)
{
    const size_t n = strnlen(path, capacity);
    return n < capacity ? int(n) : -1;
}

constexpr size_t kPathCapacity = 260;

// A reposition waits for the device's answer, so the application makes it
// on a worker thread while its window may stop the playback meanwhile. Each
// remote playback has a guard: a reposition finds its record through it (a
// record that has gone is not touched), and the stop waits for a reposition
// under way to leave.
struct PlaybackGuard {
    std::mutex mutex;
    std::condition_variable idle;
    int repositions = 0;
    bool stopping = false;
};

std::mutex g_guardsMutex;

std::unordered_map<const _TQ_PREVIEW_*, std::shared_ptr<PlaybackGuard>>& Guards()
{
    static std::unordered_map<const _TQ_PREVIEW_*, std::shared_ptr<PlaybackGuard>> guards;
    return guards;
}

// The guard of a playback being stopped, taken out of the table.
std::shared_ptr<PlaybackGuard> TakeGuard(const _TQ_PREVIEW_* record)
{
    std::lock_guard<std::mutex> lock(g_guardsMutex);
    auto it = Guards().find(record);
    if (it == Guards().end())
        return nullptr;
    std::shared_ptr<PlaybackGuard> guard = std::move(it->second);
    Guards().erase(it);
    return guard;
}

// The download record for the caller's receiver, handed to the SDK as the
// request's user; null (and nothing kept) when the SDK refuses.
template <typename Param, typename Request, typename Start>
_TQ_DOWNLOAD_* StartDownload(const Param* param, Request& request, Start start,
                             DevConnection* connection)
{
    auto* record = new _TQ_DOWNLOAD_{};
    record->receiver = param->receiver;
    record->user = param->user;
    request.userParam = record;
    record->download = start(connection, &request);
    if (!record->download) {
        delete record;
        return nullptr;
    }
    return record;
}

} // namespace

// ---- Record search ---------------------------------------------------------------

bool QTQWin::QueryRecord(void* connection, const QTQNetQueryRecordParam* param)
{
    m_recordSearches.push_back(RecordSearch{param->receiver, param->user});
    TQNetQueryRecordParamEx request{};
    request.kind = param->kind;
    std::memcpy(request.body, param->body, sizeof request.body);
    request.detailCallback = &QTQWin::OnRecordDetail;
    request.outlineCallback = &QTQWin::OnRecordOutline;
    request.userParam = &m_recordSearches.back();
    request.option = param->option;
    // The answers come through the callbacks on this thread, before it returns.
    return sdk().TQNetQueryRecordEx(static_cast<DevConnection*>(connection), &request);
}

void QTQWin::OnRecordDetail(const RecordDetailRsp* item, void* user)
{
    auto* search = static_cast<RecordSearch*>(user);
    if (!item || !search || !search->receiver || !search->user)
        return;
    QDevDataEvent event(QTQEvent::RecordDetail, item, sizeof(RecordDetailRsp), search->user);
    QCoreApplication::sendEvent(search->receiver, &event);
}

void QTQWin::OnRecordOutline(const RecordDayOutlineRsp* item, void* user)
{
    auto* search = static_cast<RecordSearch*>(user);
    if (!item || !search || !search->receiver || !search->user)
        return;
    QDevDataEvent event(QTQEvent::RecordOutline, item, sizeof(RecordDayOutlineRsp), search->user);
    QCoreApplication::sendEvent(search->receiver, &event);
}

// ---- Remote playback -------------------------------------------------------------

_TQ_PREVIEW_* QTQWin::StartRecordPlay(void* connection, const QTQNetRecordPlayParam* param,
                                      const PlayPreviewParam* play)
{
    auto* record = new _TQ_PREVIEW_{};
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    if (!instance) {
        delete record;
        return nullptr;
    }
    record->play = instance;
    if (play->widget) {
        InstallViews();
        sdk().TQPlaySetPlayWnd(instance, play->widget);
    }
    // The flags are compared whole: 192 neither starts nor joins.
    const bool started = play->flags == QTQPlayStartAtOnce;
    if (started)
        sdk().TQPlayStartPlay(instance);
    record->user = param->user;
    record->receiver = param->receiver;
    record->flags = play->flags;
    record->owner = this;
    sdk().TQPlaySetCallbackMessageEx(instance, &QTQWin::OnPlaybackMessage, record);

    TQNetRecordPlayParamEx request{};
    request.channel = param->channel;
    request.recordType = param->recordType;
    request.start = param->start;
    request.end = param->end;
    request.dataCallback = &QTQWin::OnPlaybackData;
    request.userParam = record;
    // With the reserved field left zero the session reports to this callback
    // and through the connection as well.
    request.statusCallback = &QTQWin::OnPlaybackStatus;
    request.option = param->option;
    if (play->widget)
        sdk().TQPlayImageCallback(instance, nullptr, record);
    record->stream = sdk().TQNetStartRecordPlayEx(static_cast<DevConnection*>(connection), &request);
    if (!record->stream) {
        if (started)
            sdk().TQPlayStopPlay(instance);
        sdk().TQPlayDestroyPlayInstance(instance);
        delete record;
        return nullptr;
    }
    if (play->flags == QTQPlayJoinSync && play->syncPlay)
        sdk().TQPlayAddSyncPlayInstance(play->syncPlay, reinterpret_cast<unsigned long>(instance));
    {
        std::lock_guard<std::mutex> lock(g_guardsMutex);
        Guards()[record] = std::make_shared<PlaybackGuard>();
    }
    return record;
}

void QTQWin::StopRecordPlay(_TQ_PREVIEW_* record)
{
    const std::shared_ptr<PlaybackGuard> guard = TakeGuard(record);
    if (guard) {
        std::lock_guard<std::mutex> lock(guard->mutex);
        guard->stopping = true;
    }
    // The instance stops first: its "wants data" message reaches into the
    // playback session, which must not be gone by then.
    if (record->play && record->flags == QTQPlayStartAtOnce)
        sdk().TQPlayStopPlay(record->play);
    // Also returns a reposition that waits for the device.
    if (record->stream)
        sdk().TQNetStopRecordPlay(record);
    if (guard) {
        std::unique_lock<std::mutex> lock(guard->mutex);
        guard->idle.wait(lock, [&] { return guard->repositions == 0; });
    }
    if (record->play)
        sdk().TQPlayDestroyPlayInstance(record->play);
    delete record;
}

void QTQWin::ReposRecordData(_TQ_PREVIEW_* record, const ReposRecordDataReq* req)
{
    std::shared_ptr<PlaybackGuard> guard;
    void* stream = nullptr;
    void* play = nullptr;
    {
        // The record is read only once its guard says it is still there.
        std::lock_guard<std::mutex> table(g_guardsMutex);
        auto it = Guards().find(record);
        if (it == Guards().end())
            return;
        guard = it->second;
        std::lock_guard<std::mutex> lock(guard->mutex);
        if (guard->stopping || !record->stream)
            return;
        ++guard->repositions;
        stream = record->stream;
        play = record->play;
    }
    sdk().TQNetReposRecordData(stream, req);
    std::lock_guard<std::mutex> lock(guard->mutex);
    // A stop that came meanwhile waits below; it frees both afterwards.
    if (!guard->stopping) {
        // Drops what the instance holds from before the new position.
        sdk().TQPlaySetPlayMode(play, 2, 0);
        sdk().TQNetReplayRecordData(stream);
    }
    --guard->repositions;
    guard->idle.notify_all();
}

void QTQWin::ReqRecordPlayCtrol(_TQ_PREVIEW_* record, int command)
{
    if (record->stream)
        sdk().TQNetReqRecordPlayCtrol(record->stream, uint32_t(command));
}

bool QTQWin::OnPlaybackData(void* frame, uint32_t length, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record || !record->play)
        return false;
    return sdk().TQPlayInputNetFrame(record->play, static_cast<__TQ_FRAME_S__*>(frame),
                                     int(length)) != -1;
}

void QTQWin::OnPlaybackStatus(uint32_t code, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record || !record->receiver || !record->user || !IsPlaybackWindowStatus(code))
        return;
    Post(record->receiver, new QConnectEvent(QTQEvent::PlayMessage, int(code), record->user));
}

void QTQWin::OnPlaybackMessage(unsigned code, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record || !record->receiver || !record->user)
        return;
    if (code == 1) {
        // Local and synchronised instances have no session to ask.
        if (record->stream)
            sdk().TQNetReqRecordData(record->stream);
        return;
    }
    Post(record->receiver, new QConnectEvent(QTQEvent::PlayMessage, int(code), record->user));
}

// ---- Synchronised playback ---------------------------------------------------------

_TQ_PREVIEW_* QTQWin::CreateSysRecordPlay(const QTQUserParam* param)
{
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_SYNC_PLAYBACK);
    if (!instance)
        return nullptr;
    auto* record = new _TQ_PREVIEW_{};
    record->play = instance;
    record->receiver = param->receiver;
    record->user = param->user;
    record->flags = QTQPlayJoinSync;
    sdk().TQPlaySetCallbackMessageEx(instance, &QTQWin::OnPlaybackMessage, record);
    return record;
}

// ---- Downloads ----------------------------------------------------------------------

_TQ_DOWNLOAD_* QTQWin::StartDownloadRecord(void* connection, const QTQNetDownloadRecordParam* param)
{
    // The network SDK reads a whole slot: the caller's name goes into a
    // zeroed one, so nothing past its end is read.
    char slot[TQNET_PATH_SLOT] = {};
    const int length = BoundedLength(param->path, kPathCapacity);
    if (length < 0)
        return nullptr;
    std::memcpy(slot, param->path, size_t(length));

    TQNetDownloadRecordParam request{};
    request.channel = param->channel;
    request.record = param->record;
    request.path = slot;
    request.callback = &QTQWin::OnDownloadStatus;
    return StartDownload(param, request, sdk().TQNetStartDownloadRecord,
                         static_cast<DevConnection*>(connection));
}

_TQ_DOWNLOAD_* QTQWin::StartDownloadRecordEx(void* connection,
                                             const QTQNetDownloadRecordParamEx* param)
{
    if (param->count == 0 || !param->records)
        return nullptr;
    for (uint32_t i = 0; i < param->count; ++i) {
        if (BoundedLength(param->paths + size_t(i) * TQNET_PATH_SLOT, kPathCapacity) < 0)
            return nullptr;
    }
    TQNetDownloadRecordParamEx request{};
    request.channel = param->channel;
    request.records = param->records;
    request.paths = param->paths;
    request.count = param->count;
    request.spanOption = param->option;
    request.extendedPrefix = 0;
    request.callback = &QTQWin::OnDownloadStatusEx;
    return StartDownload(param, request, sdk().TQNetStartDownloadRecordEx,
                         static_cast<DevConnection*>(connection));
}

void QTQWin::StopDownloadRecord(_TQ_DOWNLOAD_* record)
{
    if (record->download)
        sdk().TQNetStopDownloadRecord(&record->download);
    delete record;
}

void QTQWin::OnDownloadStatus(uint32_t status, uint32_t position, void* user)
{
    auto* record = static_cast<_TQ_DOWNLOAD_*>(user);
    if (!record || !record->receiver)
        return;
    Post(record->receiver, new QFileEvent(QTQEvent::DownloadStatus, status,
                                          reinterpret_cast<void*>(uintptr_t(position)),
                                          record->user, 0));
}

void QTQWin::OnDownloadStatusEx(uint32_t status, uint32_t value, uint32_t fileIndex, void* user)
{
    auto* record = static_cast<_TQ_DOWNLOAD_*>(user);
    if (!record || !record->receiver)
        return;
    Post(record->receiver, new QFileEvent(QTQEvent::DownloadStatus, status,
                                          reinterpret_cast<void*>(uintptr_t(value)), record->user,
                                          fileIndex));
}

// ---- Two-way talk ---------------------------------------------------------------------

_TQ_DUALTALk_* QTQWin::StartDualtalk(void* connection, const QTQUserParam* param)
{
    auto* record = new _TQ_DUALTALk_{};
    record->receiver = param->receiver;
    record->user = param->user;
    record->extra = param->extra;
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    if (!instance) {
        delete record;
        return nullptr;
    }
    record->play = instance;
    TQNetDualtalkParam request{};
    request.dataCallback = &QTQWin::OnTalkData;
    request.userParam = record;
    record->talk = sdk().TQNetStartDualtalk(static_cast<DevConnection*>(connection), &request);
    if (!record->talk) {
        sdk().TQPlayStopDualTalk(instance);
        sdk().TQPlayDestroyPlayInstance(instance);
        delete record;
        return nullptr;
    }
    AudioTalkConfig_t config{kTalkRate, kTalkBits, kTalkFormat};
    sdk().TQPlayStartDualTalk(instance, &config);
    sdk().TQPlayRegisterSetDualCallback(instance, &QTQWin::OnMicrophone, record);
    return record;
}

void QTQWin::StopDualtalk(_TQ_DUALTALk_* record)
{
    // The microphone stops first: its frames go out through the talk session.
    if (record->play)
        sdk().TQPlayStopDualTalk(record->play);
    if (record->talk)
        sdk().TQNetStopDualtalk(record);
    if (record->play)
        sdk().TQPlayDestroyPlayInstance(record->play);
    delete record;
}

bool QTQWin::OnTalkData(void* packet, uint32_t length, void* user)
{
    auto* record = static_cast<_TQ_DUALTALk_*>(user);
    if (!record)
        return false;
    if (packet && length > 0) {
        if (record->play)
            sdk().TQPlayInputNetFrame(record->play, static_cast<__TQ_FRAME_S__*>(packet),
                                      int(length));
        return true;
    }
    // An empty packet: the device ended the talk.
    if (record->receiver)
        Post(record->receiver, new QTalkEvent(QTQEvent::TalkEnd, 350, record->user));
    return true;
}

int QTQWin::OnMicrophone(int length, const char* data, void* user)
{
    auto* record = static_cast<_TQ_DUALTALk_*>(user);
    if (record && record->talk && data && length > 0)
        sdk().TQNetSendDualtalkData(record->talk, data, uint32_t(length));
    return 0;
}

// ---- Local file play ------------------------------------------------------------------

namespace {

// Binds, starts and joins a local instance whose file is open.
void SetUpLocalPlay(_TQ_PREVIEW_* record, const PlayPreviewParam* play, QObject* receiver,
                    void* user)
{
    // Without a view the instance only has its file open: callers use it to
    // read the file's time range.
    if (!play->widget)
        return;
    void* instance = record->play;
    sdk().TQPlaySetPlayWnd(instance, play->widget);
    record->receiver = receiver;
    record->user = user;
    record->flags = play->flags;
    sdk().TQPlaySetCallbackMessageEx(instance, &QTQWin::OnPlaybackMessage, record);
    sdk().TQPlayImageCallback(instance, nullptr, record);
    if (play->flags & QTQPlayStartAtOnce)
        sdk().TQPlayStartPlay(instance);
    if ((play->flags & QTQPlayJoinSync) && play->syncPlay)
        sdk().TQPlayAddSyncPlayInstance(play->syncPlay, reinterpret_cast<unsigned long>(instance));
}

template <typename Open>
_TQ_PREVIEW_* OpenLocal(Open open)
{
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    if (!instance)
        return nullptr;
    if (open(instance) != 0) {
        sdk().TQPlayDestroyPlayInstance(instance);
        return nullptr;
    }
    auto* record = new _TQ_PREVIEW_{};
    record->play = instance;
    return record;
}

} // namespace

_TQ_PREVIEW_* QTQWin::StartLocalPlayHandle(const PlayPreviewParam* play,
                                           QTQLocalRecordPlayParam* param)
{
    if (BoundedLength(param->path, sizeof param->path) < 0)
        return nullptr;
    _TQ_PREVIEW_* record =
        OpenLocal([param](void* instance) { return sdk().TQPlayOpenPlayFile(instance, param->path); });
    if (!record)
        return nullptr;
    if (play->widget)
        InstallViews();
    SetUpLocalPlay(record, play, param->receiver, param->user);
    param->play = reinterpret_cast<unsigned long>(record->play);
    return record;
}

_TQ_PREVIEW_* QTQWin::StartLocalFileListPlay(const PlayPreviewParam* play,
                                             QTQLocalRecordPlayFileListParam* param)
{
    if (!param->files || param->count <= 0)
        return nullptr;
    _TQ_PREVIEW_* record = OpenLocal([param](void* instance) {
        return sdk().TQPlayOpenPlayFileListEx(instance, reinterpret_cast<const char*>(param->files),
                                              static_cast<unsigned long>(param->count));
    });
    if (!record)
        return nullptr;
    if (play->widget)
        InstallViews();
    SetUpLocalPlay(record, play, param->receiver, param->user);
    param->play = reinterpret_cast<unsigned long>(record->play);
    return record;
}

void QTQWin::StopLocalPlay(_TQ_PREVIEW_* record)
{
    if (record->flags & QTQPlayStartAtOnce)
        sdk().TQPlayStopPlay(record->play);
    sdk().TQPlayClosePlayFile(record->play);
    sdk().TQPlayDestroyPlayInstance(record->play);
    delete record;
}
