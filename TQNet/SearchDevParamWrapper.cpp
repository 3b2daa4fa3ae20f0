/*
 * Supports a LAN search from the request type to the final report. LocalAddresses gives the
 * addresses to send from, and ReadSearchAnswer accepts only datagrams that answer the given
 * request. Accepted records gather in m_found through push_devices, under the mutex. The callback
 * is held back until the destructor, which first drops repeats by comparing MAC texts.
 */
#include "SearchDevParamWrapper.h"

#include "MsgCodec.h"
#include "TQNetLog.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>

namespace tqnet {

uint16_t SearchRequestType(uint8_t option)
{
    return option == 1 ? 618 : option == 3 ? 620 : 11;
}

bool ReadSearchAnswer(uint8_t* datagram, uint32_t length, const MsgHeadWrap& request, SearchDevRsp& out)
{
    MsgHeadWrap head;
    uint8_t* body = nullptr;
    // The length test comes first, so DecodeDatagram is given at least a whole header.
    if (length < sizeof(MsgHeadWrap) || !DecodeDatagram(datagram, length, head, body)) {
        TQNET_TRACE(BroadcastStatus, "search dev ignore invalid msg\n");
        return false;
    }
    if (head.MsgType != request.MsgType || head.MsgSubType != request.MsgSubType || head.Seq != request.Seq)
        return false;
    // Zeroed first, so a short body leaves no stale bytes: 300 bytes of body leave the last 148 of
    // 448 zero, while 600 are cut to 448.
    memset(&out, 0, sizeof out);
    memcpy(&out, body, head.MsgSize < sizeof out ? head.MsgSize : sizeof out);
    return true;
}

std::vector<LocalAddress> LocalAddresses()
{
    std::vector<LocalAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before the
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text,
                  sizeof text);
        // An address with a label ("eth0:1") belongs to the interface before
        // the colon.
        std::string name = i->ifa_name ? i->ifa_name : "";
        // Without a colon find gives npos, and substr then keeps the whole name.
        name = name.substr(0, name.find(':'));
        out.push_back({text, if_nametoindex(name.c_str())});
    }
    freeifaddrs(list);
    return out;
}

} // namespace tqnet

TQNetSearchDevParamWrapper::TQNetSearchDevParamWrapper(TQNetSearchCallback callback, void* user,
                                                       uint8_t option)
    : m_callback(callback), m_user(user), m_option(option)
{
}

TQNetSearchDevParamWrapper::~TQNetSearchDevParamWrapper()
{
    if (!m_callback)
        return;
    // Nothing else holds the wrapper any more: the list needs no lock, and
    // the callback runs without one.
    std::vector<const SearchDevRsp*> kept;
    // The first record of each device wins. The pointers in kept stay valid because m_found no
    // longer changes.
    for (const SearchDevRsp& r : m_found) {
        bool seen = false;
        for (const SearchDevRsp* k : kept)
            seen = seen || SameMac(*k, r);
        if (!seen)
            kept.push_back(&r);
    }
    for (const SearchDevRsp* r : kept)
        m_callback(r, m_user);
    m_callback(nullptr, m_user);
}

void TQNetSearchDevParamWrapper::push_devices(std::vector<SearchDevRsp>& found)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_found.insert(m_found.end(), found.begin(), found.end());
    found.clear();
}

bool TQNetSearchDevParamWrapper::SameMac(const SearchDevRsp& a, const SearchDevRsp& b)
{
    // Bounds both scans to the 208 bytes from the MAC offset to the record's end (448 - 240).
    constexpr size_t kMax = tqnet::kSearchRecordSize - tqnet::kMacOffset;
    const char* ma = reinterpret_cast<const char*>(&a) + tqnet::kMacOffset;
    const char* mb = reinterpret_cast<const char*>(&b) + tqnet::kMacOffset;
    const size_t na = strnlen(ma, kMax);
    // Equal lengths are required first, so memcmp stays inside both texts; two empty texts count
    // as the same device.
    return na == strnlen(mb, kMax) && memcmp(ma, mb, na) == 0;
}
