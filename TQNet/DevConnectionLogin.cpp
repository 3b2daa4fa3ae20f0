// The login of a device connection: the request in its plain and hashed
// forms, the reply the device answers with and the facts kept from it, and
// the push exchange that takes the login's place in push mode.
#include "DevConnection.h"

#include "protocol_constants.h"
#include "MsgCodec.h"
#include "TQNetState.h"

#include <cstddef>
#include <cstring>
#include <memory>

using tqnet::TraceCategory;

namespace {

// The first three are alternative login requests, chosen by m_loginOptionB; the last takes their
// place in push mode.
enum : uint16_t {
    kMsgLogin = 31,
    kMsgLoginB1 = 617,
    kMsgLoginB3 = 619,
    kMsgPushParam = 335,
};
constexpr uint16_t kSubHashedLogin = 621;

constexpr unsigned kPauseAfterRefusalMs = 3000;

// Byte offsets into the raw reply kept in m_loginRsp, whose fields are read with memcpy. The
// asserts below tie them to the layout of LoginRsp.
constexpr uint32_t kUserKeyOffset = 160;
constexpr uint32_t kTrailingLengthOffset = 182;
// Field sizes include the terminator: at most 35 characters of a plain credential are sent, and
// 255 of a hashed one.
constexpr size_t kPlainCredential = 36;
constexpr size_t kHashedCredential = 256;

// The login body in its two forms: fixed credential fields, then the user
// key and the login flags.
template <size_t N>
struct LoginReq {
    char user[N];
    char password[N];
    uint32_t userKey;
    uint32_t flags;
};
// The struct goes out as raw bytes, so padding would change the message: 36 + 36 + 4 + 4 = 80 and
// 256 + 256 + 4 + 4 = 520.
static_assert(sizeof(LoginReq<kPlainCredential>) == 80, "plain login body");
static_assert(sizeof(LoginReq<kHashedCredential>) == 520, "hashed login body");
static_assert(sizeof(LoginRsp) == TQNET_LOGINRSP_SIZE, "login reply layout");
static_assert(offsetof(LoginRsp, userKey) == kUserKeyOffset, "user key offset");
static_assert(offsetof(LoginRsp, trailingLength) == kTrailingLengthOffset, "trailing length offset");

// Maps the nonzero AckFlag of a refusal to the status that Login reports; a code not listed
// becomes the general TQNetMsgLoginFail.
uint32_t LoginStatusFromAck(uint16_t ack)
{
    switch (ack) {
    case 10: return TQNetMsgLoginUserLogined;
    case 11: return TQNetMsgLoginNoUserName;
    case 12: return TQNetMsgLoginPasswordError;
    case 13: return TQNetMsgIpFilter;
    case 14: return TQNetMsgLoginUserDisable;
    case 15: return TQNetMsgLoginForceChangePWD;
    case 16: return TQNetMsgLoginForceCloseBrowser;
    case 50: return TQNetMsgLoginNoRight;
    case 66: return TQNetMsgOverMaxUser;
    default: return TQNetMsgLoginFail;
    }
}

} // namespace

// Sends one login request on the command socket, which must be open by now, and reads the reply on
// the same thread. On true the reply is kept and the socket stays open for the session; each false
// return leaves the command connection closed.
bool DevConnection::Login()
{
    if (m_pushMode) {
        SendPushParam();
        // Push mode never leads to a session: the result is false even when the device accepted
        // the data, and the outcome is known only from the reported status.
        return false;
    }
    const uint8_t mode = tqnet::ScrambleSwitch() ? MsgHeadWrap::kModeScrambled
                                                 : MsgHeadWrap::kModePlain;
    m_scrambleMode = mode;

    // Read once, so that the flag sent and the m_loginWishSent kept on success agree. ServeSession
    // compares that value with the current wish and sends a subscription message if the wish
    // changed meanwhile.
    const bool wishSent = m_alarmWish.load();
    uint32_t flags = wishSent ? 1u : 0u;
    if (m_loginOptionA != 0 || m_loginOptionB == 2)
        flags |= 2u;
    // The low bits carry the wish and the option, the top byte m_loginFlag: a wish, m_loginOptionB
    // of 2 and an m_loginFlag of 3 give 0x03000003.
    flags |= uint32_t(m_loginFlag) << 24;
    const uint16_t type = m_loginOptionB == 1 ? kMsgLoginB1
                          : m_loginOptionB == 3 ? kMsgLoginB3
                                                : kMsgLogin;
    // Comes from the last login reply kept, so a repeated login hands back the key received
    // before.
    const uint32_t key = UserKey();

    LoginReq<kPlainCredential> plain{};
    LoginReq<kHashedCredential> hashed{};
    const void* body;
    MsgHeadWrap head;
    // Nothing is hashed here: both forms copy m_user and m_password as they stand, and differ only
    // in field size and message subtype. The zeroed structs and the copy limit of size minus one
    // keep the strings terminated.
    if (m_hashedCredentials) {
        strncpy(hashed.user, m_user.c_str(), sizeof hashed.user - 1);
        strncpy(hashed.password, m_password.c_str(), sizeof hashed.password - 1);
        hashed.userKey = key;
        hashed.flags = flags;
        body = &hashed;
        head = MsgHeadWrap::Make(type, kSubHashedLogin, sizeof hashed, mode);
    } else {
        strncpy(plain.user, m_user.c_str(), sizeof plain.user - 1);
        strncpy(plain.password, m_password.c_str(), sizeof plain.password - 1);
        plain.userKey = key;
        plain.flags = flags;
        body = &plain;
        head = MsgHeadWrap::Make(type, 0, sizeof plain, mode);
    }

    ReportStatus(TQNetMsgLoginRequest);
    TraceStatus(TraceCategory::LoginStatus, TQNetMsgLoginRequest);

    // The first message after the request is the reply: the device answers
    // a login before it sends anything else.
    MsgBuf reply;
    const bool sent = m_command.Send(head, body);
    const bool received = sent && RecvMsg(m_command.Socket(), reply);

    uint32_t status = TQNetMsgLoginFail;
    // Stays true for any reply that arrived, even one rejected for its size or tag. Only a missing
    // reply clears it, and with it the pause below.
    bool refused = true;
    if (received) {
        const MsgHeadWrap& rh = reply.Head();
        if (rh.AckFlag == 0) {
            uint16_t tag = 0;
            // The size is bounded before the body is copied into m_loginRsp. The tag is loaded by
            // the comma expression only once the body is known to be long enough to hold it.
            if (rh.MsgSize > kLoginRspMax) {
                TQNET_TRACE(LoginStatus, "LoginRsp too long, net.dll should be rebuild\n");
            } else if (rh.MsgSize < tqproto::kDeviceFamilyTagOffset + sizeof tag
                       || (memcpy(&tag, reply.Body() + tqproto::kDeviceFamilyTagOffset, sizeof tag),
                           tag != tqproto::kDeviceFamilyTag)) {
                TQNET_TRACE(LoginStatus, "LoginRsp not TQ dev\n");
            } else {
                // The device decides whether the session is scrambled.
                m_scrambleMode = rh.Mode() == MsgHeadWrap::kModeScrambled
                                     ? MsgHeadWrap::kModeScrambled
                                     : MsgHeadWrap::kModePlain;
                {
                    // UserKey, GetDevInfo and GetDevInfoEx read the reply and its length under
                    // this mutex, so the two must change together.
                    tq_lock_guard<tq_mutex> lock(m_connMutex);
                    memcpy(m_loginRsp, reply.Body(), rh.MsgSize);
                    m_loginRspLen = rh.MsgSize;
                }
                m_loginWishSent = wishSent;
                return true;
            }
        } else {
            status = LoginStatusFromAck(rh.AckFlag);
        }
    } else {
        refused = false;
    }

    ReportStatus(status);
    TraceStatus(TraceCategory::LoginStatus, status);
    // A device that has just refused is not asked again at once. Waiting on the stop event rather
    // than sleeping lets a stop end the pause early.
    if (refused && m_autoReconnect)
        m_stopEvent.Wait(kPauseAfterRefusalMs);
    m_command.Close();
    return false;
}

