/*
 * Forwards frames to an MP4 muxer when writing and takes them from a demuxer when reading;
 * m_forRead says which of the two is in use and m_open whether either is. The class itself keeps
 * the rules around them: no output before the first key frame, the start and end times, and the
 * report of a new day. The result of Close tells whether a recording was made.
 */
#include "TQMP4RecordFile.h"

#include "TQPlay.h"

#include <cstring>

CTQMP4RecordFile::CTQMP4RecordFile() = default;

CTQMP4RecordFile::~CTQMP4RecordFile()
{
    CTQMP4RecordFile::Close();
}

int CTQMP4RecordFile::Open(const char* path, bool forRead)
{
    Close();
    const int rc = forRead ? m_demuxer.open(path) : m_muxer.open(path);
    if (rc != 0)
        return -1;
    // Set only after success: with m_open still false, a later Close leaves both muxer and demuxer
    // alone.
    m_forRead = forRead;
    m_open = true;
    m_waitKeyFrame = true;
    m_startTime = 0;
    m_endTime = 0;
    return 0;
}

int CTQMP4RecordFile::Close()
{
    int rc = 0;
    if (m_open) {
        if (m_forRead) {
            m_demuxer.close();
        } else {
            rc = m_muxer.close();
            // Nothing is written before the first key frame: without one the
            // file stays empty, which is no recording to report as made.
            if (m_waitKeyFrame)
                rc = -1;
        }
        m_open = false;
    }
    if (CBaseRecordFile::Close() != 0)
        rc = -1;
    return rc;
}

int CTQMP4RecordFile::WriteFrame(void* frame, int& size)
{
    if (!m_open || m_forRead || !frame)
        return -1;
    const unsigned char* h = static_cast<const unsigned char*>(frame);
    uint64_t time;
    // The caller's buffer need not be aligned for a 64-bit load, so the time is copied out.
    std::memcpy(&time, h + 16, 8);
    if (m_waitKeyFrame) {
        // Audio too: the file starts with its first key frame.
        if (h[4] != TQ_FRAME_I)
            return 0;
        m_waitKeyFrame = false;
        m_startTime = time;
    }
    m_endTime = time;
    if (m_muxer.WriteFrame(h, size) != 0)
        return -1;
    // Each written frame counts here, audio included, so the day is checked on every fifth frame.
    return CrossDay(m_endTime) ? 2 : 0;
}

int CTQMP4RecordFile::ReadFrame(void* frame, int& size)
{
    if (!m_open || !m_forRead)
        return -1;
    return m_demuxer.ReadFrame(static_cast<uint8_t*>(frame), size);
}

int CTQMP4RecordFile::SeekByTime(unsigned long long time)
{
    if (!m_open || !m_forRead)
        return -1;
    return m_demuxer.SeekByTime(time);
}

int CTQMP4RecordFile::GetTimeRange(unsigned long long& start, unsigned long long& end)
{
    if (!m_open)
        return -1;
    if (!m_forRead) {
        start = m_startTime;
        end = m_endTime;
        return 0;
    }
    uint64_t s = 0, e = 0;
    const int rc = m_demuxer.GetTimeRange(s, e);
    // The caller's values change only on success.
    if (rc == 0) {
        start = s;
        end = e;
    }
    return rc;
}
