#include "RecordFileConverter.h"

#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "Threadpool/sl_task.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

// Room for the largest frame a record file holds, with its header.
constexpr int kFrameBufferSize = 2 * 1024 * 1024 + TQ_FRAME_HEAD_LEN;

bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

TQConvertProgress::TQConvertProgress(uint64_t start, uint64_t end)
    : m_start(start), m_step(end > start ? (end - start) / 10 : 0)
{
}

int TQConvertProgress::Frame(uint64_t time)
{
    if (m_step == 0 || m_next > 9)
        return -1;
    const uint64_t tenth = time > m_start ? (time - m_start) / m_step : 0;
    if (tenth < uint64_t(m_next))
        return -1;
    if (tenth >= 10) {
        // The last tenth (or frames past the end time: audio, the private
        // format's trailing P frames) is reported only once the target is
        // complete.
        m_next = 10;
        return -1;
    }
    // A jump over several tenths reports the one reached, once.
    m_next = int(tenth) + 1;
    return int(tenth) * 10;
}

int TQConvertProgress::Finish()
{
    if (m_next > 10)
        return -1;
    m_next = 11;
    return 100;
}

CRecordFileConverter::~CRecordFileConverter()
{
    Stop();
}

bool CRecordFileConverter::Running()
{
    return m_done.Wait(0) == 0;
}

int CRecordFileConverter::Start(const char* source, const char* target, void* user,
                                TQPlayProgressCallback progress)
{
    if (!source || !*source || !target || !*target || !progress)
        return -1;
    if (Running())
        return -1;
    // The task of a finished conversion has let go of everything.
    m_started = false;

    std::unique_ptr<CBaseRecordFile> in(TQCreateRecordFile(source));
    if (!in || in->Open(source, true) != 0)
        return -1;
    // Opening the target for writing empties it: it must not be the source.
    if (SameFile(source, target))
        return -1;
    std::unique_ptr<CBaseRecordFile> out(TQCreateRecordFile(target));
    if (!out)
        return -1;
    // A target that cannot be opened was not emptied either: it is left alone.
    if (out->Open(target, false) != 0)
        return -1;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kFrameBufferSize]);
    if (!buffer) {
        out.reset();
        std::remove(target);
        return -1;
    }

    m_source = std::move(in);
    m_target = std::move(out);
    m_buffer = std::move(buffer);
    m_targetPath = target;
    m_user = user;
    m_progress = progress;
    m_stop = false;
    m_done.Reset();
    if (sl_task_add(&CRecordFileConverter::Task, this) != 0) {
        m_source.reset();
        m_target.reset();
        m_buffer.reset();
        std::remove(m_targetPath.c_str());
        m_done.Set();
        return -1;
    }
    m_started = true;
    return 0;
}

int CRecordFileConverter::Stop()
{
    if (!m_started)
        return 0;
    m_stop = true;
    m_done.Wait(tq::kWaitForever);
    m_started = false;
    return 0;
}

long CRecordFileConverter::Task(void* self)
{
    static_cast<CRecordFileConverter*>(self)->Run();
    return 0;
}

void CRecordFileConverter::Run()
{
    unsigned long long start = 0, end = 0;
    if (m_source->GetTimeRange(start, end) != 0)
        start = end = 0;
    TQConvertProgress progress(start, end);

    bool ended = false;
    bool failed = false;
    while (!m_stop.load()) {
        int size = kFrameBufferSize;
        if (m_source->ReadFrame(m_buffer.get(), size) != 0) {
            ended = true;
            break;
        }
        // A frame the target cannot take (a full disk) would leave a file
        // that looks complete and is not.
        if (m_target->WriteFrame(m_buffer.get(), size) == -1) {
            failed = true;
            break;
        }
        uint64_t time;
        std::memcpy(&time, m_buffer.get() + 16, sizeof time);
        const int percent = progress.Frame(time);
        if (percent >= 0)
            m_progress(percent, m_user);
    }
    m_source.reset();
    // The index and header are written here; a failure leaves a broken file.
    if (m_target->Close() != 0)
        failed = true;
    m_target.reset();
    m_buffer.reset();

    if (failed) {
        std::remove(m_targetPath.c_str());
        m_progress(-1, m_user);
    } else if (ended) {
        const int percent = progress.Finish();
        if (percent >= 0)
            m_progress(percent, m_user);
    }
    m_done.Set(); // the last touch of this object
}
