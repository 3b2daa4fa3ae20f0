#include "BaseRecordFile.h"

#include "OwnerOnlyFile.h"
#include "TQPlay.h"

#include <cassert>
#include <cstring>
#include <ctime>

namespace {
// Record files are written frame by frame; a large stream buffer turns the
// many header-sized writes into few system calls.
constexpr size_t kStreamBufferSize = 256 * 1024;
} // namespace

CBaseRecordFile::CBaseRecordFile() = default;

CBaseRecordFile::~CBaseRecordFile()
{
    CBaseRecordFile::Close();
}

int CBaseRecordFile::Open(const char* path, bool forRead)
{
    CBaseRecordFile::Close();
    m_forRead = forRead;
    if (!path)
        return -1;
    m_file = tqfile::openOwnerOnly(path, forRead ? "rb" : "wb");
    if (!m_file)
        return -1;
    m_streamBuffer = new char[kStreamBufferSize];
    std::setvbuf(m_file, m_streamBuffer, _IOFBF, kStreamBufferSize);
    return 0;
}

int CBaseRecordFile::Close()
{
    int rc = 0;
    if (m_file) {
        // A full disk shows only when the buffered tail is flushed.
        if (std::fclose(m_file) != 0 && !m_forRead)
            rc = -1;
        m_file = nullptr;
    }
    delete[] m_streamBuffer;
    m_streamBuffer = nullptr;
    ResetCrossDay();
    return rc;
}

void CBaseRecordFile::ResetCrossDay()
{
    m_crossDayCalls = 0;
    m_lastHour = 0;
    m_lastYearDay = 0;
    m_dayKnown = false;
}

int CBaseRecordFile::ReadFrame(void* frame, int& size)
{
    if (!m_file)
        return -1;
    assert(frame && size > 0);
    unsigned char head[TQ_FRAME_HEAD_LEN] = {};
    if (Read(head, TQ_FRAME_HEAD_LEN) != 0 || std::memcmp(head, TQ_FRAME_MAGIC, 4) != 0)
        return -1;
    uint32_t length;
    std::memcpy(&length, head + 12, 4);
    const uint64_t stored = TQStoredFrameSize(length);
    if (stored > uint64_t(size))
        return -1;
    std::memcpy(frame, head, TQ_FRAME_HEAD_LEN);
    // A frame cut short by the end of the file (a recording that stopped
    // while writing) is dropped rather than handed on with stale bytes; one
    // that lost only padding at the end of a cut file is whole.
    unsigned char* payload = static_cast<unsigned char*>(frame) + TQ_FRAME_HEAD_LEN;
    if (Read(payload, int(length)) != 0)
        return -1;
    const int pad = int(stored - TQ_FRAME_HEAD_LEN - length);
    if (pad > 0 && Read(payload + length, pad) != 0)
        std::memset(payload + length, 0, size_t(pad));
    size = int(stored);
    return 0;
}

int CBaseRecordFile::WriteFrame(void* frame, int& size)
{
    if (!m_file || m_forRead)
        return -1;
    if (Write(frame, size) != 0)
        return -1;
    const int pad = (-size) & 7;
    if (pad) {
        static const unsigned char zeros[8] = {};
        if (Write(zeros, pad) != 0)
            return -1;
        size += pad;
    }
    return 0;
}

int CBaseRecordFile::SeekByTime(unsigned long long)
{
    return -1;
}

int CBaseRecordFile::GetTimeRange(unsigned long long&, unsigned long long&)
{
    return -1;
}

int CBaseRecordFile::Read(void* buf, int len)
{
    if (!m_file || len < 0)
        return -1;
    if (len == 0)
        return 0;
    return std::fread(buf, 1, size_t(len), m_file) == size_t(len) ? 0 : -1;
}

int CBaseRecordFile::Write(const void* buf, int len)
{
    if (!m_file || len < 0)
        return -1;
    if (len == 0)
        return 0;
    // A failed flush of the stream buffer does not always shorten fwrite's
    // count; the stream's error flag tells it.
    if (std::fwrite(buf, 1, size_t(len), m_file) != size_t(len) || std::ferror(m_file))
        return -1;
    return 0;
}

int CBaseRecordFile::Seek(long offset, int whence)
{
    if (!m_file)
        return -1;
    return std::fseek(m_file, offset, whence) == 0 ? 0 : -1;
}

long CBaseRecordFile::Tell()
{
    return m_file ? std::ftell(m_file) : -1;
}

long CBaseRecordFile::FileSize()
{
    if (!m_file)
        return -1;
    const long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(m_file);
    if (std::fseek(m_file, here, SEEK_SET) != 0)
        return -1;
    return end;
}

bool CBaseRecordFile::CrossDay(uint64_t time)
{
    // The day is checked on every fifth call only; the calls between count.
    if (++m_crossDayCalls < 5)
        return false;
    const time_t seconds = time_t(time / 1000000u);
    struct tm t;
    gmtime_r(&seconds, &t);
    if (!m_dayKnown) {
        m_lastYearDay = t.tm_yday;
        m_dayKnown = true;
    }
    const bool newDay = (t.tm_hour == 0 && m_lastHour == 23) || t.tm_yday != m_lastYearDay;
    m_lastHour = t.tm_hour;
    m_lastYearDay = t.tm_yday;
    m_crossDayCalls = 0;
    return newDay;
}
