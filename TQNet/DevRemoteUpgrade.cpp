/*
 * Runs one upgrade as a straight sequence on the pool task: open and check the file, build the
 * request, connect and have it accepted, send the wanted parts, send the end message, then follow
 * the device's progress. A step that fails ends the sequence, and one status goes to the callback;
 * SendModule hands its code to its caller, while the other steps report for themselves. The
 * sequence number, running checksum and byte counts carry over from step to step, so the order of
 * the calls matters. Stop works from another thread: it sets m_stop, kills the socket to wake the
 * task, and waits for m_done.
 */
#include "DevRemoteUpgrade.h"

#include "MediaSocket.h"
#include "MsgCodec.h"
#include "TQNetLog.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

enum : uint16_t {
    kMsgUpgrade = 5139,
    kMsgCameraUpgrade = 5140,
};

enum : uint16_t {
    kSubData = 761,
    kSubEnd = 762,
    kSubModuleEnd = 763,
    kSubFlashProgress = 764,
    kSubFlashDone = 765,
};

enum : uint16_t {
    kAckUpgrading = 60,
    kAckVersionError = 61,
    kAckVersionSame = 63,
    kAckLanguageError = 64,
    kAckInUserInterface = 67,
};

constexpr unsigned kTimeoutSec = 15;
constexpr unsigned kConnectTimeoutMs = 15000;
constexpr unsigned kLongTimeoutSec = 30;
constexpr uint64_t kProgressGapMs = 300;
constexpr uint32_t kImageRequest = 5120;   // leading file bytes sent with kinds 0-2
// An answer for kinds 0-2 must hold at least 32 * 24 = 768 bytes; each entry has its file offset
// at byte 8 and its length at byte 16.
constexpr uint32_t kWantedEntries = 32;
constexpr uint32_t kWantedEntrySize = 24;
constexpr uint32_t kCameraRequest = 304;
constexpr uint32_t kMinCameraRecord = 9;   // through the done byte at 8
// One channel per bit of the 32-bit mask; a larger number would make the shift in FollowCameras
// undefined.
constexpr uint32_t kMaxChannels = 32;

// Copied with memcpy because the fields sit at arbitrary places in a body and may not be aligned.
uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

uint64_t U64(const uint8_t* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    memcpy(b.data() + at, &v, sizeof v);
}

// The path after its last '/' or '\'.
std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Subtracts rather than adds, so that huge values cannot wrap. With size 100, offset 90 and length
// 10 pass; a length of 2^64-1 fails, although offset + length would wrap to 89.
bool Within(uint64_t offset, uint64_t length, uint64_t size)
{
    return offset <= size && length <= size - offset;
}

} // namespace

// The task works on this object's members, so it must have ended before they are destroyed.
DevRemoteUpgrade::~DevRemoteUpgrade()
{
    Stop();
}

bool DevRemoteUpgrade::Start(const TQNetRemoteUpgradeParam* param)
{
    if (!param || !param->path || param->kind > 5)
        return false;
    m_path = param->path;
    m_callback = param->callback;
    m_user = param->userParam;
    m_kind = param->kind;
    m_channelMask = param->channelMask;
    m_type = m_kind >= 4 ? kMsgCameraUpgrade : kMsgUpgrade;
    // Both events are reset before the task is queued, since it may run and finish before
    // sl_task_add returns.
    m_stop.Reset();
    m_done.Reset();
    if (sl_task_add(&DevRemoteUpgrade::TransFun, this) != 0)
        return false;
    // Set only once the pool has taken the task; otherwise Stop would wait for an m_done that
    // nobody sets.
    m_taskStarted = true;
    return true;
}

void DevRemoteUpgrade::Stop()
{
    {
        // The lock is let go before the wait below: the task takes it in CloseSocket before
        // setting m_done, so waiting with it held would deadlock.
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_stop.Set();
        m_sock.KillSocket();
    }
    if (m_taskStarted) {
        m_done.Wait(tq::kWaitForever);
        m_taskStarted = false;
    }
}

