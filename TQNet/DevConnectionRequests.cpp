// Commands, remote tests and record searches of a device connection: sent
// on the command connection, answered (when at all) on the connection task
// or, for the synchronous searches, to the waiting caller.
#include "DevConnection.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

enum : uint16_t {
    kMsgRecordSearch = 111,
};
// The kind travels as the message subtype, and also decides which parser or callback the answer
// gets.
enum : uint32_t {
    kKindRecordList = 101,
    kKindDayOutline = 102,
    kKindPictureList = 104,
    kKindPictureDelete = 105,
};
// Each search sends exactly this many bytes whatever its kind, so a body passed in must hold all
// 64; the option byte at 56 lies inside it.
constexpr uint32_t kSearchBody = 64;
constexpr uint32_t kSearchOptionByte = 56;
constexpr unsigned kRecordSearchMs = 20000;

} // namespace

// Returns 1 once the command is sent and 0 otherwise. No answer is awaited, so 1 does not say that
// the device carried it out.
int DevConnection::SimpleCmd(const TQNetCmdParam* param)
{
    if (!param)
        return 0;
    // [u32 P][the P-byte block]: the block's first word is its size.
    std::unique_ptr<uint8_t[]> body;
    uint32_t size = 0;
    if (param->data) {
        uint32_t p;
        memcpy(&p, param->data, sizeof p);
        // The block describes its own size, so that word is checked before it is used to allocate
        // and copy. A block of exactly kInlineSize still passes.
        if (p > MsgBuf::kInlineSize)
            return 0;
        size = 4 + p;
        body.reset(new uint8_t[size]);
        memcpy(body.get(), &p, 4);
        memcpy(body.get() + 4, param->data, p);
    }
    const bool sent = SendReq(MakeHead(uint16_t(param->msgType), uint16_t(param->msgSubType), size),
                              body.get());
    TQNET_TRACE(MsgStatus, "Send SMPLE cmd reqSize:%d, result:%d\n", int(size), sent ? 1 : 0);
    return sent ? 1 : 0;
}

// Starts a test whose answers come later through the callback. The handle returned is the sequence
// number of the request, with 0 kept for failure; the caller needs it to stop the test.
uint32_t DevConnection::RemoteTest(const TQNetRemoteTestParam* param)
{
    if (!param)
        return 0;
    const uint32_t size = param->data ? param->length : 0;
    __REMOTE_TEST_INFO__ entry;
    entry.head = MakeHead(param->msgType, 0, size);
    // Stored under one general function pointer type, since entries hold callbacks of different
    // signatures; it must be cast back to its real type before it is called.
    entry.callback = reinterpret_cast<void (*)()>(param->callback);
    entry.user = param->userParam;
    // Registered before the send: the answer may come before SendReq returns.
    if (!m_remoteTests.AddMsgHead(entry))
        return 0;
    if (!SendReq(entry.head, param->data)) {
        // Takes the entry back after a failed send; otherwise it would wait for an answer to a
        // request that never went out.
        m_remoteTests.ClearMsgHead(entry.head.Seq);
        return 0;
    }
    return entry.head.Seq;
}

bool DevConnection::RemoteTestStopEx(uint32_t handle, const TQNetRemoteTestParam* param)
{
    if (handle == 0)
        return false;
    // The entry goes first, before the device is told anything. With a null param that is all: the
    // test is forgotten here and no stop message is sent.
    m_remoteTests.ClearMsgHead(handle);
    if (!param)
        return true;
    const uint32_t size = param->data ? param->length : 0;
    return SendReq(MakeHead(param->msgType, 0, size), param->data);
}

