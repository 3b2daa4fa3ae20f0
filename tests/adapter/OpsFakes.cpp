#include "OpsFakes.h"

#include "QTQAdapter.h"

#include <cstring>

// Only the addresses serve, as distinct non-null handles; the fakes never read the bytes.
char g_conn, g_instance, g_session, g_talk, g_download, g_upgrade;
DevConnection* const kConn = reinterpret_cast<DevConnection*>(&g_conn);
void* const kInstance = &g_instance;
const unsigned long kPlay = reinterpret_cast<unsigned long>(kInstance);

Captured g;

void InstallFakes(SdkSpy& spy)
{
    // Comes first, since it rewrites every entry of next and would wipe fakes set before it.
    spy.nullAll();
    QTQSdkTable& t = spy.next;
    t.TQNetInit = [] { return true; };
    t.TQNetConnectionStartEx = [](const TQNetConnectionParamEx*) { return kConn; };
    t.TQNetConnectionStop = [](DevConnection** h) { *h = nullptr; };
    t.TQPlayCreatePlayInstance = [](unsigned) { return kInstance; };
    t.TQPlayOpenPlayFile = [](void*, const char*) { return g.openResult; };
    t.TQPlayOpenPlayFileListEx = [](void*, const char*, unsigned long) { return g.openResult; };
    t.TQPlayAdjustViewArea = [](void*, int l, int r, int tp, int b) {
        int v[4] = {l, r, tp, b};
        std::memcpy(g.adjust, v, sizeof v);
        return 0;
    };
    t.TQPlayGetPlayPicSize = [](void*, int* w, int* h) {
        *w = g.picWidth;
        *h = g.picHeight;
        return g.picResult;
    };
    t.TQPlaySetCallbackMessageEx = [](void*, TQPlayMessageCallback cb, void* user) {
        g.message = cb;
        g.messageUser = user;
        return 0;
    };
    t.TQPlayAddSyncPlayInstance = [](void* group, unsigned long member) {
        g.syncGroup = group;
        g.syncMember = member;
        return 0;
    };
    t.TQNetStartRecordPlayEx = [](DevConnection*, const TQNetRecordPlayParamEx* p) -> void* {
        // A shallow copy, here and in the other fakes: pointers inside it still belong to the
        // caller.
        g.playback = *p;
        return &g_session;
    };
    t.TQNetStopRecordPlay = [](_TQ_PREVIEW_* r) { r->stream = nullptr; };
    t.TQNetStartDownloadRecord = [](DevConnection*, const TQNetDownloadRecordParam* p) -> void* {
        g.download = *p;
        // Copies the whole slot, not just up to the terminator, so p->path must span
        // TQNET_PATH_SLOT bytes.
        std::memcpy(g.downloadSlot, p->path, TQNET_PATH_SLOT);
        return &g_download;
    };
    t.TQNetStartDownloadRecordEx = [](DevConnection*,
                                      const TQNetDownloadRecordParamEx* p) -> void* {
        g.downloadEx = *p;
        return &g_download;
    };
    t.TQNetStopDownloadRecord = [](void** h) { *h = nullptr; };
    t.TQNetStartDualtalk = [](DevConnection*, const TQNetDualtalkParam* p) -> void* {
        g.talk = *p;
        return &g_talk;
    };
    t.TQNetStopDualtalk = [](_TQ_DUALTALk_* r) { r->talk = nullptr; };
    t.TQPlayStartDualTalk = [](void*, AudioTalkConfig_t* c) {
        g.talkConfig = *c;
        return 0;
    };
    t.TQPlayRegisterSetDualCallback = [](void*, TQPlayDualCallback cb, void*) {
        g.microphone = cb;
        return 0;
    };
    t.TQNetRemoteTest = [](DevConnection*, const TQNetRemoteTestParam* p) {
        g.test = *p;
        return g.testOk;
    };
    t.TQNetSearchDev = [](const TQNetSearchParam* p) { g.search = *p; };
    t.TQNetSimpleCmd = [](DevConnection*, TQNetCmdParam* p) {
        g.command = *p;
        return 1;
    };
    t.TQNetHttpReqDevStart = [](const TQNetHttpReqEx* p) {
        g.lookup = *p;
        // The struct copy above keeps only a pointer, so the text is copied too. Stopping one byte
        // short leaves the zeroed last byte in place: at most 511 characters of 512.
        std::strncpy(g.lookupText, p->request, sizeof g.lookupText - 1);
        return reinterpret_cast<CIDConnection*>(&g_upgrade);
    };
    t.TQPlayCapturePicture = [](void*, const char* path) {
        std::strncpy(g.capturePath, path, sizeof g.capturePath - 1);
        return 0;
    };
    t.TQNetCapture = [](DevConnection*, const TQNetDevCaptureParam*) { return true; };
    t.TQNetQueryRecordEx = [](DevConnection*, const TQNetQueryRecordParamEx* p) {
        g.query = *p;
        // Two equal detail items and then one outline are delivered before the query returns, so
        // the callbacks run inside the call.
        RecordDetailRsp item{};
        item.size = 28;
        item.length = 4096;
        p->detailCallback(&item, p->userParam);
        p->detailCallback(&item, p->userParam);
        RecordDayOutlineRsp outline{};
        outline.size = 12;
        // 0x81 sets bits 0 and 7 of the first outline byte.
        outline.outline[0] = 0x81;
        p->outlineCallback(&outline, p->userParam);
        return true;
    };
}

QStringList Calls(const SdkSpy& spy)
{
    QStringList seen;
    for (const std::string& c : spy.calls())
        seen << QString::fromStdString(c);
    return seen;
}


std::unique_ptr<SdkSpy> StartFakeSdk()
{
    g = Captured{};
    auto spy = std::make_unique<SdkSpy>();
    InstallFakes(*spy);
    // The fakes are already in place, so this release cannot reach the real SDKs; the clear after
    // it drops what it logged.
    QTQAdapterRelease();
    spy->clear();
    return spy;
}

void StopFakeSdk(std::unique_ptr<SdkSpy>& spy)
{
    // Both adapter calls come before the reset, while the SDK calls they make still reach the
    // fakes.
    QTQAdapterStopSearch(0);
    QTQAdapterRelease();
    spy.reset();
}

void* ConnectOnFakeSdk(SdkSpy& spy, QObject* receiver, void* user)
{
    QTQNetConnectionParamEx p{};
    p.receiver = receiver;
    p.user = user;
    void* h = QTQAdapterConnectionStartEx(0, &p);
    // Leaves the log empty, so a test's calls begin with its own operation.
    spy.clear();
    return h;
}
