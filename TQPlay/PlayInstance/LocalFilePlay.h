// Local record file instance (kind 0): plays a record file, or a list of them
// taken as one time line, through the inherited frame queue, decoding and
// pacing. A read work item feeds the queue in bursts: it pauses when more
// than 250 frames wait and is queued again once decoding has taken them down
// to 99. The instance also seeks, makes pictures at a time position and
// converts record files.
#pragma once

#include "NetStreamPlay.h"
#include "RecordFileConverter.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class CLocalFilePlay : public CNetStreamPlay {
public:
    CLocalFilePlay();
    ~CLocalFilePlay() override;

    int StartPlay() override;
    int StopPlay() override;
    int SetCurPlayedTime(uint64_t time) override;
    int SetCurPlayedTimeEx(uint64_t time) override;
    int OpenPlayFile(const char* path) override;
    int OpenPlayFileList(const char* list, unsigned long count) override;
    int ClosePlayFile() override;
    int GetPlayFileTimeRange(uint64_t& start, uint64_t& end) override;
    int CreatePicbylocalFile(TQFILE_INFOEx* info) override;
    int GetPosImage(uint64_t time, const char* path, IMAGE_INFO* info) override;
    int PlayConvertFileStart(const char* source, const char* target, void* user,
                             TQPlayProgressCallback progress) override;
    int PlayConvertFileStop() override;

    // The list entry whose file is open; for tests.
    size_t CurrentFileIndex();

protected:
    bool GetFrame(Frame*& frame) override;

private:
    struct FileEntry {
        std::string path;
        uint64_t start;
        uint64_t end;
    };

    static long ReadWorkItem(void* self);
    void Read();
    // Reads the next frame into the frame buffer, going on with the next
    // list entries that open at the end of a file; false when nothing is left.
    bool ReadNextLocked(int& size);
    int OpenReaderLocked(const std::string& path);
    bool OpenListFromLocked(size_t index);
    // Queues the read work item; with m_readMutex held.
    void QueueReadLocked();

    // The reader and everything read through it; held while a frame is read
    // (not while it is queued) and while a file is opened or closed.
    tq_mutex m_readerMutex;
    std::unique_ptr<CBaseRecordFile> m_pReader;
    std::unique_ptr<unsigned char[]> m_pFrameBuf;
    std::vector<FileEntry> m_files;
    size_t m_nCurrent = 0;

    // The read work item's state; the item clears m_bReading as its very
    // last step, so a waiting StopPlay may free the instance right after.
    std::mutex m_readMutex;
    std::condition_variable m_readIdle;
    bool m_bReading = false;      // queued or running
    bool m_bReadAllowed = false;  // playing and not stopping
    bool m_bResumeWanted = false; // the queue drained while the item was still leaving
    bool m_bReadEnded = false;    // the last file was read to its end

    CRecordFileConverter m_converter;
};
