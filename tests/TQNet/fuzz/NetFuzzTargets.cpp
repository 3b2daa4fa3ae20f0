/*
 * Drives the network readers and parsers with arbitrary bytes and passes what they hand back to
 * TouchAll. Run picks the entry point for a target; the stream and datagram readers get their
 * input through a Feed, the others straight from memory. Where a result must obey a rule, such as
 * a message surviving a round trip or a search ending once, a breach stops the process with a
 * trap. Input too short to use, or a socket pair that cannot be made, simply returns 0.
 */
#include "NetFuzzTargets.h"

#include "Corpus.h"
#include "FrameBuf.h"
#include "LiveFrameJoiner.h"
#include "MsgBuf.h"
#include "MsgCodec.h"
#include "PackBuf.h"
#include "ParamData.h"
#include "RemoteTest.h"
#include "SearchDevParamWrapper.h"
#include "SyncSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace netfuzz {

namespace {

using tqtest::TouchAll;

uint16_t U16(const uint8_t* p)
{
    // The input has no alignment, so the value is copied out, in the host's byte order. The caller
    // must have checked that two bytes are there.
    uint16_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

// One end of a socket pair in a SyncSocket, the input written into the
// other end, which is then closed: the reader sees the bytes and then the
// end of the stream. What the pair cannot buffer is cut off.
struct Feed {
    SyncSocket sock;
    int peer = -1;
    bool ok = false;

    // A stream that holds the bytes and then ends.
    Feed(const uint8_t* data, size_t size) : Feed(SOCK_STREAM)
    {
        // All input is written before anything reads it, and closing the peer afterwards is what
        // lets a reading loop end.
        if (ok)
            Write(data, size);
        ClosePeer();
    }
    explicit Feed(int type)
    {
        int fds[2];
        // On failure ok stays false and peer stays -1, so there is nothing to close and the
        // targets return early.
        if (::socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        sock.Adopt(fds[0]);
        peer = fds[1];
        ok = true;
    }
    ~Feed() { ClosePeer(); }
    bool Write(const uint8_t* data, size_t size)
    {
        size_t at = 0;
        while (at < size) {
            // Writer and reader share one thread, so a blocking send on a full buffer would wait
            // for ever. MSG_NOSIGNAL turns a closed far end into an error instead of a signal.
            const ssize_t n = ::send(peer, data + at, size - at, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += size_t(n);
        }
        return true;
    }
    void ClosePeer()
    {
        if (peer >= 0)
            ::close(peer);
        // The reset lets the destructor call this again without closing a number that may have
        // been reused.
        peer = -1;
    }
};

// The joiner's sink: reading each frame over its stated length exposes a length larger than its
// buffer.
class Consumer : public LiveFrameJoiner::Sink {
public:
    void OnFrame(uint8_t* frame, uint32_t length, char, bool) override { TouchAll(frame, length); }
};

// The same message written again must read back the same: header fields and
// body (the scrambler undoes itself for any bytes).
void CheckRoundTrip(const MsgBuf& msg)
{
    const MsgHeadWrap& h = msg.Head();
    // Scrambled messages with a body beyond the inline size are left out of the comparison, as are
    // those EncodeMsg refuses.
    if (h.Scrambled() && h.MsgSize > MsgBuf::kInlineSize)
        return;
    std::vector<uint8_t> wire(sizeof(MsgHeadWrap) + h.MsgSize);
    if (!tqnet::EncodeMsg(h, msg.Body(), wire.data()))
        return;
    MsgHeadWrap back;
    uint8_t* body = nullptr;
    // The order matters: body is used only after decoding succeeded, and memcmp runs only once
    // both sizes are known to be equal.
    if (!tqnet::DecodeDatagram(wire.data(), uint32_t(wire.size()), back, body)
        || back.MsgType != h.MsgType || back.MsgSubType != h.MsgSubType || back.Seq != h.Seq
        || back.AckFlag != h.AckFlag || back.MsgSize != h.MsgSize
        || memcmp(body, msg.Body(), h.MsgSize) != 0)
        __builtin_trap();
}

// What the reply callbacks need to know about record sizes. A zero size means the record's own
// leading u32 gives it; raw tells OnParam not to look for one.
struct ReplyContext {
    uint32_t c = 0;
    uint32_t c2 = 0;
    bool raw = false;
};

void OnParam(void* rec, void* user)
{
    const auto* ctx = static_cast<ReplyContext*>(user);
    if (ctx->c)
        TouchAll(rec, ctx->c);
    else if (!ctx->raw)
        TouchAll(rec, U32(static_cast<uint8_t*>(rec))); // the device's record as it is
}

void OnItem(void* rec, void* user)
{
    const auto* ctx = static_cast<ReplyContext*>(user);
    // With c2 at 0, a record starting with the value 24 is read over 24 bytes.
    TouchAll(rec, ctx->c2 ? ctx->c2 : U32(static_cast<uint8_t*>(rec)));
}

void OnDetail(const RecordDetailRsp* rsp, void*)
{
    if (rsp)
        TouchAll(rsp, sizeof *rsp);
}

void OnOutline(const RecordDayOutlineRsp* rsp, void*)
{
    if (rsp)
        TouchAll(rsp, sizeof *rsp);
}

// What the caller of a search is handed: each record, then the end.
struct SearchResult {
    std::vector<SearchDevRsp> devices;
    int ends = 0;
};

void OnSearch(const SearchDevRsp* rsp, void* user)
{
    auto* result = static_cast<SearchResult*>(user);
    // Nothing may follow the end.
    if (result->ends)
        __builtin_trap();
    // A null record marks the end and is counted, so FuzzSearch can tell a missing end from a
    // single one.
    if (!rsp) {
        ++result->ends;
        return;
    }
    TouchAll(rsp, sizeof *rsp);
    result->devices.push_back(*rsp);
}

} // namespace

int FuzzMessages(const uint8_t* data, size_t size)
{
    {
        Feed f(data, size);
        if (!f.ok)
            return 0;
        auto msg = std::make_unique<MsgBuf>();
        // At most 64 messages are read per input, which bounds the work. One MsgBuf serves them
        // all, so a short message also meets what a longer one left behind.
        for (int i = 0; i < 64 && RecvMsg(f.sock, *msg); ++i) {
            TouchAll(msg->Data(), msg->Head().ExtLen());
            TouchAll(msg->Body(), msg->BodySize());
            CheckRoundTrip(*msg);
            // A reply handed to a waiting request is copied.
            auto copy = std::make_unique<MsgBuf>(*msg);
            TouchAll(copy->Body(), copy->BodySize());
        }
    }
    // Decoding takes a writable buffer, while the fuzzer's input must stay unchanged, so it gets a
    // copy.
    std::vector<uint8_t> datagram(data, data + size);
    MsgHeadWrap head;
    uint8_t* body = nullptr;
    if (tqnet::DecodeDatagram(datagram.data(), uint32_t(datagram.size()), head, body))
        TouchAll(body, head.MsgSize);
    return 0;
}

int FuzzLiveTcp(const uint8_t* data, size_t size)
{
    Feed f(data, size);
    if (!f.ok)
        return 0;
    Consumer consumer;
    LiveFrameJoiner joiner(consumer);
    auto pack = std::make_unique<PackBuf>();
    uint64_t bytes = 0;
    // The loop ends because the Feed has already closed its peer: after the last byte the reader
    // meets the end of the stream.
    while (joiner.RecvTcp(f.sock, *pack, bytes)) {
    }
    return 0;
}

int FuzzLiveUdp(const uint8_t* data, size_t size)
{
    Feed f(SOCK_DGRAM);
    if (!f.ok)
        return 0;
    Consumer consumer;
    LiveFrameJoiner joiner(consumer);
    auto pack = std::make_unique<PackBuf>();
    uint64_t bytes = 0;
    size_t at = 0;
    // One datagram at a time: written, then read by the stream's reader.
    while (at + 2 <= size) {
        // A length larger than the rest is cut to it: with 10 bytes in all, a first claim of 20
        // sends 8. The loop condition keeps the subtraction from wrapping below zero.
        const size_t len = std::min<size_t>(U16(data + at), size - at - 2);
        if (::send(f.peer, data + at + 2, len, MSG_DONTWAIT | MSG_NOSIGNAL) != ssize_t(len))
            break;
        at += 2 + len;
        // One read follows each send, so a datagram is waiting for the reader and the socket
        // buffer does not fill up.
        if (!joiner.RecvUdp(f.sock, *pack, nullptr, 0, bytes))
            break;
    }
    return 0;
}

int FuzzTalk(const uint8_t* data, size_t size)
{
    Feed f(data, size);
    if (!f.ok)
        return 0;
    auto pack = std::make_unique<PackBuf>();
    FrameBuf frame;
    bool complete = false;
    while (frame.RecvPackTcp(f.sock, *pack, complete)) {
        uint8_t* out = nullptr;
        uint32_t length = 0;
        // Finished is asked only after a pack that completed a frame, and out is used only if it
        // agrees.
        if (complete && frame.Finished(out, length))
            TouchAll(out, length);
    }
    return 0;
}

int FuzzReplies(const uint8_t* data, size_t size)
{
    constexpr size_t kArgs = 12;
    if (size < kArgs)
        return 0;
    // Bytes 0 to 7 steer the call and the body starts at byte 12. A first byte of 7 picks reader
    // 2.
    const uint8_t reader = data[0] % 5;
    const uint8_t flags = data[1];
    ReplyContext ctx;
    // The added 1 makes the largest record size itself reachable, along with 0.
    ctx.c = U16(data + 2) % (tqnet::kMaxParamRecord + 1);
    ctx.c2 = U16(data + 4) % (tqnet::kMaxParamRecord + 1);
    const uint32_t tailCapacity = U16(data + 6);
    // The body on the heap at its exact size, so that a read past it shows.
    const size_t n = size - kArgs;
    // An empty body still gets one byte of storage, but the parser is told its length is 0.
    std::unique_ptr<uint8_t[]> body(new uint8_t[n ? n : 1]);
    memcpy(body.get(), data + kArgs, n);
    const bool useOut = flags & 1;
    // Bit 0 chooses between the caller's buffer and the record callback, never both; bit 1 adds
    // the list callback independently. Flags of 3 give a buffer and a list callback.
    const TQNetParamCallback paramCb = useOut ? nullptr : &OnParam;
    const TQNetParamCallback listCb = (flags & 2) ? &OnItem : nullptr;

    switch (reader) {
    case 0: {
        std::vector<uint8_t> out(ctx.c);
        tqnet::ParseRspData(body.get(), uint32_t(n), useOut ? out.data() : nullptr, ctx.c, paramCb,
                            ctx.c2, listCb, &ctx, (flags & 4) ? 524 : 300);
        break;
    }
    case 1: {
        // The caller's area of C bytes, then a u32 capacity and its room.
        std::vector<uint8_t> out(ctx.c + 4 + tailCapacity);
        // With C at 100 and a capacity of 50, the area is 154 bytes: the capacity lies at 100 to
        // 103 and its room starts at 104.
        memcpy(out.data() + ctx.c, &tailCapacity, 4);
        tqnet::ParseRspDataEx(body.get(), uint32_t(n), useOut ? out.data() : nullptr, ctx.c, paramCb,
                              ctx.c2, listCb, &ctx);
        break;
    }
    case 2: {
        // This must be set before parsing: with C at 0, OnParam would otherwise take the record's
        // first four bytes as its length.
        ctx.raw = true;
        std::vector<uint8_t> out(ctx.c);
        tqnet::ParseRspDataEx(body.get(), uint32_t(n), useOut ? out.data() : nullptr, ctx.c, paramCb,
                              &ctx);
        break;
    }
    case 3:
        CRemoteTest::ParseRecordDetail(body.get(), uint32_t(n), &OnDetail, &ctx);
        break;
    case 4:
        CRemoteTest::ParseRecordDayOutline(body.get(), uint32_t(n), &OnOutline, &ctx);
        break;
    }
    return 0;
}

int FuzzSearch(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t option = data[0] % 4;
    MsgHeadWrap request = MsgHeadWrap::Make(tqnet::SearchRequestType(option), 0, 0, MsgHeadWrap::kModePlain);
    // A constant Seq makes the same input give the same result on each run.
    request.Seq = kSearchSeq;
    std::vector<SearchDevRsp> found;
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t len = std::min<size_t>(U16(data + at), size - at - 2);
        // Each datagram on the heap at its exact size, so that a read past
        // it shows.
        std::unique_ptr<uint8_t[]> datagram(new uint8_t[len ? len : 1]);
        memcpy(datagram.get(), data + at + 2, len);
        at += 2 + len;
        SearchDevRsp r;
        if (tqnet::ReadSearchAnswer(datagram.get(), uint32_t(len), request, r))
            found.push_back(r);
    }
    SearchResult result;
    const size_t answers = found.size();
    {
        // The block destroys the wrapper before the result is checked, so an end delivered as late
        // as its destructor still counts. The result is declared outside because it must outlive
        // the wrapper.
        TQNetSearchDevParamWrapper search(&OnSearch, &result, option);
        // Two tasks' worth, as two local addresses would bring them.
        std::vector<SearchDevRsp> half(found.begin(), found.begin() + long(answers / 2));
        // An odd count leaves the extra answer here: five answers split into two and three.
        std::vector<SearchDevRsp> rest(found.begin() + long(answers / 2), found.end());
        search.push_devices(half);
        search.push_devices(rest);
    }
    // The end comes once, after at most one record per device.
    if (result.ends != 1 || result.devices.size() > answers)
        __builtin_trap();
    // Each pair is compared once. Two records with the same MAC would mean that the merging of
    // both halves let a duplicate through.
    for (size_t i = 0; i < result.devices.size(); ++i)
        for (size_t j = i + 1; j < result.devices.size(); ++j)
            if (TQNetSearchDevParamWrapper::SameMac(result.devices[i], result.devices[j]))
                __builtin_trap();
    return 0;
}

const char* Name(Target t)
{
    switch (t) {
    case Target::Messages: return "messages";
    case Target::LiveTcp: return "live_tcp";
    case Target::LiveUdp: return "live_udp";
    case Target::Talk: return "talk";
    case Target::Replies: return "replies";
    case Target::Search: return "search";
    }
    // Reached only for a value outside the enumeration; Run likewise returns 0 for one.
    return "";
}

int Run(Target t, const uint8_t* data, size_t size)
{
    switch (t) {
    case Target::Messages: return FuzzMessages(data, size);
    case Target::LiveTcp: return FuzzLiveTcp(data, size);
    case Target::LiveUdp: return FuzzLiveUdp(data, size);
    case Target::Talk: return FuzzTalk(data, size);
    case Target::Replies: return FuzzReplies(data, size);
    case Target::Search: return FuzzSearch(data, size);
    }
    return 0;
}

} // namespace netfuzz
