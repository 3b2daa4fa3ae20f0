// The private record format (".rf"): a 40-byte file header with a 16-byte
// extension (start and end time), the frames exactly as they travel through
// the system, each padded to 8 bytes, and a trailer with the key-frame index.
// A file whose writer did not finish is read by scanning its frames.
#pragma once

#include "BaseRecordFile.h"

#include <cstdint>
#include <vector>

struct TQFileFrameIndexItem {
    uint64_t time;      // microseconds, from the frame header
    uint64_t offset;    // file offset of the frame's header
    uint64_t refOffset; // offset of the 'I' frame it depends on (its own for an 'I')
};

class CTQPrivateRecordFile : public CBaseRecordFile {
public:
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr uint32_t kExtensionSize = 16;
    static constexpr uint64_t kFirstFrameOffset = kHeaderSize + kExtensionSize;

    CTQPrivateRecordFile();
    ~CTQPrivateRecordFile() override;

    int Open(const char* path, bool forRead) override;
    int Close() override;
    int ReadFrame(void* frame, int& size) override;
    int WriteFrame(void* frame, int& size) override;
    int SeekByTime(unsigned long long time) override;
    int GetTimeRange(unsigned long long& start, unsigned long long& end) override;

    const std::vector<TQFileFrameIndexItem>& Index() const { return m_index; }

private:
    void Tidy();
    int OpenForWrite(const char* path);
    int OpenForRead(const char* path);
    int WriteTrailer();
    // 0, -1 for a malformed trailer, -2 when the file ends inside or before it.
    int ReadTrailer(uint64_t trailerOffset, long fileSize);
    int CheckKeyFrames();
    void DetectHiddenReference();
    int ScanFrames(long fileSize);
    // Back to no index, before a scan replaces an index that failed.
    void ForgetIndex();
    int ReadHeadAt(uint64_t offset, unsigned char head[40]);

    unsigned char m_header[kHeaderSize] = {};
    std::vector<TQFileFrameIndexItem> m_index;
    uint64_t m_FileOffset = kFirstFrameOffset;
    uint64_t m_jumpOffset = 0;
    uint64_t m_lastIOffset = 0;
    uint32_t m_lastISeq = 0;
    uint32_t m_extensionLength = kExtensionSize;
    bool m_markPending = true;
    bool m_shownStart = true;
};