// Runs on the task, so a callback that called Stop would wait for its own task to end. The value
// is a percentage, a pointer to a camera record, or 0. After a stop the status is still traced but
// no longer handed on.
void DevRemoteUpgrade::Report(uint32_t status, uintptr_t value)
{
    TQNET_TRACE(RemoteUpgradeStatus, "upgrade=%p kind=%u %s\n", static_cast<void*>(this), m_kind,
                tqnet::StatusName(status));
    if (m_callback && !Stopped())
        m_callback(status, value, m_user);
}

void DevRemoteUpgrade::CloseSocket()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_sock.Close();
}

long DevRemoteUpgrade::TransFun(void* self)
{
    auto* u = static_cast<DevRemoteUpgrade*>(self);
    // Trans returns from many places, so the cleanup is done here for all of them. m_done comes
    // last: once it is set, Stop returns and the owner may free the object.
    u->Trans();
    u->CloseSocket();
    u->m_file.Close();
    u->m_done.Set();
    return 0;
}

void DevRemoteUpgrade::Trans()
{
    if (m_file.Create(m_path.c_str(), true) != 0) {
        Report(TQNetMsgRemoteUpgradeReadFileFail);
        return;
    }
    if (m_kind >= 4) {
        if (m_file.GetSize(m_fileSize) != 0) {
            Report(TQNetMsgRemoteUpgradeReadFileFail);
            return;
        }
        Transfer(nullptr);
        return;
    }
    tqnet::FirmwareModules table;
    // For kind 3 the check also fills the table, from which BuildRequest takes the head and
    // entries and SendModules the offsets and lengths. The table lives on this stack frame until
    // Transfer returns.
    const tqnet::FirmwareCheck check = m_kind == 3 ? tqnet::ValidateFileEx(m_file, table)
                                                   : tqnet::ValidateFile(m_file, m_kind);
    if (check == tqnet::FirmwareCheck::Unreadable) {
        Report(TQNetMsgRemoteUpgradeReadFileFail);
        return;
    }
    if (check == tqnet::FirmwareCheck::Invalid) {
        Report(TQNetMsgRemoteUpgradeInvalidFile);
        return;
    }
    if (m_file.Seek(0, SEEK_SET) != 0 || m_file.GetSize(m_fileSize) != 0) {
        Report(TQNetMsgRemoteUpgradeReadFileFail);
        return;
    }
    Transfer(m_kind == 3 ? &table : nullptr);
}

// Called before the connection is opened, so a file that cannot be described never reaches the
// device. The table is read for kind 3 alone and is null for the others.
bool DevRemoteUpgrade::BuildRequest(const tqnet::FirmwareModules* table, std::vector<uint8_t>& body)
{
    const uint32_t key = m_conn.UserKey();
    const std::string name = FileName(m_path);
    if (m_kind <= 2) {
        // The user key, then the first 5120 bytes of the file. A file of 1000 bytes leaves the
        // last 4120 bytes zero.
        body.assign(4 + kImageRequest, 0);
        Put32(body, 0, key);
        const size_t want = m_fileSize < kImageRequest ? size_t(m_fileSize) : kImageRequest;
        if (m_file.Seek(0, SEEK_SET) != 0 || m_file.Read(body.data() + 4, want) != want) {
            Report(TQNetMsgRemoteUpgradeReadFileFail);
            return false;
        }
        return true;
    }
    // The device reads the name as a zero-terminated text in its field.
    if (name.size() >= kNameField) {
        Report(TQNetMsgRemoteUpgradeInvalidFile);
        return false;
    }
    if (m_kind == 3) {
        // Key, table head, entries, then the name field. The sum is made in 64 bits and checked
        // before anything is allocated.
        const uint64_t size = 4 + uint64_t(table->head.size()) + table->entries.size() + kNameField;
        if (size > kMaxRequest) {
            Report(TQNetMsgRemoteUpgradeInvalidFile);
            return false;
        }
        body.assign(size_t(size), 0);
        Put32(body, 0, key);
        uint8_t* p = body.data() + 4;
        memcpy(p, table->head.data(), table->head.size());
        p += table->head.size();
        // An empty container may return a null data pointer, which memcpy must not be given even
        // for zero bytes.
        if (!table->entries.empty())
            memcpy(p, table->entries.data(), table->entries.size());
        p += table->entries.size();
        memcpy(p, name.data(), name.size());
        return true;
    }
    // The size travels in a 32-bit field, so a larger file would be announced with a cut-off size.
    if (m_fileSize > UINT32_MAX) {
        Report(TQNetMsgRemoteUpgradeInvalidFile);
        return false;
    }
    // Key at 0, file size at 4, channel mask at 8, name at 16. The name field ends at 16 + 256 =
    // 272; the bytes not written stay zero, which also terminates the name.
    body.assign(kCameraRequest, 0);
    Put32(body, 0, key);
    Put32(body, 4, uint32_t(m_fileSize));
    Put32(body, 8, m_channelMask);
    memcpy(body.data() + 16, name.data(), name.size());
    return true;
}

