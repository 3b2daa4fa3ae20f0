// Conversion of one record file into another format (chosen by the target's
// suffix) on a pool task of its own, with progress in tenths of the source's
// time span. The task owns source and target from start to end: it alone
// closes them, and a stop only asks it to finish and waits.
#pragma once

#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CBaseRecordFile;

// Which progress to report as frame times pass the tenths of a time span:
// each tenth at most once, and 100 only when the target is complete (the
// file-copy dialog takes 100 for success).
class TQConvertProgress {
public:
    TQConvertProgress(uint64_t start, uint64_t end);
    // The percentage to report for a frame of this time (10 to 90), or -1
    // for none.
    int Frame(uint64_t time);
    // 100 once the whole source is converted and the target closed; -1 when
    // it was reported already.
    int Finish();

private:
    uint64_t m_start;
    uint64_t m_step; // 0: a span too short for tenths
    int m_next = 1;  // the next tenth to report
};

class CRecordFileConverter {
public:
    CRecordFileConverter() = default;
    ~CRecordFileConverter();
    CRecordFileConverter(const CRecordFileConverter&) = delete;
    CRecordFileConverter& operator=(const CRecordFileConverter&) = delete;

    // Starts converting; -1 for bad arguments, while a conversion runs, when
    // the source cannot be read, the target cannot be made or names the
    // source itself, or the pool refuses the task.
    int Start(const char* source, const char* target, void* user, TQPlayProgressCallback progress);
    // Asks a running conversion to finish and waits for its task; the target
    // is left complete and readable. 0.
    int Stop();
    bool Running();

private:
    static long Task(void* self);
    void Run();

    std::unique_ptr<CBaseRecordFile> m_source;
    std::unique_ptr<CBaseRecordFile> m_target;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::string m_targetPath;
    void* m_user = nullptr;
    TQPlayProgressCallback m_progress = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_started = false;
    tq_event m_done{1, 1}; // set while no task runs
};
