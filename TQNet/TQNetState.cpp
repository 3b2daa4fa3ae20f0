#include "TQNetState.h"

#include "TQNet.h"

#include <atomic>

namespace tqnet {

namespace {
std::atomic<int> g_scramble{0};
}

int ScrambleSwitch()
{
    return g_scramble.load(std::memory_order_relaxed);
}

void SetScrambleSwitch(int on)
{
    g_scramble.store(on, std::memory_order_relaxed);
}

const char* StatusName(unsigned code)
{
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
    case TQNetMsgRecordPlayDevicePlayback: return "TQNetMsgRecordPlayDevicePlayback";
    case TQNetMsgNoBandWidth: return "TQNetMsgNoBandWidth";
    case TQNetMsgNoPreviewAuth: return "TQNetMsgNoPreviewAuth";
    default: return "TQNetMsgUnknown";
    }
}

} // namespace tqnet
