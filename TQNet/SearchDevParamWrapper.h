// One LAN search: the caller's callback and what the search tasks found. The
// tasks share it through shared pointers; whoever drops the last one
// destroys it, and the destruction hands each device found once to the
// callback, then a null record for the end.
#pragma once

#include "MsgHeadWrap.h"
#include "TQNet.h"

#include "Threadpool/tq_sync.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tqnet {

constexpr uint16_t kSearchPort = 9333;
constexpr char kBroadcastAddress[] = "255.255.255.255";
constexpr uint32_t kSearchRecordSize = 448;
constexpr uint32_t kMacOffset = 240;

// The request type of a search option.
uint16_t SearchRequestType(uint8_t option);

// Reads one datagram that came back to a search request: true when it is an
// answer to request, with out the device's record, cut or zero-filled to
// the record's size whatever length the device gave.
bool ReadSearchAnswer(uint8_t* datagram, uint32_t length, const MsgHeadWrap& request, SearchDevRsp& out);

// A local IPv4 address a search goes out from, and its interface.
struct LocalAddress {
    std::string text;
    unsigned ifindex = 0;
};
// The IPv4 addresses of the interfaces that are up, loopback included.
std::vector<LocalAddress> LocalAddresses();

} // namespace tqnet

class TQNetSearchDevParamWrapper {
public:
    TQNetSearchDevParamWrapper(TQNetSearchCallback callback, void* user, uint8_t option);
    ~TQNetSearchDevParamWrapper();
    TQNetSearchDevParamWrapper(const TQNetSearchDevParamWrapper&) = delete;
    TQNetSearchDevParamWrapper& operator=(const TQNetSearchDevParamWrapper&) = delete;

    uint8_t Option() const { return m_option; }
    // Takes over a task's records.
    void push_devices(std::vector<SearchDevRsp>& found);

    // Whether two records name the same device: their MAC texts, which may
    // run to the end of the record without a NUL.
    static bool SameMac(const SearchDevRsp& a, const SearchDevRsp& b);

private:
    TQNetSearchCallback m_callback;
    void* m_user;
    uint8_t m_option;
    tq_mutex m_mutex;
    std::vector<SearchDevRsp> m_found;
};

static_assert(sizeof(SearchDevRsp) == tqnet::kSearchRecordSize, "search answer record");
