#include "SdkSpy.h"

#include <cassert>

SdkSpy* SdkSpy::current = nullptr;

// Every entry of QTQSdkTable.
#define TQ_SDK_ENTRIES(X) \
    X(TQNetInit) \
    X(TQNetRelease) \
    X(TQNetSetEncription) \
    X(TQNetConnectionStart) \
    X(TQNetConnectionStartEx) \
    X(TQNetConnectionStop) \
    X(TQNetGetDevInfo) \
    X(TQNetAlarmSubscribe) \
    X(TQNetStartPreview) \
    X(TQNetJoinPreview) \
    X(TQNetAskJoinKeyFrame) \
    X(TQNetStopPreview) \
    X(TQNetQueryRecordEx) \
    X(TQNetStartRecordPlayEx) \
    X(TQNetStopRecordPlay) \
    X(TQNetReqRecordData) \
    X(TQNetReposRecordData) \
    X(TQNetReplayRecordData) \
    X(TQNetReqRecordPlayCtrol) \
    X(TQNetStartDownloadRecord) \
    X(TQNetStartDownloadRecordEx) \
    X(TQNetStopDownloadRecord) \
    X(TQNetStartDualtalk) \
    X(TQNetStopDualtalk) \
    X(TQNetSendDualtalkData) \
    X(TQNetQueryParam) \
    X(TQNetQueryParamEx) \
    X(TQNetQueryDefaultParam) \
    X(TQNetQueryDefaultParamEx) \
    X(TQNetQueryTemporaryParam) \
    X(TQNetSetParam) \
    X(TQNetSetParamEx) \
    X(TQNetPTZControl) \
    X(TQNetRemoteTest) \
    X(TQNetSimpleCmd) \
    X(TQNetQueryLog) \
    X(TQNetCapture) \
    X(TQNetStartRemoteUpgrade) \
    X(TQNetStopRemoteUpgrade) \
    X(TQNetSearchDev) \
    X(TQNetSetNewDevInfo) \
    X(TQNetHttpReqDevStart) \
    X(TQNetHttpReqDevStop) \
    X(TQNetTakeLastRequest) \
    X(TQPlayInitPlayLib) \
    X(TQPlayDeinitPlayLib) \
    X(TQPlayClearFlag) \
    X(TQPlayCreatePlayInstance) \
    X(TQPlayDestroyPlayInstance) \
    X(TQPlaySetPlayWnd) \
    X(TQPlayStartPlay) \
    X(TQPlayStopPlay) \
    X(TQPlaySetCushionRange) \
    X(TQPlayInputNetFrame) \
    X(TQPlaySetCallbackMessageEx) \
    X(TQPlaySetCrossDayCallbackMessageEx) \
    X(TQPlayImageCallback) \
    X(TQPlayGetPlayPicSize) \
    X(TQPlayOpenPlayFile) \
    X(TQPlayOpenPlayFileListEx) \
    X(TQPlayClosePlayFile) \
    X(TQPlayGetCurPlayedTime) \
    X(TQPlaySetCurPlayedTime) \
    X(TQPlaySetCurPlayedTimeEX) \
    X(TQPlayGetPosImage) \
    X(TQPlayGetPlayFileTimeRange) \
    X(TQPlaySetPlayMode) \
    X(TQPlayGetPlayMode) \
    X(TQPlayStartlocalrecord) \
    X(TQPlayStartlocalrecordFile) \
    X(TQPlayCreatePicbylocalFile) \
    X(TQPlayStoplocalrecord) \
    X(TQPlaySwitchRecordFile) \
    X(TQPlayCapturePicture) \
    X(TQPlayOpenSound) \
    X(TQPlayCloseSound) \
    X(TQPlaySetPlayVolume_s) \
    X(TQPlayGetPlayVolume_s) \
    X(TQPlaySetMute_s) \
    X(TQPlayGetMute_s) \
    X(TQPlayStartDualTalk) \
    X(TQPlayStopDualTalk) \
    X(TQPlayRegisterSetDualCallback) \
    X(TQPlaySetOsdString) \
    X(TQPlayRemoveOsdstring) \
    X(TQPlayAdjustViewArea) \
    X(TQPlayRegisterDrawFun_s) \
    X(TQPlayRenderActualProportion) \
    X(TQPlayRePaint) \
    X(TQPlayNSynchroRePaint) \
    X(TQPlayAddSyncPlayInstance) \
    X(TQPlayConvertFileStart) \
    X(TQPlayConvertFileStop) \
    X(TQPlayQtViewInstall) \
    X(TQPlayQtViewDrawLines)

#define TQ_COUNT_ENTRY(name) +1
// Each name expands to +1, so a list of three would give 0 +1 +1 +1 = 3. The constructor checks
// the sum against the size of the table.
constexpr size_t kEntries = 0 TQ_SDK_ENTRIES(TQ_COUNT_ENTRY);

// A stand-in that does nothing and answers the type's zero value.
template <typename F>
struct NullEntry;
// Takes an entry's pointer type apart into result and arguments, so call has exactly the signature
// of the entry it replaces.
template <typename R, typename... A>
struct NullEntry<R (*)(A...)> {
    static R call(A...) { return R(); }
};
// Entries without a result match this more specialised form.
template <typename... A>
struct NullEntry<void (*)(A...)> {
    static void call(A...) {}
};


// A counted entry: a captureless generic lambda takes the entry's exact type.
#define SPY(name)                                                                           \
    m_table.name = [](auto... a) {                                                          \
        SdkSpy::current->hit(#name);                                                        \
        return SdkSpy::current->next.name(a...);                                            \
    };

// Starts as a copy of the real table, so an entry nobody replaces passes through to the real SDK.
SdkSpy::SdkSpy() : next(QTQRealSdk())
{
    // The wrappers are plain function pointers without captured state and share one current, so a
    // second spy would take over the first one's calls.
    assert(!current);
    current = this;
    // Assigns one wrapper per listed name. If the table gains an entry that the list lacks, the
    // assertion below stops the build.
    TQ_SDK_ENTRIES(SPY)
    static_assert(sizeof(QTQSdkTable) == kEntries * sizeof(void*),
                  "every entry of the table is spied on");
    QTQSetSdkTable(&m_table);
}

SdkSpy::~SdkSpy()
{
    // The table is taken out before current is cleared, because its wrappers dereference current.
    QTQSetSdkTable(nullptr);
    current = nullptr;
}

void SdkSpy::nullAll()
{
#define NULL_ENTRY(name) next.name = &NullEntry<decltype(next.name)>::call;
    TQ_SDK_ENTRIES(NULL_ENTRY)
#undef NULL_ENTRY
}

// The lock ends before the wrapper calls next, so an SDK function that calls back into another
// entry does not deadlock. Names are logged in the order the calls begin.
void SdkSpy::hit(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.emplace_back(name);
}

int SdkSpy::count(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const std::string& c : m_calls)
        n += c == name ? 1 : 0;
    return n;
}

int SdkSpy::total() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_calls.size());
}

std::vector<std::string> SdkSpy::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Empties the log only; the fakes in next stay.
void SdkSpy::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}
