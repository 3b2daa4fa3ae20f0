// The requests of a device connection whose answers come later, on the
// connection task: remote tests and asynchronous record and picture
// searches, kept by the sequence number of their request.
#pragma once

#include "MsgHeadWrap.h"
#include "TQNet.h"

#include <cstdint>
#include <map>
#include <mutex>

class MsgBuf;

struct __REMOTE_TEST_INFO__ {
    MsgHeadWrap head;                // a copy of the request header
    void (*callback)() = nullptr;    // typed by the request: see CallbackMsgHead
    void* user = nullptr;
};

// Reads a device's answer list: a plain array of equal items whose size is
// the first u32, handed out as records of the client's size R (longer items
// in place with their size word set to R, shorter ones zero-extended).
template <class T>
class ListDataParser {
public:
    static constexpr uint32_t kRecordSize = sizeof(T);

    // Items in data, 0 for an empty or malformed list (item size 0, or a
    // length that is not a multiple of it); itemSize gets the item size.
    static uint32_t GetListNum(const uint8_t* data, uint32_t length, uint32_t& itemSize);

    // Every item to callback (when callback and user are both set), then the
    // end call with a null record.
    static void Parse(uint8_t* data, uint32_t length, void (*callback)(const T*, void*), void* user);
};

class CRemoteTest {
public:
    CRemoteTest() = default;
    ~CRemoteTest();
    CRemoteTest(const CRemoteTest&) = delete;
    CRemoteTest& operator=(const CRemoteTest&) = delete;

    // False when an entry with the same type, subtype and sequence number is
    // registered (types 309 and 331 replace theirs).
    bool AddMsgHead(const __REMOTE_TEST_INFO__& entry);
    // Hands an answer to its entry: false when no entry has its sequence
    // number. The entry goes unless its type keeps answering (309, 331).
    bool ReportMsgHead(MsgBuf& reply);
    void ClearMsgHead(uint32_t seq);
    // Every entry gets its end call (no data), then the table is empty.
    void ClearAllMsgHead();
    size_t Count();

    static void CallbackMsgHead(const __REMOTE_TEST_INFO__& entry, uint8_t* data, uint32_t length,
                                uint16_t ack);
    static void ParseRecordDetail(uint8_t* data, uint32_t length, TQNetRecordDetailCallback cb,
                                  void* user);
    static void ParseRecordDayOutline(uint8_t* data, uint32_t length,
                                      TQNetRecordOutlineCallback cb, void* user);

private:
    // Held while an answer is handed out, so that once a stop has removed an
    // entry no callback of it runs any more. Recursive: a callback may start
    // or stop requests of the same connection.
    std::recursive_mutex m_mutex;
    std::map<uint32_t, __REMOTE_TEST_INFO__> m_entries;
};
