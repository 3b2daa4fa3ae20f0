/*
 * Keeps one process-wide integer, turns status codes into text and builds paths in the running
 * program's folder. The three jobs share no data and can be called in any order. The integer
 * starts at 0 and goes through an atomic, so threads need no lock for it. Path building asks Linux
 * for the executable's location on each call and caches nothing.
 */
#include "TQNetState.h"

#include "TQNet.h"

#include <atomic>
#include <unistd.h>

namespace tqnet {

namespace {
// Holds 0 until SetScrambleSwitch stores something else; the int is kept as given, not reduced to
// 0 or 1.
std::atomic<int> g_scramble{0};
}

int ScrambleSwitch()
{
    // Relaxed order is enough for a lone value: a reader gets the old or the new one, but may not
    // infer that other data written before the store is visible.
    return g_scramble.load(std::memory_order_relaxed);
}

void SetScrambleSwitch(int on)
{
    g_scramble.store(on, std::memory_order_relaxed);
}

// Returns string literals, so the result is never null, stays valid for the whole run and must not
// be freed.
const char* StatusName(unsigned code)
{
    // Case values must differ to compile, so of two constants that share a number just one can be
    // named here.
    switch (code) {
    case TQNetMsgConnectStart: return "TQNetMsgConnectStart";
    case TQNetMsgConnectSuccess: return "TQNetMsgConnectSuccess";
    case TQNetMsgConnectFail: return "TQNetMsgConnectFail";
    case TQNetMsgConnectClosed: return "TQNetMsgConnectClosed";
    case TQNetMsgConnectStop: return "TQNetMsgConnectStop";
    case TQNetMsgLoginRequest: return "TQNetMsgLoginRequest";
    case TQNetMsgLoginSuccess: return "TQNetMsgLoginSuccess";
    case TQNetMsgLoginUserLogined: return "TQNetMsgLoginUserLogined";
    case TQNetMsgLoginNoUserName: return "TQNetMsgLoginNoUserName";
    case TQNetMsgLoginPasswordError: return "TQNetMsgLoginPasswordError";
    case TQNetMsgLoginFail: return "TQNetMsgLoginFail";
    case TQNetMsgLoginNoRight: return "TQNetMsgLoginNoRight";
    case TQNetMsgIpFilter: return "TQNetMsgIpFilter";
    case TQNetMsgOverMaxUser: return "TQNetMsgOverMaxUser";
    case TQNetMsgLoginUserDisable: return "TQNetMsgLoginUserDisable";
    case TQNetMsgLoginForceChangePWD: return "TQNetMsgLoginForceChangePWD";
    case TQNetMsgLoginForceCloseBrowser: return "TQNetMsgLoginForceCloseBrowser";
    case TQNetTypeP2P: return "TQNetTypeP2P";
    case TQNetTypeP2PRelay: return "TQNetTypeP2PRelay";
    case TQNetMsgSendP2PInfoFailed: return "TQNetMsgSendP2PInfoFailed";
    case TQNetMsgPreviewWaitLogin: return "TQNetMsgPreviewWaitLogin";
    case TQNetMsgPreviewOpenStream: return "TQNetMsgPreviewOpenStream";
    case TQNetMsgPreviewOpenStreamSuccess: return "TQNetMsgPreviewOpenStreamSuccess";
    case TQNetMsgPreviewOpenStreamFail: return "TQNetMsgPreviewOpenStreamFail";
    case TQNetMsgPreviewStreamClosed: return "TQNetMsgPreviewStreamClosed";
    case TQNetMsgPreviewMaxPrevNumErr: return "TQNetMsgPreviewMaxPrevNumErr";
    case TQNetMsgDownloadRecordClosed: return "TQNetMsgDownloadRecordClosed";
    case TQNetMsgDownloadRecordOK: return "TQNetMsgDownloadRecordOK";
    case TQNetMsgDownloadRecordNoFile: return "TQNetMsgDownloadRecordNoFile";
    case TQNetMsgDownloadRecordFail: return "TQNetMsgDownloadRecordFail";
    case TQNetMsgDownloadRecordStoreFail: return "TQNetMsgDownloadRecordStoreFail";
    case TQNetMsgDownloadRecordPercent: return "TQNetMsgDownloadRecordPercent";
    case TQNetMsgRecordPlayClosed: return "TQNetMsgRecordPlayClosed";
    case TQNetMsgRecordPlayNoData: return "TQNetMsgRecordPlayNoData";
    case TQNetMsgRecordPlayWaitLogin: return "TQNetMsgRecordPlayWaitLogin";
    case TQNetMsgRecordPlayOpenStream: return "TQNetMsgRecordPlayOpenStream";
    case TQNetMsgRecordPlayOpenStreamSuccess: return "TQNetMsgRecordPlayOpenStreamSuccess";
    case TQNetMsgRecordPlayOpenStreamFail: return "TQNetMsgRecordPlayOpenStreamFail";
    case TQNetMsgRecordPlayDevicePlayback: return "TQNetMsgRecordPlayDevicePlayback";
    case TQNetMsgRecordPlayHDDFormat: return "TQNetMsgRecordPlayHDDFormat";
    case TQNetMsgNoBandWidth: return "TQNetMsgNoBandWidth";
    // 309 is also TQNetMsgRecordPlayIFrameEnd on playback sessions.
    case TQNetMsgNoPreviewAuth: return "TQNetMsgNoPreviewAuth";
    case TQNetMsgNoPlaybackAuth: return "TQNetMsgNoPlaybackAuth";
    case TQNetMsgIsModifyHdd: return "TQNetMsgIsModifyHdd";
    case TQNetMsgRemoteUpgradeClosed: return "TQNetMsgRemoteUpgradeClosed";
    case TQNetMsgRemoteUpgradeOK: return "TQNetMsgRemoteUpgradeOK";
    case TQNetMsgRemoteUpgradeReadFileFail: return "TQNetMsgRemoteUpgradeReadFileFail";
    case TQNetMsgRemoteUpgradeInvalidFile: return "TQNetMsgRemoteUpgradeInvalidFile";
    case TQNetMsgRemoteUpgradePercent: return "TQNetMsgRemoteUpgradePercent";
    case TQNetMsgRemoteUpgradeVerError: return "TQNetMsgRemoteUpgradeVerError";
    case TQNetMsgRemoteUpgrading: return "TQNetMsgRemoteUpgrading";
    case TQNetMsgRemoteUpgradeVerSame: return "TQNetMsgRemoteUpgradeVerSame";
    case TQNetMsgRemoteUpgradeLanguageError: return "TQNetMsgRemoteUpgradeLanguageError";
    case TQNetMsgRemoteInUserInterface: return "TQNetMsgRemoteInUserInterface";
    case TQNetMsgRemoteUpgradeIPCPercent: return "TQNetMsgRemoteUpgradeIPCPercent";
    case MsgRemoteUpgradeWriteFlashInProgress: return "MsgRemoteUpgradeWriteFlashInProgress";
    // Codes without a case still give printable text, but the number is lost in it.
    default: return "TQNetMsgUnknown";
    }
}

// Both return paths build a std::string from name, so it must not be null.
std::string FileBesideExecutable(const char* name)
{
    char exe[4096];
    // readlink adds no terminator, so the length of the path is known from n alone.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // Negative is an error, such as no mounted /proc; the bare name then resolves against the
    // working directory.
    if (n <= 0)
        return name;
    std::string dir(exe, size_t(n));
    const auto slash = dir.rfind('/');
    // For /opt/app/tool the last slash is at 8, leaving /opt/app; for /tool it is at 0, leaving an
    // empty dir that becomes /name below.
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "/" + name;
}

} // namespace tqnet
