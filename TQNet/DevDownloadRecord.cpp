/*
 * Fetches a list of files one after another over a media socket and writes each to its own path,
 * on a pool task. StartEx copies the list and adds the task; Recv then makes attempt after
 * attempt, each waiting for the login, requesting what is left from m_index on and reading packs
 * in RecvFiles. Packs are joined in m_frame, finished frames go to m_writer, and a file-end pack
 * closes the writer and moves m_index on. The writer, m_index and the resume fields outlive a
 * broken attempt, so the next one can continue inside a file. Stop comes from another thread: it
 * sets m_stop, kills the socket under m_sockMutex and waits for m_ended.
 */
#include "DevDownloadRecord.h"

#include "MediaSocket.h"
#include "MsgCodec.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "RecordTime.h"
#include "TQNetLog.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint16_t {
    kMsgDownloadRecords = 131,
    kMsgDownloadPictures = 406,
};

// The one non-media pack type that RecvFiles acts on; the payload of the others is read and
// dropped.
constexpr uint8_t kPackFileEnd = 3;

constexpr unsigned kOpenSendTimeoutSec = 3;
constexpr unsigned kTimeoutSec = 5;
constexpr int kRecvBuffer = 1048576;
constexpr unsigned kConnectTimeoutMs = 5000;
constexpr unsigned kLoginPollMs = 100;
constexpr uint64_t kProgressGapMs = 300;
// The prefix length is itself the first field of the body, followed by the user key and the
// channel, 4 bytes each. The extended form adds 12 bytes, of which only the first is filled and
// the rest stay zero.
constexpr uint32_t kPrefix = 12;
constexpr uint32_t kExtendedPrefix = 24;
constexpr uint32_t kItemSize = 28;
constexpr uint64_t kSecondUs = 1000000;

static_assert(sizeof(RecordDetailRsp) == kItemSize, "a record item is 28 bytes on the wire");

// Copied rather than cast, since a field inside a byte buffer need not be aligned.
uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

// The time is in microseconds, the unit in which Request steps back from the last key frame.
uint64_t FrameTime(const uint8_t* f)
{
    uint64_t t;
    memcpy(&t, f + 16, sizeof t);
    return t;
}

} // namespace

DevDownloadRecord::DevDownloadRecord(DevConnection& conn) : m_conn(conn) {}

DevDownloadRecord::~DevDownloadRecord()
{
    Stop();
}

bool DevDownloadRecord::StartEx(const TQNetDownloadRecordParamEx* param, Kind kind)
{
    if (!param || !param->records || !param->paths || param->count == 0)
        return false;
    m_kind = kind;
    m_channel = param->channel;
    m_items.assign(param->records, param->records + param->count);
    m_paths.assign(param->paths, param->paths + size_t(param->count) * TQNET_PATH_SLOT);
    // Every slot ends in a NUL whatever the caller left there.
    for (uint32_t i = 0; i < param->count; ++i)
        m_paths[size_t(i) * TQNET_PATH_SLOT + TQNET_PATH_SLOT - 1] = 0;
    m_spanOption = param->spanOption;
    m_extendedPrefix = param->extendedPrefix;
    // Start sets m_callback before it calls StartEx, so the one-file callback takes precedence and
    // the extended one stays null.
    if (!m_callback)
        m_callbackEx = param->callback;
    m_user = param->userParam;
    m_running = true;
    m_index = 0;
    m_reconnects = 0;
    ClearResume();
    // Everything the task reads is set before this call, as it may run at once. If the pool
    // refuses it, m_taskStarted stays false and Stop does not wait for an end that nobody would
    // signal.
    if (sl_task_add(&DevDownloadRecord::RecvFun, this) != 0)
        return false;
    m_taskStarted = true;
    return true;
}

bool DevDownloadRecord::Start(const TQNetDownloadRecordParam* param)
{
    if (!param)
        return false;
    TQNetDownloadRecordParamEx ex{};
    ex.channel = param->channel;
    ex.records = param->record;
    ex.paths = param->path;
    ex.count = 1;
    ex.userParam = param->userParam;
    m_callback = param->callback;
    return StartEx(&ex, Records);
}

// The event is set before the socket is killed, so a receive that fails because of the kill finds
// the stop already set and is not retried. This must not be called from a status callback: those
// run on the task that is waited for here.
void DevDownloadRecord::Stop()
{
    m_stop.Set();
    KillSocket();
    if (m_taskStarted) {
        m_ended.Wait(tq::kWaitForever);
        m_taskStarted = false;
    }
}

void DevDownloadRecord::KillSocket()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.KillSocket();
}

