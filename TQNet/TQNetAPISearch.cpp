// LAN search and the network settings of found devices: UDP broadcasts to
// the search port, never scrambled, without a device connection.
#include "TQNet.h"

#include "MsgCodec.h"
#include "MsgHeadWrap.h"
#include "SearchDevParamWrapper.h"
#include "SyncSocket.h"
#include "TQNetLog.h"
#include "Threadpool/sl_task.h"

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

constexpr unsigned kSearchQuietMs = 250;
constexpr unsigned kSearchMaxMs = 5000;
constexpr unsigned kSettingsWaitMs = 10000;
constexpr size_t kDatagramMax = 102400;
constexpr size_t kNameTextMax = 16;

struct SearchTask {
    std::shared_ptr<TQNetSearchDevParamWrapper> wrapper;
    tqnet::LocalAddress local;
};

// Sends one datagram out of the given interface with the given source
// address: the socket itself is bound to every address, because a socket
// bound to one unicast address never receives answers sent to broadcast.
bool SendFrom(int fd, const void* data, size_t len, const tqnet::LocalAddress& from)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(tqnet::kSearchPort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    in_pktinfo info{};
    info.ipi_ifindex = int(from.ifindex);
    if (inet_pton(AF_INET, from.text.c_str(), &info.ipi_spec_dst) != 1)
        return false;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof info)] = {};
    iovec iov{const_cast<void*>(data), len};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof info);
    memcpy(CMSG_DATA(c), &info, sizeof info);
    return ::sendmsg(fd, &msg, MSG_NOSIGNAL) == ssize_t(len);
}

// Whether a datagram is the answer to head; body and its size when it is.
bool IsAnswer(uint8_t* buf, int len, const MsgHeadWrap& head, MsgHeadWrap& rh, uint8_t*& body)
{
    if (len < int(sizeof(MsgHeadWrap)) || !tqnet::DecodeDatagram(buf, uint32_t(len), rh, body)) {
        TQNET_TRACE(BroadcastStatus, "search dev ignore invalid msg\n");
        return false;
    }
    return rh.MsgType == head.MsgType && rh.MsgSubType == head.MsgSubType && rh.Seq == head.Seq;
}

void Search(SearchTask& task, std::vector<SearchDevRsp>& found)
{
    TQNET_TRACE(BroadcastStatus, "search dev begin ip=%s, port=%u\n", tqnet::kBroadcastAddress,
                unsigned(tqnet::kSearchPort));
    const MsgHeadWrap head =
        MsgHeadWrap::Make(tqnet::SearchRequestType(task.wrapper->Option()), 0, 0, MsgHeadWrap::kModePlain);
    SyncSocket s;
    // A port of its own on every local address, so that the answers to this
    // task's address come back to this task alone.
    if (!s.Socket(false, "0.0.0.0", 0) || !s.Bind() || !s.SetSockOpt(SO_BROADCAST, 1)
        || !s.SetTimeouts(1, 0) || !SendFrom(s.Fd(), &head, sizeof head, task.local))
        return;
    std::vector<uint8_t> buf(kDatagramMax);
    const uint64_t start = tq::monotonic_ms();
    for (;;) {
        if (!s.Select(false, kSearchQuietMs, nullptr))
            break;
        int len = int(buf.size());
        if (!s.RecvFrom(buf.data(), len, nullptr, nullptr))
            break;
        if (tq::monotonic_ms() - start > kSearchMaxMs)
            break;
        SearchDevRsp r;
        if (tqnet::ReadSearchAnswer(buf.data(), uint32_t(len), head, r))
            found.push_back(r);
    }
}

long SearchDevWork(void* p)
{
    std::unique_ptr<SearchTask> task(static_cast<SearchTask*>(p));
    std::vector<SearchDevRsp> found;
    Search(*task, found);
    TQNET_TRACE(BroadcastStatus, "%u dev searched\n", unsigned(found.size()));
    task->wrapper->push_devices(found);
    // The last task to end delivers the results as its reference goes.
    return 0;
}

bool SetDevInfo(const void* record, uint32_t size)
{
    if (!record)
        return false;
    // The record carries the device's user and password in clear, as the
    // device wants it: it is sent and never traced.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(record),
                              static_cast<const uint8_t*>(record) + size);
    const size_t nameLen = strnlen(reinterpret_cast<const char*>(copy.data()), kNameTextMax);
    const MsgHeadWrap head = MsgHeadWrap::Make(12, 0, size, MsgHeadWrap::kModePlain);

    SyncSocket s;
    if (!s.Socket(false, tqnet::kBroadcastAddress, tqnet::kSearchPort) || !s.SetSockOpt(SO_BROADCAST, 1)
        || !s.SetTimeouts(2, 10)
        || !s.SendTo(&head, sizeof head, tqnet::kBroadcastAddress, tqnet::kSearchPort, copy.data(), size))
        return false;
    // Ten seconds in all: other devices' chatter cannot hold the caller longer.
    std::vector<uint8_t> buf(kDatagramMax);
    const uint64_t until = tq::monotonic_ms() + kSettingsWaitMs;
    for (;;) {
        const uint64_t now = tq::monotonic_ms();
        if (now >= until || !s.Select(false, unsigned(until - now), nullptr))
            return false;
        int len = int(buf.size());
        if (!s.RecvFrom(buf.data(), len, nullptr, nullptr))
            return false;
        MsgHeadWrap rh;
        uint8_t* body = nullptr;
        if (!IsAnswer(buf.data(), len, head, rh, body))
            continue;
        if (rh.MsgSize < nameLen || memcmp(body, copy.data(), nameLen) != 0)
            continue;
        return rh.AckFlag == 0;
    }
}

} // namespace

void TQNetSearchDev(const TQNetSearchParam* param)
{
    if (!param)
        return;
    auto wrapper =
        std::make_shared<TQNetSearchDevParamWrapper>(param->callback, param->userParam, param->option);
    for (const tqnet::LocalAddress& a : tqnet::LocalAddresses()) {
        auto* task = new SearchTask{wrapper, a};
        if (sl_task_add(&SearchDevWork, task) != 0)
            delete task;
    }
    // Without any task (no address up) the end is reported here and now.
}

bool TQNetSetNewDevInfo(const _NewNetMDevInfoReq_* req)
{
    return SetDevInfo(req, sizeof(_NewNetMDevInfoReq_));
}

bool TQNetSetDevInfo(const void* req72)
{
    return SetDevInfo(req72, 72);
}

static_assert(sizeof(_NewNetMDevInfoReq_) == 116, "settings record");