// Each call uses up a sequence number, so call it once per message and in sending order.
MsgHeadWrap DevRemoteUpgrade::Head(uint16_t subtype, uint32_t size)
{
    MsgHeadWrap h;
    h.ModeExt = m_conn.ScrambleMode() & 0x03;
    h.MsgType = m_type;
    h.MsgSubType = subtype;
    h.MsgSize = size;
    h.Seq = ++m_seq;
    return h;
}

bool DevRemoteUpgrade::Open(uint16_t type, const std::vector<uint8_t>& body, MsgBuf& answer)
{
    if (!tqnet::StartMediaSocket(m_conn, m_sock, m_mutex, m_stop, {kTimeoutSec, kTimeoutSec, 0})) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return false;
    }
    MsgHeadWrap head;
    head.ModeExt = m_conn.ScrambleMode() & 0x03;
    head.MsgType = type;
    head.MsgSize = uint32_t(body.size());
    head.Seq = 0; // the request alone carries 0; the rest count from 1
    m_seq = 0;
    // The login is tested after the connect, which may take up to 15 seconds, so that no request
    // goes out if the login was lost meanwhile.
    if (!m_sock.FinishConnect(kConnectTimeoutMs) || !m_conn.IsLoggedIn()
        || !SendMsg(m_sock, head, body.data()) || !RecvMsg(m_sock, answer)) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return false;
    }
    const MsgHeadWrap& r = answer.Head();
    // The answer must echo the type, subtype and sequence number of the request before its
    // acknowledge flag means anything.
    if (r.MsgType != head.MsgType || r.MsgSubType != head.MsgSubType || r.Seq != head.Seq) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return false;
    }
    switch (r.AckFlag) {
    case 0: return true;
    case kAckUpgrading: Report(TQNetMsgRemoteUpgrading); break;
    case kAckVersionError: Report(TQNetMsgRemoteUpgradeVerError); break;
    case kAckVersionSame: Report(TQNetMsgRemoteUpgradeVerSame); break;
    case kAckLanguageError: Report(TQNetMsgRemoteUpgradeLanguageError); break;
    case kAckInUserInterface: Report(TQNetMsgRemoteInUserInterface); break;
    default: Report(TQNetMsgRemoteUpgradeClosed); break;
    }
    return false;
}

void DevRemoteUpgrade::Transfer(const tqnet::FirmwareModules* table)
{
    std::vector<uint8_t> body;
    if (!BuildRequest(table, body))
        return;
    std::unique_ptr<MsgBuf> answer(new MsgBuf);
    if (!Open(m_type, body, *answer))
        return;
    if (!SendModules(*answer, table))
        return;
    // Kind 3 gets one module end after all its modules, kinds 0-2 one after each module (in
    // SendModules), and kinds 4 and 5 none.
    if (m_kind == 3 && !SendEnd(kSubModuleEnd, nullptr, 0))
        return;
    // The end message carries the 32-bit checksum widened to 8 bytes; camera files send 0.
    const uint64_t crc = m_kind >= 4 ? 0 : m_crc;
    if (!m_sock.SetTimeouts(kLongTimeoutSec, kLongTimeoutSec)
        || !SendMsg(m_sock, Head(kSubEnd, sizeof crc), &crc)) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return;
    }
    // Head has just advanced m_seq, so this is the number of the end message. A camera file of
    // 10000 bytes goes out as chunks 1 to 3, and its end message is 4.
    const uint32_t endSeq = m_seq;
    if (!RecvMsg(m_sock, *answer) || answer->Head().Seq != endSeq || answer->Head().AckFlag != 0) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return;
    }
    // An empty body means the upgrade is finished with no flash writing to follow. Otherwise a
    // first byte of 0 counts as failure, and any other value announces the writing.
    if (answer->BodySize() == 0) {
        Report(TQNetMsgRemoteUpgradeOK);
        return;
    }
    if (answer->Body()[0] == 0) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return;
    }
    Report(MsgRemoteUpgradeWriteFlashInProgress);
    if (m_kind >= 4)
        FollowCameras();
    else
        FollowFlash();
}

