// MP4 record files (suffix "mp4..."): a standard MP4 with one H.264 or H.265
// video track and at most one audio track (G.726 becomes 16-bit PCM), plus a
// table of every frame's own header after the movie atom, which the reader
// needs: it reads only files of this writer that were closed.
#pragma once

#include "BaseRecordFile.h"
#include "mp4/mp4_demuxer.h"
#include "mp4/mp4_muxer.h"

class CTQMP4RecordFile : public CBaseRecordFile {
public:
    CTQMP4RecordFile();
    ~CTQMP4RecordFile() override;

    int Open(const char* path, bool forRead) override;
    int Close() override;
    int ReadFrame(void* frame, int& size) override;
    int WriteFrame(void* frame, int& size) override;
    int SeekByTime(unsigned long long time) override;
    int GetTimeRange(unsigned long long& start, unsigned long long& end) override;

private:
    mp4_demuxer m_demuxer;
    mp4_muxer m_muxer;
    bool m_open = false;
};