// Takes the same lock as KillSocket, so a Stop on another thread cannot act on a socket that is
// just being closed.
void DevDownloadRecord::CloseSocket()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.Close();
}

const char* DevDownloadRecord::PathOf(uint32_t index) const
{
    return m_paths.data() + size_t(index) * TQNET_PATH_SLOT;
}

// Exactly one receiver gets the status: the one-file callback, else the extended one, else the
// connection's client. After a stop it is only traced.
void DevDownloadRecord::Report(uint32_t status, uint32_t value)
{
    TQNET_TRACE(DownloadRecordStatus, "download=%p channel=%u file=%u %s %u\n",
                static_cast<void*>(this), m_channel, m_index, tqnet::StatusName(status), value);
    if (Stopped())
        return;
    // Only progress carries the file's index; a percentage for the third file comes with index 2,
    // any other status with 0.
    const uint32_t index = status == TQNetMsgDownloadRecordPercent ? m_index : 0;
    if (m_callback)
        m_callback(status, value, m_user);
    else if (m_callbackEx)
        m_callbackEx(status, value, index, m_user);
    else
        m_conn.ReportClientStatus(status, m_user);
}

// Runs at the start and after each finished file, but not between attempts, because Request needs
// these values to resume. Setting the report time to now holds back the first percentage of a file
// for the progress gap.
void DevDownloadRecord::ClearResume()
{
    m_written.Clear();
    m_lastKeyUs = 0;
    m_bytes = 0;
    m_stored = false;
    m_lastPercent = 0;
    m_lastReportMs = tq::monotonic_ms();
}

long DevDownloadRecord::RecvFun(void* self)
{
    static_cast<DevDownloadRecord*>(self)->Recv();
    return 0;
}

// There is no time limit: a download outlasts a logout of any length and ends here only through a
// stop.
bool DevDownloadRecord::WaitForLogin()
{
    while (!m_conn.IsLoggedIn())
        if (m_stop.Wait(kLoginPollMs))
            return false;
    return !Stopped();
}

bool DevDownloadRecord::PauseBeforeRetry()
{
    if (!m_running || Stopped())
        return false;
    const unsigned pause = m_backOff.Ended();
    TQNET_TRACE(DownloadRecordStatus, "download=%p channel=%u retries in %u ms\n", static_cast<void*>(this),
                m_channel, pause);
    // Wait gives 1 when the event is set, so a stop during the pause ends the download at once.
    return m_stop.Wait(pause) != 1;
}

void DevDownloadRecord::Recv()
{
    m_backOff.Reset();
    for (;;) {
        CloseSocket();
        if (!WaitForLogin())
            break;
        std::unique_ptr<MsgBuf> answer(new MsgBuf);
        if (!Request(*answer)) {
            if (!PauseBeforeRetry())
                break;
            continue;
        }
        const uint16_t ack = answer->Head().AckFlag;
        // A status from RecordRefusalStatus is final and is reported; any other nonzero answer is
        // retried after a pause, without counting as a reconnect.
        if (const uint32_t refusal = tqnet::RecordRefusalStatus(ack)) {
            Report(refusal);
            m_running = false;
            break;
        }
        if (ack != 0) {
            if (!PauseBeforeRetry())
                break;
            continue;
        }
        m_sock.SetTimeouts(kTimeoutSec, kTimeoutSec);
        m_backOff.Opened(tq::monotonic_ms());
        const FilesEnd end = RecvFiles();
        if (end == FilesEnd::StoreFailed)
            m_running = false;
        if (end == FilesEnd::AllDone || !m_running || Stopped())
            break;
        // An accepted transfer that broke counts against the retries however
        // it broke (closed, reset, timed out, an invalid pack); a logout is
        // the connection's own loss and waits for the next login.
        if (end == FilesEnd::ReceiveFailed && ++m_reconnects >= kMaxReconnects)
            break;
        if (!PauseBeforeRetry())
            break;
    }
    CloseSocket();
    // A file left unfinished keeps what was written; one that holds no
    // frame is removed.
    CloseWriter();
    m_frame.reset();
    m_reconnects = 0;
    Report(TQNetMsgDownloadRecordClosed);
    // Signalled last, because a waiting Stop returns now and the object may be destroyed right
    // after.
    m_ended.Set();
}