bool DevRemoteUpgrade::SendModules(const MsgBuf& answer, const tqnet::FirmwareModules* table)
{
    std::vector<Module> modules;
    uint64_t wanted = 0;
    if (m_kind <= 2) {
        if (answer.BodySize() < kWantedEntries * kWantedEntrySize) {
            Report(TQNetMsgRemoteUpgradeClosed);
            return false;
        }
        for (uint32_t i = 0; i < kWantedEntries; ++i) {
            const uint8_t* e = answer.Body() + i * kWantedEntrySize;
            const Module m{U64(e + 8), U64(e + 16)};
            if (m.length == 0)
                continue;
            modules.push_back(m);
            // Every module sent counts, so that progress ends at 100.
            wanted += m.length;
        }
    } else if (m_kind == 3) {
        if (answer.BodySize() < 8) {
            Report(TQNetMsgRemoteUpgradeClosed);
            return false;
        }
        // The mask selects modules by their number, not their place in the table: 5 (binary 101)
        // selects numbers 0 and 2. Numbers from 32 up cannot be asked for and must not be shifted
        // by.
        const uint32_t mask = U32(answer.Body());
        // The total is the device's own figure and may differ from the sum of the modules sent,
        // which is why SendModule caps the percentage at 100.
        wanted = U32(answer.Body() + 4);
        for (uint32_t i = 0; i < table->count; ++i) {
            const uint32_t number = table->Number(i);
            if (number < 32 && (mask >> number) & 1)
                modules.push_back({table->Offset(i), table->Length(i)});
        }
    } else {
        wanted = m_fileSize;
        modules.push_back({0, m_fileSize});
    }
    m_sent = 0;
    m_lastPercent = 0;
    // Started once per upgrade, not per module: the checksum runs over all the modules in the
    // order they are sent.
    m_crc = 0;
    m_lastReportMs = tq::monotonic_ms();
    m_wanted = wanted;
    // With nothing wanted no data is sent, but Transfer still goes on to the end message.
    // Returning here also keeps SendModule from dividing by zero.
    if (wanted == 0)
        return true;
    // A device asking for bytes the file does not have gets nothing: what it
    // would flash is not this file.
    for (const Module& m : modules) {
        if (!Within(m.offset, m.length, m_fileSize)) {
            TQNET_TRACE(RemoteUpgradeStatus, "upgrade=%p module %llu+%llu outside the file\n",
                        static_cast<void*>(this), static_cast<unsigned long long>(m.offset),
                        static_cast<unsigned long long>(m.length));
            Report(TQNetMsgRemoteUpgradeReadFileFail);
            return false;
        }
    }
    if (!m_sock.SetTimeouts(kLongTimeoutSec, kTimeoutSec)) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return false;
    }
    for (const Module& m : modules) {
        // A module that could not be sent whole ends the upgrade: the end
        // message would have the device flash an incomplete image.
        if (const uint32_t failed = SendModule(m.offset, m.length)) {
            Report(failed);
            return false;
        }
        if (m_kind <= 2 && !SendEnd(kSubModuleEnd, nullptr, 0))
            return false;
    }
    return true;
}

