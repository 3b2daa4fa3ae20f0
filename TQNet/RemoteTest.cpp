/*
 * Matches late answers to the requests that wait for them and hands them out in the form each
 * callback expects. An entry is added under its request's sequence number; an answer with that
 * number finds it, and the entry's subtype then selects list parsing, a deletion verdict or the
 * plain alarm form. Callbacks made from the table run with its recursive mutex held, so a slow one
 * holds up other threads that use the table.
 */
#include "RemoteTest.h"

#include "MsgBuf.h"

#include <cstring>
#include <vector>

namespace {

// Answers of these tests keep coming until the test is stopped.
bool KeepsAnswering(uint16_t type)
{
    return type == 309 || type == 331;
}

enum : uint16_t {
    kKindRecordList = 101,
    kKindDayOutline = 102,
    kKindPictureList = 104,
    kKindPictureDelete = 105,
};

} // namespace

// The first item's size word stands for the whole list: 40 bytes starting with 20 make two items,
// while 45 bytes starting with 20 make none.
template <class T>
uint32_t ListDataParser<T>::GetListNum(const uint8_t* data, uint32_t length, uint32_t& itemSize)
{
    itemSize = 0;
    if (!data || length < sizeof(uint32_t))
        return 0;
    memcpy(&itemSize, data, sizeof itemSize);
    if (itemSize == 0 || length % itemSize != 0)
        return 0;
    return length / itemSize;
}

template <class T>
void ListDataParser<T>::Parse(uint8_t* data, uint32_t length, void (*callback)(const T*, void*),
                              void* user)
{
    uint32_t itemSize = 0;
    const uint32_t n = GetListNum(data, length, itemSize);
    if (callback && user) {
        for (uint32_t i = 0; i < n; ++i) {
            uint8_t* item = data + size_t(i) * itemSize;
            const uint32_t r = kRecordSize;
            if (itemSize >= r) {
                // Overwriting the size word in place does not upset the walk, because the stride
                // was read once before the loop.
                memcpy(item, &r, sizeof r);
                callback(reinterpret_cast<const T*>(item), user);
            } else {
                T rec;
                memset(&rec, 0, sizeof rec);
                memcpy(&rec, item, itemSize);
                memcpy(&rec, &r, sizeof r);
                callback(&rec, user);
            }
        }
    }
    // Made for an empty or malformed list too, so a callback always learns that no more records
    // follow.
    if (callback)
        callback(nullptr, user);
}

// The member definitions are in this source file, so another record type needs its own
// instantiation here to link.
template class ListDataParser<RecordDetailRsp>;
template class ListDataParser<RecordDayOutlineRsp>;

CRemoteTest::~CRemoteTest()
{
    // The end calls are made during destruction as well, so callbacks and their user pointers must
    // still be valid then.
    ClearAllMsgHead();
}

bool CRemoteTest::AddMsgHead(const __REMOTE_TEST_INFO__& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(entry.head.Seq);
    if (it != m_entries.end() && it->second.head.MsgType == entry.head.MsgType
        && it->second.head.MsgSubType == entry.head.MsgSubType
        && !KeepsAnswering(entry.head.MsgType))
        return false;
    // Also replaces an entry that has the same sequence number but another type or subtype.
    m_entries[entry.head.Seq] = entry;
    return true;
}

bool CRemoteTest::ReportMsgHead(MsgBuf& reply)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(reply.Head().Seq);
    if (it == m_entries.end())
        return false;
    // A copy, because the entry may be erased before the call, and the callback itself may change
    // the table.
    const __REMOTE_TEST_INFO__ entry = it->second;
    if (!KeepsAnswering(entry.head.MsgType))
        m_entries.erase(it);
    CallbackMsgHead(entry, reply.Body(), reply.BodySize(), reply.Head().AckFlag);
    return true;
}

void CRemoteTest::ClearMsgHead(uint32_t seq)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Removes the entry without an end call; an unknown number changes nothing.
    m_entries.erase(seq);
}

void CRemoteTest::ClearAllMsgHead()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::map<uint32_t, __REMOTE_TEST_INFO__> all;
    // The walk runs over a private map, so a callback that adds or clears requests cannot
    // invalidate the iteration.
    all.swap(m_entries);
    for (const auto& e : all)
        CallbackMsgHead(e.second, nullptr, 0, 0);
}

size_t CRemoteTest::Count()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_entries.size();
}

void CRemoteTest::CallbackMsgHead(const __REMOTE_TEST_INFO__& entry, uint8_t* data,
                                  uint32_t length, uint16_t ack)
{
    if (!entry.callback)
        return;
    // The stored pointer has lost its type, so the subtype must match the callback type it was
    // registered with.
    switch (entry.head.MsgSubType) {
    case kKindRecordList:
    case kKindPictureList:
        ParseRecordDetail(data, length, reinterpret_cast<TQNetRecordDetailCallback>(entry.callback),
                          entry.user);
        break;
    case kKindDayOutline:
        ParseRecordDayOutline(data, length,
                              reinterpret_cast<TQNetRecordOutlineCallback>(entry.callback),
                              entry.user);
        break;
    case kKindPictureDelete:
        // The deletion's verdict: the device's AckFlag in the record position
        // and the answer body in the user position.
        reinterpret_cast<TQNetRecordOutlineCallback>(entry.callback)(
            reinterpret_cast<const RecordDayOutlineRsp*>(uintptr_t(ack)), data);
        break;
    default:
        reinterpret_cast<TQNetAlarmCallback>(entry.callback)(entry.head.MsgType, data, length,
                                                             entry.user);
        break;
    }
}

void CRemoteTest::ParseRecordDetail(uint8_t* data, uint32_t length, TQNetRecordDetailCallback cb,
                                    void* user)
{
    ListDataParser<RecordDetailRsp>::Parse(data, length, cb, user);
}

void CRemoteTest::ParseRecordDayOutline(uint8_t* data, uint32_t length,
                                        TQNetRecordOutlineCallback cb, void* user)
{
    ListDataParser<RecordDayOutlineRsp>::Parse(data, length, cb, user);
}