std::vector<uint8_t> DevDownloadRecord::RequestBody() const
{
    const uint32_t prefix = m_extendedPrefix ? kExtendedPrefix : kPrefix;
    // With the span option one item stands for everything left, from the current file's start to
    // the last file's end. Otherwise the remaining items are sent as they are: with 5 items and
    // m_index 2, that is 3 items and a body of 12 + 3 * 28 = 96 bytes.
    const uint32_t items = m_spanOption ? 1 : uint32_t(m_items.size()) - m_index;
    std::vector<uint8_t> body(prefix + size_t(items) * kItemSize, 0);
    const uint32_t key = m_conn.UserKey();
    memcpy(body.data(), &prefix, 4);
    memcpy(body.data() + 4, &key, 4);
    memcpy(body.data() + 8, &m_channel, 4);
    if (m_extendedPrefix)
        body[12] = m_extendedPrefix;
    uint8_t* out = body.data() + prefix;
    if (m_spanOption) {
        RecordDetailRsp span{};
        span.size = kItemSize;
        span.start = m_items[m_index].start;
        span.end = m_items.back().end;
        memcpy(out, &span, kItemSize);
    } else {
        memcpy(out, &m_items[m_index], size_t(items) * kItemSize);
    }
    return body;
}

// The answer must repeat the type, subtype and sequence number of the request. Its AckFlag is not
// judged here but in Recv, so true means answered, not accepted.
bool DevDownloadRecord::Request(MsgBuf& answer)
{
    uint8_t resume = m_spanOption ? 1 : 0;
    if (m_kind == Records && !m_written.Empty()) {
        // Back to the second before the last key frame written; what was
        // written after it is skipped when it comes again.
        if (m_lastKeyUs)
            m_items[m_index].start = tqnet::RecordTimeFromUs(
                m_lastKeyUs >= kSecondUs ? m_lastKeyUs - kSecondUs : 0);
        m_written.Arm();
        resume = 1;
    } else if (m_kind == Pictures && m_writer) {
        // Pictures do not resume: the file starts over.
        m_writer->Close();
        m_writer.reset();
    }
    if (!tqnet::StartMediaSocket(m_conn, m_sock, m_sockMutex, m_stop,
                                 {kOpenSendTimeoutSec, kTimeoutSec, kRecvBuffer}))
        return false;
    const std::vector<uint8_t> body = RequestBody();
    MsgHeadWrap head = m_conn.MakeHead(m_kind == Records ? kMsgDownloadRecords : kMsgDownloadPictures,
                                       0, uint32_t(body.size()));
    head.Reserved = resume;
    if (!m_sock.FinishConnect(kConnectTimeoutMs) || !m_conn.IsLoggedIn()
        || !SendMsg(m_sock, head, body.data()) || !RecvMsg(m_sock, answer))
        return false;
    const MsgHeadWrap& r = answer.Head();
    return r.MsgType == head.MsgType && r.MsgSubType == head.MsgSubType && r.Seq == head.Seq;
}

bool DevDownloadRecord::OpenWriter()
{
    const char* path = PathOf(m_index);
    // Pictures are stored frame after frame whatever the name; a record
    // file's name without a suffix names no format and fails here.
    CBaseRecordFile* writer = m_kind == Pictures ? new CBaseRecordFile : TQCreateRecordFile(path);
    m_writer.reset(writer);
    if (!m_writer || m_writer->Open(path, false) != 0) {
        m_writer.reset();
        // Reported here, so RecvFiles does not report the store failure again when this returns
        // false.
        Report(TQNetMsgDownloadRecordStoreFail);
        return false;
    }
    return true;
}

// Relies on m_stored and m_index still describing the file being closed, so it has to run before
// ClearResume and before the index moves on.
bool DevDownloadRecord::CloseWriter()
{
    if (!m_writer)
        return true;
    const bool ok = m_writer->Close() == 0;
    m_writer.reset();
    if (!m_stored) {
        // Nothing a reader could play: a header alone, or an empty file.
        if (std::remove(PathOf(m_index)) != 0)
            TQNET_TRACE(DownloadRecordStatus, "download=%p file=%u without frames not removed\n",
                        static_cast<void*>(this), m_index);
    }
    return ok;
}