uint32_t DevRemoteUpgrade::SendModule(uint64_t offset, uint64_t length)
{
    if (m_file.Seek(int64_t(offset), SEEK_SET) != 0)
        return TQNetMsgRemoteUpgradeReadFileFail;
    uint8_t piece[kChunk];
    uint64_t left = length;
    while (left > 0) {
        // A module of 10000 bytes goes out as 4096, 4096 and 1808.
        const uint32_t n = left < kChunk ? uint32_t(left) : kChunk;
        if (m_file.Read(piece, n) != n)
            return TQNetMsgRemoteUpgradeReadFileFail;
        // A stop is noticed between chunks. The code returned for it never reaches the callback,
        // because Report drops it.
        if (Stopped() || !SendMsg(m_sock, Head(kSubData, n), piece))
            return TQNetMsgRemoteUpgradeClosed;
        if (m_kind <= 3)
            m_crc = tqnet::FirmwareCrc(m_crc, piece, n);
        m_sent += n;
        left -= n;
        // Counted over all modules together. With 1000000 bytes wanted, the first chunk gives 0
        // and the third (12288 bytes) gives 1.
        uint64_t percent = m_sent * 100 / m_wanted;
        if (percent > 100)
            percent = 100;
        const uint64_t now = tq::monotonic_ms();
        // Reports need both a changed percentage and more than 300 ms since the last one, so a
        // fast transfer skips values and may never show 100.
        if (percent != m_lastPercent && now - m_lastReportMs > kProgressGapMs) {
            m_lastPercent = uint32_t(percent);
            m_lastReportMs = now;
            Report(TQNetMsgRemoteUpgradePercent, uintptr_t(percent));
        }
    }
    return 0;
}

bool DevRemoteUpgrade::SendEnd(uint16_t subtype, const void* body, uint32_t size)
{
    if (Stopped() || !SendMsg(m_sock, Head(subtype, size), body)) {
        Report(TQNetMsgRemoteUpgradeClosed);
        return false;
    }
    return true;
}

void DevRemoteUpgrade::FollowFlash()
{
    std::unique_ptr<MsgBuf> msg(new MsgBuf);
    // A connection lost now is the device restarting into its new firmware.
    while (!Stopped() && RecvMsg(m_sock, *msg)) {
        const MsgHeadWrap& h = msg->Head();
        if (h.MsgSubType == kSubFlashDone)
            break;
        if (h.MsgSubType != kSubFlashProgress) {
            Report(TQNetMsgRemoteUpgradeClosed);
            return;
        }
        // A progress message without a body carries no percentage; it is passed over and the wait
        // goes on.
        if (msg->BodySize() == 0)
            continue;
        const uint8_t percent = msg->Body()[0];
        // Uses the same status as the sending did, so the percentage starts over; the write-flash
        // status reported before marks the change.
        Report(TQNetMsgRemoteUpgradePercent, percent > 100 ? 100 : percent);
    }
    // Reached on the done message, on a lost connection and on a stop; in the last case Report
    // keeps it from the callback.
    Report(TQNetMsgRemoteUpgradeOK);
}

// Keeps one bit for each channel still at work and ends when none is left. Unlike in FollowFlash,
// a lost connection is a failure here. No closing status follows: the callback learns of each
// camera's end from the done byte in its record.
void DevRemoteUpgrade::FollowCameras()
{
    std::unique_ptr<MsgBuf> msg(new MsgBuf);
    uint32_t waiting = m_channelMask;
    while (waiting != 0) {
        if (Stopped() || !RecvMsg(m_sock, *msg)) {
            Report(TQNetMsgRemoteUpgradeClosed);
            return;
        }
        const uint32_t bodySize = msg->BodySize();
        uint8_t* body = msg->Body();
        // Every record must be whole and name a channel the mask can hold.
        const uint32_t recordSize = bodySize >= 4 ? U32(body) : 0;
        // The minimum is tested first, so a size of 0 never reaches the remainder. A body shorter
        // than one record fails too, as its remainder is not 0.
        bool valid = recordSize >= kMinCameraRecord && bodySize % recordSize == 0;
        for (uint32_t at = 0; valid && at < bodySize; at += recordSize)
            valid = body[at + 4] < kMaxChannels;
        if (!valid) {
            Report(TQNetMsgRemoteUpgradeClosed);
            return;
        }
        for (uint32_t at = 0; at < bodySize; at += recordSize) {
            uint8_t* record = body + at;
            // The callback gets a pointer into the receive buffer, which the next message reuses,
            // so it must copy what it wants to keep.
            Report(TQNetMsgRemoteUpgradeIPCPercent, reinterpret_cast<uintptr_t>(record));
            // With mask 5, a done record for channel 0 leaves 4. A repeated record, or one for a
            // channel outside the mask, changes nothing.
            if (record[8] != 0)
                waiting &= ~(1u << record[4]);
        }
    }
}