// Sends m_pushData and waits for one reply; a failed send, a missing reply and a nonzero AckFlag
// all end in the same failure status. The connection is closed whatever the outcome.
void DevConnection::SendPushParam()
{
    const MsgHeadWrap head = MakeHead(kMsgPushParam, 0, uint32_t(m_pushData.size()));
    const bool sent = m_command.Send(head, m_pushData.data());
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    const bool accepted = sent && RecvMsg(m_command.Socket(), *reply) && reply->Head().AckFlag == 0;
    const uint32_t status = accepted ? TQNetMsgPushAccepted : TQNetMsgSendP2PInfoFailed;
    ReportStatus(status);
    if (tqnet::TQNetLog::Enabled(TraceCategory::LoginStatus)) {
        std::string host;
        uint16_t port;
        Address(host, port);
        tqnet::TQNetLog::Write("TQNetLog", TraceCategory::LoginStatus,
                               "dev(%s,%u) autoreconnect=%d %s\n", host.c_str(), unsigned(port),
                               m_autoReconnect.load() ? 1 : 0, "MsgInfo");
    }
    m_command.Close();
}

uint32_t DevConnection::UserKey()
{
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    uint32_t key;
    memcpy(&key, m_loginRsp + kUserKeyOffset, sizeof key);
    return key;
}

// Copies the reply without its trailing part and zeroes what is left of the caller's buffer. Login
// state and data are looked at under one lock, so a new login cannot replace the reply during the
// copy.
bool DevConnection::GetDevInfo(LoginRsp* out, unsigned len)
{
    if (!out || len == 0)
        return false;
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    if (!IsLoggedIn())
        return false;
    uint16_t trailing;
    memcpy(&trailing, m_loginRsp + kTrailingLengthOffset, sizeof trailing);
    // A trailing length larger than the reply is ignored, which keeps the subtraction from
    // wrapping. With a 300-byte reply and 40 trailing bytes the head is 260; a 400-byte buffer
    // gets those 260 and 140 zeros.
    const uint32_t head = trailing > m_loginRspLen ? m_loginRspLen : m_loginRspLen - trailing;
    const uint32_t n = len < head ? len : head;
    memset(out, 0, len);
    memcpy(out, m_loginRsp, n);
    return true;
}

// The counterpart of GetDevInfo: it copies from the end of the kept reply, and does not ask
// whether the connection is logged in.
bool DevConnection::GetDevInfoEx(void* out, unsigned len)
{
    if (!out)
        return false;
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    uint16_t trailing;
    memcpy(&trailing, m_loginRsp + kTrailingLengthOffset, sizeof trailing);
    // Bounded by the reply first and the trailing length second, so the start of the copy cannot
    // fall before the buffer. For a 300-byte reply, 40 trailing bytes and len 100, n ends as 40
    // and the copy starts at 260.
    uint32_t n = len < m_loginRspLen ? len : m_loginRspLen;
    memset(out, 0, n);
    if (n > trailing)
        n = trailing;
    memcpy(out, m_loginRsp + (m_loginRspLen - n), n);
    return true;
}