bool DevDownloadRecord::WriteFrame(uint8_t* frame, uint32_t length)
{
    if (m_kind == Pictures) {
        int size = int(length);
        if (m_writer->WriteFrame(frame, size) < 0)
            return false;
        m_stored = true;
        m_backOff.Data(tq::monotonic_ms());
        return true;
    }
    // A frame the file already holds counts as success, but adds nothing to the progress and does
    // not tell the back-off that data came.
    if (m_written.Skip(frame))
        return true;
    int size = int(FrameBuf::kHeaderSize + U32(frame + 12));
    if (m_writer->WriteFrame(frame, size) < 0)
        return false;
    // Noted only after the write succeeded, so a frame that was not stored is never skipped on a
    // resumption.
    m_written.Delivered(frame);
    // Both frame types serve as a point to resume from, but only 'I' makes the file count as
    // holding a frame.
    if (frame[4] == 'I' || frame[4] == 'V')
        m_lastKeyUs = FrameTime(frame);
    // Every writer drops what comes before the first I frame and stores
    // that one.
    if (frame[4] == 'I')
        m_stored = true;
    m_bytes += length;
    m_backOff.Data(tq::monotonic_ms());
    Progress();
    return true;
}

void DevDownloadRecord::Progress()
{
    const uint32_t size = m_items[m_index].length;
    if (size == 0)
        return;
    // With a length of 2000000 and 500000 bytes written this gives 25. The joined bytes may exceed
    // the length the item states, hence the cap at 100. An item of length 0 reports no progress.
    uint64_t percent = m_bytes * 100 / size;
    if (percent > 100)
        percent = 100;
    const uint64_t now = tq::monotonic_ms();
    // Both must hold, a changed percentage and more than 300 ms since the last report, so a fast
    // transfer skips values.
    if (percent != m_lastPercent && now - m_lastReportMs > kProgressGapMs) {
        m_lastPercent = uint32_t(percent);
        m_lastReportMs = now;
        Report(TQNetMsgDownloadRecordPercent, uint32_t(percent));
    }
}

DevDownloadRecord::FilesEnd DevDownloadRecord::RecvFiles()
{
    // What an earlier connection left half joined is dropped, since the new one starts at a pack
    // boundary.
    m_pack.Reset();
    m_frame.reset(new FrameBuf);
    const bool check = m_kind == Records;
    FilesEnd end = FilesEnd::AllDone;
    while (m_index < m_items.size()) {
        if (Stopped()) {
            end = FilesEnd::Stopped;
            break;
        }
        if (!m_conn.IsLoggedIn()) {
            end = FilesEnd::LoggedOut;
            break;
        }
        // A writer kept from a broken attempt is used again, so a resumed file is continued; only
        // a new file opens one.
        if (!m_writer && !OpenWriter()) {
            end = FilesEnd::StoreFailed;
            break;
        }
        if (!m_pack.RecvHeadTcp(m_sock)) {
            end = FilesEnd::ReceiveFailed;
            break;
        }
        if (!m_pack.ValidPack()) {
            end = FilesEnd::ReceiveFailed;
            break;
        }
        const PackHead& h = m_pack.head;
        if (!h.IsMedia()) {
            m_frame->Place(h); // the frame being joined is lost
            // The payload is read even though nobody wants it, because the next head follows it
            // directly in the stream.
            if (!m_pack.RecvDataTcp(m_sock, nullptr)) {
                end = FilesEnd::ReceiveFailed;
                break;
            }
            if (h.PackType != kPackFileEnd)
                continue;
            // The file is complete once its writer has closed it; one that
            // holds no frame (the device sent none, or none from a key frame
            // on) is not left behind, and counts as a file without data.
            const bool wrote = m_stored;
            const bool closed = CloseWriter();
            ClearResume();
            m_frame.reset(new FrameBuf);
            ++m_index;
            // A failed close matters only when frames were written; without any, the file has been
            // dealt with as one without data.
            if (!closed && wrote) {
                Report(TQNetMsgDownloadRecordStoreFail);
                end = FilesEnd::StoreFailed;
                break;
            }
            Report(wrote ? TQNetMsgDownloadRecordOK : TQNetMsgDownloadRecordNoFile);
            continue;
        }
        uint8_t* to = m_frame->Place(h);
        if (!m_pack.RecvDataTcp(m_sock, to)) {
            end = FilesEnd::ReceiveFailed;
            break;
        }
        uint8_t* frame;
        uint32_t length;
        // A null place means the pack's payload was read but not kept. That, a pack that was not
        // stored, a frame still missing packs and one shorter than a header all just lead on to
        // the next pack.
        if (!to || !m_frame->Stored(h, check) || !m_frame->Finished(frame, length)
            || length < FrameBuf::kHeaderSize)
            continue;
        if (!WriteFrame(frame, length)) {
            Report(TQNetMsgDownloadRecordStoreFail);
            end = FilesEnd::StoreFailed;
            break;
        }
    }
    // Also reported for a break or logout that Recv then retries, so this status alone does not
    // mean that the download has ended.
    if (m_index < m_items.size())
        Report(TQNetMsgDownloadRecordFail);
    return end;
}
