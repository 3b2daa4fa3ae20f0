// The record-file family: one interface for the private format, AVI and MP4.
// Every user of record files (local recording, download, local play and
// conversion) works through CBaseRecordFile alone; TQCreateRecordFile picks
// the class by the file name's suffix. The base class itself stores frames
// one after another, each padded to 8 bytes, which the private format and the
// picture download use as they are.
#pragma once

#include <cstdint>
#include <cstdio>

class CBaseRecordFile {
public:
    CBaseRecordFile();
    virtual ~CBaseRecordFile();
    CBaseRecordFile(const CBaseRecordFile&) = delete;
    CBaseRecordFile& operator=(const CBaseRecordFile&) = delete;

    // 0, or -1 when the file cannot be opened (or is not a readable file of
    // the class).
    virtual int Open(const char* path, bool forRead);
    // 0, or -1 when data of a written file could not be stored.
    virtual int Close();
    // frame: the caller's buffer; size: its capacity on entry, the frame's
    // bytes (header and payload) on success. -1 at the end or on failure.
    virtual int ReadFrame(void* frame, int& size);
    // frame: a whole frame (40-byte header and payload). 0 written or dropped
    // by rule, 2 written and the recording crossed into a new day, -1 failed.
    virtual int WriteFrame(void* frame, int& size);
    virtual int SeekByTime(unsigned long long time);
    virtual int GetTimeRange(unsigned long long& start, unsigned long long& end);

protected:
    // Whether the recording has crossed into a new day (UTC) at this frame
    // time (microseconds since 1970). Checks on every fifth call only.
    bool CrossDay(uint64_t time);
    // Reads exactly len bytes; -1 on a short read or an error.
    int Read(void* buf, int len);
    // Writes len bytes; -1 when they could not all be written.
    int Write(const void* buf, int len);
    int Seek(long offset, int whence);
    long Tell();
    // Size of the open file in bytes, -1 when unknown.
    long FileSize();
    void ResetCrossDay();

    FILE* m_file = nullptr;
    bool m_forRead = false;
    bool m_waitKeyFrame = true;
    uint64_t m_startTime = 0;
    uint64_t m_endTime = 0;

private:
    int m_crossDayCalls = 0;
    int m_lastHour = 0;
    int m_lastYearDay = 0;
    bool m_dayKnown = false;
    char* m_streamBuffer = nullptr;
};

// Bytes a frame with this payload length occupies when stored padded to 8.
inline uint64_t TQStoredFrameSize(uint32_t payloadLength)
{
    return (uint64_t(payloadLength) + 47u) & ~uint64_t(7);
}