// Blocks the caller for up to 20 seconds until the search is answered, then feeds the body to the
// parser for its kind. The name only labels the trace lines.
bool DevConnection::QueryRecordCommon(uint32_t kind, const uint8_t* body,
                                      TQNetRecordDetailCallback detail,
                                      TQNetRecordOutlineCallback outline, void* user,
                                      const char* name)
{
    TQNET_TRACE(RecordPlayStatus, "%s begin\n", name);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!Transaction(MakeHead(kMsgRecordSearch, uint16_t(kind), kSearchBody), body, *reply,
                     kRecordSearchMs)
        || reply->Head().AckFlag != 0)
        return false;
    TQNET_TRACE(RecordPlayStatus, "%s end\n", name);
    // Only the day outline and the record list have a parser here; another kind is still sent, but
    // ends in false even when the device answered it.
    if (kind == kKindDayOutline) {
        CRemoteTest::ParseRecordDayOutline(reply->Body(), reply->BodySize(), outline, user);
        return true;
    }
    if (kind == kKindRecordList) {
        CRemoteTest::ParseRecordDetail(reply->Body(), reply->BodySize(), detail, user);
        return true;
    }
    return false;
}

bool DevConnection::QueryRecord(const TQNetQueryRecordParam* param)
{
    if (!param)
        return false;
    return QueryRecordCommon(param->kind, param->body, param->detailCallback,
                             param->outlineCallback, param->userParam, "QueryRecord");
}

bool DevConnection::QueryRecordEx(const TQNetQueryRecordParamEx* param)
{
    if (!param)
        return false;
    // The option is written into a local copy, which leaves the caller's body untouched.
    uint8_t body[kSearchBody];
    memcpy(body, param->body, sizeof body);
    body[kSearchOptionByte] = uint8_t(param->option);
    return QueryRecordCommon(param->kind, body, param->detailCallback, param->outlineCallback,
                             param->userParam, "QueryRecordEx");
}

// Registers the search in m_remoteTests and returns without waiting. Its answer shares a message
// type with the synchronous searches: Dispatch offers it to a waiting transaction first, and to
// this table only if none takes it.
uint32_t DevConnection::AsyncRecordRequest(uint32_t kind, const uint8_t* body,
                                           TQNetRecordDetailCallback first,
                                           TQNetRecordOutlineCallback second, void* user)
{
    __REMOTE_TEST_INFO__ entry;
    entry.head = MakeHead(kMsgRecordSearch, uint16_t(kind), kSearchBody);
    // The two lists, 101 and 104, report through the first callback; the day outline, 102, and the
    // picture deletion, 105, through the second.
    if (kind == kKindRecordList || kind == kKindPictureList)
        entry.callback = reinterpret_cast<void (*)()>(first);
    else if (kind == kKindDayOutline || kind == kKindPictureDelete)
        entry.callback = reinterpret_cast<void (*)()>(second);
    entry.user = user;
    if (!m_remoteTests.AddMsgHead(entry))
        return 0;
    if (!SendReq(entry.head, body)) {
        m_remoteTests.ClearMsgHead(entry.head.Seq);
        return 0;
    }
    // The sequence number serves as the handle that AsyncQueryStop takes.
    return entry.head.Seq;
}

uint32_t DevConnection::AsyncQueryRecord(const TQNetQueryRecordParam* param)
{
    if (!param)
        return 0;
    return AsyncRecordRequest(param->kind, param->body, param->detailCallback,
                              param->outlineCallback, param->userParam);
}

uint32_t DevConnection::AsyncQueryRecordEx(const TQNetQueryRecordParamEx* param)
{
    if (!param)
        return 0;
    uint8_t body[kSearchBody];
    memcpy(body, param->body, sizeof body);
    body[kSearchOptionByte] = uint8_t(param->option);
    return AsyncRecordRequest(param->kind, body, param->detailCallback, param->outlineCallback,
                              param->userParam);
}

// Picture listing and deletion differ from a record search only in param->kind, so they take the
// same path and return the same sort of handle.
uint32_t DevConnection::QueryOrDelPicture(const TQNetQueryOrDelPictureParam* param)
{
    return AsyncQueryRecord(param);
}

void DevConnection::AsyncQueryStop(uint32_t handle)
{
    // 0 is what a failed start returns, so passing it on here does nothing. The device is not told
    // of the stop; only the local entry goes.
    if (handle)
        m_remoteTests.ClearMsgHead(handle);
}
